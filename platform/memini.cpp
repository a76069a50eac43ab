#include "memini.h"

#include "filereplacement.h"
#include "initext.h"
#include "textcodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Calls f with each line of the text: CR LF, CR and LF end a line; a last
// line without an end counts, a break at the very end adds no empty line.
template <typename F> void forEachLine(QStringView text, F &&f)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isLineBreak(c))
            continue;
        f(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        f(text.mid(start));
}

// A section name, a name or a value as the document keeps and writes it: on
// one line. Written as it came, a line break would cut the document's line
// structure and the next reading would take what follows it for lines of
// their own; a pasted "[server]" would open a section there. Each break (CR
// LF, CR or LF) becomes one blank instead, so none of the text is lost and a
// text of several lines reads back as one line of words.
QString oneLine(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), isLineBreak))
        return text;
    QString joined;
    joined.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue; // the LF of this CR LF gives the blank
        joined += isLineBreak(c) ? QChar(QLatin1Char(' ')) : c;
    }
    return joined;
}

// One fold for every lookup, so "Setup", "SETUP" and "setup" meet, and a
// name given with a line break finds the line it was written as.
QString fold(const QString &name)
{
    return oneLine(name).toCaseFolded();
}

QString shownName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

const QString lineBreak = QStringLiteral("\r\n");

} // namespace

// Feeds lines into an emptied document one at a time, so a file is parsed
// in one pass without first being cut into a list of lines.
class TMemIniFile::Parser
{
public:
    explicit Parser(TMemIniFile &document)
        : m_document(document)
    {
        m_document.Clear();
    }

    void line(QStringView raw)
    {
        const QStringView text = platform::trimControl(raw);
        if (text.isEmpty() || text.front() == QLatin1Char(';'))
            return;
        if (text.size() >= 2 && text.front() == QLatin1Char('[')
            && text.back() == QLatin1Char(']')) {
            header(platform::trimControl(text.mid(1, text.size() - 2)).toString());
            return;
        }
        if (!m_current)
            return; // before the first header, or in a repeated section's block
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals < 0) {
            m_current->add(Line { text.toString(), QString(), false });
        } else {
            m_current->add(Line { platform::trimControlRight(text.left(equals)).toString(),
                platform::trimControlLeft(text.mid(equals + 1)).toString(), true });
        }
    }

private:
    void header(const QString &name)
    {
        const QString key = fold(name);
        if (m_document.m_sectionIndex.contains(key)) {
            // A repeated header: the first block stands, this one is dropped.
            m_current = nullptr;
            return;
        }
        m_current = &m_document.addSection(name, key);
    }

    TMemIniFile &m_document;
    Section *m_current = nullptr;
};

QString TMemIniFile::Line::text() const
{
    return hasValue ? name + QLatin1Char('=') + value : name;
}

const TMemIniFile::Line *TMemIniFile::Section::find(const QString &ident) const
{
    const auto it = index.constFind(fold(ident));
    return it == index.constEnd() ? nullptr : &*it.value();
}

void TMemIniFile::Section::add(Line line)
{
    const QString key = fold(line.name);
    lines.push_back(std::move(line));
    const auto added = std::prev(lines.end());
    if (!index.contains(key))
        index.insert(key, added);
    else
        repeats[key].append(added);
}

void TMemIniFile::Section::remove(const QString &key)
{
    const auto it = index.find(key);
    if (it == index.end())
        return;
    lines.erase(it.value());
    const auto later = repeats.find(key);
    if (later == repeats.end()) {
        index.erase(it);
        return;
    }
    // A later line of the same name becomes the one found.
    it.value() = later->takeFirst();
    if (later->isEmpty())
        repeats.erase(later);
}

TMemIniFile::TMemIniFile(
    const QString &fileName, std::optional<QStringConverter::Encoding> encoding)
    : m_fileName(fileName)
    , m_encoding(encoding)
{
    loadFile();
}

TMemIniFile::~TMemIniFile() = default;

const TMemIniFile::Section *TMemIniFile::findSection(const QString &name) const
{
    const auto it = m_sectionIndex.constFind(fold(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &*it.value();
}

TMemIniFile::Section *TMemIniFile::findSection(const QString &name)
{
    const auto it = m_sectionIndex.constFind(fold(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &*it.value();
}

TMemIniFile::Section &TMemIniFile::addSection(const QString &name, const QString &key)
{
    m_sections.emplace_back(name, key);
    m_sectionIndex.insert(key, std::prev(m_sections.end()));
    return m_sections.back();
}

QString TMemIniFile::ReadString(
    const QString &section, const QString &ident, const QString &defaultValue) const
{
    const Section *s = findSection(section);
    const Line *line = s ? s->find(ident) : nullptr;
    return line && line->hasValue ? line->value : defaultValue;
}

void TMemIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    Section *s = findSection(section);
    if (!s)
        s = &addSection(oneLine(section), fold(section));
    const auto it = s->index.constFind(fold(ident));
    if (it != s->index.constEnd()) {
        Line &line = *it.value();
        line.value = oneLine(value);
        line.hasValue = true;
        return;
    }
    s->add(Line { oneLine(ident), oneLine(value), true });
}

int TMemIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) const
{
    return platform::iniTextToInt(ReadString(section, ident, QString())).value_or(defaultValue);
}

void TMemIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TMemIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TMemIniFile::ReadFloat(
    const QString &section, const QString &ident, double defaultValue) const
{
    return platform::iniTextToFloat(ReadString(section, ident, QString())).value_or(defaultValue);
}

void TMemIniFile::WriteFloat(const QString &section, const QString &ident, double value)
{
    WriteString(section, ident, platform::iniFloatToText(value));
}

QDateTime TMemIniFile::ReadDateTime(
    const QString &section, const QString &ident, const QDateTime &defaultValue) const
{
    return platform::iniTextToDateTime(ReadString(section, ident, QString()))
        .value_or(defaultValue);
}

void TMemIniFile::WriteDateTime(
    const QString &section, const QString &ident, const QDateTime &value)
{
    WriteString(section, ident, platform::iniDateTimeToText(value));
}

bool TMemIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString &section, const QString &ident) const
{
    const Section *s = findSection(section);
    return s && s->find(ident);
}

void TMemIniFile::ReadSections(QStringList &strings) const
{
    strings.clear();
    for (const Section &s : m_sections)
        strings.append(s.name);
}

void TMemIniFile::ReadSection(const QString &section, QStringList &strings) const
{
    strings.clear();
    if (const Section *s = findSection(section)) {
        for (const Line &line : s->lines)
            strings.append(line.name);
    }
}

void TMemIniFile::ReadSectionValues(const QString &section, QStringList &strings) const
{
    strings.clear();
    if (const Section *s = findSection(section)) {
        for (const Line &line : s->lines)
            strings.append(line.text());
    }
}

void TMemIniFile::EraseSection(const QString &section)
{
    const auto it = m_sectionIndex.find(fold(section));
    if (it == m_sectionIndex.end())
        return;
    m_sections.erase(it.value());
    m_sectionIndex.erase(it);
}

void TMemIniFile::EraseSections(const std::function<bool(const QString &name)> &erase)
{
    for (auto it = m_sections.end(); it != m_sections.begin();) {
        --it;
        if (!erase(it->name))
            continue;
        m_sectionIndex.remove(it->key);
        it = m_sections.erase(it);
    }
}

void TMemIniFile::DeleteKey(const QString &section, const QString &ident)
{
    if (Section *s = findSection(section))
        s->remove(fold(ident));
}

void TMemIniFile::DeleteKeys(const QString &section, const QStringList &idents)
{
    if (Section *s = findSection(section)) {
        for (const QString &ident : idents)
            s->remove(fold(ident));
    }
}

void TMemIniFile::Clear()
{
    m_sections.clear();
    m_sectionIndex.clear();
}

void TMemIniFile::GetStrings(QStringList &list) const
{
    for (const Section &s : m_sections) {
        list.append(QLatin1Char('[') + s.name + QLatin1Char(']'));
        for (const Line &line : s.lines)
            list.append(line.text());
        list.append(QString());
    }
}

void TMemIniFile::SetStrings(const QStringList &list)
{
    // An entry that holds line breaks is as many lines, as it would be once
    // written and read again.
    Parser parser(*this);
    for (const QString &entry : list)
        forEachLine(entry, [&parser](QStringView line) { parser.line(line); });
}

QString TMemIniFile::textForm() const
{
    QString text;
    for (const Section &s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1Char(']') + lineBreak;
        for (const Line &line : s.lines) {
            text += line.name;
            if (line.hasValue)
                text += QLatin1Char('=') + line.value;
            text += lineBreak;
        }
        text += lineBreak;
    }
    return text;
}

void TMemIniFile::parseText(QStringView text)
{
    Parser parser(*this);
    forEachLine(text, [&parser](QStringView line) { parser.line(line); });
}

void TMemIniFile::Rename(const QString &fileName, bool reload)
{
    m_fileName = fileName;
    if (reload)
        loadFile();
}

void TMemIniFile::loadFile()
{
    Clear();
    m_loadError = false;
    if (m_fileName.isEmpty())
        return;
    const QFileInfo info(m_fileName);
    if (!info.exists())
        return;

    const auto fail = [this](const QString &why) {
        m_loadError = true;
        m_errorString = QCoreApplication::translate("memini", "Cannot open file \"%1\". %2")
                            .arg(shownName(m_fileName), why);
    };
    // A folder, a pipe or a device in the file's place is refused before
    // reading, so nothing can block here.
    if (!info.isFile()) {
        fail(QCoreApplication::translate("memini", "It is not a regular file."));
        return;
    }
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(file.errorString());
        return;
    }
    if (!parseBytes(bytes)) {
        const auto expected = m_encoding ? m_encoding : platform::encodingFromBom(bytes);
        fail(QCoreApplication::translate("memini", "Its content is not valid text in %1.")
                 .arg(platform::encodingName(expected)));
    }
}

bool TMemIniFile::parseBytes(const QByteArray &bytes)
{
    const auto decoded = platform::decodeText(bytes, m_encoding);
    if (!decoded)
        return false;
    m_encoding = decoded->encoding;
    parseText(decoded->text);
    return true;
}

bool TMemIniFile::UpdateFile()
{
    return saveBytes(
        platform::encodeText(textForm(), m_encoding.value_or(QStringConverter::System)));
}

bool TMemIniFile::saveBytes(const QByteArray &bytes)
{
    const auto fail = [this](const QString &why) {
        m_errorString = QCoreApplication::translate("memini", "Cannot create file \"%1\". %2")
                            .arg(shownName(m_fileName), why);
        return false;
    };
    if (m_fileName.isEmpty())
        return fail(QCoreApplication::translate("memini", "No file name is set."));
    // A read-only program folder still takes the settings: a writable file
    // is written in place there.
    QString why;
    return platform::replaceFile(m_fileName, bytes, &why) || fail(why);
}
