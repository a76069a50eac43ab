#include "katalog.h"

#include "textcodec.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// Lines end at CR, LF or CR LF; a break at the very end starts no further line.
QStringList radky(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// The long time format without its time zone: unquoted "t" runs go, with
// the blanks that separate them from the rest.
QString bezzony(const QString &format)
{
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (result.endsWith(QLatin1Char(' ')))
                result.chop(1);
            continue;
        }
        result += c;
    }
    return result.trimmed();
}

} // namespace

Katalog sestavkatalog(const QString &text)
{
    Katalog katalog;
    QList<int> hloubky; // tree level of each node
    for (const QString &radek : radky(text)) {
        int uroven = 0;
        while (uroven < radek.size()
            && (radek.at(uroven) == QLatin1Char(' ') || radek.at(uroven) == QLatin1Char('\t')))
            ++uroven;
        const QString textuzlu = radek.mid(uroven);

        int rodic = -1;
        if (!katalog.uzly.isEmpty()) {
            const int predchozi = int(katalog.uzly.size()) - 1;
            const int hloubka = hloubky.at(predchozi);
            if (uroven == hloubka) {
                rodic = katalog.uzly.at(predchozi).rodic;
            } else if (uroven == hloubka + 1) {
                rodic = predchozi;
            } else if (uroven < hloubka) {
                int predek = predchozi;
                while (hloubky.at(predek) > uroven)
                    predek = katalog.uzly.at(predek).rodic;
                rodic = katalog.uzly.at(predek).rodic;
            } else {
                katalog.chyba = QStringLiteral("Invalid level (%1) for item \"%2\"")
                                    .arg(uroven)
                                    .arg(textuzlu);
                break;
            }
        }
        katalog.uzly.append({textuzlu, rodic});
        hloubky.append(rodic < 0 ? 0 : hloubky.at(rodic) + 1);
    }
    return katalog;
}

std::optional<QString> textkatalogu(const QByteArray &bytes)
{
    const auto decoded = platform::decodeText(bytes, std::nullopt);
    if (!decoded)
        return std::nullopt;
    return decoded->text;
}

QString nazevtestu(const QString &textuzlu)
{
    const qsizetype mezera = textuzlu.indexOf(QLatin1Char(' '));
    return mezera < 0 ? textuzlu : textuzlu.left(mezera);
}

bool platnynazevtestu(const QString &nazev)
{
    return !nazev.isEmpty() && !nazev.contains(QLatin1Char('/'))
        && !nazev.contains(QLatin1Char('\\')) && !nazev.contains(QLatin1String(".."));
}

bool testnainstalovan(const QString &slozka, const QString &nazev)
{
    return platnynazevtestu(nazev)
        && QFileInfo::exists(slozka + nazev + QStringLiteral(".txt"));
}

int slovoinstalace(bool nainstalovan)
{
    return nainstalovan ? 22 : 21;
}

QString casstavu(const QDateTime &kdy, const QLocale &locale)
{
    const QDateTime mistni = kdy.toLocalTime();
    return locale.toString(mistni.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(mistni.time(), bezzony(locale.timeFormat(QLocale::LongFormat)));
}
