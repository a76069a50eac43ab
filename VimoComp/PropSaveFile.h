#pragma once

// The settings file object: one settings file of the property savers. It
// owns the settings document, works out the file's name, reads the file
// when it has been loaded from its form and writes it when destroyed, and
// offers typed values, string lists, fonts, section and mask operations,
// streams and compression.
//
// Values in the file: integers in decimal, floats in the general form with
// the locale's separator, date-times as the locale's short date and long
// time, Booleans as "1"/"0", anything else as text with every TAB written
// as "_#9_". Writing Null deletes the key; a value that cannot be read as
// its type gives the default. String lists keep "ItemsCount" and "Item%d"
// (0-based); fonts keep "FontCharset", "FontColor", "FontName",
// "FontHeight", "FontSize" and "FontStyle" (1 bold, 2 italic, 4 underline,
// 8 strike-out) in the list's or font's own section.

#include "MemIniFileEx.h"
#include "vcomponent.h"
#include "vfont.h"

#include <QDateTime>
#include <QObject>
#include <QStringConverter>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QIODevice;

using TReadValueEvent
    = std::function<void(const QString &section, const QString &ident, QVariant &value)>;
using TWriteValueEvent = TReadValueEvent;
// The handler gets an empty encoding and may set one.
using TGetEncodingEvent = std::function<void(std::optional<QStringConverter::Encoding> &)>;
using TPropSaveNotifyEvent = std::function<void(QObject *sender)>;

// The Null value: written, it deletes its key. (An invalid QVariant is the
// unassigned value, which reads and writes as empty text.)
QVariant VarNull();
bool VarIsNull(const QVariant &value);

// A value that cannot be turned into the type asked for.
class EVariantTypeCastError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Asking a settings file object for a value before it has a document.
class EPropSaveFileError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

class TPropSaveFile : public QObject, public TvComponent
{
    Q_OBJECT
public:
    explicit TPropSaveFile(QObject *owner = nullptr);
    // Saves the file (OnSaveContent, else SaveFile) unless DisableAll is
    // set; a file that a form owns (directly or through its frames) has been
    // saved already, when the form went (its destroying signal).
    ~TPropSaveFile() override;

    // Reads the file (OnLoadContent, else LoadFile), also with DisableAll.
    void Loaded() override;

    // Nothing is written while set; reading is not affected.
    bool DisableAll() const { return FDisableAll; }
    void SetDisableAll(bool value) { FDisableAll = value; }
    // The settings file; a name without a folder lies in the program folder.
    // Setting it renames the document (without reading).
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &value);
    // The file is the compressed form; the default name then ends in
    // ".ini.compress". Setting it only switches the document's writing.
    bool CompressFile() const { return FCompressFile; }
    void SetCompressFile(bool value);
    // Setting it registers the object as the kit-wide settings file.
    bool UseAsGlobalFile() const { return FUseAsGlobalFile; }
    void SetUseAsGlobalFile(bool value);

    TPropSaveNotifyEvent OnLoadContent;
    TPropSaveNotifyEvent OnSaveContent;
    TReadValueEvent OnReadValue;
    TWriteValueEvent OnWriteValue;
    TGetEncodingEvent OnGetIniFileEncoding;

    // The document; null until the first loading.
    TMemIniFileEx *IniFile() const { return FIniFile.get(); }

    // Reads the document anew from the first of: AFileName; the document's
    // own name; FileName (in the program folder when it has no folder); the
    // program file's name with ".ini" or ".ini.compress" in place of its
    // extension.
    void LoadFile(const QString &AFileName = QString());
    // Writes the document (a given name becomes FileName first). False when
    // writing failed, which SaveFile reports in the simple message box.
    bool SaveFile(const QString &AFileName = QString());
    bool SaveFileSilent(const QString &AFileName = QString());
    QString GetFileName() const;
    // Reads the plain file OrigFileName and saves it compressed as
    // DestFileName; with DeleteOrigFile, the plain file is then deleted,
    // but only when the compressed one was saved and is another file. A
    // plain file that cannot be read is reported and left alone.
    void DoCompressFile(
        const QString &OrigFileName, const QString &DestFileName, bool DeleteOrigFile);
    // Replaces the document's content by the bytes from Source's position to
    // its end (the compressed form when CompressFile is set).
    void LoadFromStream(QIODevice *Source);
    // Writes the document's text form (or its compressed form) to Dest.
    void SaveToStream(QIODevice *Dest);

    bool SectionExists(const QString &Section) const;
    bool ValueExists(const QString &Section, const QString &Ident) const;
    // Fills the list with the section's lines ("name=value").
    void ReadSection(const QString &Section, QStringList &Strings) const;
    // Writes each "name=value" line (a line without "=" as a name with an
    // empty value); lines the list does not name stay.
    void WriteSection(const QString &Section, const QStringList &Strings);
    void EraseSection(const QString &Section);
    void DeleteKey(const QString &Section, const QString &Ident);
    void Clear();
    void GetStrings(QStringList &List) const;
    void SetStrings(const QStringList &List);
    void EraseSectionWithMasks(const QStringList &SectionMasks);
    void EraseSectionExceptMasks(const QStringList &SectionMasks);
    void DeleteKeyWithMask(const QStringList &SectionMasks, const QString &Ident);
    // The first section holding a line ("name=value") that matches the mask.
    QString GetSectionFromLine(const QString &Line) const;

    QVariant ReadVariant(const QString &Section, const QString &Ident, const QVariant &Default);
    void WriteVariant(const QString &Section, const QString &Ident, const QVariant &Value);
    QString ReadString(const QString &Section, const QString &Ident, const QString &Default);
    void WriteString(const QString &Section, const QString &Ident, const QString &Value);
    int ReadInteger(const QString &Section, const QString &Ident, int Default);
    void WriteInteger(const QString &Section, const QString &Ident, int Value);
    quint16 ReadWord(const QString &Section, const QString &Ident, quint16 Default);
    void WriteWord(const QString &Section, const QString &Ident, quint16 Value);
    bool ReadBool(const QString &Section, const QString &Ident, bool Default);
    void WriteBool(const QString &Section, const QString &Ident, bool Value);
    QDateTime ReadDateTime(const QString &Section, const QString &Ident, const QDateTime &Default);
    void WriteDateTime(const QString &Section, const QString &Ident, const QDateTime &Value);
    double ReadFloat(const QString &Section, const QString &Ident, double Default);
    void WriteFloat(const QString &Section, const QString &Ident, double Value);

    void WriteStrings(const QString &Key, const QStringList &L);
    // Replaces the list only when "ItemsCount" is stored, and tells whether
    // it did. A count beyond the lines its section holds is cut to them: the
    // items past them could only be empty, and a damaged count must not
    // fill the memory.
    bool ReadStrings(const QString &Key, QStringList &L);
    void DeleteStrings(const QString &Key);
    // Deletes the keys Prefix + index for every index below Count.
    void DeleteIndexedKeys(const QString &Section, const QString &Prefix, qint64 Count);

    // Height and size are divided by ScaleRatio when written and multiplied
    // by it when read, halves to even.
    void WriteFont(const QString &Key, const TFont &Font, double ScaleRatio);
    void ReadFont(const QString &Key, TFont &Font, double ScaleRatio);
    void DeleteFont(const QString &Key);

private:
    void CreateIniFile(const QString &fileName, bool recreate);
    // The last save, once.
    void saveAtEnd();
    TMemIniFileEx &doc() const;
    bool saveFile(const QString &AFileName, bool showMessage);

    std::unique_ptr<TMemIniFileEx> FIniFile;
    QString FFileName;
    bool FDisableAll = false;
    bool FCompressFile = false;
    bool FUseAsGlobalFile = false;
    bool FSavedAtEnd = false;
};

// Whether a file name names a folder as well.
bool HasFolderPart(const QString &fileName);
// The file name with its extension (from the last "." of the name part)
// replaced by `extension`, or `extension` appended when it has none.
QString ChangeFileExt(const QString &fileName, const QString &extension);
