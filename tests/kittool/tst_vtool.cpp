/*
 * Tests the general tool functions: pixel scaling by screen PPI, dialog font height, string search
 * and token helpers, path helpers, special folders, the screen cursor, the dialog owner, menu item
 * builders and style colours. Platform values such as the screen PPI and the program folder come
 * from platform::seams() hooks, set after a TestSeams object has been made in the same test.
 * String positions are 1-based, with 0 for not found, as the expected values show. QStandardPaths
 * runs in test mode for the whole case, switched on in initTestCase before any other slot.
 */
#include "testseams.h"
#include "vtool.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestVTool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Test mode points QStandardPaths at separate test locations, so the folder lookups below do
    // not touch the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void scaleByPPI_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("expected");
        // Results are x * ppi / 96 rounded, so 96 leaves x as it is.
        QTest::newRow("96 keeps") << 96 << 37 << 37;
        // 12.5 goes down to 12 but 37.5 up to 38, so halves round to the even neighbour.
        QTest::newRow("120: 12.5 -> 12") << 120 << 10 << 12;
        QTest::newRow("120: 37.5 -> 38") << 120 << 30 << 38;
        QTest::newRow("120: 60") << 120 << 60 << 75;
        QTest::newRow("120: 600") << 120 << 600 << 750;
        QTest::newRow("144: 10") << 144 << 10 << 15;
        QTest::newRow("144: 400") << 144 << 400 << 600;
        QTest::newRow("192 doubles") << 192 << 400 << 800;
        // 1500000000 * 192 / 96 = 3000000000 is above the int maximum, and the result is clamped
        // to 2147483647.
        QTest::newRow("no overflow") << 192 << 1500000000 << 2147483647;
    }
    void scaleByPPI()
    {
        QFETCH(int, ppi);
        QFETCH(int, x);
        TestSeams seams;
        // ScaleByPPI gets the row's PPI from this hook rather than from the screen.
        platform::seams().screenPpi = [ppi] { return ppi; };
        QTEST(ScaleByPPI(x), "expected");
    }

    void dialogFontHeight_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("pixels");
        // The expected heights are 11 pixels at 96 PPI scaled by ppi / 96: 120 gives 13.75, so 14,
        // and 144 gives 16.5, rounded to the even 16 as in scaleByPPI.
        QTest::newRow("96") << 96 << 11;
        QTest::newRow("120") << 120 << 14;
        QTest::newRow("144: 16.5 -> 16") << 144 << 16;
        QTest::newRow("192") << 192 << 22;
    }
    void dialogFontHeight()
    {
        QFETCH(int, ppi);
        TestSeams seams;
        platform::seams().screenPpi = [ppi] { return ppi; };
        // A font made with a point size reports pixelSize() as -1, so the check passes only once
        // SetDlgFontHeight gives it a pixel height.
        QFont f(QStringLiteral("Tahoma"), 8);
        SetDlgFontHeight(f);
        QTEST(f.pixelSize(), "pixels");
    }

    void posFrom_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("s");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("cs");
        QTest::addColumn<int>("expected");
        // "b" in "abcabc" is at 2, and a search from 3 finds the second one at 5.
        QTest::newRow("first") << "b"
                               << "abcabc" << 1 << true << 2;
        QTest::newRow("from start") << "b"
                                    << "abcabc" << 3 << true << 5;
        // A start below 1 searches from 1; a start past the end, or an empty sought string, gives
        // 0.
        QTest::newRow("start below 1") << "a"
                                       << "abc" << -4 << true << 1;
        QTest::newRow("start behind the end") << "c"
                                              << "abc" << 4 << true << 0;
        QTest::newRow("empty sought") << ""
                                      << "abc" << 1 << true << 0;
        QTest::newRow("case-sensitive misses") << "word"
                                               << "A WORD" << 1 << true << 0;
        QTest::newRow("case-insensitive finds") << "word"
                                                << "A WORD" << 1 << false << 3;
        // Case folding covers letters with diacritics: "žluť" matches "ŽLUŤ", which starts at 5.
        QTest::newRow("diacritics fold") << "žluť"
                                         << "KŮŇ ŽLUŤ" << 1 << false << 5;
        // Folding "ß" must not shift positions: "x" is still reported at 2, its place in the
        // unfolded text.
        QTest::newRow("sharp s keeps positions") << "x"
                                                 << "ßx" << 1 << false << 2;
    }
    void posFrom()
    {
        QFETCH(QString, sub);
        QFETCH(QString, s);
        QFETCH(int, start);
        QFETCH(bool, cs);
        QTEST(PosFrom(sub, s, start, cs), "expected");
    }

    void getToken_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("cs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks only") << "  \t "
                                     << ";" << 1 << true << "";
        // Tokens are numbered from 1, and number 0 is taken as 1.
        QTest::newRow("number 0 is the first") << "a;b;c"
                                               << ";" << 0 << true << "a";
        QTest::newRow("number 1") << "a;b;c"
                                  << ";" << 1 << true << "a";
        QTest::newRow("middle") << "a;b;c"
                                << ";" << 2 << true << "b";
        // The last token runs to the end of the string, blank included; a number past the count
        // gives an empty string.
        QTest::newRow("last runs to the end") << "a;b;c d"
                                              << ";" << 3 << true << "c d";
        QTest::newRow("beyond the count") << "a;b;c"
                                          << ";" << 4 << true << "";
        // Blanks around a token are kept, and two adjacent separators give an empty token.
        QTest::newRow("keeps blanks") << "a; b ;c"
                                      << ";" << 2 << true << " b ";
        QTest::newRow("empty token") << "a;;c"
                                     << ";" << 2 << true << "";
        QTest::newRow("multi-char separator") << "aXYbXYc"
                                              << "XY" << 3 << true << "c";
        QTest::newRow("case-insensitive separator") << "aXbxc"
                                                    << "x" << 3 << false << "c";
        // With an empty separator the whole string is token 1 and there is no token 2.
        QTest::newRow("empty separator, first") << "abc"
                                                << "" << 1 << true << "abc";
        QTest::newRow("empty separator, second") << "abc"
                                                 << "" << 2 << true << "";
        // 255 is the largest value of the uint8_t parameter, and "a" has no 255th token.
        QTest::newRow("number 255") << "a"
                                    << ";" << 255 << true << "";
    }
    void getToken()
    {
        QFETCH(QString, s);
        QFETCH(QString, sep);
        QFETCH(int, n);
        QFETCH(bool, cs);
        QTEST(GetToken(s, sep, static_cast<std::uint8_t>(n), cs), "expected");
    }

    void cutTokenWalksAList()
    {
        QString s = QStringLiteral("one, two, three");
        // CutToken returns the first token and removes it, together with its separator, from s, so
        // repeated calls walk the list until s is empty.
        QCOMPARE(CutToken(s, QStringLiteral(", "), true), QStringLiteral("one"));
        QCOMPARE(s, QStringLiteral("two, three"));
        QCOMPARE(CutToken(s, QStringLiteral(", "), true), QStringLiteral("two"));
        QCOMPARE(CutToken(s, QStringLiteral(", "), true), QStringLiteral("three"));
        QVERIFY(s.isEmpty());
        QString t = QStringLiteral("no separator");
        // Without a separator the whole string is the token and s is left empty.
        QCOMPARE(CutToken(t, QString(), true), QStringLiteral("no separator"));
        QVERIFY(t.isEmpty());
        QString u = QStringLiteral("aANDb");
        // The case-insensitive separator "and" matches "AND".
        QCOMPARE(CutToken(u, QStringLiteral("and"), false), QStringLiteral("a"));
        QCOMPARE(u, QStringLiteral("b"));
    }

    void getBetween_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("s");
        QTest::addColumn<bool>("cs");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<QString>("expected");
        // The result keeps the start marker unless strip is set, and never includes the end
        // marker.
        QTest::newRow("keeps the start marker") << "<b>"
                                                << "</b>"
                                                << "x<b>bold</b>y" << true << false << "<b>bold";
        QTest::newRow("strip") << "<b>"
                               << "</b>"
                               << "x<b>bold</b>y" << true << true << "bold";
        // An end marker only before the start marker, or no start marker at all, gives an empty
        // result.
        QTest::newRow("end only before start") << "["
                                               << "]"
                                               << "]a[b" << true << false << "";
        QTest::newRow("no start") << "["
                                  << "]"
                                  << "ab]" << true << false << "";
        QTest::newRow("case-insensitive") << "<B>"
                                          << "</B>"
                                          << "<b>x</b>" << false << true << "x";
    }
    void getBetween()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, s);
        QFETCH(bool, cs);
        QFETCH(bool, strip);
        QTEST(GetBetween(a, b, s, cs, strip), "expected");
    }

    void deleteAll_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("s");
        QTest::addColumn<bool>("cs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("case-sensitive") << "ab"
                                        << "abABab" << true << "AB";
        // Case-insensitive matching removes "Ab" and "aB", while the remaining letters keep their
        // case.
        QTest::newRow("any case, rest keeps its case") << "ab"
                                                       << "xAbyaBz" << false << "xyz";
        // Matches are taken left to right without overlap: "aa" is removed once from "aaa",
        // leaving "a".
        QTest::newRow("no overlap") << "aa"
                                    << "aaa" << true << "a";
        QTest::newRow("empty deletes nothing") << ""
                                               << "abc" << true << "abc";
    }
    void deleteAll()
    {
        QFETCH(QString, sub);
        QFETCH(QString, s);
        QFETCH(bool, cs);
        QTEST(DeleteAll(sub, s, cs), "expected");
    }

    void replaceSubStr_data()
    {
        QTest::addColumn<QString>("o");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("s");
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("cs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first only") << "a"
                                    << "x"
                                    << "banana" << false << true << "bxnana";
        QTest::newRow("all") << "a"
                             << "x"
                             << "banana" << true << true << "bxnxnx";
        // Only one pass is made: the inserted "aa" is not searched again, so "aba" becomes
        // "aabaa".
        QTest::newRow("new holds old: one pass") << "a"
                                                 << "aa"
                                                 << "aba" << true << true << "aabaa";
        QTest::newRow("any case") << "NA"
                                  << "-"
                                  << "banana" << true << false << "ba--";
        QTest::newRow("empty old") << ""
                                   << "x"
                                   << "abc" << true << true << "abc";
    }
    void replaceSubStr()
    {
        QFETCH(QString, o);
        QFETCH(QString, n);
        QFETCH(QString, s);
        QFETCH(bool, all);
        QFETCH(bool, cs);
        QTEST(ReplaceSubStr(o, n, s, all, cs), "expected");
    }

    void replaceBetween_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("s");
        QTest::addColumn<bool>("incEnd");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("expected");
        // Without incEnd the start marker and the text up to the end marker are replaced, and "}"
        // stays.
        QTest::newRow("keeps the end marker") << "{"
                                              << "}"
                                              << "X"
                                              << "a{b}c{d}e" << false << false << "aX}c{d}e";
        QTest::newRow("with the end marker") << "{"
                                             << "}"
                                             << "X"
                                             << "a{b}c{d}e" << true << false << "aXc{d}e";
        QTest::newRow("all") << "{"
                             << "}"
                             << "X"
                             << "a{b}c{d}e" << true << true << "aXcXe";
        // The new text is not searched again, so markers inside it start no further replacement.
        QTest::newRow("new text holds the marker") << "{"
                                                   << "}"
                                                   << "{}"
                                                   << "{a}{b}" << true << true << "{}{}";
        // Without an end marker nothing is replaced.
        QTest::newRow("no end marker") << "{"
                                       << "}"
                                       << "X"
                                       << "a{b" << true << true << "a{b";
    }
    void replaceBetween()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, n);
        QFETCH(QString, s);
        QFETCH(bool, incEnd);
        QFETCH(bool, all);
        QTEST(ReplaceBetween(a, b, n, s, incEnd, all, true), "expected");
    }

    void addBackslash_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        // "/" is appended only when the string does not already end with one; an empty string
        // stays empty.
        QTest::newRow("has one") << "/tmp/"
                                 << "/tmp/";
        QTest::newRow("appends") << "/tmp"
                                 << "/tmp/";
    }
    void addBackslash()
    {
        QFETCH(QString, s);
        QTEST(AddBackslash(s), "expected");
    }

    void appDirKeepsItsCase()
    {
        TestSeams seams;
        // The program folder comes from the hook, and GetAppDir must return it with the case of
        // its letters unchanged.
        platform::seams().programFolder = [] { return QStringLiteral("/opt/Mopik/"); };
        QCOMPARE(GetAppDir(), QStringLiteral("/opt/Mopik/"));
    }

    void specialFolders()
    {
        QTemporaryDir home;
        const QByteArray saved = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const QString profile = GetSpecialFolder(CSIDL_PROFILE);
        const QString docs = GetSpecialFolder(CSIDL_PERSONAL);
        // HOME is set back right after the two calls and before any check, because a failing
        // QCOMPARE returns from the slot at once.
        qputenv("HOME", saved);
        // The profile folder follows HOME and gets a trailing "/".
        QCOMPARE(profile, home.path() + QLatin1Char('/'));
        QVERIFY(docs.endsWith(QLatin1Char('/')));
        // The id 0x7777 makes GetSpecialFolder throw std::runtime_error instead of returning a
        // path.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, GetSpecialFolder(0x7777));
    }

    void screenCursorRoundTrip()
    {
        // Each setter returns the cursor that was in place before it, so the calls must run in
        // this order.
        QCOMPARE(Screen::Cursor(), crDefault);
        // CursorHourGlass returns crDefault, the cursor before it, and puts a wait cursor on the
        // application as an override.
        const TCursor before = CursorHourGlass();
        QCOMPARE(before, crDefault);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(SetScreenCursor(crHandPoint), crHourGlass);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        // Setting crDefault again, held in before, removes the override cursor altogether.
        QCOMPARE(SetScreenCursor(before), crHandPoint);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(CursorDefault(), crDefault);
    }

    void dialogOwnerIsTheApplicationWithoutActiveWindow()
    {
        // With no active window the application object is the owner; once w is active, w is.
        QCOMPARE(DlgOwnerForm(), QCoreApplication::instance());
        QWidget w;
        w.show();
        w.activateWindow();
        // Activation happens asynchronously, so the test waits for it before asking for the owner.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(DlgOwnerForm(), &w);
    }

    void menuItems()
    {
        QObject owner;
        int clicked = -1;
        // The handler gets the triggered action and reads its tag, 2, through MenuItemTag.
        QAction *item = NewMenuItem(
            &owner, QStringLiteral("Kopírovat"), 2, [&](QAction *a) { clicked = MenuItemTag(a); });
        QCOMPARE(item->parent(), &owner);
        QCOMPARE(item->text(), QStringLiteral("Kopírovat"));
        // The caption doubles as the tooltip, and ImageIndex defaults to -1.
        QCOMPARE(item->toolTip(), QStringLiteral("Kopírovat"));
        QCOMPARE(MenuItemTag(item), 2);
        QCOMPARE(item->property("ImageIndex").toInt(), -1);
        QVERIFY(!item->isSeparator());
        item->trigger();
        QCOMPARE(clicked, 2);
        // A caption of "-" makes a separator, and no handler is needed.
        QVERIFY(NewMenuItem(&owner, QStringLiteral("-"), 0, nullptr)->isSeparator());

        QAction target(QStringLiteral("Akce"));
        int ran = 0;
        connect(&target, &QAction::triggered, this, [&] { ++ran; });
        // With a target action the item takes the target's text "Akce" over the caption "x", and
        // triggering the item triggers the target once.
        QAction *bound
            = NewMenuItemEx(&owner, QStringLiteral("x"), QString(), 0, 0, 3, nullptr, &target);
        QCOMPARE(bound->text(), QStringLiteral("Akce"));
        bound->trigger();
        QCOMPARE(ran, 1);
    }

    void styleColoursFallBackWithoutCustomStyle()
    {
        // Without a style sheet, StyleLabelColor returns the colour it is given.
        QVERIFY(StyleSvcEnabled());
        QVERIFY(!IsCustomStyleActive());
        QCOMPARE(StyleLabelColor(clRed), clRed);
        // Any application style sheet counts as a custom style; the label colour then comes from
        // the palette's WindowText.
        qApp->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
        QVERIFY(IsCustomStyleActive());
        QCOMPARE(StyleLabelColor(clRed),
            QColorToColor(QApplication::palette().color(QPalette::WindowText)));
        // Clearing the sheet returns the application to having no custom style.
        qApp->setStyleSheet(QString());
    }
};

// QTEST_MAIN provides the full application object that the cursor, window and style checks use.
QTEST_MAIN(TestVTool)
#include "tst_vtool.moc"
