/*
 * Runs the maker server as a separate process and checks it from outside over HTTP, then checks
 * the demo content the build prepares. For every test, TestMakerServer builds a fresh temporary
 * content folder and server in init. It then checks the XML version answer, byte-exact downloads,
 * refusal of targets outside the folder and the form log, and cleanup stops the server before its
 * folder goes. TestDemoContent reads the build's catalogue and opens each listed test's archive
 * with libzip, and TestDemoServer serves that content to check the offered build. main runs the
 * three objects in turn and folds their results into one exit status.
 */
#include "httpclient.h"
#include "makerserverprocess.h"
#include "rawhttp.h"
#include "testfiles.h"

#include <QDomDocument>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <memory>

class TestMakerServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Every test gets its own folder and server, so none sees another's files.
        m_server = std::make_unique<MakerServerProcess>();
        m_dirHolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dirHolder->isValid());
        m_content = m_dirHolder->path() + QStringLiteral("/content");
        // mkpath creates the content folder and its testy subfolder in one call.
        QVERIFY(QDir().mkpath(m_content + QStringLiteral("/testy")));
        // Header lines, a blank line, then the description; versionAnswerHoldsTheThreeChildren
        // expects the description's last newline to be absent from popis.
        writeTestFile(m_content + QStringLiteral("/verze.txt"),
            "verzemopik: 2.00.00.02\nsoubory: a.lng;yes.gif\n\nOpravy chyb.\nNové testy.\n");
        // One group line with one tab-indented test under it, after three leading marker bytes.
        writeTestFile(
            m_content + QStringLiteral("/onlinetests.txt"), "\xef\xbb\xbfSkupina\n\tpes Psi\n");
        // A name with a non-ASCII letter and a space, which the refusal rows fetch
        // percent-encoded.
        writeTestFile(m_content + QStringLiteral("/testy/žluv ka.zip"), "zip");
        // Lies beside the content folder, not inside it; the parent and link rows must never reach
        // it.
        writeTestFile(m_dirHolder->path() + QStringLiteral("/secret.txt"), "secret");
        // odkaz.txt sits inside the content folder but points to secret.txt outside it.
        QVERIFY(QFile::link(m_dirHolder->path() + QStringLiteral("/secret.txt"),
            m_content + QStringLiteral("/odkaz.txt")));
        // Kept inside the served folder so the refusal rows can check that the log itself is not
        // served; init does not create the file.
        m_log = m_content + QStringLiteral("/log.txt");
        // The message shows why the process could not start.
        QVERIFY2(m_server->start(m_content, m_log), qPrintable(m_server->error()));
    }

    void cleanup()
    {
        // Stops the server before its folder is removed; the next init builds both anew.
        m_server.reset();
        m_dirHolder.reset();
    }

    // The body must parse as XML whose root holds verzemopik, soubory and popis taken from
    // verze.txt as init wrote it, with these request headers sent.
    void versionAnswerHoldsTheThreeChildren()
    {
        platform::HttpClient client;
        QByteArray body;
        QVERIFY(client.get(m_server->url(QStringLiteral("mopik.php")), &body,
            { { "Accept", "*/*" }, { "Content-Type", "text/xml" } }));
        QDomDocument document;
        QVERIFY(document.setContent(body));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.firstChildElement(QStringLiteral("verzemopik")).text(),
            QStringLiteral("2.00.00.02"));
        QCOMPARE(root.firstChildElement(QStringLiteral("soubory")).text(),
            QStringLiteral("a.lng;yes.gif"));
        QCOMPARE(root.firstChildElement(QStringLiteral("popis")).text(),
            QStringLiteral("Opravy chyb.\nNové testy."));
    }

    void versionAnswerFollowsTheFileWithoutRestart()
    {
        // Rewritten while the server runs, so the answer can only hold the new value if the file
        // is read per request rather than at start.
        writeTestFile(m_content + QStringLiteral("/verze.txt"), "verzemopik: 3.00.00.00\n");
        platform::HttpClient client;
        QByteArray body;
        QVERIFY(client.get(m_server->url(QStringLiteral("mopik.php")), &body));
        QVERIFY(body.contains("<verzemopik>3.00.00.00</verzemopik>"));
    }

    void servesFilesByteForByte()
    {
        // 3 * 1024 * 1024 + 17 = 3145745 bytes, an odd count, so the size is no multiple of any
        // power-of-two block size.
        QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
        // A fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator generator(5);
        for (char &c : big)
            c = char(generator.bounded(256));
        writeTestFile(m_content + QStringLiteral("/testy/velky.zip"), big);
        // Written after the server started, like the large archive, so newly added files must be
        // served without a restart.
        writeTestFile(m_content + QStringLiteral("/mopika.exe"), "program");

        platform::HttpClient client;
        const QString target = m_dirHolder->path() + QStringLiteral("/velky.zip");
        qint64 lastDone = -1, lastTotal = -1;
        // The callback keeps only its last call, which must report the whole size as both done and
        // total.
        QVERIFY(client.getToFile(m_server->url(QStringLiteral("testy/velky.zip")), target,
            [&](qint64 done, qint64 total) {
                lastDone = done;
                lastTotal = total;
            }));
        QCOMPARE(readTestFile(target), big);
        QCOMPARE(lastDone, big.size());
        QCOMPARE(lastTotal, big.size());

        QByteArray body;
        QVERIFY(client.get(m_server->url(QStringLiteral("onlinetests.txt")), &body));
        QCOMPARE(body, readTestFile(m_content + QStringLiteral("/onlinetests.txt")));
        QVERIFY(client.get(m_server->url(QStringLiteral("mopika.exe")), &body));
        QCOMPARE(body, QByteArray("program"));
    }

    void refusesWhatLiesOutsideTheFolder_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");

        // Each row pairs a raw request target with the status it must get; only the first two name
        // files that are served.
        QTest::addRow("served") << QByteArray("/data/mopik/onlinetests.txt") << 200;
        // The escapes decode to the archive name init wrote, so the target is percent-decoded
        // before the lookup.
        QTest::addRow("encoded name") << QByteArray("/data/mopik/testy/%C5%BEluv%20ka.zip") << 200;
        QTest::addRow("missing") << QByteArray("/data/mopik/testy/nic.zip") << 404;
        QTest::addRow("outside prefix") << QByteArray("/onlinetests.txt") << 404;
        QTest::addRow("parent") << QByteArray("/data/mopik/../secret.txt") << 404;
        QTest::addRow("deep parent") << QByteArray("/data/mopik/testy/../../secret.txt") << 404;
        QTest::addRow("encoded parent") << QByteArray("/data/mopik/%2e%2e/secret.txt") << 404;
        QTest::addRow("encoded slash") << QByteArray("/data/mopik/..%2fsecret.txt") << 404;
        // Decoded once this gives a literal folder name with percent signs, which does not exist;
        // only a second decoding would climb.
        QTest::addRow("double encoded") << QByteArray("/data/mopik/%252e%252e/secret.txt") << 404;
        QTest::addRow("absolute") << QByteArray("/data/mopik//etc/passwd") << 404;
        QTest::addRow("encoded absolute") << QByteArray("/data/mopik/%2fetc%2fpasswd") << 404;
        QTest::addRow("backslash") << QByteArray("/data/mopik/..%5csecret.txt") << 404;
        // A NUL byte must not cut the name short, neither for a file nor for the version answer
        // below.
        QTest::addRow("encoded nul") << QByteArray("/data/mopik/onlinetests.txt%00.zip") << 404;
        QTest::addRow("encoded nul after the version")
            << QByteArray("/data/mopik/mopik.php%00") << 404;
        // odkaz.txt is inside the folder, but its link leads to secret.txt outside.
        QTest::addRow("link out") << QByteArray("/data/mopik/odkaz.txt") << 404;
        QTest::addRow("the log") << QByteArray("/data/mopik/log.txt") << 404;
    }

    void refusesWhatLiesOutsideTheFolder()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        // Makes sure the log exists, so the log row is refused even though the file is there.
        writeTestFile(m_log, "older line\n");
        // rawGet takes the target as bytes, so each row's escapes and slashes go out as written.
        QCOMPARE(rawGet(m_server->port(), target).status, status);
    }

    void logPostsAppendOneLineEach()
    {
        platform::HttpClient client;
        QVERIFY(client.postForm(m_server->url(QStringLiteral("logmopik.php")),
            { { QStringLiteral("klic"), QStringLiteral("free") },
                { QStringLiteral("verze"), QStringLiteral("1.00.00.00") } }));
        // The second klic holds characters that form encoding must escape and a newline; the
        // logged line shows them decoded with the newline turned into a space.
        QVERIFY(client.postForm(m_server->url(QStringLiteral("logmopik.php")),
            { { QStringLiteral("klic"), QStringLiteral("a&b=c\nd ě") },
                { QStringLiteral("verze"), QStringLiteral("2") } }));
        const QList<QByteArray> lines = readTestFile(m_log).split('\n');
        QCOMPARE(lines.size(), 3); // two lines and the end after the last one
        // Only the ends are compared, since each line begins with the time of the post.
        QVERIFY(lines.at(0).endsWith("\tklic=free\tverze=1.00.00.00"));
        QVERIFY(lines.at(1).endsWith(QStringLiteral("\tklic=a&b=c d ě\tverze=2").toUtf8()));
        QVERIFY(lines.at(2).isEmpty());
    }

    void logAcceptsOnlyPosts()
    {
        platform::HttpClient client;
        // init leaves the log file uncreated, so its absence after the refused GET shows that
        // nothing was written.
        QVERIFY(!client.get(m_server->url(QStringLiteral("logmopik.php")), nullptr));
        QVERIFY(!QFile::exists(m_log));
    }

private:
    // Declared before m_server, so even without cleanup the server is destroyed before its folder.
    std::unique_ptr<QTemporaryDir> m_dirHolder;
    QString m_content;
    QString m_log;
    std::unique_ptr<MakerServerProcess> m_server;
};

// The demo content the build prepares: every test of the catalogue has its
// archive, which holds the test's dictionary at its top level.
class TestDemoContent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyCatalogueTestHasItsArchive()
    {
        // The content folder the build prepares, as fixed by MOPIK_SERVER_CONTENT.
        const QString served = QStringLiteral(MOPIK_SERVER_CONTENT);
        const QByteArray bytes = readTestFile(served + QStringLiteral("/onlinetests.txt"));
        // The three marker bytes must lead the catalogue, and they are dropped before decoding.
        QVERIFY(bytes.startsWith("\xef\xbb\xbf"));
        const QString catalogue = QString::fromUtf8(bytes.mid(3));
        const QStringList lines = catalogue.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList tests;
        for (int i = 0; i < lines.size(); ++i) {
            // Counts leading tabs and spaces alike, each one as one step of depth.
            const auto depth = [&](int k) {
                const QString &l = lines.at(k);
                int d = 0;
                while (
                    d < l.size() && (l.at(d) == QLatin1Char('\t') || l.at(d) == QLatin1Char(' ')))
                    ++d;
                return d;
            };
            // A line is a group when the next line is deeper, otherwise a test. In the catalogue
            // init writes, Skupina is followed by a deeper line and the indented pes Psi line is
            // last, so only pes would be taken.
            const bool hasChild = i + 1 < lines.size() && depth(i + 1) > depth(i);
            if (!hasChild)
                tests << lines.at(i).mid(depth(i)).section(QLatin1Char(' '), 0, 0);
        }
        QVERIFY(tests.contains(QStringLiteral("obrazky")));
        QVERIFY(QFile::exists(served + QStringLiteral("/testy/obrazky.zip")));
        QVERIFY(tests.size() >= 4);
        for (const QString &test : tests) {
            const QString archive
                = served + QStringLiteral("/testy/") + test + QStringLiteral(".zip");
            int error = 0;
            // Opens read-only; on failure zip is null and error receives libzip's code.
            zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
            QVERIFY2(zip, qPrintable(archive));
            // With no flags zip_name_locate matches the exact entry name, so the dictionary must
            // sit at the archive's top level; a missing entry gives -1.
            const bool found
                = zip_name_locate(zip, (test + QStringLiteral(".txt")).toUtf8().constData(), 0)
                >= 0;
            // Closed before the check, since a failing QVERIFY2 returns at once.
            zip_close(zip);
            QVERIFY2(found, qPrintable(test));
        }
    }
};

// The demo server as scripts/run.sh starts it offers the build after the one
// these sources make, so the demo shows an update.
class TestDemoServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void offersTheNextBuild()
    {
        // The log goes to a temporary folder, so the build's content folder is not written to.
        QTemporaryDir dir;
        MakerServerProcess server;
        QVERIFY2(server.start(
                     QStringLiteral(MOPIK_SERVER_CONTENT), dir.path() + QStringLiteral("/log.txt")),
            qPrintable(server.error()));
        platform::HttpClient client;
        QByteArray body;
        QVERIFY(client.get(server.url(QStringLiteral("mopik.php")), &body));
        QDomDocument document;
        QVERIFY(document.setContent(body));
        // The offered build must be exactly MOPIK_EXPECTED_VERSION.
        QCOMPARE(document.documentElement().firstChildElement(QStringLiteral("verzemopik")).text(),
            QStringLiteral(MOPIK_EXPECTED_VERSION));
        QVERIFY(client.get(server.url(QStringLiteral("testy/obrazky.zip")), &body));
        // A zip archive begins with the bytes PK.
        QVERIFY(body.startsWith("PK"));
    }
};

// Runs the three test objects in turn with the same arguments; QTest::qExec returns the number of
// failures, so OR-ing the results is nonzero when any object failed.
int main(int argc, char *argv[])
{
    // One application object serves all three runs; each test object lives in its own block and is
    // destroyed before the next run starts.
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestMakerServer server;
        status |= QTest::qExec(&server, argc, argv);
    }
    {
        TestDemoContent content;
        status |= QTest::qExec(&content, argc, argv);
    }
    {
        TestDemoServer demo;
        status |= QTest::qExec(&demo, argc, argv);
    }
    return status;
}

#include "tst_makerserver.moc"
