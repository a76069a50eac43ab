// The self-update on the real window against the bundled server on loopback:
// the update button with its signed downloads, and the updater copy's work at
// start-up, in the test's process and as the real program.

#include "Unit1.h"
#include "fce_import_mo.h"
#include "filesizelimit.h"
#include "hostileserver.h"
#include "updatefixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

namespace {

const QByteArray novaKopie = "#!/bin/sh\n# the new program\nexit 0\n";

// The marks after a file's name in the tables: a signature of other
// content, none, one made for another file's name, one for another version.
const QHash<QChar, Podpis> znackyPodpisu { { QLatin1Char('!'), Podpis::Zmeneny },
    { QLatin1Char('?'), Podpis::Chybi }, { QLatin1Char('#'), Podpis::JineJmeno },
    { QLatin1Char('%'), Podpis::JinaVerze } };

QString bezZnacky(const QString &name)
{
    return !name.isEmpty() && znackyPodpisu.contains(name.back()) ? name.chopped(1) : name;
}

// Files the server holds: a plain name is signed for itself and the offered
// version, a mark says otherwise.
void putFiles(UpdateServer &s, const QStringList &files)
{
    for (const QString &name : files) {
        const Podpis podpis = znackyPodpisu.value(name.back(), Podpis::Platny);
        s.put(bezZnacky(name), "content of " + bezZnacky(name).toUtf8(), podpis);
    }
}

QStringList memoLines(const TForm1 &form)
{
    return form.popism()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Ends, when the test is over, the program that a test's updater copy has
// started at `path`: the one process that runs this temporary file.
class StartedProgram
{
public:
    explicit StartedProgram(const QString &path)
        : m_path(path)
    {
    }
    ~StartedProgram()
    {
        if (procesbezi(m_path))
            ukoncitproces(m_path);
    }
    bool runs() const { return procesbezi(m_path); }

private:
    QString m_path;
};

// Copies the built trainer to `target`, runnable.
bool copyProgram(const QString &target)
{
    return QFile::copy(QStringLiteral(MOPIK_EXECUTABLE), target)
        && QFile::setPermissions(target, QFile::permissions(QStringLiteral(MOPIK_EXECUTABLE)));
}

// The server offers `verzemopik` with the signed file "a.lng" and a signed
// updater copy; the window has started.
void offerSignedUpdate(UpdateScene &scene, const QByteArray &verzemopik)
{
    scene.s.put("a.lng", "content of a.lng");
    scene.s.put("mopika.exe", novaKopie);
    scene.start(verzemopik, "a.lng");
}

// Nothing of the update reached the program folder and nothing was started.
void verifyNothingInstalled(const Trainer &t)
{
    QVERIFY(!QFileInfo::exists(t.folder() + "a.lng"));
    QVERIFY(!QFileInfo::exists(t.folder() + "mopika"));
    QVERIFY(t.seams.started.isEmpty());
}

void verifyBox(
    const RecordedBox &box, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
}

QStringList updatedLines(const QStringList &names)
{
    QStringList lines;
    for (const QString &name : names)
        lines << QStringLiteral("aktualizován soubor ") + name;
    return lines;
}

} // namespace

class TestSelfUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- the update button

    void installsOnlySignedFilesInsideTheFolder_data()
    {
        QTest::addColumn<QByteArray>("soubory");
        QTest::addColumn<QStringList>("naServeru");
        QTest::addColumn<QStringList>("aktualizovane");
        QTest::addRow("two files")
            << QByteArray("a.lng;lng/b.png") << QStringList { "a.lng", "lng/b.png" }
            << QStringList { "a.lng", "lng/b.png" };
        QTest::addRow("empty list") << QByteArray() << QStringList() << QStringList();
        QTest::addRow("first one missing")
            << QByteArray("nic.lng;a.lng") << QStringList { "a.lng" } << QStringList { "a.lng" };
        QTest::addRow("tampered file")
            << QByteArray("a.lng;b.lng") << QStringList { "a.lng!", "b.lng" }
            << QStringList { "b.lng" };
        QTest::addRow("missing signature")
            << QByteArray("a.lng;b.lng") << QStringList { "a.lng", "b.lng?" }
            << QStringList { "a.lng" };
        QTest::addRow("names leaving the folder")
            << QByteArray("../venku.lng;lng/../../venku2.lng;/tmp/mopik-absolutni.lng;a.lng")
            << QStringList { "a.lng" } << QStringList { "a.lng" };
        QTest::addRow("missing subfolder")
            << QByteArray("novy/a.lng;a.lng") << QStringList { "novy/a.lng", "a.lng" }
            << QStringList { "a.lng" };
        // What a server could do with one file the maker signed: offer it
        // under other names, or as part of another version.
        QTest::addRow("signed for another name")
            << QByteArray("pes.txt;mopik;a.lng") << QStringList { "pes.txt#", "mopik#", "a.lng" }
            << QStringList { "a.lng" };
        QTest::addRow("signed for another version")
            << QByteArray("a.lng;b.lng") << QStringList { "a.lng%", "b.lng" }
            << QStringList { "b.lng" };
        QTest::addRow("doubled separator")
            << QByteArray("a.lng;;b.lng;") << QStringList { "a.lng", "b.lng" }
            << QStringList { "a.lng", "b.lng" };
    }
    void installsOnlySignedFilesInsideTheFolder()
    {
        QFETCH(QByteArray, soubory);
        QFETCH(QStringList, naServeru);
        QFETCH(QStringList, aktualizovane);
        UpdateScene scene;
        Trainer &t = scene.t;
        QDir().mkpath(t.folder() + "lng");
        writeTestFile(t.folder() + "a.lng", "old a");
        writeTestFile(t.folder() + "b.lng", "old b");
        const auto privatePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(t.folder() + "a.lng", privatePermissions));
        putFiles(scene.s, naServeru);
        scene.s.put("mopika.exe", novaKopie);
        scene.start("2.00.00.03", soubory);

        pressUpdate(t);

        QCOMPARE(memoLines(*t.form),
            QStringList { "Nová verze." } + updatedLines(aktualizovane)
                + QStringList { lexikon(8) });
        for (const QString &name : naServeru) {
            const QString plain = bezZnacky(name);
            const QByteArray local = readTestFile(t.folder() + plain);
            if (aktualizovane.contains(plain)) {
                QCOMPARE(local, "content of " + plain.toUtf8());
                // A replaced file keeps its permissions, a new one is readable.
                const auto permissions = QFile::permissions(t.folder() + plain);
                if (plain == "a.lng")
                    QCOMPARE(permissions, privatePermissions);
                else if (plain != "b.lng")
                    QVERIFY(permissions & QFileDevice::ReadOther);
            } else
                QVERIFY2(!local.startsWith("content of"), qPrintable(plain));
        }
        QVERIFY(!QFileInfo::exists(t.folder() + "../venku.lng"));
        QVERIFY(!QFileInfo::exists(t.folder() + "../../venku2.lng"));
        QVERIFY(!QFileInfo::exists("/tmp/mopik-absolutni.lng"));
        // No temporary download is left behind.
        QCOMPARE(QDir(t.folder()).entryList({ "*.lng.*", "mopika.*" }, QDir::Files), QStringList());

        // The copy arrived whole and runnable, was started, and the window closed.
        QCOMPARE(readTestFile(t.folder() + "mopika"), novaKopie);
        QVERIFY(QFileInfo(t.folder() + "mopika").isExecutable());
        QCOMPARE(t.seams.started, QList<QStringList> { { t.folder() + "mopika" } });
        QVERIFY(!t.form->isVisible());
        QVERIFY(QFileInfo::exists(t.ini()));
        QCOMPARE(scene.s.logLines().size(), 1);
    }

    void copyWithoutAValidSignatureIsNeitherInstalledNorRun_data()
    {
        QTest::addColumn<int>("podpis");
        QTest::addColumn<bool>("naServeru");
        QTest::addRow("tampered") << int(Podpis::Zmeneny) << true;
        QTest::addRow("no signature") << int(Podpis::Chybi) << true;
        QTest::addRow("signed as another file") << int(Podpis::JineJmeno) << true;
        QTest::addRow("signed for another version") << int(Podpis::JinaVerze) << true;
        QTest::addRow("no copy") << int(Podpis::Platny) << false;
    }
    void copyWithoutAValidSignatureIsNeitherInstalledNorRun()
    {
        QFETCH(int, podpis);
        QFETCH(bool, naServeru);
        UpdateScene scene;
        Trainer &t = scene.t;
        scene.s.put("a.lng", "content of a.lng");
        if (naServeru)
            scene.s.put("mopika.exe", novaKopie, Podpis(podpis));
        scene.start("2.00.00.03", "a.lng");

        pressUpdate(t);

        // The files before the copy stay replaced; nothing is run and the
        // program goes on.
        QCOMPARE(memoLines(*t.form),
            QStringList { "Nová verze." } + updatedLines({ "a.lng" }) + QStringList { lexikon(3) });
        QVERIFY(!QFileInfo::exists(t.folder() + "mopika"));
        QVERIFY(t.seams.started.isEmpty());
        QVERIFY(t.form->isVisible());
        QVERIFY(t.seams.boxes.size() == 1); // the question only
        QVERIFY(!QFileInfo::exists(t.ini()) || !readTestFile(t.ini()).contains("[setup]"));
    }

    void filesSignedWithAnotherKeyAreRefused()
    {
        UpdateScene scene;
        Trainer &t = scene.t;
        // Without the settings' key the program checks with the one it was
        // built with, which did not sign the test server's files.
        writeTestFile(t.ini(), "[setup]\n");
        offerSignedUpdate(scene, "2.00.00.03");
        pressUpdate(t);
        // Nothing could be installed, and the memo says so.
        QCOMPARE(memoLines(*t.form), (QStringList { "Nová verze.", lexikon(3) }));
        QVERIFY(!lexikon(3).isEmpty());
        verifyNothingInstalled(t);
    }

    void sameVersionOnlyPostsTheLog()
    {
        UpdateScene scene;
        Trainer &t = scene.t;
        offerSignedUpdate(scene, "2.00.00.02");
        t.form->aktualizovatb()->click();

        const QList<QByteArray> log = scene.s.logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY(log.at(0).endsWith("\tklic=free\tverze=2.00.00.02"));
        QCOMPARE(memoLines(*t.form), QStringList { lexikon(20) });
        verifyNothingInstalled(t);
        QVERIFY(t.form->isVisible());
    }

    void answeringNoDoesNothing()
    {
        UpdateScene scene;
        Trainer &t = scene.t;
        offerSignedUpdate(scene, "2.00.00.03");
        t.seams.replies.push_back(QMessageBox::No);
        pressUpdate(t);

        QCOMPARE(t.seams.boxes.size(), 1);
        verifyBox(t.seams.boxes.at(0), QMessageBox::Question, lexikon(2), lexikon(10));
        QCOMPARE(t.seams.boxes.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
        // Enter answers Yes, as in the trainer's other questions.
        QVERIFY(t.seams.boxes.at(0).defaultButton == QMessageBox::NoButton
            || t.seams.boxes.at(0).defaultButton == QMessageBox::Yes);
        QVERIFY(scene.s.logLines().isEmpty());
        verifyNothingInstalled(t);
        QVERIFY(t.form->isVisible());
    }

    void offlineShowsTheConnectionError()
    {
        UpdateScene scene;
        Trainer &t = scene.t;
        offerSignedUpdate(scene, "2.00.00.03");
        platform::seams().internetConnected = [] { return false; };
        pressUpdate(t);

        QCOMPARE(t.seams.boxes.size(), 2);
        verifyBox(t.seams.boxes.at(1), QMessageBox::Critical, lexikon(0), lexikon(9));
        QVERIFY(scene.s.logLines().isEmpty());
        verifyNothingInstalled(t);
    }

    void failedVersionRequestInstallsNothing()
    {
        UpdateScene scene;
        Trainer &t = scene.t;
        scene.s.put("mopika.exe", novaKopie);
        scene.start("2.00.00.03", "");
        showAboutTab(t);
        QVERIFY(t.form->aktualizovatb()->isVisible());
        // The update offered a moment ago is gone when the button is pressed:
        // the update's own request fails.
        QVERIFY(QFile::remove(scene.s.content() + "/verze.txt"));
        pressUpdate(t);
        QVERIFY(t.form->popism()->toPlainText().contains(QStringLiteral("Not Found")));
        verifyNothingInstalled(t);
        QVERIFY(t.form->isVisible());
        QCOMPARE(scene.s.logLines().size(), 1);
    }

    // A disk that fills up during the update: no file is cut and told as
    // updated, and the update stops as after any failed download.
    void fullDiskKeepsTheOldFilesAndAddsNoLine()
    {
        UpdateScene scene;
        Trainer &t = scene.t;
        // Larger than the room the disk has left; the new files smaller than
        // a write buffer, so a buffered write would fail only at its end.
        const QByteArray old(8 * 1024, 'o');
        writeTestFile(t.folder() + "a.lng", old);
        scene.s.put("a.lng", QByteArray(10 * 1024, 'n'));
        scene.s.put("mopika.exe", novaKopie + QByteArray(10 * 1024, '#'));
        scene.start("2.00.00.03", "a.lng");
        showAboutTab(t);
        {
            FileSizeLimit limit(4096);
            QVERIFY(limit.isSet());
            pressUpdate(t);
        }
        QCOMPARE(memoLines(*t.form), (QStringList { "Nová verze.", lexikon(3) }));
        QCOMPARE(readTestFile(t.folder() + "a.lng"), old);
        QVERIFY(!QFileInfo::exists(t.folder() + "mopika"));
        QVERIFY(t.seams.started.isEmpty());
        QVERIFY(t.form->isVisible());
    }

    void secondUpdateFetchesTheChangedCopy()
    {
        // A server that dates its files, as static servers do: a cache holds
        // them as fresh for a while. The copy and its signature keep their
        // URLs from one release to the next.
        UpdateServer keys;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto httpDate = [](const QDateTime &when) {
            return QLocale::c().toString(when, u"ddd, dd MMM yyyy hh:mm:ss 'GMT'").toLatin1();
        };
        QHash<QByteArray, QByteArray> files;
        QDateTime modified = now.addDays(-300);
        const auto release = [&](const QByteArray &verze, const QByteArray &kopie) {
            files["/data/mopik/mopik.php"] = "<v><verzemopik>" + verze
                + "</verzemopik>"
                  "<soubory></soubory><popis>p</popis></v>";
            files["/data/mopik/mopika.exe"] = kopie;
            files["/data/mopik/mopika.exe.sig"]
                = keys.signature(QStringLiteral("mopika.exe"), QString::fromLatin1(verze), kopie);
        };
        HostileServer server([&](const QByteArray &path, const QByteArray &) {
            HostileServer::Answer a { files.value(path), HostileServer::Mode::Whole,
                files.contains(path) ? 200 : 404, {} };
            a.headers
                = "Date: " + httpDate(now) + "\r\nLast-Modified: " + httpDate(modified) + "\r\n";
            return a;
        });
        QVERIFY(server.listen());
        ServerUrlGuard guard;
        setMakerBaseUrl(server.baseUrl());

        const auto update = [&](const QByteArray &running) {
            Trainer t;
            runningProgram(t.folder() + "mopik", running);
            writeTestFile(t.ini(), "[update]\npublickey=" + keys.publicKeyHex().toLatin1() + "\n");
            t.start();
            pressUpdate(t);
            return readTestFile(t.folder() + "mopika");
        };
        release("2.00.00.03", "#!/bin/sh\n# release 3\n");
        QCOMPARE(update("2.0.0.2"), QByteArray("#!/bin/sh\n# release 3\n"));
        // Soon after, the next release under the same URLs.
        modified = now.addSecs(-60);
        release("2.00.00.04", "#!/bin/sh\n# release 4\n");
        QCOMPARE(update("2.0.0.3"), QByteArray("#!/bin/sh\n# release 4\n"));
    }

    void demoServerUpdateInstallsWithTheBuiltInKey()
    {
        // The build's demo content, signed with the build's key, as the run
        // command serves it; only the log goes elsewhere.
        QTemporaryDir logDir;
        MakerServerProcess server;
        QVERIFY2(server.start(QStringLiteral(MOPIK_SERVER_CONTENT), logDir.path() + "/log.txt"),
            qPrintable(server.error()));
        ServerUrlGuard guard;
        setMakerBaseUrl(server.baseUrl());
        Trainer t;
        QVERIFY(QFile::copy(QStringLiteral(MOPIK_EXECUTABLE), t.folder() + "mopik"));
        platform::seams().programFile = [&t] { return t.folder() + "mopik"; };
        QDir().mkpath(t.folder() + "lng");
        // A release build carries the maker's key, which did not sign the
        // demo: the settings then name the demo key.
        if (!QStringLiteral(MOPIK_CONFIGURED_KEY).isEmpty())
            writeTestFile(t.ini(),
                "[update]\npublickey=" + readTestFile(QStringLiteral(MOPIK_DEMO_PUBLIC_KEY)));
        t.start();
        QVERIFY(!t.form->aktualizovatb()->isHidden());
        pressUpdate(t);

        QCOMPARE(memoLines(*t.form).mid(memoLines(*t.form).size() - 3),
            updatedLines({ "lng/English.lng", "lng/English.png" }) + QStringList { lexikon(8) });
        QCOMPARE(readTestFile(t.folder() + "lng/English.lng"),
            readTestFile(QStringLiteral(MOPIK_SERVER_CONTENT) + "/lng/English.lng"));
        QCOMPARE(verzesouboru(t.folder() + "mopika"), QStringLiteral(MOPIK_OFFERED_VERSION));
        QVERIFY(QFileInfo(t.folder() + "mopika").isExecutable());
        QCOMPARE(t.seams.started, QList<QStringList> { { t.folder() + "mopika" } });
    }

    void logPostSendsItsFormFieldsInOrder()
    {
        TestSeams seams;
        runningProgram(seams.folder() + "mopik", "2.0.0.2");
        CaptureServer capture("OK");
        QVERIFY(capture.listen());
        ServerUrlGuard guard;
        setMakerBaseUrl(capture.baseUrl());
        TForm1::odeslatlog(QStringLiteral("free"));
        QVERIFY(capture.request.startsWith("POST /data/mopik/logmopik.php HTTP/1.1\r\n"));
        QVERIFY(capture.request.toLower().contains(
            "\r\ncontent-type: application/x-www-form-urlencoded\r\n"));
        QVERIFY(capture.request.endsWith("\r\n\r\nklic=free&verze=2.00.00.02"));

        // A post that finds no server is not the user's concern.
        CaptureServer gone("");
        QVERIFY(gone.listen());
        const QString goneUrl = gone.baseUrl();
        gone.close();
        setMakerBaseUrl(goneUrl);
        TForm1::odeslatlog(QStringLiteral("free"));
        QVERIFY(seams.boxes.isEmpty());
    }

    // ---- the updater copy at start-up, in this process

    void updaterCopyPutsItselfInPlace()
    {
        Trainer t;
        const QString kopie = t.folder() + "mopika";
        runningProgram(kopie, "2.0.0.3");
        QVERIFY(QFile::setPermissions(kopie, QFile::permissions(kopie) | QFileDevice::ExeOwner));
        writeTestFile(t.folder() + "mopik", "old program");
        t.start(false);

        QCOMPARE(readTestFile(t.folder() + "mopik"), readTestFile(kopie));
        QVERIFY(QFileInfo(t.folder() + "mopik").isExecutable());
        QCOMPARE(t.seams.started, QList<QStringList> { { t.folder() + "mopik" } });
        QVERIFY(t.form->ukoncit());
        // The copy that runs is no leftover.
        QVERIFY(QFileInfo::exists(kopie));
        QVERIFY(t.seams.boxes.isEmpty());
    }

    void failedUpdaterCopyEndsTheStartUp()
    {
        Trainer t;
        // The copy cannot be read: it is not there.
        platform::seams().programFile = [&t] { return t.folder() + "mopika"; };
        writeTestFile(t.folder() + "mopik", "old program");
        t.start(false);

        QCOMPARE(t.seams.boxes.size(), 1);
        verifyBox(t.seams.boxes.at(0), QMessageBox::Critical, QStringLiteral("chyba"),
            QStringLiteral("File not found"));
        QCOMPARE(readTestFile(t.folder() + "mopik"), QByteArray("old program"));
        QVERIFY(t.seams.started.isEmpty());
        QVERIFY(!t.form->ukoncit());
        // No further start-up step ran: no check, no settings.
        QVERIFY(t.form->findChildren<Tgetnovaverze *>().isEmpty());
        QCOMPARE(t.form->verzel()->text(), QStringLiteral("xxx"));
        t.close();
        QVERIFY(!QFileInfo::exists(t.ini()));
        QVERIFY(!t.form->isVisible());
    }

    void leftoversOfAnUpdateAreDeletedAtStart()
    {
        Trainer t;
        runningProgram(t.folder() + "mopik", "2.0.0.2");
        // The copy, and the temporary files of a copy killed while it put
        // itself in place and of a download of the copy cut off.
        const QStringList leftovers { "mopika", "mopik.Ab12Cd", "mopika.x9Y8z7" };
        const QStringList kept { "mopik.ini", "mopik.txt", "mopika.exe", "mopik.Ab12C",
            "mopik.Ab12Cde", "pes.Ab12Cd", "mopik.Ab-2Cd" };
        for (const QString &name : leftovers + kept)
            writeTestFile(t.folder() + name, "x");
        // The staging folder of a test's installation cut off, and a
        // folder of the learner's that only resembles one.
        const QString staging = QStringLiteral(".unpack-AbCdEf");
        const QString resembling = QStringLiteral(".unpack-AbCdEf1");
        for (const QString &name : { staging, resembling }) {
            QVERIFY(QDir(t.folder()).mkpath(name + QStringLiteral("/pes")));
            writeTestFile(t.folder() + name + QStringLiteral("/pes/obr.png"), "x");
        }
        // The first window does not wait for them: they go once it has
        // been painted.
        t.start(false);
        for (const QString &name : leftovers)
            QVERIFY2(QFileInfo::exists(t.folder() + name), qPrintable(name));
        QVERIFY(QFileInfo::exists(t.folder() + staging));
        QVERIFY(t.waitForChecks());
        for (const QString &name : leftovers + QStringList { staging })
            QVERIFY2(!QFileInfo::exists(t.folder() + name), qPrintable(name));
        QVERIFY(QFileInfo::exists(t.folder() + resembling + QStringLiteral("/pes/obr.png")));
        for (const QString &name : kept)
            QVERIFY2(QFileInfo::exists(t.folder() + name), qPrintable(name));
        QVERIFY(!t.form->ukoncit());
    }

    // ---- the updater copy as the real program

    void updaterReplacesTheProgramAndStartsIt_data()
    {
        QTest::addColumn<bool>("oldProgramRuns");
        QTest::addRow("old program still running") << true;
        QTest::addRow("old program ended") << false;
    }
    void updaterReplacesTheProgramAndStartsIt()
    {
        QFETCH(bool, oldProgramRuns);
        QTemporaryDir dir;
        const QString folder = QFileInfo(dir.path()).canonicalFilePath() + "/";
        QVERIFY(copyProgram(folder + "mopika"));
        // The old program: anything that runs as this folder's "mopik".
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), folder + "mopik"));
        StartedProgram started(folder + "mopik");
        QProcess old;
        if (oldProgramRuns) {
            old.start(folder + "mopik", { QStringLiteral("60") });
            QVERIFY(old.waitForStarted());
        }

        QProcess updater;
        // The program the copy starts inherits its output; this test stops
        // reading it once the copy has ended, so it goes nowhere.
        updater.setStandardOutputFile(QProcess::nullDevice());
        updater.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        updater.start(folder + "mopika", QStringList());
        QVERIFY(updater.waitForFinished(60000));
        QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
        QCOMPARE(updater.exitCode(), 0);
        if (oldProgramRuns) {
            QVERIFY(old.waitForFinished(10000));
            QCOMPARE(old.exitStatus(), QProcess::CrashExit);
            // The copy gave the ended program its second before replacing it.
            QVERIFY(timer.elapsed() >= 1000);
        }

        QCOMPARE(readTestFile(folder + "mopik"), readTestFile(QStringLiteral(MOPIK_EXECUTABLE)));
        QVERIFY(QFileInfo(folder + "mopik").isExecutable());
        QCOMPARE(
            QDir(folder).entryList(QDir::Files | QDir::Hidden).filter("mopik."), QStringList());
        // The new program runs: at its start it deletes the copy, which no
        // longer runs as the updater.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder + "mopika"), 30000);
        QVERIFY(started.runs());
        QVERIFY(!QFileInfo::exists(folder + "mopik.ini"));
    }

    void updaterCopyInOtherLetterCaseIsAnOrdinaryProgram()
    {
        QTemporaryDir dir;
        const QString folder = QFileInfo(dir.path()).canonicalFilePath() + "/";
        QVERIFY(copyProgram(folder + "Mopika"));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), folder + "mopik"));
        writeTestFile(folder + "mopika", "leftover");
        QProcess old;
        old.start(folder + "mopik", { QStringLiteral("60") });
        QVERIFY(old.waitForStarted());
        QProcess other;
        other.start(folder + "Mopika", QStringList());
        QVERIFY(other.waitForStarted());

        // Its start-up goes past the updater step to the deletion of a
        // leftover copy, without touching the program.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder + "mopika"), 30000);
        QCOMPARE(old.state(), QProcess::Running);
        QCOMPARE(other.state(), QProcess::Running);
        QCOMPARE(readTestFile(folder + "mopik"), readTestFile(QStringLiteral("/bin/sleep")));
        other.kill();
        old.kill();
        QVERIFY(other.waitForFinished(10000));
        QVERIFY(old.waitForFinished(10000));
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    // The programs the tests start run without a display, like the tests.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSelfUpdate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_selfupdate.moc"
