// Unpacking zip archives into a folder: what an entry may name, what is
// unpacked, and that a refused or damaged archive writes nothing at all.

#include "testfiles.h"
#include "testzip.h"
#include "zipextract.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// QList<ZipMember> must be a registered metatype before it can serve as a QTest data column.
Q_DECLARE_METATYPE(QList<ZipMember>)

class TestZipExtract : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // zipEntryPath turns backslashes into slashes and drops "." steps, doubled slashes and a
    // trailing slash. It refuses "..", leading slashes and drive letters, returning an empty
    // optional for them.
    void entryPaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("path");
        QTest::addRow("plain") << "pes.txt" << true << "pes.txt";
        QTest::addRow("subfolder") << "pes/obr.png" << true << "pes/obr.png";
        QTest::addRow("folder entry") << "pes/" << true << "pes";
        QTest::addRow("backslashes") << "pes\\obr.png" << true << "pes/obr.png";
        QTest::addRow("dot steps and doubled slashes") << "./pes//./a.txt" << true << "pes/a.txt";
        // A name that reduces to nothing is allowed and yields an empty path, meaning the target
        // folder itself.
        QTest::addRow("the folder itself") << "./" << true << "";
        // Only a whole ".." step is refused. Names such as "a..b" and "...txt" pass unchanged.
        QTest::addRow("dots inside a name") << "a..b/...txt" << true << "a..b/...txt";
        QTest::addRow("dot dot") << "../pes.txt" << false << "";
        QTest::addRow("dot dot inside") << "a/../../pes.txt" << false << "";
        QTest::addRow("dot dot with backslash") << "a\\..\\..\\pes.txt" << false << "";
        QTest::addRow("dot dot alone") << ".." << false << "";
        QTest::addRow("absolute") << "/etc/pes.txt" << false << "";
        QTest::addRow("absolute with backslash") << "\\etc\\pes.txt" << false << "";
        // A letter and a colon at the start count as a drive, with or without a slash after them.
        QTest::addRow("drive letter") << "C:pes.txt" << false << "";
        QTest::addRow("drive letter root") << "c:/pes.txt" << false << "";
        // With the colon in third place, "ab:c" is an ordinary folder name.
        QTest::addRow("colon later") << "ab:c/d.txt" << true << "ab:c/d.txt";
    }

    void entryPaths()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QFETCH(QString, path);
        const std::optional<QString> result = platform::zipEntryPath(name);
        QCOMPARE(result.has_value(), allowed);
        if (allowed)
            QCOMPARE(*result, path);
    }

    void unpacksFoldersAndReplacesFiles()
    {
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(target));
        // pes.txt is in the archive and must be replaced. jiny.txt is not, and must survive
        // untouched.
        writeTestFile(target + QStringLiteral("/pes.txt"), "old");
        writeTestFile(target + QStringLiteral("/jiny.txt"), "stays");
        const QString archive = dir.path() + QStringLiteral("/a.zip");
        // The members cover runnable files, explicit folder entries, a backslash name that must
        // create folder "win", and a 70000-byte file whose three parent folders have no entries of
        // their own.
        QVERIFY(makeZip(archive,
            { { "pes.txt", "pes=dog\n", ZipMember::Program }, { "pes/", {}, ZipMember::Folder },
                { "pes/obr.png", "PNG", ZipMember::Program }, { "prazdna/", {}, ZipMember::Folder },
                { "win\\cesta.txt", "w" }, { "hluboko/a/b/c.txt", QByteArray(70000, 'c') } }));
        QString error;
        QVERIFY2(platform::extractZip(archive, target, &error), qPrintable(error));
        // The expected listing shows folders with a trailing slash and files as "path=content", in
        // sorted order. "pes.txt" comes before "pes/" because '.' sorts before '/'.
        QCOMPARE(folderListing(target),
            (QStringList { QStringLiteral("hluboko/"), QStringLiteral("hluboko/a/"),
                QStringLiteral("hluboko/a/b/"),
                QStringLiteral("hluboko/a/b/c.txt=") + QString(70000, QLatin1Char('c')),
                QStringLiteral("jiny.txt=stays"), QStringLiteral("pes.txt=pes=dog\n"),
                QStringLiteral("pes/"),
                QStringLiteral("pes/obr.png=PNG"),
                QStringLiteral("prazdna/"), QStringLiteral("win/"),
                QStringLiteral("win/cesta.txt=w") }));
        // What the archive records as runnable is unpacked as a plain file.
        for (const QString &file : { QStringLiteral("/pes.txt"), QStringLiteral("/pes/obr.png") })
            QVERIFY(!(QFile::permissions(target + file)
                & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)));
    }

    void anEmptyArchiveUnpacksNothing()
    {
        QTemporaryDir dir;
        const QString archive = dir.path() + QStringLiteral("/empty.zip");
        // Folder "t" does not exist beforehand, so extractZip creates the target along with the
        // archive's only folder.
        QVERIFY(makeZip(archive, { { "a/", {}, ZipMember::Folder } }));
        const QString target = dir.path() + QStringLiteral("/t");
        QVERIFY(platform::extractZip(archive, target));
        QCOMPARE(folderListing(target), QStringList { QStringLiteral("a/") });
    }

    void refusesHostileArchives_data()
    {
        QTest::addColumn<QList<ZipMember>>("members");
        // A non-zero value replaces the sizes the archive records, through claimUnpackedSize.
        QTest::addColumn<qint64>("claimedSize"); // 0: the true sizes
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("reason");
        // The default bound, which the reason in the "claims more" row gives as 268435456 bytes.
        const qint64 bound = platform::ZipLimits().maxTotalBytes;
        const QList<ZipMember> good { { "pes.txt", "pes=dog\n" } };
        QTest::addRow("dot dot entry")
            << (good + QList<ZipMember> { { "../venku.txt", "x" } }) << qint64(0) << bound << "outside";
        QTest::addRow("dot dot folder")
            << (good + QList<ZipMember> { { "a/../../venku.txt", "x" } }) << qint64(0) << bound << "outside";
        // "@" stands for the test's own folder, so the name is absolute.
        QTest::addRow("absolute path")
            << (good + QList<ZipMember> { { "@/venku.txt", "x" } }) << qint64(0) << bound << "outside";
        QTest::addRow("link")
            << (good + QList<ZipMember> { { "odkaz", "/etc/passwd", ZipMember::Link } })
            << qint64(0) << bound << "link or a special file";
        QTest::addRow("pipe")
            << (good + QList<ZipMember> { { "roura", "", ZipMember::Fifo } }) << qint64(0) << bound << "link or a special file";
        // 300 × 1024 × 1024 = 314572800, which is above 268435456, so the recorded size alone is
        // enough to refuse.
        QTest::addRow("claims more than the bound")
            << good << qint64(300) * 1024 * 1024 << bound << "more than 268435456 bytes";
        // The entry records 100 bytes but holds 20000, so the extractor must notice that the data
        // exceeds what was recorded.
        QTest::addRow("claims less than it holds")
            << QList<ZipMember> { { "pes.txt", QByteArray(20000, 'a') } } << qint64(100) << bound << "larger than the archive says";
        // Each 600-byte entry fits under the limit of 1000, but together they reach 1200, so the
        // check must use the running total.
        QTest::addRow("unpacks to more than the bound")
            << QList<ZipMember> { { "a.txt", QByteArray(600, 'a') }, { "b.txt", QByteArray(600, 'b') } }
            << qint64(0) << qint64(1000) << "more than 1000 bytes";
        // The caller keeps "lng" and everything below it.
        QTest::addRow("a kept file") << (good + QList<ZipMember> { { "lng/x.lng", "x" } })
                                     << qint64(0) << bound << "would replace a file of the program";
        QTest::addRow("a kept folder")
            << (good + QList<ZipMember> { { "lng/", {}, ZipMember::Folder } }) << qint64(0) << bound
            << "would replace a file of the program";
        // "a" is unpacked as a file, so the folder that "a/b.txt" needs cannot be made. Even this
        // late failure must leave nothing behind.
        QTest::addRow("a file where a folder must be")
            << QList<ZipMember> { { "a", "file" }, { "a/b.txt", "b" } } << qint64(0) << bound << "Cannot create";
    }

    void refusesHostileArchives()
    {
        QFETCH(QList<ZipMember>, members);
        QFETCH(qint64, claimedSize);
        QFETCH(qint64, limit);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QTemporaryDir archives;
        const QString target = dir.path() + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(target));
        writeTestFile(target + QStringLiteral("/pes.txt"), "old");
        // The listing covers the parent of the target, so writes that escape the target also show
        // up. The archive lives in a separate folder so that it does not appear in the listing.
        const QStringList before = folderListing(dir.path());
        const QString archive = archives.path() + QStringLiteral("/hostile.zip");
        // Turns "@/venku.txt" into an absolute name inside the test folder, in the file-name
        // encoding the archive stores.
        for (ZipMember &m : members)
            m.name.replace('@', QFile::encodeName(dir.path()));
        QVERIFY(makeZip(archive, members));
        if (claimedSize > 0)
            QVERIFY(claimUnpackedSize(archive, quint32(claimedSize)));

        QString error;
        platform::ZipLimits limits;
        limits.maxTotalBytes = limit;
        // The reserved callback is given the normalised entry path. It refuses "lng" itself and
        // anything under "lng/", but not a name that merely begins with "lng".
        limits.reserved = [](const QString &path) {
            return path == QLatin1String("lng") || path.startsWith(QLatin1String("lng/"));
        };
        QVERIFY(!platform::extractZip(archive, target, &error, limits));
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Nothing written, inside or outside, and no staging folder left.
        QCOMPARE(folderListing(dir.path()), before);
    }

    void refusesDamagedArchives_data()
    {
        // "not a zip" keeps 0 bytes and writes only the garbage text. "truncated" keeps the first
        // 200 bytes of an archive whose first entry alone holds 5000, so its end is lost.
        QTest::addColumn<int>("cut"); // bytes kept of a good archive; -1: no archive at all
        QTest::addColumn<QByteArray>("garbage");
        QTest::addRow("missing") << -1 << QByteArray();
        QTest::addRow("not a zip") << 0 << QByteArray("this is no archive");
        QTest::addRow("truncated") << 200 << QByteArray();
    }

    void refusesDamagedArchives()
    {
        QFETCH(int, cut);
        QFETCH(QByteArray, garbage);
        QTemporaryDir dir;
        const QString archive = dir.path() + QStringLiteral("/a.zip");
        const QString target = dir.path() + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(target));
        if (cut >= 0) {
            QVERIFY(makeZip(archive, { { "pes.txt", QByteArray(5000, 'p') }, { "b.txt", "b" } }));
            writeTestFile(archive, readTestFile(archive).left(cut) + garbage);
        }
        QString error;
        QVERIFY(!platform::extractZip(archive, target, &error));
        QVERIFY(!error.isEmpty());
        // Whether the archive is missing, foreign or cut short, the target must stay empty.
        QVERIFY(folderListing(target).isEmpty());
    }

    void refusesAnEntryWhoseDataIsDamaged()
    {
        QTemporaryDir dir;
        const QString archive = dir.path() + QStringLiteral("/a.zip");
        QVERIFY(makeZip(archive, { { "a.txt", "first" }, { "pes.txt", QByteArray(5000, 'p') } }));
        // Flip a byte inside the second entry's compressed data: its check sum fails.
        QByteArray bytes = readTestFile(archive);
        // A local file header starts with "PK\x03\x04". Searching from offset 4 skips the first
        // header at 0 and finds the second entry.
        const qsizetype second = bytes.indexOf("PK\x03\x04", 4);
        QVERIFY(second > 0);
        // Reads a little-endian 16-bit value, as the header fields are stored.
        auto word = [&bytes](qsizetype at) { return uchar(bytes[at]) | (uchar(bytes[at + 1]) << 8); };
        // The data starts after the 30 fixed header bytes, the name (length at offset 26) and the
        // extra field (length at offset 28).
        const qsizetype data = second + 30 + word(second + 26) + word(second + 28);
        bytes[data + 3] = char(bytes[data + 3] ^ 0x55);
        writeTestFile(archive, bytes);
        const QString target = dir.path() + QStringLiteral("/program");
        QVERIFY(!platform::extractZip(archive, target));
        // a.txt itself was intact, yet nothing is written: the whole archive is refused.
        QVERIFY(folderListing(target).isEmpty());
    }

    // ---- what an unpacking that was cut off leaves

    void leftStagingFoldersGoAndNothingElse()
    {
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/program");
        const QString outside = dir.path() + QStringLiteral("/outside");
        // What killed unpackings leave: staging folders with partial files.
        for (const QString &left : { QStringLiteral(".unpack-AbCdEf/pes.txt"),
                 QStringLiteral(".unpack-xyzQRS/pes/obr.png") })
            writeFileAt(target + QLatin1Char('/') + left, "partial");
        // The learner's own, whose names merely resemble them.
        const QStringList kept { QStringLiteral(".unpack-AbCdE/a"),
            QStringLiteral(".unpack-AbCdEfG/a"), QStringLiteral(".unpack-Ab1dEf/a"),
            QStringLiteral(".unpack-AbCd-f/a"), QStringLiteral("unpack-AbCdEf/a"),
            QStringLiteral(".Unpack-AbCdEf/a"), QStringLiteral(".unpack-GhIjKl"),
            QStringLiteral(".hidden/a"), QStringLiteral(".config"),
            QStringLiteral("pes/.unpack-AbCdEf/a"), QStringLiteral("jiny.txt") };
        for (const QString &file : kept)
            writeFileAt(target + QLatin1Char('/') + file, "mine");
        writeFileAt(outside + QStringLiteral("/a"), "mine");
        // This link has a staging folder's name but leads outside. It must be left alone, and so
        // must what it points to.
        QVERIFY(QFile::link(outside, target + QStringLiteral("/.unpack-MnOpQr")));
        const QStringList before = folderListing(target);

        const QString archive = dir.path() + QStringLiteral("/a.zip");
        QVERIFY(makeZip(archive, { { "pes.txt", "pes=dog\n" } }));
        // The successful extraction itself removes the leftovers; no separate cleanup is called.
        QVERIFY(platform::extractZip(archive, target));

        QStringList expected;
        for (const QString &entry : before) {
            if (!entry.startsWith(QLatin1String(".unpack-AbCdEf/"))
                && !entry.startsWith(QLatin1String(".unpack-xyzQRS/")))
                expected.append(entry);
        }
        expected.append(QStringLiteral("pes.txt=pes=dog\n"));
        // Sorted so the order matches the sorted listing.
        expected.sort();
        QCOMPARE(folderListing(target), expected);
        QCOMPARE(folderListing(outside), QStringList { QStringLiteral("a=mine") });
    }

    void startupRemovesLeftStagingFolders()
    {
        QTemporaryDir dir;
        writeFileAt(dir.path() + QStringLiteral("/.unpack-AbCdEf/pes.txt"), "partial");
        writeFileAt(dir.path() + QStringLiteral("/.unpack-AbCdE/a"), "mine");
        // The startup cleanup applies the same rule by itself: the six-letter folder goes, and the
        // five-letter one stays.
        platform::removeStaleStaging(dir.path());
        QCOMPARE(folderListing(dir.path()),
            (QStringList {
                QStringLiteral(".unpack-AbCdE/"), QStringLiteral(".unpack-AbCdE/a=mine") }));
    }

    // An unpacking in a process of its own, cut off by a kill or running
    // beside this one's: a large archive takes long enough to catch it with
    // files in its staging folder.
    void killedUnpackingIsCleanedUpByTheNext()
    {
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/program");
        QProcess probe;
        QVERIFY(startLargeUnpacking(dir.path(), target, &probe));
        // The probe is killed while its staging folder holds a partial file, so exactly one folder
        // is left behind.
        probe.kill();
        QVERIFY(probe.waitForFinished(10000));
        QCOMPARE(stagingFolders(target).size(), 1);

        const QString archive = dir.path() + QStringLiteral("/a.zip");
        QVERIFY(makeZip(archive, { { "pes.txt", "pes=dog\n" } }));
        QVERIFY(platform::extractZip(archive, target));
        // Only pes.txt remains: the stale staging folder is gone, and none of the killed
        // unpacking's files reached the target.
        QCOMPARE(folderListing(target), QStringList { QStringLiteral("pes.txt=pes=dog\n") });
    }

    void runningUnpackingKeepsItsStagingFolder()
    {
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/program");
        QProcess probe;
        QVERIFY(startLargeUnpacking(dir.path(), target, &probe));
        const QStringList running = stagingFolders(target);

        const QString archive = dir.path() + QStringLiteral("/a.zip");
        QVERIFY(makeZip(archive, { { "pes.txt", "pes=dog\n" } }));
        QVERIFY(platform::extractZip(archive, target));
        platform::removeStaleStaging(target);
        // The probe may finish first, so its folder is checked only while it still runs. A running
        // unpacking's folder must survive both calls.
        if (probe.state() == QProcess::Running)
            QCOMPARE(stagingFolders(target), running);

        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QVERIFY2(probe.exitCode() == 0, probe.readAllStandardError().constData());
        // The probe's files must be complete after this process unpacked beside it, and pes.txt
        // from this process must still be there.
        QVERIFY(stagingFolders(target).isEmpty());
        for (int i = 0; i < largeEntries; ++i)
            QCOMPARE(
                QFileInfo(target + QStringLiteral("/velky%1.txt").arg(i)).size(), largeEntrySize);
        QCOMPARE(readTestFile(target + QStringLiteral("/pes.txt")), QByteArray("pes=dog\n"));
    }

private:
    // QVERIFY in a helper only returns from the helper on failure. The failure is still recorded
    // against the test.
    static void writeFileAt(const QString &path, const QByteArray &data)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        writeTestFile(path, data);
    }

    static constexpr int largeEntries = 6;
    // Six entries of 32 MiB make 192 MiB, which stays under the 268435456-byte default bound and
    // takes long enough to catch mid-way.
    static constexpr qint64 largeEntrySize = 32 * 1024 * 1024;

    static QStringList stagingFolders(const QString &folder)
    {
        // Hidden is needed because the names begin with a dot. The pattern is wider than the
        // removal rule and matches every lookalike too.
        return QDir(folder).entryList(
            { QStringLiteral(".unpack-*") }, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Starts the probe on an archive of large entries into `target` and
    // waits until its staging folder holds a file.
    static bool startLargeUnpacking(const QString &dir, const QString &target, QProcess *probe)
    {
        const QString archive = dir + QStringLiteral("/velky.zip");
        QList<ZipMember> members;
        for (int i = 0; i < largeEntries; ++i)
            members.append({ QStringLiteral("velky%1.txt").arg(i).toUtf8(),
                QByteArray(largeEntrySize, char('a' + i)) });
        if (!makeZip(archive, members) || !QDir().mkpath(target))
            return false;
        // UNPACK_PROBE is the helper program started with the archive and target as its arguments.
        probe->start(QStringLiteral(UNPACK_PROBE), { archive, target });
        if (!probe->waitForStarted(10000))
            return false;
        // Polls every millisecond for up to 30 s. It succeeds as soon as any staging folder holds
        // a file, and fails if the probe ends first or time runs out.
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && probe->state() == QProcess::Running) {
            for (const QString &staging : stagingFolders(target)) {
                if (!QDir(target + QLatin1Char('/') + staging)
                         .entryList(QDir::Files | QDir::NoDotAndDotDot)
                         .isEmpty())
                    return true;
            }
            QThread::msleep(1);
        }
        qWarning("the unpacking ended before it could be caught: %s",
            probe->readAllStandardError().constData());
        return false;
    }
};

QTEST_GUILESS_MAIN(TestZipExtract)
#include "tst_zipextract.moc"
