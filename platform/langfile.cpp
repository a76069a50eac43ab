/*
 * Reads a language file from a device with a bounded buffer, decodes it as UTF-8 and parses it
 * into a TLangFile. Parser walks the lines in order, keeping the current section in m_section and
 * the line number for messages. The Header section fills the signature, language, ISO code and
 * flag file, and each Form: or Lexicon: section fills its own map of texts. The first faulty line
 * ends the parse with a message. readLangFile stops one byte past maxLangFileSize, so
 * parseLangFile sees an oversized file as too large.
 */
#include "langfile.h"

#include "trim.h"

#include <QStringDecoder>

#include <algorithm>

namespace platform {
namespace {

// Blanks, tabs and stray control characters around keys and values are never part of a text.
QString trimLow(QStringView text)
{
    return trimControl(text).toString();
}

// A backslash at the very end stays. For an unknown escape only the backslash is written, and the
// next character is then read on its own. For the characters \, \, n the pair gives one backslash,
// and the n stays a letter.
QString unescape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(i + 1);
        if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else {
            out += c; // an unknown escape stays as written
            continue;
        }
        ++i;
    }
    return out;
}

// Quotes come off only when they stand at both ends. The caller trims before this, so quotes keep
// the blanks at a value's ends: " a " keeps both blanks.
QString valueText(const QString &raw)
{
    QString value = raw;
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return unescape(value);
}

bool isPlainFileName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

// The part after the last dot decides, so "Panel.Button.Caption" passes. ".Caption" (nothing
// before the dot) fails, and so does a key without a dot.
bool isFormKey(const QString &key)
{
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    const QStringView property = QStringView(key).mid(dot + 1);
    return property == QLatin1String("Caption") || property == QLatin1String("Hint");
}

// At most nine digits keeps key.toInt() in line() within int range.
bool isItemNumber(const QString &key)
{
    if (key.isEmpty() || key.size() > 9)
        return false;
    for (const QChar c : key)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

class Parser
{
public:
    explicit Parser(QString *error)
        : m_error(error)
    {
    }

    std::optional<TLangFile> run(const QString &text, const QString &signature)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            if (!line(trimLow(lines.at(i))))
                return std::nullopt;
        }
        // These checks run after the last line, so the Header may stand anywhere in the file. A
        // line of 0 makes fail() leave out the line prefix.
        if (m_file.signature != signature) {
            fail(0, QStringLiteral("no signature \"%1\"").arg(signature));
            return std::nullopt;
        }
        if (m_file.language.isEmpty()) {
            fail(0, QStringLiteral("no language name"));
            return std::nullopt;
        }
        return m_file;
    }

private:
    bool fail(qsizetype line, const QString &why)
    {
        if (m_error)
            *m_error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(why) : why;
        return false;
    }

    bool line(const QString &line)
    {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1Char('#')))
            return true;
        if (line.startsWith(QLatin1Char('[')))
            return section(line);
        // The first '=' splits the line, so a value may itself hold '='.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return fail(
                m_line, QStringLiteral("a line that is neither a section nor \"key=value\""));
        const QString key = trimLow(QStringView(line).left(eq));
        const QString value = valueText(trimLow(QStringView(line).mid(eq + 1)));
        if (key.isEmpty())
            return fail(m_line, QStringLiteral("an empty key"));
        if (m_section.isEmpty())
            return fail(m_line, QStringLiteral("a key outside any section"));
        if (m_section == QLatin1String("Header"))
            return header(key, value);
        if (m_section.startsWith(QLatin1String("Form:")) && !isFormKey(key))
            return fail(
                m_line, QStringLiteral("\"%1\" is not <object>.Caption or <object>.Hint").arg(key));
        if (m_section.startsWith(QLatin1String("Lexicon:")) && !isItemNumber(key))
            return fail(m_line, QStringLiteral("\"%1\" is not an item number").arg(key));
        // A section named twice adds to the same map, and the duplicate check covers the keys of
        // both parts.
        auto &texts = m_file.texts[m_section];
        // Leading zeros name the same item; keep one spelling so lookups find it.
        const QString storedKey
            = m_section.startsWith(QLatin1String("Lexicon:")) ? QString::number(key.toInt()) : key;
        // With the key normalized, "07" after "7" counts as given twice.
        if (texts.contains(storedKey))
            return fail(m_line, QStringLiteral("\"%1\" given twice").arg(key));
        texts.insert(storedKey, value);
        return true;
    }

    bool section(const QString &line)
    {
        if (!line.endsWith(QLatin1Char(']')))
            return fail(m_line, QStringLiteral("an unclosed section header"));
        const QString name = trimLow(QStringView(line).mid(1, line.size() - 2));
        // A Form: or Lexicon: section needs a name after its prefix, so a bare "Form:" is unknown.
        // Names are matched case-sensitively.
        const bool known = name == QLatin1String("Header")
            || (name.startsWith(QLatin1String("Form:")) && name.size() > 5)
            || (name.startsWith(QLatin1String("Lexicon:")) && name.size() > 8);
        if (!known)
            return fail(m_line, QStringLiteral("an unknown section \"%1\"").arg(name));
        m_section = name;
        return true;
    }

    bool header(const QString &key, const QString &value)
    {
        QString *field = nullptr;
        // A header key given again replaces the earlier value. Only the flag's value is checked,
        // so that it names no path.
        if (key == QLatin1String("Signature"))
            field = &m_file.signature;
        else if (key == QLatin1String("Language"))
            field = &m_file.language;
        else if (key == QLatin1String("ISOCode"))
            field = &m_file.isoCode;
        else if (key == QLatin1String("Flag"))
            field = &m_file.flagFile;
        if (!field)
            return fail(m_line, QStringLiteral("an unknown header key \"%1\"").arg(key));
        if (field == &m_file.flagFile && !isPlainFileName(value))
            return fail(
                m_line, QStringLiteral("the flag must be a file name in the language folder"));
        *field = value;
        return true;
    }

    QString *m_error;
    TLangFile m_file;
    QString m_section;
    qsizetype m_line = 0;
};

} // namespace

QByteArray readLangFile(QIODevice &device)
{
    // QIODevice::read(n) makes a buffer for n bytes (8 MiB for the limit)
    // whatever the file holds. So the file is read in steps that follow its
    // size: first the size it says it has and one byte more, which tells a
    // file that has grown since; such a file is read on in growing steps.
    const qint64 limit = maxLangFileSize + 1;
    QByteArray bytes;
    // A sequential device has no size to go by, so reading starts at 64 KiB. Clamping to at least
    // 1 keeps a file read to its end still probing for more.
    qint64 step = device.isSequential()
        ? 64 * 1024
        : std::clamp<qint64>(device.size() - device.pos() + 1, 1, limit);
    // For a 1000-byte file at position 0, the first read asks for 1001 bytes and gets 1000. The
    // short read sets the step to 1, and the next read gets 0 and ends the loop. A full read
    // instead doubles the step, to at least 64 KiB.
    while (bytes.size() < limit) {
        const qint64 want = std::min(step, limit - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + want);
        const qint64 got = device.read(bytes.data() + at, want);
        // A failed read (-1) counts as no bytes, and the bytes read so far are returned with no
        // separate error.
        bytes.resize(at + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
        // After a short read one more byte tells the end from a file that
        // goes on.
        step = got < want ? 1 : std::max<qint64>(2 * want, 64 * 1024);
    }
    return bytes;
}

std::optional<TLangFile> parseLangFile(
    const QByteArray &bytes, const QString &signature, QString *error)
{
    if (bytes.size() > maxLangFileSize) {
        if (error)
            *error = QStringLiteral("the file is too large");
        return std::nullopt;
    }
    // Any invalid UTF-8 fails the whole file; its decoded text is not used.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("the file is not UTF-8 text");
        return std::nullopt;
    }
    return Parser(error).run(text, signature);
}

} // namespace platform
