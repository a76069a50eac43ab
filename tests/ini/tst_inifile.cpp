/*
 * Tests TMemIniFile against real files in a temporary folder. Each test writes bytes to disk,
 * opens them through TMemIniFile, and checks what it reads, the encoding it detects, the bytes
 * UpdateFile leaves behind and the errors it reports. The helpers in the anonymous namespace build
 * the expected bytes independently, with utf16 laying out code units by hand and fileBytes adding
 * the marks. They also provoke failures: updateBreakingOff lowers RLIMIT_FSIZE around one
 * UpdateFile so that a write past 4096 bytes fails part-way, and makeLarge supplies such a
 * document. Most tests share m_dir, while those that change folder permissions or limits use their
 * own QTemporaryDir.
 */
#include "inihelpers.h"
#include "permissionsbind.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Returns a marker instead of an empty array when the file cannot be opened, so a failed open
// shows up in a QCOMPARE message and is not mistaken for an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// QVERIFY and QCOMPARE return from this helper only. A failure marks the test as failed, but the
// caller carries on with its next line.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Lays UTF-16 out by hand, so the expectations do not come from the same
// converter the document uses.
QByteArray utf16(const QString &text, bool littleEndian)
{
    QByteArray bytes;
    // Iterating over QChar walks UTF-16 code units, so a character outside the BMP comes out as
    // its two surrogates, as UTF-16 requires.
    for (QChar c : text) {
        // Splits each code unit into its low and high byte. For example, 'ž' (U+017E) gives low
        // 0x7E and high 0x01, laid out as 7E 01 for little-endian and 01 7E for big-endian.
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes += littleEndian ? QByteArray { 1, low } + high : QByteArray { 1, high } + low;
    }
    return bytes;
}

// The bytes of `text` in one of the forms a settings file may have.
QByteArray fileBytes(const QString &form, const QString &text)
{
    // Each form with a mark puts its mark before text encoded by hand. Any other form string, such
    // as "system", falls through to the system encoder with no mark.
    if (form == "utf8 bom")
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    if (form == "utf16le bom")
        return QByteArray("\xFF\xFE") + utf16(text, true);
    if (form == "utf16be bom")
        return QByteArray("\xFE\xFF") + utf16(text, false);
    // QStringConverter::System encodes in the locale's encoding. This is the expectation both for
    // files read without a mark and for new files.
    return QStringEncoder(QStringConverter::System).encode(text);
}

// Writes the document with the file size limited to 4096 bytes, so that a
// write beyond fails part-way as on a full disk.
bool updateBreakingOff(TMemIniFile &ini)
{
    // If the current limit cannot be read, UpdateFile is not run and true is returned. The callers
    // expect false, so their checks then fail.
    rlimit saved {};
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0)
        return true;
    // With SIGXFSZ left at its default, a write past the limit would kill the process. Ignoring
    // the signal makes the write fail with an error instead, which UpdateFile has to report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the saved limits can be set again afterwards. An
    // unprivileged process could not raise a lowered hard limit.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool written = ini.UpdateFile();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    return written;
}

// Adds far more than 4096 bytes to the document.
void makeLarge(TMemIniFile &ini)
{
    // 20000 lines such as "key19999=19999" come to far more than 4096 bytes in any of the
    // encodings.
    for (int i = 0; i < 20000; ++i)
        ini.WriteInteger("big", QString("key%1").arg(i), i);
}

// Uses CRLF line ends and a blank line after each section, the layout UpdateFile produces, so it
// can be compared byte for byte after a write. Its section, key and value carry non-ASCII letters,
// so a wrong encoding changes the bytes.
const QString canonical = crlf({ "[Sekce]", "klíč=žluťoučký kůň", "", "[server]", "url=x", "" });

} // namespace

// Lets QTest columns and QFETCH carry an optional encoding. An empty optional means no encoding
// was given or detected.
Q_DECLARE_METATYPE(std::optional<QStringConverter::Encoding>)

// Settings files on disk: encodings kept from reading to writing, writes that
// never leave a half-written file, and files that cannot be read.
class TestIniFile : public QObject
{
    Q_OBJECT
private:
    // Created with the test object and removed with it, so files written by one test are still
    // there in later ones.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Each row pairs a file form with the encoding the document must report after reading it. The
    // form without a mark must report none.
    void keepsTheEncodingItRead_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<std::optional<QStringConverter::Encoding>>("encoding");
        QTest::newRow("UTF-8 with mark") << "utf8 bom" << std::optional(QStringConverter::Utf8);
        QTest::newRow("UTF-16 LE with mark")
            << "utf16le bom" << std::optional(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 BE with mark")
            << "utf16be bom" << std::optional(QStringConverter::Utf16BE);
        QTest::newRow("no mark: system encoding")
            << "system" << std::optional<QStringConverter::Encoding>();
    }

    // Reads the file, then writes it back twice. The unchanged write must reproduce the exact
    // bytes including the mark, and the write with one key added must keep the same encoding.
    void keepsTheEncodingItRead()
    {
        QFETCH(QString, form);
        QFETCH(std::optional<QStringConverter::Encoding>, encoding);
        // The data tag names the file, so each row gets a file of its own.
        const QString file = path(QString("enc-%1.ini").arg(QTest::currentDataTag()));
        writeAll(file, fileBytes(form, canonical));

        TMemIniFile ini(file);
        QVERIFY(!ini.loadError());
        QCOMPARE(ini.Encoding(), encoding);
        // Section and key are looked up in a different case, including the non-ASCII letters Í and
        // Č, so lookup ignores case beyond ASCII too.
        QCOMPARE(ini.ReadString("SEKCE", "KLÍČ", "d"), QStringLiteral("žluťoučký kůň"));

        QVERIFY(ini.UpdateFile());
        QCOMPARE(readAll(file), fileBytes(form, canonical));

        // Writing to lower-case "sekce" adds the key to the existing "[Sekce]" instead of creating
        // a new section. The section keeps its original spelling, and the new key follows the last
        // existing one.
        ini.WriteString("sekce", "nový", "ěšč");
        QVERIFY2(ini.UpdateFile(), qPrintable(ini.errorString()));
        const QString changed
            = crlf({ "[Sekce]", "klíč=žluťoučký kůň", "nový=ěšč", "", "[server]", "url=x", "" });
        QCOMPARE(readAll(file), fileBytes(form, changed));
    }

    void givenEncodingReadsFilesWithoutMark()
    {
        const QString file = path("given.ini");
        // The file has no mark, so only the encoding passed to the constructor tells the reader
        // that the bytes are UTF-16 LE.
        writeAll(file, utf16(canonical, true));
        TMemIniFile ini(file, QStringConverter::Utf16LE);
        QVERIFY(!ini.loadError());
        QCOMPARE(ini.ReadString("sekce", "klíč", "d"), QStringLiteral("žluťoučký kůň"));
        QVERIFY(ini.UpdateFile());
        // Writing back adds the little-endian mark, even though the file was read without one.
        QCOMPARE(readAll(file), fileBytes("utf16le bom", canonical));

        // Its own mark is skipped, not read as text.
        TMemIniFile again(file, QStringConverter::Utf16LE);
        QCOMPARE(again.textForm(), canonical);
    }

    // QStringConverter::Utf16 leaves the byte order open, so either mark is accepted. Reading the
    // file again without an encoding shows that the mark alone is enough to decode it.
    void plainUtf16IsWrittenWithItsMark()
    {
        const QString file = path("utf16.ini");
        TMemIniFile ini(file, QStringConverter::Utf16);
        // Splitting at CRLF leaves an empty last element after the final line end.
        ini.SetStrings(canonical.split(QStringLiteral("\r\n")));
        QVERIFY(ini.UpdateFile());
        const QByteArray bytes = readAll(file);
        QVERIFY(bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"));
        TMemIniFile again(file);
        QCOMPARE(again.textForm(), canonical);
    }

    void newFileIsWrittenInTheSystemEncoding()
    {
        const QString file = path("new.ini");
        TMemIniFile ini(file);
        // A missing file is not a load error; the document simply starts empty.
        QVERIFY(!ini.loadError());
        QCOMPARE(ini.textForm(), QString());
        ini.WriteString("Sekce", "klíč", "žluťoučký kůň");
        ini.WriteString("server", "url", "x");
        QVERIFY(ini.UpdateFile());
        // Sections are written in the order they were first written to, each followed by a blank
        // line.
        QCOMPARE(readAll(file), fileBytes("system", canonical));
    }

    void keepsWhatItDoesNotKnowAndLosesOuterBlanks()
    {
        const QString file = path("keep.ini");
        // Uses LF line ends, a comment line, and blanks around '=' in a section the document never
        // writes to.
        writeAll(file, "; comment\n[other]\nfoo = bar\n[setup]\ncdir=/a/\n");
        {
            TMemIniFile ini(file);
            ini.WriteString("setup", "cfile", "  x  ");
            QVERIFY(ini.UpdateFile());
        }
        TMemIniFile ini(file);
        // "foo = bar" reads as "bar", so the blanks around key and value are dropped.
        QCOMPARE(ini.ReadString("other", "foo", "d"), QStringLiteral("bar"));
        QCOMPARE(ini.ReadString("setup", "cdir", "d"), QStringLiteral("/a/"));
        // The blanks written around the value are gone after writing and reading again, so a value
        // with outer blanks does not survive a round trip.
        QCOMPARE(ini.ReadString("setup", "cfile", "d"), QStringLiteral("x"));
    }

    void renameSwitchesFiles()
    {
        const QString first = path("first.ini");
        const QString second = path("second.ini");
        writeAll(first, "[a]\nk=1\n");
        writeAll(second, "\xEF\xBB\xBF[b]\nk=2\n");

        TMemIniFile ini(first);
        // Rename with false only changes the file name; the loaded content stays.
        ini.Rename(second, false);
        QCOMPARE(ini.FileName(), second);
        QCOMPARE(ini.ReadString("a", "k", "d"), QStringLiteral("1")); // kept

        // Rename with true reloads from the new file. All old sections are replaced, and the
        // encoding is taken from the new file's mark.
        ini.Rename(second, true);
        QVERIFY(!ini.SectionExists("a"));
        QCOMPARE(ini.ReadString("b", "k", "d"), QStringLiteral("2"));
        QCOMPARE(ini.Encoding(), std::optional(QStringConverter::Utf8));

        // Reloading from a missing file is not an error and leaves the document empty, as with a
        // new file.
        ini.Rename(path("missing.ini"), true);
        QVERIFY(!ini.loadError());
        QCOMPARE(ini.textForm(), QString());
    }

    void notWrittenWhenFreed()
    {
        const QString file = path("untouched.ini");
        writeAll(file, "[a]\nk=1\n");
        {
            TMemIniFile ini(file);
            // Changes live only in memory. Destroying the document without UpdateFile leaves the
            // file byte for byte as it was.
            ini.WriteString("a", "k", "2");
        }
        QCOMPARE(readAll(file), QByteArray("[a]\nk=1\n"));
    }

    void unreadableFileGivesEmptyDocumentAndError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<QStringConverter::Encoding>>("encoding");
        const std::optional<QStringConverter::Encoding> none;
        QTest::newRow("invalid bytes without mark") << QByteArray("[setup]\nk=\xC3(\n") << none;
        QTest::newRow("cut-off character at the end") << QByteArray("[setup]\nk=\xC5") << none;
        QTest::newRow("invalid bytes after UTF-8 mark")
            << QByteArray("\xEF\xBB\xBF[setup]\nk=\xFF\n") << none;
        // The length 9 is given explicitly because the bytes contain zeros. The 7 bytes after the
        // 2-byte mark end with half a code unit.
        QTest::newRow("odd length after UTF-16 mark")
            << QByteArray("\xFF\xFE[\0s\0]\0\n", 9) << none;
        // An encoding given by the caller is checked as strictly as a detected one.
        QTest::newRow("invalid bytes for the given encoding")
            << QByteArray("[setup]\nk=\xFF\n") << std::optional(QStringConverter::Utf8);
    }

    void unreadableFileGivesEmptyDocumentAndError()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<QStringConverter::Encoding>, encoding);
        const QString file = path("broken.ini");
        // Every row writes to broken.ini, replacing the previous row's bytes.
        writeAll(file, bytes);
        TMemIniFile ini(file, encoding);
        QVERIFY(ini.loadError());
        // The error text has to contain the path of the file.
        QVERIFY2(ini.errorString().contains(file), qPrintable(ini.errorString()));
        QCOMPARE(ini.textForm(), QString());
        // Nothing from the broken file is kept, so reads return their defaults.
        QCOMPARE(ini.ReadBool("setup", "k", true), true);
        QCOMPARE(readAll(file), bytes); // reading never changes the file
    }

    void nonFileInPlaceGivesError()
    {
        const QString folder = path("folder.ini");
        // A folder with the settings file's name has to give a load error that names it, not an
        // empty document.
        QVERIFY(QDir().mkpath(folder));
        TMemIniFile fromFolder(folder);
        QVERIFY(fromFolder.loadError());
        QVERIFY(fromFolder.errorString().contains(folder));

        // A pipe would block a plain read for ever.
        const QString pipe = path("pipe.ini");
        // The FIFO has no writer. The test can only finish if the document refuses the FIFO
        // without reading it, and the document then holds no text.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        TMemIniFile fromPipe(pipe);
        QVERIFY(fromPipe.loadError());
        QCOMPARE(fromPipe.textForm(), QString());
    }

    void fileWithoutReadPermissionGivesError()
    {
        const QString file = path("secret.ini");
        writeAll(file, "[a]\nk=1\n");
        // Only the owner's write bit is left, so an ordinary user cannot open the file for
        // reading.
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        QFile probe(file);
        // A process that ignores permission bits, such as one running as root, can still open the
        // file, so the error path cannot be reached and the test is skipped.
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads files regardless of their permissions");
        TMemIniFile ini(file);
        QVERIFY(ini.loadError());
        QVERIFY(ini.errorString().contains(file));
        QVERIFY(!ini.SectionExists("a"));
    }

    void writeOverFolderFails()
    {
        const QString folder = path("target.ini");
        QVERIFY(QDir().mkpath(folder));
        TMemIniFile ini(path("elsewhere.ini"));
        ini.WriteBool("setup", "k", true);
        // Rename with false points the document at the folder without reading it, so the content
        // written above is kept for the write.
        ini.Rename(folder, false);
        QVERIFY(!ini.UpdateFile());
        QVERIFY2(ini.errorString().contains(folder), qPrintable(ini.errorString()));
        // The failed write must leave the folder in place, not replace it with a file.
        QVERIFY(QFileInfo(folder).isDir());
    }

    void writeIntoMissingFolderOrWithoutNameFails()
    {
        const QString file = path("no/such/folder/mopik.ini");
        TMemIniFile ini(file);
        ini.WriteBool("setup", "k", true);
        QVERIFY(!ini.UpdateFile());
        QVERIFY(ini.errorString().contains(QStringLiteral("mopik.ini")));
        // The failure must not create the missing folders or the file.
        QVERIFY(!QFileInfo::exists(file));

        // A document built without a file name has nowhere to write, so UpdateFile has to fail
        // with a non-empty message.
        TMemIniFile unnamed;
        unnamed.WriteBool("setup", "k", true);
        QVERIFY(!unnamed.UpdateFile());
        QVERIFY(!unnamed.errorString().isEmpty());
    }

    // A read-only folder (a program folder the user may not write into)
    // allows no temporary file beside the settings: a writable file is then
    // written in place, a read-only one is left whole and the failure told,
    // and a write in place that breaks off is told as well.
    void readOnlyFolder_data()
    {
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<bool>("breaksOff");
        QTest::newRow("writable file is written in place") << true << false;
        QTest::newRow("read-only file stays whole") << false << false;
        QTest::newRow("write in place that breaks off is reported") << true << true;
    }

    void readOnlyFolder()
    {
        QFETCH(bool, fileWritable);
        QFETCH(bool, breaksOff);
        // Uses its own folder because its permissions change, and the listing at the end must see
        // only this test's files.
        QTemporaryDir dir;
        const QString file = dir.filePath("mopik.ini");
        const QByteArray old("[setup]\nk=old\n");
        writeAll(file, old);
        TMemIniFile ini(file);
        ini.WriteString("setup", "k", "new");
        // The large document is built in memory before any permission changes.
        if (breaksOff)
            makeLarge(ini);

        const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (!fileWritable)
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        // Read and search without write on the folder means no new file, such as a temporary, can
        // be created beside the settings file, while the file itself stays reachable.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // The guard gives write permission back to the folder and the file on every exit,
        // including QSKIP and failed checks, so QTemporaryDir can delete them.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(dir.path(), owner | QFileDevice::ExeOwner);
            QFile::setPermissions(file, owner);
        });
        bool written = false;
        {
            PermissionsBind bind;
            // While bind exists, this probe checks that the folder's permission bits hold for this
            // process. If a file can still be created there, the test is skipped.
            QFile probe(dir.filePath("probe"));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("permission bits do not bind this process, not even without its "
                      "capabilities");
            }
            written = breaksOff ? updateBreakingOff(ini) : ini.UpdateFile();
        }

        // Only a writable file with no size-limit break counts as written.
        QCOMPARE(written, fileWritable && !breaksOff);
        if (written)
            QCOMPARE(readAll(file), QByteArray("[setup]\r\nk=new\r\n\r\n"));
        else
            QVERIFY2(ini.errorString().contains(file), qPrintable(ini.errorString()));
        if (!fileWritable)
            QCOMPARE(readAll(file), old);
        // The listing includes hidden files, so a leftover dot-named temporary would also fail
        // this check.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "mopik.ini" });
    }

    // A write that breaks off half-way (a full disk) must not cost the old
    // file: the file size limit makes every write beyond it fail.
    void interruptedWriteLeavesOldFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("mopik.ini");
        const QByteArray old("[setup]\nk=old\n");
        writeAll(file, old);
        TMemIniFile ini(file);
        // The document now exceeds the 4096-byte limit set by updateBreakingOff.
        makeLarge(ini);
        // The folder is writable here, unlike in readOnlyFolder. Even so, the old bytes must be
        // untouched after the failed write.
        QVERIFY(!updateBreakingOff(ini));
        QVERIFY(ini.errorString().contains(file));
        QCOMPARE(readAll(file), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { "mopik.ini" }); // no temporary left behind
    }
};

// QTEST_GUILESS_MAIN provides a QCoreApplication, which is enough for file tests. The .moc include
// is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
