/*
 * Turns the online catalogue's text into a tree of nodes and checks the names and paths that come
 * from it. sestavkatalog splits the text with radky and places each line by its indentation
 * against the tree depth recorded for every node so far. nazevtestu takes a node's test name,
 * which platnynazevtestu and testnainstalovan check before it becomes part of a file name, while
 * souborprogramu guards the paths a test may write. casstavu formats the status line's time with
 * the help of bezzony, and no function keeps state between calls.
 */
#include "katalog.h"

#include "textcodec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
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
        // Each break closes the text since the previous one, so "a\n\nb" gives "a", "" and "b".
        lines.append(text.mid(start, i - start));
        // A CR followed by LF is one break: skipping the LF keeps "a\r\nb" from yielding an empty
        // line between the two.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Only text after the last break makes a final line, so "a\n" gives just "a".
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
        // Blanks already copied before the zone letter are dropped, so "HH:mm:ss t" becomes
        // "HH:mm:ss"; blanks after it stay until the final trim. Quote characters themselves are
        // copied, so quoted text keeps its literal meaning.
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
        // This is the line's indentation, not its tree depth; the two differ when the first line
        // is indented, since that line still gets depth 0.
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
                // Climbs from the previous node until an ancestor sits at the line's level, and
                // the new node becomes that ancestor's sibling. For "A", " B", "  C", " D", the
                // climb for D stops at B, so D's parent is A.
                int predek = predchozi;
                while (hloubky.at(predek) > uroven)
                    predek = katalog.uzly.at(predek).rodic;
                rodic = katalog.uzly.at(predek).rodic;
            } else {
                katalog.chyba
                    = QCoreApplication::translate("katalog", "Invalid level (%1) for item \"%2\"")
                          .arg(uroven)
                          .arg(textuzlu);
                // The loop stops here, so lines after the bad one are never read.
                break;
            }
        }
        katalog.uzly.append({textuzlu, rodic});
        // A node's depth is one more than its parent's, whatever its own indentation.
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
    // For "deutsch1 German basics" the name is "deutsch1"; a text without a blank is taken whole.
    const qsizetype mezera = textuzlu.indexOf(QLatin1Char(' '));
    return mezera < 0 ? textuzlu : textuzlu.left(mezera);
}

bool platnynazevtestu(const QString &nazev)
{
    // Any "..", even inside a name such as "a..b", is refused.
    return !nazev.isEmpty() && !nazev.contains(QLatin1Char('/'))
        && !nazev.contains(QLatin1Char('\\')) && !nazev.contains(QLatin1String(".."));
}

bool souborprogramu(const QString &cesta)
{
    // The first part of the path below the program folder.
    static const QSet<QString> vyhrazene {
        // the program, its updater copy (on every system), the other tools
        QStringLiteral("mopik"), QStringLiteral("mopika"), QStringLiteral("mopik.exe"),
        QStringLiteral("mopika.exe"), QStringLiteral("mopik-server"), QStringLiteral("mopik-sign"),
        QStringLiteral("mopik-screenshots"),
        // what the program keeps and reads
        QStringLiteral("mopik.ini"), QStringLiteral("lng"), QStringLiteral("yes.gif"),
        QStringLiteral("no.gif"), QStringLiteral("endyes.gif"), QStringLiteral("endno.gif"),
        // what Qt loads from beside the program: its configuration, its
        // libraries, plugin folders and translations
        QStringLiteral("qt.conf"), QStringLiteral("lib"), QStringLiteral("lib64"),
        QStringLiteral("plugins"), QStringLiteral("platforms"), QStringLiteral("platformthemes"),
        QStringLiteral("platforminputcontexts"), QStringLiteral("imageformats"),
        QStringLiteral("iconengines"), QStringLiteral("styles"),
        QStringLiteral("xcbglintegrations"), QStringLiteral("wayland-shell-integration"),
        QStringLiteral("tls"), QStringLiteral("networkinformation"), QStringLiteral("generic"),
        QStringLiteral("translations")
    };
    // Empty parts are skipped, so "/lng/x" and "lng//x" both start at "lng"; an empty path counts
    // as no program file.
    const QStringList casti = cesta.toLower().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (casti.isEmpty())
        return false;
    if (vyhrazene.contains(casti.constFirst()))
        return true;
    // A shared library ("libx.so", "libx.so.6") is code, wherever it lies.
    const QString &jmeno = casti.constLast();
    return jmeno.endsWith(QLatin1String(".so")) || jmeno.contains(QLatin1String(".so."));
}

bool testnainstalovan(const QString &slozka, const QString &nazev)
{
    // The folder is joined without a separator, so `slozka` must end with one.
    return platnynazevtestu(nazev)
        && QFileInfo::exists(slozka + nazev + QStringLiteral(".txt"));
}

int slovoinstalace(bool nainstalovan)
{
    return nainstalovan ? 22 : 21;
}

QString casstavu(const QDateTime &kdy, const QLocale &locale)
{
    // Converted first, so a UTC time shows on the learner's local clock.
    const QDateTime mistni = kdy.toLocalTime();
    return locale.toString(mistni.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(mistni.time(), bezzony(locale.timeFormat(QLocale::LongFormat)));
}
