/*
 * Tests the server's rules as plain functions, without starting a server. initTestCase builds one
 * temporary folder, once, holding a content folder with an archive, links that stay inside or lead
 * out, and a named pipe. resolvesOnlyFilesInsideTheFolder runs both the path resolver and the file
 * opener on it and compares the opened file's identity with the expected one. The other tests
 * check, row by row, reading the version file, the version XML, the log line, form decoding, HTTP
 * dates both ways, IPv6 network keys, entity tags and the not-modified decision, each _data method
 * naming inputs and the exact result expected.
 */
#include "contentpath.h"
#include "makerserver.h"
#include "logfile.h"
#include "validators.h"
#include "versionfile.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

class TestServerRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole class, so every test and row share this folder, and no test changes
    // it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString root = m_dir.path() + QStringLiteral("/content");
        QVERIFY(QDir().mkpath(root + QStringLiteral("/testy")));
        writeFile(root + QStringLiteral("/onlinetests.txt"));
        writeFile(root + QStringLiteral("/testy/zvirata.zip"));
        writeFile(m_dir.path() + QStringLiteral("/secret.txt"));
        // A link out of the folder and a link that stays inside it.
        QVERIFY(QFile::link(
            m_dir.path() + QStringLiteral("/secret.txt"), root + QStringLiteral("/out.txt")));
        QVERIFY(QFile::link(
            root + QStringLiteral("/onlinetests.txt"), root + QStringLiteral("/in.txt")));
        // up links to the folder that holds the content folder, so up/secret.txt leads out through
        // a directory link.
        QVERIFY(QFile::link(m_dir.path(), root + QStringLiteral("/up")));
        // A relative link that climbs and comes back inside.
        QVERIFY(QFile::link(
            QStringLiteral("../onlinetests.txt"), root + QStringLiteral("/testy/zpet.txt")));
        QVERIFY(QFile::link(
            QStringLiteral("../../secret.txt"), root + QStringLiteral("/testy/ven.txt")));
        // Opening a named pipe for reading would wait for a writer.
        QCOMPARE(
            mkfifo(QFile::encodeName(root + QStringLiteral("/roura.txt")).constData(), 0600), 0);
    }

    void resolvesOnlyFilesInsideTheFolder_data()
    {
        QTest::addColumn<QString>("urlPath");
        QTest::addColumn<QString>("expected"); // relative to the root, "" when refused

        // Only catalogue, archive, link inside and relative link back inside expect a file; every
        // other row must be refused.
        QTest::addRow("catalogue") << "/data/mopik/onlinetests.txt"
                                   << "onlinetests.txt";
        QTest::addRow("archive") << "/data/mopik/testy/zvirata.zip"
                                 << "testy/zvirata.zip";
        QTest::addRow("link inside") << "/data/mopik/in.txt"
                                     << "onlinetests.txt";
        QTest::addRow("missing") << "/data/mopik/nic.txt"
                                 << "";
        // A folder is refused like a missing file, and so are a bare prefix and a prefix that only
        // begins the same way.
        QTest::addRow("folder") << "/data/mopik/testy"
                                << "";
        QTest::addRow("prefix only") << "/data/mopik/"
                                     << "";
        QTest::addRow("other prefix") << "/data/mopikx/onlinetests.txt"
                                      << "";
        QTest::addRow("no prefix") << "/onlinetests.txt"
                                   << "";
        QTest::addRow("parent") << "/data/mopik/../secret.txt"
                                << "";
        // A .. segment is refused even when it would land back inside, and so are . segments and
        // the empty segment a double slash makes.
        QTest::addRow("parent inside") << "/data/mopik/testy/../onlinetests.txt"
                                       << "";
        QTest::addRow("dot") << "/data/mopik/./onlinetests.txt"
                             << "";
        QTest::addRow("double slash") << "/data/mopik//onlinetests.txt"
                                      << "";
        QTest::addRow("absolute after prefix") << "/data/mopik//etc/passwd"
                                               << "";
        // Backslashes must not act as separators that let the .. segments climb out.
        QTest::addRow("backslash") << "/data/mopik/testy\\..\\..\\secret.txt"
                                   << "";
        QTest::addRow("link out") << "/data/mopik/out.txt"
                                  << "";
        QTest::addRow("folder link out") << "/data/mopik/up/secret.txt"
                                         << "";
        // A NUL character appended to a served name must not be cut off to reach that file.
        QTest::addRow("nul") << QStringLiteral("/data/mopik/onlinetests.txt") + QChar(0) << "";
        QTest::addRow("relative link back inside") << "/data/mopik/testy/zpet.txt"
                                                   << "onlinetests.txt";
        QTest::addRow("relative link out") << "/data/mopik/testy/ven.txt"
                                           << "";
        QTest::addRow("named pipe") << "/data/mopik/roura.txt"
                                    << "";
    }

    void resolvesOnlyFilesInsideTheFolder()
    {
        QFETCH(QString, urlPath);
        QFETCH(QString, expected);
        const QString root = m_dir.path() + QStringLiteral("/content");
        // Both functions get the same input. The resolver returns a canonical path or an empty
        // string; the opener returns a descriptor or -1 and fills opened from the file it opened.
        const QString resolved = makerserver::resolveContentFile(root, urlPath);
        struct stat opened;
        const int fd = makerserver::openContentFile(root, urlPath, opened);
        // Closed at once, so no early return below leaves it open; only the stat data filled by
        // the opener is used afterwards.
        if (fd >= 0)
            ::close(fd);
        if (expected.isEmpty()) {
            QCOMPARE(resolved, QString());
            QCOMPARE(fd, -1);
            return;
        }
        // The canonical path resolves links, so in.txt and zpet.txt must come out as
        // onlinetests.txt.
        const QString file = QFileInfo(root + QLatin1Char('/') + expected).canonicalFilePath();
        QCOMPARE(resolved, file);
        QVERIFY(fd >= 0);
        struct stat wanted;
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &wanted), 0);
        // Equal inode and device show that the descriptor refers to the very file the resolver
        // named.
        QCOMPARE(opened.st_ino, wanted.st_ino);
        QCOMPARE(opened.st_dev, wanted.st_dev);
    }

    void parsesVersionFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("verzemopik");
        QTest::addColumn<QString>("soubory");
        QTest::addColumn<QString>("popis");

        // Header lines, a blank line, then the description: trailing blank lines are dropped,
        // inner line breaks stay.
        QTest::addRow("full") << QByteArray("verzemopik: 2.00.00.02\nsoubory: a.lng;b.gif\n\n"
                                            "Nová verze.\nDruhý řádek.\n\n")
                              << "2.00.00.02"
                              << "a.lng;b.gif"
                              << "Nová verze.\nDruhý řádek.";
        // CR LF line ends and a leading byte-order mark are handled, and an empty soubory value
        // stays empty.
        QTest::addRow("crlf and bom")
            << QByteArray("\xef\xbb\xbfverzemopik: 1.00\r\nsoubory:\r\n\r\nx\r\n") << "1.00"
            << ""
            << "x";
        QTest::addRow("no description") << QByteArray("verzemopik: 1\n") << "1"
                                        << ""
                                        << "";
        // Unknown names are skipped, and values are trimmed, so the spaces around 3 go.
        QTest::addRow("unknown names ignored") << QByteArray("autor: já\nverzemopik:  3 \n") << "3"
                                               << ""
                                               << "";
        // Empty input leaves all three fields empty.
        QTest::addRow("empty") << QByteArray() << ""
                               << ""
                               << "";
        // A lone CR counts as a line end, and the description lines come back joined with LF.
        QTest::addRow("lone cr") << QByteArray("verzemopik: 2.01\rsoubory: a;b\r\rPrvní.\rDruhý.\r")
                                 << "2.01"
                                 << "a;b"
                                 << "První.\nDruhý.";
        // Only the first colon separates name from value.
        QTest::addRow("colon in value") << QByteArray("soubory: a:b\n") << ""
                                        << "a:b"
                                        << "";
    }

    void parsesVersionFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, verzemopik);
        QFETCH(QString, soubory);
        QFETCH(QString, popis);
        const auto version = makerserver::parseVersionFile(content);
        QCOMPARE(version.verzemopik, verzemopik);
        QCOMPARE(version.soubory, soubory);
        QCOMPARE(version.popis, popis);
    }

    void versionXmlReadsBackWithMarkupInTexts()
    {
        // The braces fill verzemopik, popis and soubory in that order, as the comparisons show;
        // angle brackets, ampersand, quotes and a closing popis tag must read back unchanged from
        // the XML.
        const makerserver::OfferedVersion version { QStringLiteral("1.00 <beta> & \"x\""),
            QStringLiteral("Řádek 1\nŘádek 2 </popis>"), QStringLiteral("a;b") };
        QDomDocument document;
        QVERIFY(document.setContent(makerserver::versionXml(version)));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.firstChildElement(QStringLiteral("verzemopik")).text(), version.verzemopik);
        QCOMPARE(root.firstChildElement(QStringLiteral("popis")).text(), version.popis);
        QCOMPARE(root.firstChildElement(QStringLiteral("soubory")).text(), version.soubory);
    }

    void logLineStaysOneLine_data()
    {
        QTest::addColumn<QString>("klic");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("expected");

        // The expected line is the UTC time in ISO form, then the klic and verze fields, each
        // after a tab.
        QTest::addRow("plain") << "free"
                               << "1.00.00.00"
                               << "2026-01-02T03:04:05Z\tklic=free\tverze=1.00.00.00";
        // Each CR, LF and tab becomes one space, so a\nb\r gives "a b " with a trailing space and
        // x\ty gives "x y".
        QTest::addRow("line ends and tab") << "a\nb\r"
                                           << "x\ty"
                                           << "2026-01-02T03:04:05Z\tklic=a b \tverze=x y";
        // The Unicode line breaks U+0085, U+2028 and U+2029 and the controls U+007F and U+009B
        // each become one space too.
        QTest::addRow("unicode line breaks")
            << QStringLiteral("a\u0085b\u2028c\u2029d") << QStringLiteral("\u007f\u009b")
            << "2026-01-02T03:04:05Z\tklic=a b c d\tverze=  ";
        QTest::addRow("letters kept")
            << QStringLiteral("žluťoučký kůň") << "2"
            << QStringLiteral("2026-01-02T03:04:05Z\tklic=žluťoučký kůň\tverze=2");
        // A 5000-character value is cut to maxLogFieldLength characters. In the next row,
        // maxLogFieldLength - 1 letters plus an emoji's two UTF-16 units would end one unit past
        // the limit, so the field keeps maxLogFieldLength - 1 characters.
        QTest::addRow("long field cut") << QString(5000, QLatin1Char('k')) << "1"
                                        << "2026-01-02T03:04:05Z\tklic="
                + QString(makerserver::maxLogFieldLength, QLatin1Char('k')) + "\tverze=1";
        // A surrogate pair across the cut is dropped whole.
        QTest::addRow("pair at the cut")
            << QString(makerserver::maxLogFieldLength - 1, QLatin1Char('k')) + QStringLiteral("😀")
            << "1"
            << "2026-01-02T03:04:05Z\tklic="
                + QString(makerserver::maxLogFieldLength - 1, QLatin1Char('k')) + "\tverze=1";
    }

    void logLineStaysOneLine()
    {
        QFETCH(QString, klic);
        QFETCH(QString, verze);
        QFETCH(QString, expected);
        // A fixed UTC time gives every expected line the same prefix.
        const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        QCOMPARE(makerserver::logLine(when, klic, verze), expected);
    }

    void formFieldsDecodeAsPosted_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("klic");
        QTest::addColumn<QString>("verze");

        QTest::addRow("plain") << QByteArray("klic=free&verze=1.00.00.00") << "free"
                               << "1.00.00.00";
        // Plus becomes a space, %26 and %3D decode to & and = inside the value without splitting
        // fields, and %C4%9B is read as UTF-8.
        QTest::addRow("plus and escapes")
            << QByteArray("klic=a+b%26c%3Dd&verze=%C4%9B") << "a b&c=d" << QStringLiteral("ě");
        // An absent field and an empty body both give an empty string.
        QTest::addRow("missing field") << QByteArray("verze=2") << ""
                                       << "2";
        QTest::addRow("empty body") << QByteArray() << ""
                                    << "";
    }

    void formFieldsDecodeAsPosted()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, klic);
        QFETCH(QString, verze);
        QCOMPARE(makerserver::formField(body, QStringLiteral("klic")), klic);
        QCOMPARE(makerserver::formField(body, QStringLiteral("verze")), verze);
    }

    void httpDatesReadAndWrite_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("seconds"); // -1 when the text is no date

        // The three forms HTTP allows must all read to the same second.
        QTest::addRow("fixdate") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT")
                                 << qint64(784111777);
        QTest::addRow("rfc 850") << QByteArray("Sunday, 06-Nov-94 08:49:37 GMT")
                                 << qint64(784111777);
        QTest::addRow("asctime") << QByteArray("Sun Nov  6 08:49:37 1994") << qint64(784111777);
        QTest::addRow("leap day") << QByteArray("Thu, 29 Feb 2024 00:00:00 GMT")
                                  << qint64(1709164800);
        // Only GMT is accepted; a wrong month name, a clock without two-digit fields, hour 24,
        // empty text and a bare number are all no date.
        QTest::addRow("other zone") << QByteArray("Sun, 06 Nov 1994 08:49:37 CET") << qint64(-1);
        QTest::addRow("bad month") << QByteArray("Sun, 06 Foo 1994 08:49:37 GMT") << qint64(-1);
        QTest::addRow("bad clock") << QByteArray("Sun, 06 Nov 1994 8:49 GMT") << qint64(-1);
        QTest::addRow("hour 24") << QByteArray("Sun, 06 Nov 1994 24:00:00 GMT") << qint64(-1);
        QTest::addRow("empty") << QByteArray() << qint64(-1);
        QTest::addRow("number") << QByteArray("784111777") << qint64(-1);
    }

    void httpDatesReadAndWrite()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, seconds);
        const auto parsed = makerserver::parseHttpDate(text);
        if (seconds < 0) {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(qint64(*parsed), seconds);
        // What the server writes reads back to the same second.
        QCOMPARE(makerserver::parseHttpDate(makerserver::httpDate(*parsed)), parsed);
    }

    void httpDateIsTheFixedForm_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QByteArray>("text");

        // Negative seconds count back from the epoch: -86400 is one day before it.
        QTest::addRow("1994") << qint64(784111777) << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT");
        QTest::addRow("epoch") << qint64(0) << QByteArray("Thu, 01 Jan 1970 00:00:00 GMT");
        QTest::addRow("before the epoch")
            << qint64(-86400) << QByteArray("Wed, 31 Dec 1969 00:00:00 GMT");
        QTest::addRow("last four-digit second")
            << qint64(253402300799) << QByteArray("Fri, 31 Dec 9999 23:59:59 GMT");
        // A date has four digits of year: later file times are written as
        // the last second it can name, earlier ones as the first.
        QTest::addRow("year 10000")
            << qint64(253402300800) << QByteArray("Fri, 31 Dec 9999 23:59:59 GMT");
        // 2^56 seconds lies far past year 9999 and is clamped like year 10000; the extreme qint64
        // values must also land on the two ends.
        QTest::addRow("past the year 2^31")
            << (qint64(1) << 56) << QByteArray("Fri, 31 Dec 9999 23:59:59 GMT");
        QTest::addRow("latest time") << std::numeric_limits<qint64>::max()
                                     << QByteArray("Fri, 31 Dec 9999 23:59:59 GMT");
        QTest::addRow("earliest time") << std::numeric_limits<qint64>::min()
                                       << QByteArray("Mon, 01 Jan 0001 00:00:00 GMT");
    }

    void httpDateIsTheFixedForm()
    {
        QFETCH(qint64, seconds);
        QFETCH(QByteArray, text);
        QCOMPARE(makerserver::httpDate(std::time_t(seconds)), text);
    }

    void ipv6ClientsAreCountedByNetwork_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("sameNetwork");

        // Addresses within one /64 give the same key; an address in the next /64 gives another.
        QTest::addRow("same /64") << "2001:db8:1:2::1" << "2001:db8:1:2:ffff:ffff:ffff:ffff"
                                  << true;
        QTest::addRow("next /64") << "2001:db8:1:2::1" << "2001:db8:1:3::1" << false;
        QTest::addRow("same address") << "::1" << "::1" << true;
    }

    void ipv6ClientsAreCountedByNetwork()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, sameNetwork);
        const sockaddr_in6 a = ipv6(first);
        const sockaddr_in6 b = ipv6(second);
        const QByteArray network = makerserver::networkOf(reinterpret_cast<const sockaddr *>(&a));
        QVERIFY(!network.isEmpty());
        QCOMPARE(network == makerserver::networkOf(reinterpret_cast<const sockaddr *>(&b)),
            sameNetwork);
        // IPv4 clients are counted by their address alone, by the engine.
        sockaddr_in v4 {};
        v4.sin_family = AF_INET;
        // An IPv4 address gives an empty key from networkOf.
        QVERIFY(makerserver::networkOf(reinterpret_cast<const sockaddr *>(&v4)).isEmpty());
    }

    void entityTagChangesWithTheFile()
    {
        // Changing either argument by one must change the tag, and the tag carries its own double
        // quotes.
        const QByteArray tag = makerserver::entityTag(1'700'000'000'000'000'001, 1024);
        QVERIFY(tag.startsWith('"') && tag.endsWith('"'));
        QVERIFY(tag != makerserver::entityTag(1'700'000'000'000'000'002, 1024));
        QVERIFY(tag != makerserver::entityTag(1'700'000'000'000'000'001, 1025));
    }

    void conditionalRequests_data()
    {
        QTest::addColumn<QByteArray>("ifNoneMatch");
        QTest::addColumn<QByteArray>("ifModifiedSince");
        QTest::addColumn<bool>("notModified");

        const QByteArray at = "Sun, 06 Nov 1994 08:49:37 GMT";
        QTest::addRow("no condition") << QByteArray() << QByteArray() << false;
        // Each row gives If-None-Match and If-Modified-Since against a file whose tag is "abc" and
        // whose time is what at parses to. A weak W/ form of the tag, the tag anywhere in a list,
        // and * all match.
        QTest::addRow("same tag") << QByteArray("\"abc\"") << QByteArray() << true;
        QTest::addRow("weak same tag") << QByteArray("W/\"abc\"") << QByteArray() << true;
        QTest::addRow("tag in a list") << QByteArray("\"x\", \"abc\"") << QByteArray() << true;
        QTest::addRow("any tag") << QByteArray("*") << QByteArray() << true;
        QTest::addRow("other tag") << QByteArray("\"abd\"") << QByteArray() << false;
        // Without quotes the text is not the tag.
        QTest::addRow("unquoted tag") << QByteArray("abc") << QByteArray() << false;
        // A date at or after the file's time means not modified, while one second earlier means
        // modified.
        QTest::addRow("same date") << QByteArray() << at << true;
        QTest::addRow("later date")
            << QByteArray() << QByteArray("Mon, 07 Nov 1994 00:00:00 GMT") << true;
        QTest::addRow("earlier date")
            << QByteArray() << QByteArray("Sun, 06 Nov 1994 08:49:36 GMT") << false;
        // An unreadable date gives no not-modified answer.
        QTest::addRow("unreadable date") << QByteArray() << QByteArray("yesterday") << false;
        // The tag decides when both are sent.
        QTest::addRow("other tag, same date") << QByteArray("\"abd\"") << at << false;
    }

    void conditionalRequests()
    {
        QFETCH(QByteArray, ifNoneMatch);
        QFETCH(QByteArray, ifModifiedSince);
        QFETCH(bool, notModified);
        // 784111777 is the second at reads to, as the date rows show.
        QCOMPARE(makerserver::notModified(ifNoneMatch, ifModifiedSince, "\"abc\"", 784111777),
            notModified);
    }

private:
    static sockaddr_in6 ipv6(const QString &text)
    {
        // Zeroed, so port, flow info and scope are zero; only the family and address are set.
        sockaddr_in6 address {};
        address.sin6_family = AF_INET6;
        inet_pton(AF_INET6, text.toLatin1().constData(), &address.sin6_addr);
        return address;
    }

    // Writes one byte, so each file exists with content.
    static void writeFile(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // Lives as long as the test object, so the folder from initTestCase lasts through every test
    // and is removed with the object.
    QTemporaryDir m_dir;
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestServerRules)
#include "tst_serverrules.moc"
