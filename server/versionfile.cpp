/*
 * Parses the content folder's "verze.txt" into an OfferedVersion and turns that into the XML
 * answer of "mopik.php". Parsing normalises line ends, reads "name: value" header lines up to the
 * first blank line and keeps the rest as the description.
 */
#include "versionfile.h"

#include <QStringList>
#include <QXmlStreamWriter>

namespace makerserver {

OfferedVersion parseVersionFile(const QByteArray &content)
{
    OfferedVersion version;
    QString text = QString::fromUtf8(content);
    // A leading byte order mark is dropped so the first header name still compares equal.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Lines may end in LF, CR LF or a lone CR, as an old editor may save them.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    qsizetype i = 0;
    for (; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // A line of only whitespace also ends the headers.
        if (line.trimmed().isEmpty())
            break;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString name = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (name == QLatin1String("verzemopik"))
            version.verzemopik = value;
        else if (name == QLatin1String("soubory"))
            version.soubory = value;
    }
    // This holds only when a blank line was found; without one the description stays empty.
    // Trailing blank lines are dropped, leading ones kept.
    if (i < lines.size()) {
        QStringList description = lines.mid(i + 1);
        while (!description.isEmpty() && description.constLast().trimmed().isEmpty())
            description.removeLast();
        version.popis = description.join(QLatin1Char('\n'));
    }
    return version;
}

QByteArray versionXml(const OfferedVersion &version)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    // Auto-formatting puts each child element on its own indented line.
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("mopik"));
    writer.writeTextElement(QStringLiteral("verzemopik"), version.verzemopik);
    writer.writeTextElement(QStringLiteral("popis"), version.popis);
    writer.writeTextElement(QStringLiteral("soubory"), version.soubory);
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

} // namespace makerserver
