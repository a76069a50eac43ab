// The catalogue's rules: its levels turned into a tree, its encodings, the
// test name of a node, which names are refused, the install word and the
// status line's time.

#include "katalog.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The tree as text: siblings separated by ",", children in "[...]".
QString strom(const Katalog &katalog, int rodic = -1)
{
    QStringList casti;
    for (int i = 0; i < katalog.uzly.size(); ++i) {
        if (katalog.uzly.at(i).rodic != rodic)
            continue;
        const bool skupina = std::any_of(katalog.uzly.begin(), katalog.uzly.end(),
            [i](const UzelKatalogu &u) { return u.rodic == i; });
        casti.append(katalog.uzly.at(i).text
            + (skupina ? QLatin1Char('[') + strom(katalog, i) + QLatin1Char(']') : QString()));
    }
    return casti.join(QLatin1Char(','));
}

} // namespace

class TestOnlineRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the catalogue text, the expected tree in the form built by strom, and the
    // expected error message, which is empty when the text is accepted.
    void buildsTheTreeFromLevels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("error");
        QTest::addRow("empty") << "" << "" << "";
        QTest::addRow("flat") << "A\nB\n" << "A,B" << "";
        QTest::addRow("group with a test") << "Skupina\n\tpes Psi a kočky\n"
                                           << "Skupina[pes Psi a kočky]" << "";
        // A blank and a tab each add one level, so " B" is at level 1 and "  C", " \tD" and "\t E"
        // are all at level 2 under B.
        QTest::addRow("blanks count like tabs") << "A\n B\n  C\n \tD\n\t E"
                                                << "A[B[C,D,E]]" << "";
        // The first line counts as level 0 however far it is indented. Later lines are measured
        // against that, so B at level 0 is a sibling of A, and C at level 1 is B's child.
        QTest::addRow("first line is top level whatever its level") << "\t\tA\nB\n\tC"
                                                                    << "A,B[C]" << "";
        // "  A" becomes level 0, so " B" at level 1 is one deeper and becomes A's child rather
        // than an error.
        QTest::addRow("first line indented, then one deeper") << "  A\n B" << "A[B]" << "";
        // E at level 1 closes B and its descendants and goes under A. F at level 0 closes
        // everything and starts a new top-level node.
        QTest::addRow("back up several levels") << "A\n\tB\n\t\tC\n\t\t\tD\n\tE\nF"
                                                << "A[B[C[D]],E],F" << "";
        QTest::addRow("back up to the top") << "A\n\tB\n\t\tC\nD\n\tE" << "A[B[C]],D[E]" << "";
        // "\r\n", a lone "\r" and "\n" each end a line, so B, C and D are three children of A.
        QTest::addRow("line ends of every kind") << "A\r\n\tB\r\tC\n\tD" << "A[B,C,D]" << "";
        // The empty line becomes a top-level node with empty text, and "\tB" hangs under it, which
        // strom prints as "[B]".
        QTest::addRow("empty line is a top-level node") << "A\n\n\tB" << "A,[B]" << "";
        // A line that holds only a tab is an empty-text child of A. That makes A a group with one
        // nameless child, printed "A[]".
        QTest::addRow("blank line one deeper") << "A\n\t\nB" << "A[],B" << "";
        // Only the leading whitespace sets the level. Tabs and doubled blanks after the first
        // visible character stay in the node's text.
        QTest::addRow("tabs inside the text stay") << "pes\tPsi  dva" << "pes\tPsi  dva" << "";
        // A jump of two levels stops the reading. The nodes read before it are kept, and the
        // message gives the level and the offending item's text.
        QTest::addRow("two levels deeper")
            << "A\n\t\tB\nC" << "A" << "Invalid level (2) for item \"B\"";
        QTest::addRow("nodes before the bad line stay")
            << "A\n\tB\n\t\t\tC\nD" << "A[B]" << "Invalid level (3) for item \"C\"";
        // The indented first line counts as level 0, so "\t\tB" is two levels deeper than A, and
        // the error reports the raw level 2.
        QTest::addRow("deeper than an indented first line")
            << "\tA\n\t\tB" << "A" << "Invalid level (2) for item \"B\"";
    }

    void buildsTheTreeFromLevels()
    {
        QFETCH(QString, text);
        QFETCH(QString, tree);
        QFETCH(QString, error);
        const Katalog katalog = sestavkatalog(text);
        QCOMPARE(strom(katalog), tree);
        // chyba is an optional; value_or turns "no error" into an empty string so it can be
        // compared with the empty error column.
        QCOMPARE(katalog.chyba.value_or(QString()), error);
    }

    void readsTheCatalogueInItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("text");
        const QString cesky = QStringLiteral("Zvířata\n\tpes Pes – kočka\n");
        // The three leading bytes are the UTF-8 byte order mark. The expected text has no mark, so
        // textkatalogu must drop it.
        QTest::addRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF" + cesky.toUtf8()) << true << cesky;
        QTest::addRow("utf-8 without mark") << cesky.toUtf8() << true << cesky;
        // Builds UTF-16 by hand from each QChar code unit, after the matching byte order mark. For
        // example, "ř" (U+0159) adds 0x59 then 0x01 to le, and 0x01 then 0x59 to be.
        QByteArray le("\xFF\xFE");
        QByteArray be("\xFE\xFF");
        for (const QChar c : cesky) {
            le += char(c.unicode() & 0xFF);
            le += char(c.unicode() >> 8);
            be += char(c.unicode() >> 8);
            be += char(c.unicode() & 0xFF);
        }
        QTest::addRow("utf-16 little-endian") << le << true << cesky;
        QTest::addRow("utf-16 big-endian") << be << true << cesky;
        // For these bytes the row expects textkatalogu to return an empty optional instead of a
        // guessed decoding.
        QTest::addRow("not text in the system's encoding") << QByteArray("Zv\xF8\xED\x9A" "ata\n") << false
                                                           << "";
    }

    void readsTheCatalogueInItsEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QFETCH(QString, text);
        const std::optional<QString> result = textkatalogu(bytes);
        QCOMPARE(result.has_value(), readable);
        // The text is compared only when a result is expected, because dereferencing an empty
        // optional is undefined.
        if (readable)
            QCOMPARE(*result, text);
    }

    // nazevtestu takes the node's text up to the first space. platnynazevtestu then judges that
    // name alone.
    void takesTheTestName_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::addRow("name and description") << "pes Psi a kočky" << "pes" << true;
        QTest::addRow("no blank") << "zvirata" << "zvirata" << true;
        // The cut is made at the first space, so the second blank and "dva" are dropped.
        QTest::addRow("two blanks") << "pes  dva" << "pes" << true;
        // Only a space ends the name. A tab stays part of it, and the whole node text becomes the
        // name.
        QTest::addRow("tab is no blank") << "pes\tPsi" << "pes\tPsi" << true;
        QTest::addRow("diacritics") << "kočky Kočky" << "kočky" << true;
        QTest::addRow("empty") << "" << "" << false;
        QTest::addRow("slash") << "a/b popis" << "a/b" << false;
        QTest::addRow("backslash") << "a\\b" << "a\\b" << false;
        QTest::addRow("dot dot") << "../venku x" << "../venku" << false;
        QTest::addRow("dot dot alone") << ".." << ".." << false;
        // Any "..", even inside a name that is not a path step, is refused, while a single dot is
        // accepted.
        QTest::addRow("dot dot inside") << "a..b" << "a..b" << false;
        QTest::addRow("one dot") << "a.b" << "a.b" << true;
    }

    void takesTheTestName()
    {
        QFETCH(QString, node);
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QCOMPARE(nazevtestu(node), name);
        QCOMPARE(platnynazevtestu(name), allowed);
    }

    void knowsInstalledTests()
    {
        QTemporaryDir dir;
        const QString program = dir.path() + QStringLiteral("/program/");
        QVERIFY(QDir().mkpath(program));
        // The program path ends with a slash, and a test counts as installed when the file for its
        // name exists there, as pes.txt does.
        writeTestFile(program + QStringLiteral("pes.txt"), "pes=dog\n");
        // This file sits one level above the program folder, where "../venku" would lead if the
        // name were simply joined to the path.
        writeTestFile(dir.path() + QStringLiteral("/venku.txt"), "x");
        QVERIFY(testnainstalovan(program, QStringLiteral("pes")));
        QVERIFY(!testnainstalovan(program, QStringLiteral("kocka")));
        // The file outside the program folder exists, but the name is refused.
        QVERIFY(!testnainstalovan(program, QStringLiteral("../venku")));
        // The values are only compared against fixed numbers for the two cases.
        QCOMPARE(slovoinstalace(true), 22);
        QCOMPARE(slovoinstalace(false), 21);
    }

    void knowsThePathsOfTheProgram_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("kept");
        QTest::addRow("the program") << "mopik" << true;
        QTest::addRow("the updater copy") << "mopika" << true;
        QTest::addRow("the program with the server's extension") << "mopika.exe" << true;
        QTest::addRow("the settings") << "mopik.ini" << true;
        // Names are matched without regard to letter case.
        QTest::addRow("other letter case") << "Mopik.INI" << true;
        QTest::addRow("a language file") << "lng/English.lng" << true;
        QTest::addRow("the language folder") << "lng" << true;
        QTest::addRow("a feedback animation") << "yes.gif" << true;
        QTest::addRow("Qt's configuration") << "qt.conf" << true;
        QTest::addRow("a plugin folder") << "platforms/libqxcb.so" << true;
        QTest::addRow("a library folder") << "lib/libQt6Core.so.6" << true;
        // Any file named like a shared library is kept in any folder, and so is one with a version
        // suffix.
        QTest::addRow("a library anywhere") << "pes/libzly.so" << true;
        QTest::addRow("a versioned library") << "libzly.so.1.2" << true;
        QTest::addRow("a dictionary") << "pes.txt" << false;
        QTest::addRow("its picture") << "pes/obr.png" << false;
        // These rows use the same base names in other folders, or the same stem with another
        // extension, and are not kept. So a kept name must match its whole path, not just its last
        // part.
        QTest::addRow("a dictionary named like the program") << "mopik.txt" << false;
        QTest::addRow("a picture named like an animation") << "pes/yes.gif" << false;
        QTest::addRow("a picture folder named like the settings") << "pes/mopik.ini" << false;
        QTest::addRow("a word with \"so\" in it") << "sova.sorter.txt" << false;
    }
    void knowsThePathsOfTheProgram()
    {
        QFETCH(QString, path);
        // QTEST compares the result with the current row's "kept" column.
        QTEST(souborprogramu(path), "kept");
    }

    void formatsTheStatusTime_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addRow("C") << QLocale::c() << "13 Dec 2026 09:05:03";
        // The day 13 cannot be read as a month, so each row shows the locale's date order. The
        // hour 9 shows which locales pad it to two digits.
        QTest::addRow("Czech") << QLocale(QLocale::Czech, QLocale::Czechia) << "13.12.26 9:05:03";
        QTest::addRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates)
                                      << "12/13/26 9:05:03 AM";
        QTest::addRow("German") << QLocale(QLocale::German, QLocale::Germany) << "13.12.26 09:05:03";
    }

    void formatsTheStatusTime()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        const QDateTime when(QDate(2026, 12, 13), QTime(9, 5, 3));
        QCOMPARE(casstavu(when, locale), text);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestOnlineRules)
#include "tst_onlinerules.moc"
