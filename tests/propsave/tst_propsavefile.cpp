// The settings file object: its file names, values and their text forms,
// string lists, fonts, mask operations, streams, compression and life.

#include "PropSaveFile.h"
#include "VimoCompGlobalCfg.h"
#include "masks.h"
#include "testfiles.h"
#include "testseams.h"
#include "vcomponent.h"
#include "vform.h"
#include "zlib_interface.h"

#include <QBuffer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A settings file object read from `text` (lines broken by "\n").
std::unique_ptr<TPropSaveFile> fileWith(const QString &text)
{
    // Exercises the settings file object: resolving file names, writing and reading typed values
    // in their text forms, string lists and fonts, wildcard masks over sections and keys, saving
    // with its failure handling, encodings, compression, streams, and its life as a component that
    // loads when set up and saves when destroyed. The helpers in the anonymous namespace build an
    // object from text, read its whole content back, run code under a lowered file-size limit to
    // imitate a full disk, and produce data too big for that limit. Most tests compare exact
    // content, in which CRLF ends each line and a blank line ends each section. TestSeams supplies
    // the folder that files go to and records message boxes, which tests count to check that a
    // failure is reported once or not at all.
    auto file = std::make_unique<TPropSaveFile>();
    // The document comes from these lines alone, with no file on disk and no file name.
    file->SetStrings(text.split(QLatin1Char('\n')));
    return file;
}

QString content(const TPropSaveFile &file)
{
    // The whole document as text, with CRLF line ends and a blank line after each section, as the
    // expected strings throughout show.
    return file.IniFile()->GetContentAsString();
}

// Runs `work` with every file write beyond 4 KiB failing, as on a full disk.
template <class Work> void withFullDisk(Work &&work)
{
    // getrlimit fills saved with the current limits; only the soft limit is lowered below, so the
    // hard limit still allows raising it back.
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignoring it
    // makes the oversized write fail with an error instead, which is the failure the save must
    // handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes is the size a write may reach before it fails.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    work();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Both the limit and the previous signal handler are put back once work returns, so later
    // tests write normally.
    std::signal(SIGXFSZ, previousHandler);
}

// Lines that stay beyond 4 KiB also when compressed.
QByteArray randomLines()
{
    // The fixed seed of 7 makes the lines the same on every run.
    QRandomGenerator random(7);
    QByteArray text = "[big]\r\n";
    for (int i = 0; i < 400; ++i) {
        // Each line carries a 64-bit value in hex and its complement in base 36, close to 30
        // random digits, so 400 of them stay beyond 4 KiB even compressed.
        const quint64 value = random.generate64();
        text += "key" + QByteArray::number(i) + "=" + QByteArray::number(value, 16)
            + QByteArray::number(~value, 36) + "\r\n";
    }
    return text;
}

// Loads `path` into `file`, writes one key and saves it; `old` gets the saved bytes.
bool savedOnce(TPropSaveFile &file, const QString &path, bool compress, QByteArray *old)
{
    // Compression is set before LoadFile, because loading settles the resolved name and the
    // document's UseCompress, as loadFileResolvesTheName checks.
    file.SetCompressFile(compress);
    file.LoadFile(path);
    file.WriteString("s", "k", "old");
    // A failed first save returns false, so the caller's QVERIFY stops before any comparison with
    // bytes that were never written.
    if (!file.SaveFile())
        return false;
    *old = readTestFile(path);
    return true;
}

void fillBeyondFourKiB(TPropSaveFile &file)
{
    // The first piece is the "[big]" header, which mid(1) drops so that only the key=value lines
    // reach WriteSection.
    QStringList lines = QString::fromLatin1(randomLines()).split("\r\n");
    file.WriteSection("big", lines.mid(1));
}

} // namespace

class TestPropSaveFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // ---- File names ----

    void loadFileResolvesTheName_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("compress");
        QTest::addColumn<QString>("expected"); // "@" stands for the program folder
        // With neither name given, the name is the program file with its extension changed to
        // ".ini", or to ".ini.compress" when compressing.
        QTest::newRow("executable") << ""
                                    << "" << false << "@mopik.ini";
        QTest::newRow("executable, compressed") << ""
                                                << "" << true << "@mopik.ini.compress";
        QTest::newRow("name alone") << ""
                                    << "nastaveni.ini" << false << "@nastaveni.ini";
        QTest::newRow("absolute name") << ""
                                       << "/tmp/x/a.ini" << false << "/tmp/x/a.ini";
        // A relative path with a folder stays relative, while a name alone is put into the program
        // folder.
        QTest::newRow("relative folder") << ""
                                         << "sub/a.ini" << false << "sub/a.ini";
        // A name passed to LoadFile wins over FileName.
        QTest::newRow("given wins") << "/tmp/given.ini"
                                    << "a.ini" << false << "/tmp/given.ini";
    }

    void loadFileResolvesTheName()
    {
        QFETCH(QString, given);
        QFETCH(QString, fileName);
        QFETCH(bool, compress);
        QFETCH(QString, expected);
        TestSeams seams;
        // The program file is replaced so that the program folder is the seams folder and the
        // program is "mopik.exe".
        platform::seams().programFile = [&] { return seams.folder() + "mopik.exe"; };
        expected.replace("@", seams.folder());

        TPropSaveFile file;
        file.SetFileName(fileName);
        file.SetCompressFile(compress);
        file.LoadFile(given);
        // GetFileName is the resolved path, while FileName stays the property as it was set.
        QCOMPARE(file.GetFileName(), expected);
        QCOMPARE(file.FileName(), fileName); // LoadFile leaves it
        QCOMPARE(file.IniFile()->UseCompress, compress);
    }

    void loadFileKeepsTheDocumentsName()
    {
        TestSeams seams;
        writeTestFile(seams.folder() + "a.ini", "[s]\r\nk=1\r\n");
        TPropSaveFile file;
        file.LoadFile(seams.folder() + "a.ini");
        file.WriteString("s", "k", "2");
        // The name is changed but the content stays; the reload below then reads b.ini, which the
        // test never wrote, so the unsaved value is gone.
        file.SetFileName("b.ini"); // renames the document as it stands
        QCOMPARE(file.GetFileName(), QStringLiteral("b.ini"));
        file.LoadFile();
        // LoadFile without an argument takes FileName as it stands, unresolved.
        QCOMPARE(file.GetFileName(), QStringLiteral("b.ini"));
        QVERIFY(!file.ValueExists("s", "k")); // read anew, unsaved change gone
    }

    void executableWithoutExtensionGetsOne()
    {
        // A dot in a folder name is not taken as an extension, so "mopik" gets ".ini" appended.
        QCOMPARE(
            ChangeFileExt("/opt/my.app/mopik", ".ini"), QStringLiteral("/opt/my.app/mopik.ini"));
        // Only the last extension is replaced: ".exe" becomes ".ini.compress".
        QCOMPARE(ChangeFileExt("/opt/mopik.exe", ".ini.compress"),
            QStringLiteral("/opt/mopik.ini.compress"));
    }

    // ---- Values ----

    void valuesHaveTheirTextForms_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << QVariant(-42) << "-42";
        // Only the low 32 bits survive: 0x100000005 keeps 5.
        QTest::newRow("64-bit passes through 32 bits") << QVariant(qint64(0x100000005)) << "5";
        // 0xFFFFFFFF read as a signed 32-bit integer is -1.
        QTest::newRow("unsigned beyond int") << QVariant(quint32(0xFFFFFFFF)) << "-1";
        QTest::newRow("byte") << QVariant::fromValue(quint8(200)) << "200";
        QTest::newRow("Boolean true") << QVariant(true) << "1";
        QTest::newRow("Boolean false") << QVariant(false) << "0";
        QTest::newRow("double") << QVariant(2.5) << "2.5";
        // A date-time at midnight is written as the date alone, in the day-first form of the UK
        // locale set below.
        QTest::newRow("date at midnight")
            << QVariant(QDateTime(QDate(2024, 3, 9), QTime(0, 0))) << "09/03/2024";
        // Each TAB is written as the escape _#9_.
        QTest::newRow("tab") << QVariant("a\tb\t") << "a_#9_b_#9_";
        // An unassigned variant writes an empty value, and the key exists, since "missing" is not
        // what reads back.
        QTest::newRow("unassigned") << QVariant() << "";
    }

    void valuesHaveTheirTextForms()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        // The UK English locale fixes the date and decimal forms; the C locale is put back
        // afterwards so that other tests are unaffected.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        auto file = fileWith("");
        file->WriteVariant("s", "k", value);
        // Reading through IniFile() skips the object's own conversions and shows the stored text.
        QCOMPARE(file->IniFile()->ReadString("s", "k", "missing"), text);
        QLocale::setDefault(QLocale::c());
    }

    void readsBackByTheDefaultsType()
    {
        auto file = fileWith("[s]\nint=12\nbool=2\nword=70000\nbad=12abc\ntab=x_#9_y\nfloat=1.5");
        QCOMPARE(file->ReadInteger("s", "int", 0), 12);
        QCOMPARE(file->ReadString("s", "int", ""), QStringLiteral("12"));
        // A stored 2 reads as true.
        QCOMPARE(file->ReadBool("s", "bool", false), true);
        // 70000 does not fit in 16 bits, so ReadWord gives 70000 & 0xFFFF, which is 4464.
        QCOMPARE(file->ReadWord("s", "word", 0), quint16(70000 & 0xFFFF));
        // Text that is not wholly a number gives the default for integer, Boolean and float reads
        // alike.
        QCOMPARE(file->ReadInteger("s", "bad", 7), 7);
        QCOMPARE(file->ReadBool("s", "bad", true), true);
        QCOMPARE(file->ReadFloat("s", "bad", 0.25), 0.25);
        QCOMPARE(file->ReadFloat("s", "float", 0), 1.5);
        // The stored _#9_ escape reads back as a TAB.
        QCOMPARE(file->ReadString("s", "tab", ""), QStringLiteral("x\ty"));
        QCOMPARE(file->ReadString("s", "missing", "d"), QStringLiteral("d"));
        // An unassigned default reads the key as text.
        QCOMPARE(file->ReadVariant("s", "int", QVariant()), QVariant(QStringLiteral("12")));
        // A default of type int makes the stored text come back converted to int.
        QCOMPARE(file->ReadVariant("s", "int", 0).metaType().id(), int(QMetaType::Int));
        // A Null default has no type to convert into, so the read throws EVariantTypeCastError
        // instead of returning a value.
        QVERIFY_THROWS_EXCEPTION(EVariantTypeCastError, file->ReadVariant("s", "int", VarNull()));
    }

    void typedValuesRoundTrip()
    {
        auto file = fileWith("");
        const QDateTime when(QDate(2023, 12, 31), QTime(23, 59, 58));
        file->WriteDateTime("s", "when", when);
        file->WriteBool("s", "b", true);
        file->WriteFloat("s", "f", -0.125);
        // 65535 is the largest value a 16-bit word holds and must come back unchanged.
        file->WriteWord("s", "w", 65535);
        file->WriteString("s", "t", "a_#9_b\tc");
        QCOMPARE(file->ReadDateTime("s", "when", QDateTime()), when);
        // A Boolean true is stored as 1, so it reads back as that integer.
        QCOMPARE(file->ReadInteger("s", "b", 0), 1);
        QCOMPARE(file->ReadFloat("s", "f", 0), -0.125);
        QCOMPARE(file->ReadWord("s", "w", 0), quint16(65535));
        // A written "_#9_" reads back as a TAB, like an escaped one.
        QCOMPARE(file->ReadString("s", "t", ""), QStringLiteral("a\tb\tc"));
    }

    void nullDeletesTheKey()
    {
        auto file = fileWith("[s]\na=1\nb=2");
        // Writing Null removes the key instead of storing an empty value; the section and its
        // other keys stay.
        file->WriteVariant("s", "a", VarNull());
        QCOMPARE(content(*file), QStringLiteral("[s]\r\nb=2\r\n\r\n"));
        // A handler that turns a value into Null deletes as well.
        file->OnWriteValue = [](const QString &, const QString &ident, QVariant &value) {
            if (ident == "b")
                value = VarNull();
        };
        // The handler turns this 5 into Null, so the existing key b is removed instead of updated.
        file->WriteInteger("s", "b", 5);
        QVERIFY(!file->ValueExists("s", "b"));
    }

    void valueEventsSeeAndChangeValues()
    {
        auto file = fileWith("[s]\nk=1");
        QStringList seen;
        // The read handler sees the stored value before conversion and may replace it; here 1
        // becomes 101.
        file->OnReadValue = [&](const QString &section, const QString &ident, QVariant &value) {
            seen << section + "/" + ident + "=" + value.toString();
            value = value.toInt() + 100;
        };
        QCOMPARE(file->ReadInteger("s", "k", 0), 101);
        // The write handler changes each value before it is stored.
        file->OnWriteValue = [](const QString &, const QString &, QVariant &value) {
            value = value.toString() + "!";
        };
        file->WriteString("s", "t", "x");
        QCOMPARE(file->IniFile()->ReadString("s", "t", ""), QStringLiteral("x!"));
        // seen holds only the read, so WriteString does not fire OnReadValue.
        QCOMPARE(seen, QStringList { "s/k=1" });
    }

    // ---- String lists and fonts ----

    void writeStringsOverALongerList()
    {
        auto file = fileWith("");
        file->WriteStrings("L", { "a", "b", "c", "d", "e" });
        file->WriteStrings("L", { "x", "y", "z" });
        // The shorter list rewrites ItemsCount and the first three items but leaves Item3 and
        // Item4 in the section; reading honours the count and ignores them.
        QCOMPARE(content(*file),
            QStringLiteral("[L]\r\nItemsCount=3\r\nItem0=x\r\nItem1=y\r\nItem2=z\r\n"
                           "Item3=d\r\nItem4=e\r\n\r\n"));
        QStringList list;
        file->ReadStrings("L", list);
        QCOMPARE(list, (QStringList { "x", "y", "z" }));
    }

    void readStringsReplacesOnlyAStoredList_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("expected");
        // Without ItemsCount the given list is left as it was.
        QTest::newRow("no count") << "[L]\nItem0=a" << QStringList { "old" };
        QTest::newRow("count 0") << "[L]\nItemsCount=0\nItem0=a" << QStringList {};
        // A negative count empties the list like a count of zero.
        QTest::newRow("negative count") << "[L]\nItemsCount=-5" << QStringList {};
        QTest::newRow("missing item reads empty")
            << "[L]\nItemsCount=3\nItem0=a\nItem2=c" << QStringList { "a", "", "c" };
        // The stored count is not taken at its word: the expected list has two entries, not
        // 2147483647.
        QTest::newRow("huge count")
            << "[L]\nItemsCount=2147483647\nItem0=a" << QStringList { "a", "" };
    }

    void readStringsReplacesOnlyAStoredList()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, expected);
        auto file = fileWith(section);
        QStringList list { "old" };
        file->ReadStrings("L", list);
        QCOMPARE(list, expected);
    }

    void deleteStringsRemovesTheCountedItems_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("left");
        // Only ItemsCount, Item0 and Item1 are removed; Item2 beyond the count and unrelated keys
        // stay.
        QTest::newRow("count 2") << "[L]\nItemsCount=2\nItem0=a\nItem1=b\nItem2=c\nx=1"
                                 << "[L]\r\nItem2=c\r\nx=1\r\n\r\n";
        // With a huge count every item key in the section is removed, Item9999 included, while x
        // stays.
        QTest::newRow("huge count") << "[L]\nItemsCount=2147483647\nItem0=a\nItem9999=b\nx=1"
                                    << "[L]\r\nx=1\r\n\r\n";
        // Without a count nothing is removed.
        QTest::newRow("no count") << "[L]\nItem0=a"
                                  << "[L]\r\nItem0=a\r\n\r\n";
        // Item keys match without case, and of a repeated item only its first line is removed.
        QTest::newRow("repeated item: its first line")
            << "[L]\nItemsCount=2\nItem0=a\nItem1=b\nitem1=B"
            << "[L]\r\nitem1=B\r\n\r\n";
    }

    void deleteStringsRemovesTheCountedItems()
    {
        QFETCH(QString, section);
        QFETCH(QString, left);
        auto file = fileWith(section);
        file->DeleteStrings("L");
        QCOMPARE(content(*file), left);
    }

    void fontsScaleByTheRatio()
    {
        TestSeams seams; // 96 pixels per inch
        auto file = fileWith("");
        TFont font;
        font.Name = "DejaVu Sans";
        font.Charset = 238;
        font.Color = clBtnText;
        font.Height = -16;
        font.Style = fsBold | fsUnderline;
        // The ratio divides the height when writing: -16 / 1.5 is about -10.67, stored as -11, and
        // at 96 pixels per inch that is 11 * 72 / 96 = 8.25 points, stored as 8.
        file->WriteFont("F", font, 1.5);
        QCOMPARE(content(*file),
            QStringLiteral(
                "[F]\r\nFontCharset=238\r\nFontColor=-16777198\r\nFontName=DejaVu Sans\r\n"
                "FontHeight=-11\r\nFontSize=8\r\nFontStyle=5\r\n\r\n"));
        TFont back;
        // Reading multiplies back by the same ratio, so the stored -11 becomes -16.5 before
        // rounding.
        file->ReadFont("F", back, 1.5);
        QCOMPARE(back.Height, -16); // -16.5, halves to even
        QCOMPARE(back.Name, font.Name);
        QCOMPARE(back.Charset, 238);
        QCOMPARE(back.Color, clBtnText);
        QCOMPARE(back.Style, TFontStyles(fsBold | fsUnderline));

        // DeleteFont removes each font key but keeps the section, now empty.
        file->DeleteFont("F");
        QCOMPARE(content(*file), QStringLiteral("[F]\r\n\r\n"));
    }

    // Sizes and heights from a damaged section are converted in 64 bits and
    // kept in the integer range, never negated past it.
    void damagedFontSizesStayInRange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("size");
        constexpr int min = std::numeric_limits<int>::min();
        constexpr int max = std::numeric_limits<int>::max();
        // Example for this row: size -1610612736 at 96 pixels per inch gives a height of
        // 1610612736 * 96 / 72 = 2147483648, one past the largest int, so it is clamped to max;
        // the size worked out from that height, 2147483647 * 72 / 96 rounded, is -1610612735.
        QTest::newRow("size giving the least height")
            << "FontSize" << -1610612736 << 96 << max << -1610612735;
        QTest::newRow("size beyond the range") << "FontSize" << max << 96 << min << 1610612736;
        // The least int as a height cannot be negated in 32 bits; the size it gives at 72 pixels
        // per inch, 2147483648, is clamped to max.
        QTest::newRow("least height") << "FontHeight" << min << 72 << min << max;
        // An ordinary row for comparison: 12 points at 96 pixels per inch is a height of -16.
        QTest::newRow("ordinary size") << "FontSize" << 12 << 96 << -16 << 12;
    }

    void damagedFontSizesStayInRange()
    {
        QFETCH(QString, key);
        QFETCH(int, stored);
        QFETCH(int, ppi);
        QFETCH(int, height);
        QFETCH(int, size);
        auto file = fileWith(QStringLiteral("[F]\n%1=%2").arg(key).arg(stored));
        TFont font;
        // PixelsPerInch is set per row so that the conversion between size and height uses it.
        font.PixelsPerInch = ppi;
        file->ReadFont("F", font, 1.0);
        QCOMPARE(font.Height, height);
        QCOMPARE(font.Size(), size);
    }

    void readFontTakesTheSizeOrNeither()
    {
        TestSeams seams;
        auto file = fileWith("[S]\nFontSize=12\n[N]\nFontName=X");
        TFont font;
        font.Height = -13;
        font.Style = fsItalic;
        // FontSize sets the height from it: 12 points at 96 pixels per inch gives -16, replacing
        // -13, with a ratio of 1.0 changing nothing.
        file->ReadFont("S", font, 1.0);
        QCOMPARE(font.Size(), 12);
        QCOMPARE(font.Height, -16);
        // Section N has neither size nor height, so the height stays -16 even with a ratio of 2.0,
        // and only the name is taken.
        file->ReadFont("N", font, 2.0);
        QCOMPARE(font.Height, -16);
        QCOMPARE(font.Style, TFontStyles(fsItalic)); // no "FontStyle": kept
        QCOMPARE(font.Name, QStringLiteral("X"));
    }

    // ---- Sections and masks ----

    void matchesMasks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("matches");
        // Masks match without letter case, so "*_xy" matches "Main_XY".
        QTest::newRow("star") << "Main_XY"
                              << "*_xy" << true;
        QTest::newRow("star in the middle") << "Main.Edit1_XY"
                                            << "main.*_XY" << true;
        QTest::newRow("star needs the rest") << "Main.Edit1"
                                             << "*_XY" << false;
        // A question mark stands for exactly one character.
        QTest::newRow("question mark") << "Edit1"
                                       << "Edit?" << true;
        QTest::newRow("question mark needs one") << "Edit"
                                                 << "Edit?" << false;
        QTest::newRow("set") << "Edit2"
                             << "Edit[123]" << true;
        QTest::newRow("range") << "Edit7"
                               << "Edit[0-9]" << true;
        QTest::newRow("range, letters without case") << "EditB"
                                                     << "Edit[a-c]" << true;
        QTest::newRow("negated set") << "Edit7"
                                     << "Edit[!0-9]" << false;
        QTest::newRow("negated set matches others") << "EditX"
                                                    << "Edit[!0-9]" << true;
        // Case is folded beyond ASCII letters as well.
        QTest::newRow("Czech letters without case") << "ŽLUŤ"
                                                    << "žluť" << true;
        // An empty mask does not match a nonempty name.
        QTest::newRow("empty mask") << "x"
                                    << "" << false;
        QTest::newRow("star alone matches empty") << ""
                                                  << "*" << true;
        // The first star has to give back characters for the rest to match, so matching must
        // backtrack.
        QTest::newRow("backtracking") << "aXbXc"
                                      << "a*b*c" << true;
    }

    void matchesMasks()
    {
        QFETCH(QString, name);
        QFETCH(QString, mask);
        QFETCH(bool, matches);
        QCOMPARE(platform::MatchesMask(name, mask), matches);
    }

    void unclosedSetIsAnInvalidMask()
    {
        // An unclosed "[" makes the mask itself invalid, which throws EMaskException instead of
        // returning false.
        QVERIFY_THROWS_EXCEPTION(platform::EMaskException, platform::MatchesMask(u"a", u"[a"));
    }

    void maskOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("masks");
        QTest::addColumn<QString>("left");
        // The content as fileWith builds it, expected whenever nothing is removed.
        const QString all = "[A_XY]\r\nk=1\r\n\r\n[A.E1]\r\nk=2\r\n\r\n[B_XY]\r\nj=3\r\n\r\n";
        // Each section whose name matches any mask is erased; the others stay in order.
        QTest::newRow("erase matching")
            << "with" << QStringList { "*_xy" } << "[A.E1]\r\nk=2\r\n\r\n";
        QTest::newRow("erase except")
            << "except" << QStringList { "a*" } << "[A_XY]\r\nk=1\r\n\r\n[A.E1]\r\nk=2\r\n\r\n";
        QTest::newRow("except, mask matches all") << "except" << QStringList { "*" } << all;
        // With no masks no section is excepted, so every section is erased.
        QTest::newRow("except, no masks") << "except" << QStringList {} << "";
        // Key "K" is removed, matched without case, from each section matching a mask; those
        // sections stay, empty, and B_XY keeps its j.
        QTest::newRow("delete key") << "delete" << QStringList { "A*" }
                                    << "[A_XY]\r\n\r\n[A.E1]\r\n\r\n[B_XY]\r\nj=3\r\n\r\n";
        // Masks that match no section change nothing.
        QTest::newRow("delete key, no section matches")
            << "delete" << QStringList { "C*", "x" } << all;
    }

    void maskOperations()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, masks);
        QFETCH(QString, left);
        auto file = fileWith("[A_XY]\nk=1\n[A.E1]\nk=2\n[B_XY]\nj=3");
        if (operation == "with")
            file->EraseSectionWithMasks(masks);
        else if (operation == "except")
            file->EraseSectionExceptMasks(masks);
        else
            file->DeleteKeyWithMask(masks, "K");
        QCOMPARE(content(*file), left);
    }

    void sectionFromLine_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("section");
        // The first section with a matching line wins, so Second is found before Third.
        QTest::newRow("key and any value") << "Text=*"
                                           << "Second";
        // The key part of the mask matches without case.
        QTest::newRow("key and value") << "text=b"
                                       << "Third";
        // A line without "=" is matched as a whole.
        QTest::newRow("line without value") << "bare"
                                            << "First";
        // No matching line gives an empty section name.
        QTest::newRow("nothing") << "none=*"
                                 << "";
    }

    void sectionFromLine()
    {
        QFETCH(QString, mask);
        QFETCH(QString, section);
        auto file = fileWith("[First]\nLeft=1\nbare\n[Second]\nText=a\n[Third]\nText=b");
        QCOMPARE(file->GetSectionFromLine(mask), section);
    }

    void writeSectionSetsTheNamedLines()
    {
        auto file = fileWith("[s]\nkeep=1\nk=old");
        // Each line splits at its first "=", so k gets "a=b"; a bare line becomes a key with an
        // empty value, and keys not named, such as keep, are left.
        file->WriteSection("s", { "k=a=b", "bare", "t=x\ty" });
        QCOMPARE(
            content(*file), QStringLiteral("[s]\r\nkeep=1\r\nk=a=b\r\nbare=\r\nt=x\ty\r\n\r\n"));
        QStringList lines;
        file->ReadSection("s", lines);
        // ReadSection returns the four lines keep, k, bare and t.
        QCOMPARE(lines.size(), 4);
    }

    // ---- Saving ----

    void saveFileWritesIntoTheProgramFolder()
    {
        TestSeams seams;
        TPropSaveFile file;
        // Loading a file that does not exist starts an empty document without creating the file.
        file.LoadFile(seams.folder() + "first.ini");
        file.WriteString("s", "k", "v");
        // A name alone given to SaveFile is resolved into the program folder and becomes the
        // FileName.
        QVERIFY(file.SaveFile("second.ini"));
        QCOMPARE(file.FileName(), QStringLiteral("second.ini"));
        QCOMPARE(file.GetFileName(), seams.folder() + "second.ini");
        QCOMPARE(readTestFile(seams.folder() + "second.ini"), QByteArray("[s]\r\nk=v\r\n\r\n"));
        // The first name is never written, since the save went to the new one.
        QVERIFY(!QFile::exists(seams.folder() + "first.ini"));
    }

    // What a public operation throws reaches the learner's error box: it is
    // the kit's Czech text, not the library's English.
    void operationErrorsAreCzech_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("document not loaded")
            << 0 << QStringLiteral("Soubor nastavení ještě nebyl načten.");
        QTest::newRow("stream not writable") << 1 << QStringLiteral("Chyba při zápisu dat: ");
        QTest::newRow("data after the stream")
            << 2 << QStringLiteral("Za komprimovanými daty následují další data.");
        QTest::newRow("null as text")
            << 3 << QStringLiteral("Prázdnou hodnotu (Null) nelze převést na text.");
    }
    void operationErrorsAreCzech()
    {
        QFETCH(int, operation);
        QFETCH(QString, message);
        QString thrown;
        // Each case builds its object inside the try, so whatever its operation throws is caught
        // as std::exception and its text kept.
        try {
            switch (operation) {
            case 0: {
                TPropSaveFile file;
                // Before LoadFile there is no document to read.
                file.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString());
                break;
            }
            case 1: {
                auto file = fileWith(QStringLiteral("[s]\nk=v"));
                QBuffer readOnly;
                readOnly.open(QIODevice::ReadOnly);
                // A buffer opened read-only cannot take the content.
                file->SaveToStream(&readOnly);
                break;
            }
            case 2: {
                auto file = fileWith(QString());
                file->SetCompressFile(true);
                // A byte appended after the compressed data must make loading fail instead of
                // being ignored.
                QByteArray packed
                    = TMemIniFileEx::CompressText(QStringLiteral("[s]\r\nk=v\r\n")) + "x";
                QBuffer source(&packed);
                source.open(QIODevice::ReadOnly);
                file->LoadFromStream(&source);
                break;
            }
            case 3: {
                auto file = fileWith(QStringLiteral("[s]\nk=v"));
                // Reading with a Null default needs the stored text converted to Null, which
                // throws.
                file->ReadVariant(QStringLiteral("s"), QStringLiteral("k"), VarNull());
                break;
            }
            }
        } catch (const std::exception &error) {
            thrown = QString::fromStdString(error.what());
        }
        // startsWith allows text after the expected prefix, such as the device's error after the
        // write message.
        QVERIFY2(thrown.startsWith(message), qPrintable(thrown));
    }

    void saveFileWithDisableAllWritesNothing()
    {
        TestSeams seams;
        TPropSaveFile file;
        file.LoadFile(seams.folder() + "a.ini");
        file.WriteString("s", "k", "v");
        // With DisableAll set, saving reports success without writing anything.
        file.SetDisableAll(true);
        QVERIFY(file.SaveFile(seams.folder() + "b.ini"));
        // The new name is still taken over although nothing is written.
        QCOMPARE(file.FileName(), seams.folder() + "b.ini");
        QVERIFY(!QFile::exists(seams.folder() + "a.ini"));
        QVERIFY(!QFile::exists(seams.folder() + "b.ini"));
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        file.SaveToStream(&stream);
        // Saving to a stream writes nothing either.
        QVERIFY(stream.data().isEmpty());
    }

    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::newRow("plain") << false;
        QTest::newRow("compressed") << true;
    }

    void failedSaveKeepsTheOldFile()
    {
        QFETCH(bool, compress);
        TestSeams seams;
        const QString path = seams.folder() + "s.ini";
        TPropSaveFile file;
        QByteArray old;
        QVERIFY(savedOnce(file, path, compress, &old));

        fillBeyondFourKiB(file);
        bool saved = true;
        // The 4 KiB limit makes this save fail partway through its writing.
        withFullDisk([&] { saved = file.SaveFile(); });
        QVERIFY(!saved);
        // The old bytes are intact, and no other file, hidden or not, is left beside them.
        QCOMPARE(readTestFile(path), old);
        QCOMPARE(
            QDir(seams.folder()).entryList(QDir::Files | QDir::Hidden), QStringList { "s.ini" });
        // SaveFile reports the failure once, in a box naming the path with only an OK button.
        QCOMPARE(seams.boxes.size(), 1);
        QCOMPARE(
            seams.boxes[0].text, QStringLiteral("Chyba při ukládání souboru \"%1\".").arg(path));
        QCOMPARE(seams.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        // SaveFileSilent fails the same way but shows no box, so the count stays at 1.
        withFullDisk([&] { saved = file.SaveFileSilent(); });
        QVERIFY(!saved);
        QCOMPARE(seams.boxes.size(), 1);
    }

    void saveIntoReadOnlyFolderKeepsTheOldFile()
    {
        TestSeams seams;
        const QString folder = seams.folder() + "ro";
        QDir().mkpath(folder);
        const QString path = folder + "/s.ini";
        writeTestFile(path, "[s]\r\nk=old\r\n");
        // The file and its folder become read-only, so neither the file nor anything beside it can
        // be written.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(folder + "/probe");
        // Some users can write whatever the permissions say; when the probe file can be created,
        // the folder is made writable again and the test is skipped.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(
                folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this user writes into read-only folders");
        }
        TPropSaveFile file;
        file.LoadFile(path);
        file.WriteString("s", "k", "new");
        // The save fails and the old content stays as written.
        QVERIFY(!file.SaveFile());
        QCOMPARE(readTestFile(path), QByteArray("[s]\r\nk=old\r\n"));
        // Write permission is given back so that the folder can be removed afterwards.
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void unreadableFileIsReportedAndNotWrittenOver()
    {
        TestSeams seams;
        const QString path = seams.folder() + "s.ini";
        const QByteArray latin1("[s]\r\nk=\xe9\r\n"); // not UTF-8
        writeTestFile(path, latin1);
        TPropSaveFile file;
        // The byte after "k=" is not valid UTF-8, so loading reports the file as one that cannot
        // be opened.
        file.LoadFile(path);
        QCOMPARE(seams.boxes.size(), 1);
        QCOMPARE(seams.boxes[0].text, QStringLiteral("Soubor \"%1\" nelze otevřít.").arg(path));
        file.WriteString("s", "k", "new");
        // A file that could not be read is not saved over, so its bytes survive.
        QVERIFY(!file.SaveFileSilent());
        QCOMPARE(readTestFile(path), latin1);
    }

    void encodingOfThePlainFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("written");
        // A UTF-8 byte order mark at the start is written back on saving.
        QTest::newRow("UTF-8 mark kept")
            << QByteArray("\xef\xbb\xbf[s]\r\nk=\xc5\xbe\r\n")
            << QByteArray("\xef\xbb\xbf[s]\r\nk=\xc5\xbe\r\nn=1\r\n\r\n");
        // Without a mark the system encoding is used both ways; the row expects these bytes to
        // read as "ž", so it holds only where that encoding is UTF-8.
        QTest::newRow("no mark, system encoding") << QByteArray("[s]\r\nk=\xc5\xbe\r\n")
                                                  << QByteArray("[s]\r\nk=\xc5\xbe\r\nn=1\r\n\r\n");
    }

    void encodingOfThePlainFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, written);
        TestSeams seams;
        const QString path = seams.folder() + "s.ini";
        writeTestFile(path, bytes);
        TPropSaveFile file;
        file.LoadFile(path);
        QCOMPARE(file.ReadString("s", "k", ""), QStringLiteral("ž"));
        file.WriteInteger("s", "n", 1);
        QVERIFY(file.SaveFile());
        QCOMPARE(readTestFile(path), written);
    }

    void encodingHandlerDecidesTheEncoding()
    {
        TestSeams seams;
        TPropSaveFile file;
        int asked = 0;
        // The handler is asked once, with no encoding chosen yet, and its choice is used for
        // saving.
        file.OnGetIniFileEncoding = [&](std::optional<QStringConverter::Encoding> &encoding) {
            QVERIFY(!encoding);
            ++asked;
            encoding = QStringConverter::Utf16LE;
        };
        file.LoadFile(seams.folder() + "u.ini");
        file.WriteString("s", "k", "v");
        QVERIFY(file.SaveFile());
        QCOMPARE(asked, 1);
        // UTF-16LE output starts with the FF FE mark and has a zero byte after each ASCII
        // character.
        QVERIFY(readTestFile(seams.folder() + "u.ini").startsWith("\xff\xfe[\0s\0"));
    }

    // ---- Compression and streams ----

    void compressFileReplacesThePlainOne_data()
    {
        QTest::addColumn<bool>("deleteOrig");
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<bool>("origLeft");
        QTest::newRow("kept") << false << false << true;
        QTest::newRow("deleted") << true << false << false;
        // A failed compressed save keeps the original even when deleting it was asked for.
        QTest::newRow("failed save keeps it") << true << true << true;
    }

    void compressFileReplacesThePlainOne()
    {
        QFETCH(bool, deleteOrig);
        QFETCH(bool, fullDisk);
        QFETCH(bool, origLeft);
        TestSeams seams;
        const QString orig = seams.folder() + "s.ini";
        const QString dest = seams.folder() + "s.ini.compress";
        QByteArray text = "[s]\r\nk=1\r\n\r\n";
        // The random lines push the compressed output past the 4 KiB limit.
        if (fullDisk)
            text += randomLines();
        writeTestFile(orig, text);
        TPropSaveFile file;
        if (fullDisk)
            withFullDisk([&] { file.DoCompressFile(orig, dest, deleteOrig); });
        else
            file.DoCompressFile(orig, dest, deleteOrig);
        QCOMPARE(QFile::exists(orig), origLeft);
        // CompressFile is off again after DoCompressFile, as it was before the call.
        QVERIFY(!file.CompressFile()); // restored
        // Both names point to the destination afterwards, in the failing row as well.
        QCOMPARE(file.FileName(), dest);
        QCOMPARE(file.GetFileName(), dest);
        // Only a successful compression is read back, through a fresh object set to compress, to
        // check the value.
        if (!fullDisk) {
            TPropSaveFile back;
            back.SetCompressFile(true);
            back.LoadFile(dest);
            QCOMPARE(back.ReadInteger("s", "k", 0), 1);
        }
    }

    void compressFileKeepsAnUnreadableOriginal()
    {
        TestSeams seams;
        const QString orig = seams.folder() + "s.ini";
        writeTestFile(orig, "[s]\r\nk=\xe9\r\n"); // not UTF-8
        TPropSaveFile file;
        // An original that cannot be read is reported once; nothing is compressed, no destination
        // is created and the original is not deleted.
        file.DoCompressFile(orig, seams.folder() + "s.ini.compress", true);
        QCOMPARE(readTestFile(orig), QByteArray("[s]\r\nk=\xe9\r\n"));
        QVERIFY(!QFile::exists(seams.folder() + "s.ini.compress"));
        QCOMPARE(seams.boxes.size(), 1);
        QVERIFY(!file.CompressFile());
    }

    void compressFileOntoItselfKeepsIt()
    {
        TestSeams seams;
        const QString orig = seams.folder() + "s.ini";
        writeTestFile(orig, "[s]\r\nk=1\r\n");
        TPropSaveFile file;
        // With one path as both source and destination, the file is compressed in place and not
        // deleted despite deleteOrig.
        file.DoCompressFile(orig, orig, true);
        QVERIFY(QFile::exists(orig));
        TPropSaveFile back;
        back.SetCompressFile(true);
        back.LoadFile(orig);
        QCOMPARE(back.ReadInteger("s", "k", 0), 1);
        file.DoCompressFile(seams.folder() + "missing.ini", orig, true); // nothing happens
        QVERIFY(QFile::exists(orig));
    }

    // A compressed document larger than a settings file may be once read
    // is refused: the old file stays, and the next start can read it.
    void saveBeyondTheReadingBoundKeepsTheOldFile()
    {
        TestSeams seams;
        const QString path = seams.folder() + "s.ini.compress";
        TPropSaveFile file;
        QByteArray old;
        QVERIFY(savedOnce(file, path, true, &old));

        // A value of MaxInflatedSize characters, with the rest of the document, makes the inflated
        // text longer than a load may read.
        file.WriteString("s", "big", QString(TMemIniFileEx::MaxInflatedSize, QLatin1Char('x')));
        // The save is refused with one message, and the old compressed bytes stay.
        QVERIFY(!file.SaveFile());
        QCOMPARE(readTestFile(path), old);
        QCOMPARE(seams.boxes.size(), 1);
        QCOMPARE(
            seams.boxes[0].text, QStringLiteral("Chyba při ukládání souboru \"%1\".").arg(path));

        // Without the big key the next save succeeds with no further message.
        file.DeleteKey("s", "big");
        QVERIFY(file.SaveFile());
        TPropSaveFile back;
        back.SetCompressFile(true);
        back.LoadFile(path);
        QCOMPARE(back.ReadString("s", "k", ""), QStringLiteral("old"));
        QCOMPARE(seams.boxes.size(), 1);
    }

    // A compressed settings file that holds plain text (a plain file renamed,
    // or compression switched on for it) is reported as not compressed, but
    // its settings are read as text and kept: the next save compresses them.
    void plainTextInACompressedFileIsKept()
    {
        TestSeams seams;
        const QString path = seams.folder() + "s.ini.compress";
        writeTestFile(path, "[s]\r\nk=plain\r\n;note\r\n");
        TPropSaveFile file;
        file.SetCompressFile(true);
        // Reading the plain bytes as compressed fails and is reported once, yet the settings are
        // taken from them as text.
        file.LoadFile(path);
        QCOMPARE(seams.boxes.size(), 1);
        QCOMPARE(seams.boxes[0].text, QStringLiteral("Soubor \"%1\" nelze otevřít.").arg(path));
        QCOMPARE(file.ReadString("s", "k", ""), QStringLiteral("plain"));

        file.WriteString("s", "j", "2");
        QVERIFY(file.SaveFile());
        // The saved bytes are the compressed form of the settings; the ";note" comment line is not
        // among them.
        QCOMPARE(readTestFile(path),
            TMemIniFileEx::CompressText(QStringLiteral("[s]\r\nk=plain\r\nj=2\r\n\r\n")));
        QCOMPARE(seams.boxes.size(), 1);
    }

    // A compressed settings file of no bytes holds no compressed form and no
    // settings: it is reported and not written over. The compressed form of
    // an empty document is read without a message and saved over as usual.
    void emptyCompressedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::newRow("no bytes") << QByteArray() << false;
        // CompressText of an empty string yields the compressed form of an empty document, which
        // is not zero bytes.
        QTest::newRow("an empty document") << TMemIniFileEx::CompressText(QString()) << true;
    }

    void emptyCompressedFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        TestSeams seams;
        const QString path = seams.folder() + "s.ini.compress";
        writeTestFile(path, bytes);
        TPropSaveFile file;
        file.SetCompressFile(true);
        file.LoadFile(path);
        // Only the file of no bytes is reported.
        QCOMPARE(seams.boxes.size(), readable ? 0 : 1);
        file.WriteString("s", "k", "v");
        // Saving fails silently over the empty file, which keeps its zero bytes, and succeeds over
        // the empty document.
        QCOMPARE(file.SaveFileSilent(), readable);
        QCOMPARE(readTestFile(path),
            readable ? TMemIniFileEx::CompressText(QStringLiteral("[s]\r\nk=v\r\n\r\n")) : bytes);
    }

    void streamsCarryTheTextForm_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::newRow("plain") << false;
        QTest::newRow("compressed") << true;
    }

    void streamsCarryTheTextForm()
    {
        QFETCH(bool, compress);
        auto file = fileWith("[s]\nk=žluť");
        file->SetCompressFile(compress);
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        // Four header bytes come first, to show that SaveToStream writes from the stream's current
        // position.
        stream.write("HEAD");
        file->SaveToStream(&stream);
        // The plain form is UTF-8 without a mark, with CRLF line ends.
        const QByteArray plain = "[s]\r\nk=\xc5\xbelu\xc5\xa5\r\n\r\n";
        QCOMPARE(stream.data().mid(4),
            compress ? TMemIniFileEx::CompressText(QString::fromUtf8(plain)) : plain);

        TPropSaveFile back;
        back.SetCompressFile(compress);
        stream.seek(4); // the content starts after the caller's header
        back.LoadFromStream(&stream);
        QCOMPARE(back.ReadString("s", "k", ""), QStringLiteral("žluť"));
        // Loading from a stream gives the object no file name.
        QCOMPARE(back.GetFileName(), QString());
    }

    void damagedCompressedStreamFailsToTheCaller()
    {
        TPropSaveFile file;
        file.SetCompressFile(true);
        QByteArray bytes = "not zlib";
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        // A damaged compressed stream throws EZLibError out to the caller.
        QVERIFY_THROWS_EXCEPTION(EZLibError, file.LoadFromStream(&stream));
    }

    void loadFromStreamKeepsTheDocumentsName()
    {
        TestSeams seams;
        TPropSaveFile file;
        file.LoadFile(seams.folder() + "a.ini");
        QByteArray bytes = "[n]\r\nk=2\r\n";
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        // Loading from a stream replaces the content but keeps the name from LoadFile.
        file.LoadFromStream(&stream);
        QCOMPARE(file.GetFileName(), seams.folder() + "a.ini");
        QCOMPARE(file.ReadInteger("n", "k", 0), 2);
    }

    void valuesNeedADocument()
    {
        TPropSaveFile file;
        // Without LoadFile there is no document, so reads throw EPropSaveFileError and the file
        // name is empty.
        QVERIFY_THROWS_EXCEPTION(EPropSaveFileError, file.ReadInteger("s", "k", 0));
        QCOMPARE(file.GetFileName(), QString());
        QVERIFY(file.SaveFile()); // nothing to save
    }

    // ---- Life ----

    void loadedReadsAndDestructionSaves()
    {
        TestSeams seams;
        // The program file has no extension, so the settings file is its name plus ".ini".
        platform::seams().programFile = [&] { return seams.folder() + "mopik"; };
        writeTestFile(seams.folder() + "mopik.ini", "[s]\r\nk=1\r\n");
        QList<int> events;
        // The global handler records the ids of general component events in order.
        GlobalCfg.Global_OnVimoCompGeneralEvent
            = [&](QObject *, int id, QObject *, QObject *, QVariant &) { events << id; };
        {
            TPropSaveFile file;
            // Before LoadComponent there is no document.
            QVERIFY(!file.IniFile());
            // After LoadComponent the default file is loaded.
            LoadComponent(&file, [](TPropSaveFile &) {});
            QCOMPARE(file.ReadInteger("s", "k", 0), 1);
            file.WriteInteger("s", "k", 2);
            // The disk still holds 1: the write stays in memory until the object is destroyed.
            QCOMPARE(readTestFile(seams.folder() + "mopik.ini"), QByteArray("[s]\r\nk=1\r\n"));
        }
        GlobalCfg.Global_OnVimoCompGeneralEvent = nullptr;
        // Creation and loading were reported, in that order, and nothing else by the time the
        // handler is cleared.
        QCOMPARE(events, (QList<int> { VCGE_ComponentCreated, VCGE_ComponentLoaded }));
        // Destroying the object saved the change.
        QCOMPARE(readTestFile(seams.folder() + "mopik.ini"), QByteArray("[s]\r\nk=2\r\n\r\n"));

        {
            TPropSaveFile disabled;
            // DisableAll is set through the setup lambda passed to LoadComponent.
            LoadComponent(&disabled, [](TPropSaveFile &f) { f.SetDisableAll(true); });
            QCOMPARE(disabled.ReadInteger("s", "k", 0), 2); // reading is not affected
            disabled.WriteInteger("s", "k", 3);
        }
        // The disabled object's write of 3 never reached the file.
        QCOMPARE(readTestFile(seams.folder() + "mopik.ini"), QByteArray("[s]\r\nk=2\r\n\r\n"));
    }

    void contentEventsReplaceTheFile()
    {
        TestSeams seams;
        platform::seams().programFile = [&] { return seams.folder() + "mopik"; };
        QByteArray kept;
        {
            TPropSaveFile file;
            // With OnLoadContent set, the handler supplies the document instead of a file, and no
            // file name is resolved when it runs.
            file.OnLoadContent = [&](QObject *sender) {
                QCOMPARE(sender, &file);
                QCOMPARE(file.GetFileName(), QString());
                file.SetStrings({ "[s]", "k=5" });
            };
            // OnSaveContent likewise takes the place of the file save, here into kept.
            file.OnSaveContent = [&](QObject *) {
                QBuffer stream(&kept);
                stream.open(QIODevice::WriteOnly);
                file.SaveToStream(&stream);
            };
            LoadComponent(&file, [](TPropSaveFile &) {});
            QCOMPARE(file.ReadInteger("s", "k", 0), 5);
        }
        QCOMPARE(kept, QByteArray("[s]\r\nk=5\r\n\r\n"));
        // Neither loading nor saving created a file in the folder.
        QVERIFY(QDir(seams.folder()).entryList(QDir::Files).isEmpty());
    }

    // The file of a form is saved when the form goes, while the form and its
    // controls are whole: the saving handler may still read them (or a
    // failed save show its message over them).
    void savesWhileItsFormIsWhole()
    {
        TestSeams seams;
        auto *form = new TForm;
        form->setObjectName("Main");
        auto *edit = new QLineEdit(form);
        const QPointer<QLineEdit> watched(edit);
        // The settings object is a child of the form, so deleting the form deletes it.
        auto *file = new TPropSaveFile(form);
        QStringList seen;
        // The load handler starts an empty document, so no file is read.
        file->OnLoadContent = [file](QObject *) { file->SetStrings({}); };
        file->OnSaveContent = [&](QObject *) {
            // qobject_cast to TForm succeeds only until the form's own destructor has finished, so
            // "whole form" shows that the save ran before that; watched turns null once the edit
            // is deleted.
            seen << (qobject_cast<TForm *>(file->parent()) ? "whole form" : "half a form")
                 << (watched ? watched->text() : "no edit");
        };
        LoadComponent(file, [](TPropSaveFile &) {});
        form->show();
        form->activateWindow();
        // The window must be active for the mouse click and key clicks to reach the edit.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, "typed");
        delete form;
        QCOMPARE(seen, (QStringList { "whole form", "typed" })); // once
    }

    void globalFileIsRegisteredWhileItLives()
    {
        {
            TPropSaveFile file;
            // Setting the flag registers this object as the global one.
            file.SetUseAsGlobalFile(true);
            QCOMPARE(GlobalCfg.Global_PropSaveFile, &file);
            file.SetUseAsGlobalFile(false);
            // Clearing the flag leaves the registration in place.
            QCOMPARE(GlobalCfg.Global_PropSaveFile, &file);
        }
        // Destroying the object clears the registration.
        QCOMPARE(GlobalCfg.Global_PropSaveFile, nullptr);
    }
};

QTEST_MAIN(TestPropSaveFile)
#include "tst_propsavefile.moc"
