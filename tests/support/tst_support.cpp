/*
 * Exercises the program's support layer under QtTest: process lookup and ending, block-wise file
 * copy, version markers in files, starting programs, the private download folder, server addresses
 * and HTTP downloads. TestSupport starts a local MakerServerProcess once in initTestCase, serving
 * a content folder inside its own temporary folder, and points the maker base URL at it, so the
 * URL and download tests rely on that step running first. Each _data method feeds the same-named
 * test through QFETCH. main redirects XDG_CACHE_HOME before the QApplication exists, and TestSeams
 * objects stand in for connection state and program starting inside the tests that create them.
 */
#include "fce_import_mo.h"
#include "httpclient.h"
#include "makerserverprocess.h"
#include "serverurl.h"
#include "testfiles.h"
#include "testseams.h"

#include <QApplication>
#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts how often the event loop is given a turn: it posts itself an event
// and posts the next one when that is handled, so each processEvents() call
// handles exactly one.
class TurnCounter : public QObject
{
public:
    // Number of events handled between start() and stop().
    int turns = 0;
    void start() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    void stop() { m_stopped = true; }

protected:
    void customEvent(QEvent *) override
    {
        // Once stopped, an event still pending is dropped without reposting, so the chain ends and
        // turns no longer changes.
        if (m_stopped)
            return;
        ++turns;
        start();
    }

private:
    bool m_stopped = false;
};

// Builds deterministic content of size bytes, e.g. i=251 gives (1757+1)&0xFF=222 where 7*i alone
// would give 221, so the bytes do not simply repeat every 256 positions.
QByteArray pattern(qint64 size)
{
    // The loop overwrites every byte, so no fill is needed; size 0 yields an empty array.
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xFF);
    return data;
}

} // namespace

class TestSupport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Everything below lives in m_dir, so an invalid temporary folder would spoil every test.
        QVERIFY(m_dir.isValid());
        m_content = m_dir.path() + QStringLiteral("/content");
        // testy exists but stays empty, so the request for testy/nic.zip below must fail.
        QVERIFY(QDir().mkpath(m_content + QStringLiteral("/testy")));
        // downloadsIntoAFile expects exactly this content, and everyDownloadAsksTheServer puts it
        // back after changing it.
        writeTestFile(m_content + QStringLiteral("/onlinetests.txt"), "Skupina\n\tpes Psi\n");
        QVERIFY2(m_server.start(m_content, m_dir.path() + QStringLiteral("/log.txt")),
            qPrintable(m_server.error()));
        // makerUrl builds on this base, so each later URL made with makerUrl reaches the local
        // server.
        setMakerBaseUrl(m_server.baseUrl());
    }

    // ---- processes

    void matchesProcessNames_data()
    {
        // Per the rows, names compare without regard to ASCII case, against either the file name
        // or the whole path, with no extension dropped and no case folding for non-ASCII letters.
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::addRow("same") << "/opt/mopik/mopik"
                              << "mopik" << true;
        QTest::addRow("capitals, other folder") << "/home/x/MOPIK"
                                                << "mopik" << true;
        QTest::addRow("bare name") << "mopik"
                                   << "Mopik" << true;
        QTest::addRow("whole path") << "/opt/mopik/mopik"
                                    << "/OPT/mopik/mopik" << true;
        QTest::addRow("further extension") << "/opt/mopik.exe.bak"
                                           << "mopik.exe" << false;
        QTest::addRow("prefix only") << "/opt/mopika"
                                     << "mopik" << false;
        QTest::addRow("folder part only") << "/opt/mopik/other"
                                          << "mopik" << false;
        QTest::addRow("non-ascii case") << "/opt/ŽÁBA"
                                        << "žába" << false;
        QTest::addRow("non-ascii same") << "/opt/žába"
                                        << "žába" << true;
    }

    void matchesProcessNames()
    {
        QFETCH(QString, executable);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        // processNameMatches is checked as a pure function, with no process running.
        QCOMPARE(processNameMatches(executable, name), matches);
    }

    void endsEveryProcessOfTheName()
    {
        // Two copies of a harmless program under a name no other process has.
        const QString name = QStringLiteral("mopikzk%1").arg(::getpid());
        // The copy of sleep runs under the unique name, and the process id in that name keeps
        // parallel runs apart.
        const QString program = m_dir.path() + QLatin1Char('/') + name;
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), program));
        // Before anything starts, nothing matches, and ukoncitproces reports false when it had
        // nothing to end.
        QVERIFY(!procesbezi(name));
        QVERIFY(!ukoncitproces(name));

        QProcess first, second;
        // Two copies run so the test shows that ukoncitproces ends every match, not just the
        // first.
        for (QProcess *p : { &first, &second }) {
            p->start(program, { QStringLiteral("60") });
            QVERIFY(p->waitForStarted());
        }
        QVERIFY(procesbezi(name));
        // ASCII case does not matter, but an added suffix makes the name not match.
        QVERIFY(procesbezi(name.toUpper()));
        QVERIFY(!procesbezi(name + QStringLiteral(".exe")));
        QVERIFY(ukoncitproces(name));
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(second.waitForFinished(10000));
        // CrashExit means each copy was ended by a signal rather than finishing its 60-second
        // sleep.
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        QCOMPARE(second.exitStatus(), QProcess::CrashExit);
        QVERIFY(!procesbezi(name));
    }

    // ---- file copy

    void copiesInBlocksOf8194_data()
    {
        // blocks is size divided by 8194, rounded up: 5*8194+3 = 40973 bytes gives five full
        // blocks and one of 3 bytes, so 6; 8195 gives 2; an empty file gives none.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("blocks");
        QTest::addRow("empty") << qint64(0) << 0;
        QTest::addRow("one byte") << qint64(1) << 1;
        QTest::addRow("one block") << qint64(8194) << 1;
        QTest::addRow("one byte more") << qint64(8195) << 2;
        QTest::addRow("many") << qint64(5 * 8194 + 3) << 6;
    }

    void copiesInBlocksOf8194()
    {
        QFETCH(qint64, size);
        QFETCH(int, blocks);
        const QString source = m_dir.path() + QStringLiteral("/zdroj.bin");
        const QString target = m_dir.path() + QStringLiteral("/cil.bin");
        writeTestFile(source, pattern(size));
        // The old target is longer than the small sources, so any leftover bytes from it would
        // fail the comparison below.
        writeTestFile(target, "an older and different content");

        TurnCounter counter;
        // The counter runs only across the copy, so turns counts the event-loop turns
        // kopirujsoubor itself gives, expected one per block.
        counter.start();
        kopirujsoubor(source, target);
        counter.stop();
        QCOMPARE(readTestFile(target), pattern(size));
        QCOMPARE(counter.turns, blocks);
    }

    void copyKeepsPermissions()
    {
        const QString source = m_dir.path() + QStringLiteral("/program");
        const QString target = m_dir.path() + QStringLiteral("/program-kopie");
        writeTestFile(source, "#!/bin/sh\n");
        // Only owner bits are set; the target must come out executable, so the copy carries the
        // source's permissions.
        QVERIFY(QFile::setPermissions(
            source, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        kopirujsoubor(source, target);
        QVERIFY(QFileInfo(target).isExecutable());
    }

    void copyFailuresRaiseAndKeepTheTarget_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        const QString d = m_dir.path();
        // Each row names the exact message text the raised EInOutError must carry.
        QTest::addRow("missing source") << d + "/nic.bin" << d + "/stary.bin"
                                        << "File not found";
        // zdroj2.bin exists, so this failure comes only from the missing target folder.
        QTest::addRow("missing target folder") << d + "/zdroj2.bin" << d + "/nic/cil.bin"
                                               << "Path not found";
        // m_dir itself serves as the source.
        QTest::addRow("source is a folder") << d << d + "/stary.bin"
                                            << "I/O error 21";
    }

    void copyFailuresRaiseAndKeepTheTarget()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, message);
        // Written for every row, so the second row's source exists and each target starts as
        // "old".
        writeTestFile(m_dir.path() + QStringLiteral("/zdroj2.bin"), "data");
        writeTestFile(m_dir.path() + QStringLiteral("/stary.bin"), "old");
        try {
            kopirujsoubor(source, target);
            QFAIL("no error raised");
        } catch (const EInOutError &e) {
            QCOMPARE(QString::fromStdString(e.what()), message);
        }
        // The target keeps its old content whatever the failure.
        QCOMPARE(readTestFile(m_dir.path() + QStringLiteral("/stary.bin")), QByteArray("old"));
        // No temporary file is left behind.
        const QStringList left = QDir(m_dir.path()).entryList({ QStringLiteral("stary.bin.*") });
        QVERIFY(left.isEmpty());
    }

    void sourceThatShrinksDuringTheCopyFails()
    {
        const QString source = m_dir.path() + QStringLiteral("/rostouci.bin");
        const QString target = m_dir.path() + QStringLiteral("/cil-stary.bin");
        writeTestFile(source, pattern(5 * 8194));
        writeTestFile(target, "old");
        // Between the first blocks, while the window handles its events, the
        // source loses most of its content.
        QTimer::singleShot(0, [source] { QVERIFY(QFile::resize(source, 100)); });
        try {
            kopirujsoubor(source, target);
            QFAIL("a short copy was reported as whole");
        } catch (const EInOutError &e) {
            // The test expects this code and message for a read that comes short.
            QCOMPARE(e.ErrorCode, 100);
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Read beyond end of file"));
        }
        // Neither the old target nor a leftover temporary file shows the short copy.
        QCOMPARE(readTestFile(target), QByteArray("old"));
        QCOMPARE(
            QDir(m_dir.path()).entryList({ QStringLiteral("cil-stary.bin.*") }), QStringList());
    }

    // ---- file version

    void formatsVersions_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("text");
        // Per the rows, major is printed as is and the other three are padded to at least two
        // digits, while wider values stay whole: 12 stays 12, 100 stays 100, 7 becomes 07.
        QTest::addRow("two digits") << 2 << 0 << 0 << 2 << "2.00.00.02";
        QTest::addRow("wider parts") << 1 << 12 << 100 << 7 << "1.12.100.07";
        QTest::addRow("largest") << 65535 << 65535 << 65535 << 65535 << "65535.65535.65535.65535";
    }

    void formatsVersions()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, release);
        QFETCH(int, build);
        QFETCH(QString, text);
        QCOMPARE(
            formatFileVersion(quint16(major), quint16(minor), quint16(release), quint16(build)),
            text);
    }

    void readsVersionMarker_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("version");
        const QByteArray m("MOPIK_FILE_VERSION=");
        // The marker is followed by four dot-separated numbers ending in a NUL byte; bytes around
        // it are ignored.
        QTest::addRow("plain") << QByteArray("xx" + m + "2.0.0.2" + '\0' + "yy") << "2.00.00.02";
        QTest::addRow("none") << QByteArray("no version here") << "";
        // These rows all yield an empty string: no numbers, too few or too many parts, a part
        // above the quint16 limit of 65535, or no NUL before the data ends.
        QTest::addRow("marker alone") << QByteArray(m + '\0') << "";
        QTest::addRow("three parts") << QByteArray(m + "1.2.3" + '\0') << "";
        QTest::addRow("five parts") << QByteArray(m + "1.2.3.4.5" + '\0') << "";
        QTest::addRow("part too large") << QByteArray(m + "1.2.3.65536" + '\0') << "";
        QTest::addRow("unterminated at end") << QByteArray(m + "1.2.3.4") << "";
        // A malformed marker does not stop the search; the later valid one gives the result.
        QTest::addRow("bad then good")
            << QByteArray(m + "x" + '\0' + m + "3.1.4.15" + '\0') << "3.01.04.15";
    }

    void readsVersionMarker()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, version);
        // versionFromMarker works on bytes in memory; verzesouboru is checked on real files below.
        QCOMPARE(versionFromMarker(data), version);
    }

    void readsVersionOfFiles()
    {
        // Build-defined macros give the executable's path and the version it must report.
        QCOMPARE(
            verzesouboru(QStringLiteral(MOPIK_EXECUTABLE)), QStringLiteral(MOPIK_EXPECTED_VERSION));
        writeTestFile(m_dir.path() + QStringLiteral("/bez.bin"), "no version");
        // A file without a marker, an empty file, a missing path and a folder all give an empty
        // string.
        QCOMPARE(verzesouboru(m_dir.path() + QStringLiteral("/bez.bin")), QString());
        writeTestFile(m_dir.path() + QStringLiteral("/prazdny.bin"), QByteArray());
        QCOMPARE(verzesouboru(m_dir.path() + QStringLiteral("/prazdny.bin")), QString());
        QCOMPARE(verzesouboru(m_dir.path() + QStringLiteral("/nic.bin")), QString());
        QCOMPARE(verzesouboru(m_dir.path()), QString());
    }

    // ---- connection, starting, folders

    void connectionStateComesFromTheSeam()
    {
        // While seams lives, jeinternet reports true until internetConnected is replaced, then
        // follows the replacement.
        TestSeams seams;
        QVERIFY(jeinternet());
        platform::seams().internetConnected = [] { return false; };
        QVERIFY(!jeinternet());
    }

    void startsProgramsAndOpensOtherFiles()
    {
        TestSeams seams;
        // folder() is joined without a separator, so it is taken to end in one.
        const QString program = seams.folder() + QStringLiteral("mopika");
        writeTestFile(program, "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        writeTestFile(seams.folder() + QStringLiteral("text.txt"), "x");

        // A full program path is started; a bare name is looked up in the folder given as third
        // argument, with arguments split at blanks except inside double quotes; a plain file and a
        // URL are opened as given, not started.
        spust(program, QString(), QString());
        spust(QStringLiteral("mopika"), QStringLiteral("-a \"b c\""), seams.folder());
        spust(QStringLiteral("text.txt"), QString(), seams.folder());
        spust(QStringLiteral("http://127.0.0.1/"), QString(), QString());

        QCOMPARE(seams.started.size(), 2);
        QCOMPARE(seams.started.at(0), QStringList { program });
        QCOMPARE(seams.started.at(1),
            (QStringList { program, QStringLiteral("-a"), QStringLiteral("b c") }));
        QCOMPARE(seams.opened,
            (QStringList { QStringLiteral("text.txt"), QStringLiteral("http://127.0.0.1/") }));
    }

    // What may lie at the place of the download folder, planted there
    // before the program asks for it.
    void temporaryFolderIsPrivate_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("inCache");
        // An empty place or an open folder is used (the open one with its permissions tightened);
        // a link or a file is not, so another folder is returned.
        QTest::addRow("nothing") << "" << true;
        QTest::addRow("a folder open to all") << "open" << true;
        QTest::addRow("a link to another folder") << "link" << false;
        QTest::addRow("a file") << "file" << false;
    }
    void temporaryFolderIsPrivate()
    {
        QFETCH(QString, planted);
        QFETCH(bool, inCache);
        QTemporaryDir home;
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        // Each row gets a fresh cache home, and the guard restores the old value on any exit,
        // including a failed check.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path()));
        const auto restore = qScopeGuard([&saved] { qputenv("XDG_CACHE_HOME", saved); });
        const QString place = home.path() + QStringLiteral("/mopik/temp");
        const QString elsewhere = home.path() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/mopik")));
        if (planted == QLatin1String("open")) {
            QVERIFY(QDir().mkpath(place));
            // chmod sets 0777 exactly, which mkpath alone may not after the umask.
            QVERIFY(::chmod(QFile::encodeName(place).constData(), 0777) == 0);
        } else if (planted == QLatin1String("link")) {
            // The link targets elsewhere, which must still be empty afterwards.
            QVERIFY(QFile::link(elsewhere, place));
        } else if (planted == QLatin1String("file")) {
            writeTestFile(place, "x");
        }

        const QString folder = tempslozka();
        QVERIFY(folder.endsWith(QLatin1Char('/')));
        // Only in the accepted rows is the returned folder the planted place plus a slash.
        QCOMPARE(folder == place + QLatin1Char('/'), inCache);
        const QFileInfo info(folder);
        QVERIFY(info.isDir());
        QVERIFY(!info.isSymLink());
        // The folder must belong to the effective user.
        QCOMPARE(info.ownerId(), uint(::geteuid()));
        // Only the user may enter it, nor the cache's folder of the program.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(info.permissions() & others, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(home.path() + QStringLiteral("/mopik")).permissions() & others,
            QFileDevice::Permissions());
        // Nothing may have been created through the planted link.
        QVERIFY(!folder.startsWith(elsewhere));
        QCOMPARE(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        // The same folder serves the whole run.
        QCOMPARE(tempslozka(), folder);
    }

    // ---- server address

    void buildsServerUrls_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        // An empty base falls back to the default address, a trailing slash is not doubled,
        // surrounding blanks are trimmed, and /data/mopik/ is placed between base and path.
        QTest::addRow("default") << ""
                                 << "mopik.php"
                                 << "http://127.0.0.1:8642/data/mopik/mopik.php";
        QTest::addRow("trailing slash") << "http://example.test:81/"
                                        << "testy/a.zip"
                                        << "http://example.test:81/data/mopik/testy/a.zip";
        QTest::addRow("blanks") << "  http://h  "
                                << "onlinetests.txt"
                                << "http://h/data/mopik/onlinetests.txt";
    }

    void buildsServerUrls()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, url);
        // The base is saved and put back so later download tests still reach the local server.
        const QString saved = makerBaseUrl();
        setMakerBaseUrl(base);
        QCOMPARE(makerUrl(path).toString(), url);
        setMakerBaseUrl(saved);
    }

    // ---- downloads

    void downloadsIntoAFile()
    {
        const QString target = m_dir.path() + QStringLiteral("/onlinetests.txt");
        // stahnisoubor returns true and writes exactly the served bytes.
        QVERIFY(stahnisoubor(makerUrl(QStringLiteral("onlinetests.txt")).toString(), target));
        QCOMPARE(readTestFile(target), QByteArray("Skupina\n\tpes Psi\n"));
        // A missing file returns false and leaves no target file behind.
        QVERIFY(!stahnisoubor(makerUrl(QStringLiteral("testy/nic.zip")).toString(),
            m_dir.path() + QStringLiteral("/nic.zip")));
        QVERIFY(!QFile::exists(m_dir.path() + QStringLiteral("/nic.zip")));
    }

    void downloadFailsWithoutServer()
    {
        QTcpServer probe;
        // Port 0 lets the system pick a free port; the probe listens but never reads or answers,
        // so the request can end only by timeout.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        const QString target = m_dir.path() + QStringLiteral("/x.txt");
        // A server that accepts and never answers ends in the timeout.
        sharedHttpClient().setTimeout(300);
        QVERIFY(!stahnisoubor(
            QStringLiteral("http://127.0.0.1:%1/data/mopik/x.txt").arg(port), target));
        // Once closed, the port refuses connections, a second kind of failure.
        probe.close();
        // Nobody listening at all.
        QVERIFY(!stahnisoubor(
            QStringLiteral("http://127.0.0.1:%1/data/mopik/x.txt").arg(port), target));
        sharedHttpClient().setTimeout(platform::HttpClient::defaultTimeoutMs);
        // Neither failure may have created the target.
        QVERIFY(!QFile::exists(target));
    }

    void everyDownloadAsksTheServer()
    {
        // A file changed on the server comes new to each download, with
        // vymazcacheurl called in between or not.
        const QString catalogue = m_content + QStringLiteral("/onlinetests.txt");
        // The original catalogue is saved and written back at the end so it matches what
        // initTestCase served.
        const QByteArray before = readTestFile(catalogue);
        const QString target = m_dir.path() + QStringLiteral("/c.txt");
        for (const QByteArray &content : { QByteArray("first\n"), QByteArray("second\n") }) {
            writeTestFile(catalogue, content);
            QVERIFY(stahnisoubor(makerUrl(QStringLiteral("onlinetests.txt")).toString(), target));
            QCOMPARE(readTestFile(target), content);
        }
        // The cache is cleared only before the last download, so results are checked both with and
        // without the call.
        vymazcacheurl();
        writeTestFile(catalogue, before);
        QVERIFY(stahnisoubor(makerUrl(QStringLiteral("onlinetests.txt")).toString(), target));
        QCOMPARE(readTestFile(target), before);
    }

private:
    // Removed with its content when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_content;
    // Held as a member so the server runs for the life of the test object.
    MakerServerProcess m_server;
};

int main(int argc, char *argv[])
{
    // The download folder lies in the user's cache folder: point that at a
    // temporary folder before anything asks for it.
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    QApplication app(argc, argv);
    // Declared after cacheHome and app, so the test object and the application are destroyed
    // before the cache folder is removed.
    TestSupport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_support.moc"
