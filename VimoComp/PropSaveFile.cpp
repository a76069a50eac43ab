/*
 * Holds one TMemIniFileEx document as the settings file of a form or program. The file is created
 * and loaded when the component finishes loading, saved once when its form is destroyed or the
 * component goes, and can be registered as the global settings file. ReadVariant and WriteVariant
 * choose the stored form from the QVariant type of the default or value, and let OnReadValue and
 * OnWriteValue alter it. The typed readers and writers, string lists (ItemsCount plus Item0,
 * Item1, …), fonts and mask-based erasing are built on these two. The document can also be filled
 * from or written to a stream or a string list, as plain text in the system encoding or as one
 * zlib stream when CompressFile is set. Most access goes through doc(), which throws while no
 * document exists.
 */
#include "PropSaveFile.h"

#include "PropSaveOwners.h"
#include "VimoCompGlobalCfg.h"
#include "arith.h"
#include "guarded.h"
#include "masks.h"
#include "seams.h"
#include "vform.h"
#include "vstring.h"
#include "vtool.h"
#include "zlib_interface.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {

// Tabs in text values are written as this escape and turned back on reading, e.g. "a<tab>b" is
// stored as "a_#9_b".
const QString tabEscape = QStringLiteral("_#9_");
const QString tab = QStringLiteral("\t");
const QString itemsCountKey = QStringLiteral("ItemsCount");
const QString itemKey = QStringLiteral("Item");

enum class ValueKind { Integer, Float, Date, Boolean, Text };

// QDate and QDateTime count as dates. Every type not listed, strings and the nullptr_t null among
// them, counts as text.
ValueKind kindOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return ValueKind::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
        return ValueKind::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return ValueKind::Date;
    case QMetaType::Bool:
        return ValueKind::Boolean;
    default:
        return ValueKind::Text;
    }
}

// Every integer type passes through a 32-bit signed value, as the file
// keeps them.
int toInt32(const QVariant &value)
{
    // Keeps the low 32 bits, so negative values round-trip (-1 passes through 0xFFFFFFFF back to
    // -1), 4294967295 becomes -1 and 4294967296 becomes 0.
    return static_cast<int>(static_cast<quint32>(value.toULongLong()));
}

QDateTime toDateTime(const QVariant &value)
{
    // A date alone is taken as the start of that day in local time.
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return value.toDateTime();
}

void showSimpleMessage(const QString &text)
{
    platform::messageBox(
        nullptr, QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
}

// E.g. itemName(2) gives "Item2".
QString itemName(qint64 index)
{
    return itemKey + QString::number(index);
}

} // namespace

// A QVariant holding nullptr_t; VarIsNull tests only for that type, so a default-constructed
// QVariant is not null.
QVariant VarNull()
{
    return QVariant::fromValue(nullptr);
}

bool VarIsNull(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

// Only '/' counts as a separator.
bool HasFolderPart(const QString &fileName)
{
    return fileName.contains(QLatin1Char('/'));
}

// Only a dot after the last slash starts an extension: "/x/prog.exe" with ".ini" gives
// "/x/prog.ini", and "/a.b/prog" gives "/a.b/prog.ini".
QString ChangeFileExt(const QString &fileName, const QString &extension)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? fileName.left(dot) : fileName;
    return stem + extension;
}

// ---- Lifecycle ---------------------------------------------------------------

TPropSaveFile::TPropSaveFile(QObject *owner)
    : QObject(owner)
{
    // The file of a form is saved when the form goes but is still whole, so
    // its handlers and a failed save's message meet the form as it was.
    if (TForm *form = OwnerForm(owner))
        connect(form, &TForm::destroying, this, &TPropSaveFile::saveAtEnd);
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentCreated);
}

TPropSaveFile::~TPropSaveFile()
{
    // FSavedAtEnd lets only the first of the form's destruction and this destructor save.
    saveAtEnd();
    // A pointer to a destroyed object must not stay in the configuration.
    if (GlobalCfg.Global_PropSaveFile == this)
        GlobalCfg.Global_PropSaveFile = nullptr;
}

// No save happens without a document, with DisableAll, or while designing. OnSaveContent, when
// set, replaces SaveFile entirely, and the save runs inside platform::runGuarded.
void TPropSaveFile::saveAtEnd()
{
    if (FSavedAtEnd)
        return;
    FSavedAtEnd = true;
    if (FIniFile && !FDisableAll && !IsDesigning()) {
        platform::runGuarded(nullptr, [this] {
            if (OnSaveContent)
                OnSaveContent(this);
            else
                SaveFile();
        });
    }
}

void TPropSaveFile::Loaded()
{
    TvComponent::Loaded();
    // OnLoadContent receives a fresh unnamed empty document to fill; otherwise LoadFile chooses
    // the file.
    if (!IsDesigning()) {
        if (OnLoadContent) {
            CreateIniFile(QString(), true);
            OnLoadContent(this);
        } else {
            LoadFile();
        }
    }
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentLoaded);
}

// An empty name leaves the document under its present name.
void TPropSaveFile::SetFileName(const QString &value)
{
    FFileName = value;
    if (!value.isEmpty() && FIniFile)
        FIniFile->Rename(value, false);
}

// Kept in step with the document, so its next UpdateFile writes the chosen form.
void TPropSaveFile::SetCompressFile(bool value)
{
    FCompressFile = value;
    if (FIniFile)
        FIniFile->UseCompress = value;
}

// Turning it off leaves GlobalCfg pointing here; only the destructor clears the pointer.
void TPropSaveFile::SetUseAsGlobalFile(bool value)
{
    if (value == FUseAsGlobalFile)
        return;
    FUseAsGlobalFile = value;
    if (value)
        GlobalCfg.Global_PropSaveFile = this;
}

// Throws EPropSaveFileError while no document has been created (before loading, or at design
// time).
TMemIniFileEx &TPropSaveFile::doc() const
{
    if (!FIniFile)
        throw EPropSaveFileError(LoadKitStr(vstring::sSettingsNotLoaded).toStdString());
    return *FIniFile;
}

// ---- Files and streams ---------------------------------------------------------

void TPropSaveFile::CreateIniFile(const QString &fileName, bool recreate)
{
    // Without recreate, an existing document is kept with its name and content; stream and
    // string-list loading rely on this.
    if (FIniFile && !recreate)
        return;
    FIniFile.reset();
    // Left empty unless OnGetIniFileEncoding sets an encoding.
    std::optional<QStringConverter::Encoding> encoding;
    if (OnGetIniFileEncoding)
        OnGetIniFileEncoding(encoding);
    // A compressed file is read as text only when it does not inflate, so
    // that plain settings text in it is kept; reading it as text first
    // would nearly always be thrown away.
    FIniFile = std::make_unique<TMemIniFileEx>(FCompressFile ? QString() : fileName, encoding);
    // The compressed document starts unnamed, so nothing is read as text. It is then renamed and
    // inflated, and when inflating fails (already reported by SetCompress) the second Rename is
    // the text reading the note above describes.
    if (FCompressFile) {
        FIniFile->Rename(fileName, false);
        if (!FIniFile->SetCompress(true, true))
            FIniFile->Rename(fileName, true);
        return;
    }
    // SetCompress(false, …) only clears UseCompress and returns true.
    if (FIniFile->loadError()) {
        // The document starts empty, and the file is kept from being
        // written over (UpdateFile refuses it).
        showSimpleMessage(FormatKitStr(vstring::sCannotOpenFile, fileName));
    }
    FIniFile->SetCompress(false, true);
}

// The name comes from, in this order: the argument, the document's present name, FFileName
// (prefixed with the program folder when it has no '/'), and finally the program file with ".ini"
// or ".ini.compress".
void TPropSaveFile::LoadFile(const QString &AFileName)
{
    QString name = AFileName;
    if (name.isEmpty() && FIniFile)
        name = FIniFile->FileName();
    if (name.isEmpty() && !FFileName.isEmpty())
        name = HasFolderPart(FFileName) ? FFileName : GetAppDir() + FFileName;
    if (name.isEmpty()) {
        name = ChangeFileExt(platform::programFile(),
            FCompressFile ? QStringLiteral(".ini.compress") : QStringLiteral(".ini"));
    }
    CreateIniFile(name, true);
}

bool TPropSaveFile::SaveFile(const QString &AFileName)
{
    return saveFile(AFileName, true);
}

bool TPropSaveFile::SaveFileSilent(const QString &AFileName)
{
    return saveFile(AFileName, false);
}

// A given name is taken even when DisableAll then skips the save. A folderless FFileName is
// re-anchored in the program folder on every save.
bool TPropSaveFile::saveFile(const QString &AFileName, bool showMessage)
{
    if (!FIniFile)
        return true;
    if (!AFileName.isEmpty())
        SetFileName(AFileName);
    if (FDisableAll)
        return true;
    if (!FFileName.isEmpty() && !HasFolderPart(FFileName))
        FIniFile->Rename(GetAppDir() + FFileName, false);
    // A document that came from a stream or a list and was never named has
    // no file to go to: there is nothing to save, and nothing failed.
    if (FIniFile->FileName().isEmpty())
        return true;
    if (FIniFile->UpdateFile())
        return true;
    if (showMessage) {
        showSimpleMessage(FormatKitStr(vstring::sErrorSavingFile, FIniFile->FileName()));
    }
    return false;
}

QString TPropSaveFile::GetFileName() const
{
    return FIniFile ? FIniFile->FileName() : QString();
}

// The Restore guard puts the compression setting back on every exit, including early returns and
// exceptions. The original is loaded as plain text, then saved compressed to DestFileName (an
// empty one keeps the original's name), and it is deleted only after a successful save to a
// different file.
void TPropSaveFile::DoCompressFile(
    const QString &OrigFileName, const QString &DestFileName, bool DeleteOrigFile)
{
    if (!QFileInfo::exists(OrigFileName))
        return;
    const bool wasCompressed = FCompressFile;
    struct Restore
    {
        TPropSaveFile *self;
        bool value;
        ~Restore() { self->SetCompressFile(value); }
    } restore { this, wasCompressed };

    SetCompressFile(false);
    LoadFile(OrigFileName);
    // A file that could not be read (already reported) is neither compressed
    // into an empty document nor deleted.
    if (FIniFile->FileUnreadable())
        return;
    SetCompressFile(true);
    const bool saved = SaveFile(DestFileName);
    if (!DeleteOrigFile || !saved)
        return;
    const QFileInfo orig(OrigFileName);
    // When the destination resolves to the same file as the original, deleting would remove the
    // just-written settings, so nothing is deleted.
    if (orig.canonicalFilePath() == QFileInfo(FIniFile->FileName()).canonicalFilePath())
        return;
    QFile file(OrigFileName);
    if (!file.remove()) {
        throw std::runtime_error(FormatKitStr(
            vstring::sCannotDeleteFile, QStringList { OrigFileName, file.errorString() })
                                     .toStdString());
    }
}

// Reads the rest of the source. A seekable source left before its end counts as a read failure; a
// sequential one cannot be checked.
void TPropSaveFile::LoadFromStream(QIODevice *Source)
{
    const QByteArray bytes = Source->readAll();
    if (!Source->isSequential() && Source->pos() < Source->size())
        throw std::runtime_error(
            FormatKitStr(vstring::sStreamReadError, Source->errorString()).toStdString());
    QString text;
    // Damaged compressed data throws from DecompressText, leaving the document untouched. Plain
    // bytes are decoded without checking for invalid sequences.
    if (FCompressFile) {
        text = TMemIniFileEx::DecompressText(bytes);
    } else {
        QStringDecoder decoder(QStringConverter::System);
        text = decoder.decode(bytes);
    }
    // Replaces the content of an existing document, keeping its name, or creates an unnamed one,
    // which saveFile then treats as having nothing to save.
    CreateIniFile(QString(), false);
    FIniFile->SetContentAsString(text);
}

void TPropSaveFile::SaveToStream(QIODevice *Dest)
{
    if (FDisableAll)
        return;
    const QString text = doc().GetContentAsString();
    const QByteArray bytes = FCompressFile ? TMemIniFileEx::CompressText(text)
                                           : QStringEncoder(QStringConverter::System).encode(text);
    // A short write throws with the device's error text.
    if (Dest->write(bytes) != bytes.size())
        throw std::runtime_error(
            FormatKitStr(vstring::sStreamWriteError, Dest->errorString()).toStdString());
}

// ---- Document ------------------------------------------------------------------

bool TPropSaveFile::SectionExists(const QString &Section) const
{
    return doc().SectionExists(Section);
}

bool TPropSaveFile::ValueExists(const QString &Section, const QString &Ident) const
{
    return doc().ValueExists(Section, Ident);
}

void TPropSaveFile::ReadSection(const QString &Section, QStringList &Strings) const
{
    doc().ReadSectionValues(Section, Strings);
}

// Each line splits at its first '=': "a=b=c" writes key "a" with value "b=c", and a line without
// '=' writes its whole text as a key with an empty value.
void TPropSaveFile::WriteSection(const QString &Section, const QStringList &Strings)
{
    TMemIniFileEx &ini = doc();
    for (const QString &line : Strings) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            ini.WriteString(Section, line, QString());
        else
            ini.WriteString(Section, line.left(equals), line.mid(equals + 1));
    }
}

void TPropSaveFile::EraseSection(const QString &Section)
{
    doc().EraseSection(Section);
}

void TPropSaveFile::DeleteKey(const QString &Section, const QString &Ident)
{
    doc().DeleteKey(Section, Ident);
}

void TPropSaveFile::Clear()
{
    doc().Clear();
}

void TPropSaveFile::GetStrings(QStringList &List) const
{
    doc().GetStrings(List);
}

void TPropSaveFile::SetStrings(const QStringList &List)
{
    // As with streams, an existing document keeps its name and only its content is replaced.
    CreateIniFile(QString(), false);
    FIniFile->SetStrings(List);
}

namespace {

// The masks are compiled once. The predicate is true when "matches some mask" equals `matching`.
// With no masks, EraseSectionWithMasks erases nothing and EraseSectionExceptMasks erases every
// section.
std::function<bool(const QString &)> matchingAny(const QStringList &masks, bool matching)
{
    QList<platform::TMask> compiled;
    for (const QString &mask : masks)
        compiled.append(platform::TMask(mask));
    return [compiled, matching](const QString &name) {
        return std::any_of(compiled.begin(), compiled.end(), [&](const platform::TMask &mask) {
            return mask.Matches(name);
        }) == matching;
    };
}

} // namespace

void TPropSaveFile::EraseSectionWithMasks(const QStringList &SectionMasks)
{
    doc().EraseSections(matchingAny(SectionMasks, true));
}

void TPropSaveFile::EraseSectionExceptMasks(const QStringList &SectionMasks)
{
    doc().EraseSections(matchingAny(SectionMasks, false));
}

void TPropSaveFile::DeleteKeyWithMask(const QStringList &SectionMasks, const QString &Ident)
{
    QStringList sections;
    doc().ReadSections(sections);
    const auto matching = matchingAny(SectionMasks, true);
    for (qsizetype i = sections.size() - 1; i >= 0; --i) {
        if (matching(sections.at(i)))
            doc().DeleteKey(sections.at(i), Ident);
    }
}

// Returns the first section, in the document's order, holding a value line that the mask matches
// as a whole. Each section's lines are read into the same list, which ReadSectionValues refills,
// and an empty string means none matched.
QString TPropSaveFile::GetSectionFromLine(const QString &Line) const
{
    QStringList sections;
    doc().ReadSections(sections);
    const platform::TMask mask(Line);
    QStringList lines;
    for (const QString &section : sections) {
        doc().ReadSectionValues(section, lines);
        for (const QString &text : lines) {
            if (mask.Matches(text))
                return section;
        }
    }
    return QString();
}

// ---- Values --------------------------------------------------------------------

QVariant TPropSaveFile::ReadVariant(
    const QString &Section, const QString &Ident, const QVariant &Default)
{
    TMemIniFileEx &ini = doc();
    QVariant result;
    // The stored text is parsed as the default's kind, so the result has that kind too, e.g. an
    // int default gives an int QVariant.
    switch (kindOf(Default)) {
    case ValueKind::Integer:
        result = ini.ReadInteger(Section, Ident, toInt32(Default));
        break;
    case ValueKind::Float:
        result = ini.ReadFloat(Section, Ident, Default.toDouble());
        break;
    case ValueKind::Date:
        result = ini.ReadDateTime(Section, Ident, toDateTime(Default));
        break;
    case ValueKind::Boolean:
        result = ini.ReadBool(Section, Ident, Default.toBool());
        break;
    case ValueKind::Text:
        // A null default has no kind to read as, so reading with one throws.
        if (VarIsNull(Default))
            throw EVariantTypeCastError(LoadKitStr(vstring::sNullIsNoText).toStdString());
        result = ini.ReadString(Section, Ident, Default.toString()).replace(tabEscape, tab);
        break;
    }
    // The handler runs last and may replace the value that was read.
    if (OnReadValue)
        OnReadValue(Section, Ident, result);
    return result;
}

void TPropSaveFile::WriteVariant(
    const QString &Section, const QString &Ident, const QVariant &Value)
{
    TMemIniFileEx &ini = doc();
    QVariant value = Value;
    // The handler runs first and may change the value. Setting it to VarNull() makes the write
    // delete the key.
    if (OnWriteValue)
        OnWriteValue(Section, Ident, value);
    if (VarIsNull(value)) {
        ini.DeleteKey(Section, Ident);
        return;
    }
    switch (kindOf(value)) {
    case ValueKind::Integer:
        ini.WriteInteger(Section, Ident, toInt32(value));
        break;
    case ValueKind::Float:
        ini.WriteFloat(Section, Ident, value.toDouble());
        break;
    case ValueKind::Date:
        ini.WriteDateTime(Section, Ident, toDateTime(value));
        break;
    case ValueKind::Boolean:
        ini.WriteBool(Section, Ident, value.toBool());
        break;
    case ValueKind::Text:
        ini.WriteString(Section, Ident, value.toString().replace(tab, tabEscape));
        break;
    }
}

QString TPropSaveFile::ReadString(
    const QString &Section, const QString &Ident, const QString &Default)
{
    // The QString default selects text reading, which also undoes the tab escape.
    return ReadVariant(Section, Ident, Default).toString();
}

void TPropSaveFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    WriteVariant(Section, Ident, Value);
}

int TPropSaveFile::ReadInteger(const QString &Section, const QString &Ident, int Default)
{
    return toInt32(ReadVariant(Section, Ident, Default));
}

void TPropSaveFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteVariant(Section, Ident, Value);
}

quint16 TPropSaveFile::ReadWord(const QString &Section, const QString &Ident, quint16 Default)
{
    // The quint16 default counts as an integer; only the low 16 bits are kept, so a stored 70000
    // reads as 4464.
    return quint16(toInt32(ReadVariant(Section, Ident, QVariant::fromValue(Default))) & 0xFFFF);
}

void TPropSaveFile::WriteWord(const QString &Section, const QString &Ident, quint16 Value)
{
    WriteVariant(Section, Ident, QVariant::fromValue(Value));
}

bool TPropSaveFile::ReadBool(const QString &Section, const QString &Ident, bool Default)
{
    return ReadVariant(Section, Ident, Default).toBool();
}

void TPropSaveFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteVariant(Section, Ident, Value);
}

QDateTime TPropSaveFile::ReadDateTime(
    const QString &Section, const QString &Ident, const QDateTime &Default)
{
    return toDateTime(ReadVariant(Section, Ident, Default));
}

void TPropSaveFile::WriteDateTime(
    const QString &Section, const QString &Ident, const QDateTime &Value)
{
    WriteVariant(Section, Ident, Value);
}

double TPropSaveFile::ReadFloat(const QString &Section, const QString &Ident, double Default)
{
    return ReadVariant(Section, Ident, Default).toDouble();
}

void TPropSaveFile::WriteFloat(const QString &Section, const QString &Ident, double Value)
{
    WriteVariant(Section, Ident, Value);
}

// ---- String lists --------------------------------------------------------------

void TPropSaveFile::WriteStrings(const QString &Key, const QStringList &L)
{
    // The count is written first, then Item0 up to Item(n-1). Items beyond a shorter new list stay
    // unless the section was erased, as ProcComp does before saving.
    WriteInteger(Key, itemsCountKey, int(L.size()));
    for (qsizetype i = 0; i < L.size(); ++i)
        WriteString(Key, itemName(i), L.at(i));
}

bool TPropSaveFile::ReadStrings(const QString &Key, QStringList &L)
{
    // Without a stored count, L is left as it was and false is returned.
    const int stored = ReadInteger(Key, itemsCountKey, -1);
    if (stored == -1)
        return false;
    QStringList lines;
    doc().ReadSectionValues(Key, lines);
    // The count is bounded by the section's lines, ItemsCount's own line included, e.g. a stored
    // 10 with four lines reads Item0 to Item3. Missing items read as empty.
    const qsizetype count = qMin<qsizetype>(stored, lines.size());
    QStringList items;
    for (qsizetype i = 0; i < count; ++i)
        items.append(ReadString(Key, itemName(i), QString()));
    L = items;
    return true;
}

// Finds the highest index below Count that the section actually holds under Prefix
// (case-insensitive), then deletes Prefix0 up to that index. With Count 5 and keys Item0, Item2
// and Item7, it deletes Item2, Item1 and Item0. "ItemsCount" has a non-numeric remainder after
// "Item" and is skipped.
void TPropSaveFile::DeleteIndexedKeys(const QString &Section, const QString &Prefix, qint64 Count)
{
    if (Count <= 0)
        return;
    // Only keys the section holds can be deleted, so a huge count costs no
    // more than the section's lines.
    QStringList names;
    doc().ReadSection(Section, names);
    qint64 last = -1;
    for (const QString &name : names) {
        if (name.size() <= Prefix.size() || !name.startsWith(Prefix, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const qint64 index = QStringView(name).mid(Prefix.size()).toLongLong(&ok);
        if (ok && index >= 0 && index < Count)
            last = qMax(last, index);
    }
    QStringList idents;
    idents.reserve(last + 1);
    for (qint64 i = last; i >= 0; --i)
        idents.append(Prefix + QString::number(i));
    doc().DeleteKeys(Section, idents);
}

void TPropSaveFile::DeleteStrings(const QString &Key)
{
    // The count is read before its own key is deleted; a missing count of -1 deletes no items.
    DeleteIndexedKeys(Key, itemKey, ReadInteger(Key, itemsCountKey, -1));
    DeleteKey(Key, itemsCountKey);
}

// ---- Fonts ---------------------------------------------------------------------

void TPropSaveFile::WriteFont(const QString &Key, const TFont &Font, double ScaleRatio)
{
    // Sizes are stored divided by ScaleRatio with half-to-even rounding: height 15 at ratio 1.5
    // gives 10, and 25 at ratio 2 gives 12. Only the low four style bits are kept.
    WriteInteger(Key, QStringLiteral("FontCharset"), Font.Charset);
    WriteInteger(Key, QStringLiteral("FontColor"), Font.Color);
    WriteString(Key, QStringLiteral("FontName"), Font.Name);
    WriteInteger(Key, QStringLiteral("FontHeight"),
        platform::roundHalfEven(static_cast<long double>(Font.Height) / ScaleRatio));
    WriteInteger(Key, QStringLiteral("FontSize"),
        platform::roundHalfEven(static_cast<long double>(Font.Size()) / ScaleRatio));
    WriteInteger(Key, QStringLiteral("FontStyle"), int(Font.Style & 0xF));
}

void TPropSaveFile::ReadFont(const QString &Key, TFont &Font, double ScaleRatio)
{
    Font.Charset = ReadInteger(Key, QStringLiteral("FontCharset"), Font.Charset);
    Font.Color = ReadInteger(Key, QStringLiteral("FontColor"), Font.Color);
    Font.Name = ReadString(Key, QStringLiteral("FontName"), Font.Name);
    // A stored height is preferred. The size is used only when no height is stored, and with
    // neither the font keeps its own.
    if (ValueExists(Key, QStringLiteral("FontHeight"))) {
        Font.Height = platform::roundHalfEven(
            static_cast<long double>(ReadInteger(Key, QStringLiteral("FontHeight"), Font.Height))
            * ScaleRatio);
    } else if (ValueExists(Key, QStringLiteral("FontSize"))) {
        Font.SetSize(platform::roundHalfEven(
            static_cast<long double>(ReadInteger(Key, QStringLiteral("FontSize"), Font.Size()))
            * ScaleRatio));
    }
    // A missing style reads as -1 and leaves the font's style unchanged.
    const int style = ReadInteger(Key, QStringLiteral("FontStyle"), -1);
    if (style != -1)
        Font.Style = TFontStyles(style) & 0xF;
}

void TPropSaveFile::DeleteFont(const QString &Key)
{
    // Removes the same six keys WriteFont writes.
    for (const char *name :
        { "FontCharset", "FontColor", "FontName", "FontHeight", "FontSize", "FontStyle" })
        DeleteKey(Key, QString::fromLatin1(name));
}
