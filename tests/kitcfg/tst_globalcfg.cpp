/*
 * Tests the global component configuration: the defaults TVimoCompKit loads into GlobalCfg and
 * clears again, and the hooks that call optional handlers. It also covers reserved-keyword lookup,
 * and ThemedTabBodyColor, which takes its colour from the current style's drawn tab body. Test
 * order matters, because tabBodyColourStartsNoThread has to run before anything has painted, and
 * Qt Test runs slots in declaration order. WhereStyle paints a coordinate pattern so a sampled
 * pixel shows where it was taken. FakeField gives DoExitControl a field whose required, null and
 * text values each row sets.
 */
#include "VimoCompGlobalCfg.h"
#include "testseams.h"
#include "vkitstartup.h"
#include "vpictool.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>

namespace {

// Overrides Required, IsNull and AsString with plain fields that each test row sets.
struct FakeField : TField
{
    bool required = false;
    bool null = false;
    QString text;
    bool Required() const override { return required; }
    bool IsNull() const override { return null; }
    QString AsString() const override { return text; }
};

// A style whose tab body shows where each of its pixels is: pixel (x, y) of
// the drawn rectangle is red x, green y, blue 0x55.
class WhereStyle : public QProxyStyle
{
public:
    // Wraps Fusion, so every element except the tab frame is drawn as Fusion draws it.
    WhereStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (element != PE_FrameTabWidget)
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        QImage where(option->rect.size(), QImage::Format_RGB32);
        for (int y = 0; y < where.height(); ++y)
            for (int x = 0; x < where.width(); ++x)
                where.setPixel(x, y, qRgb(x, y, 0x55));
        painter->drawImage(option->rect.topLeft(), where);
    }
};

qsizetype threadCount()
{
    // On Linux, /proc/self/task has one entry per thread of this process.
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

} // namespace

class TestGlobalCfg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // First, while the process has painted nothing: drawing the tab body to
    // find its colour must not start Qt's painting threads at start-up.
    void tabBodyColourStartsNoThread()
    {
        const qsizetype threads = threadCount();
        ThemedTabBodyColor();
        QCOMPARE(threadCount(), threads);
    }

    void tabBodyColourIsTheMiddleOfTheDrawnBody()
    {
        const QString before = QApplication::style()->name();
        // setStyle takes ownership of the new style and deletes the previous one, so the old style
        // is recreated by name afterwards.
        QApplication::setStyle(new WhereStyle);
        const TColor c = ThemedTabBodyColor();
        QApplication::setStyle(QStyleFactory::create(before));
        // 0x554040 splits into blue 0x55, green 0x40 (y 64) and red 0x40 (x 64), the middle of a
        // body about 128 pixels square.
        QCOMPARE(c, TColor(0x554040)); // TColor holds blue, green, red from the top
    }

    void recordStartsAtZero()
    {
        // A default-constructed record holds empty strings, zeros and no handlers. The defaults
        // come only from the kit's start-up.
        const TVimoCompConfig zero;
        QVERIFY(zero.vDBToolCfg.vDlg_DefaultFont.isEmpty());
        QCOMPARE(zero.vDBToolCfg.vDlg_DefaultSize, 0);
        QVERIFY(zero.PropSaveCfg.Suffix_BlockSaveItems.isEmpty());
        QVERIFY(!zero.Global_OnVimoCompGeneralEvent);
        QCOMPARE(zero.vDBToolCfg.FileDialog_Options, TOpenOptions(0));
    }

    void startupFillsTheDefaultsAndShutdownReleasesThem()
    {
        TestSeams seams;
        {
            // While it lives, the kit fills GlobalCfg and ColorNameTable; leaving the inner block
            // destroys it.
            TVimoCompKit kit;
            const TVimoCompConfig &c = GlobalCfg;
            QCOMPARE(c.vDBToolCfg.vDlg_DefaultFont, QStringLiteral("Tahoma"));
            QCOMPARE(c.vDBToolCfg.vDlg_DefaultSize, 8);
            QCOMPARE(c.PropSaveCfg.Suffix_BlockSaveItems, QStringLiteral("_nostore"));
            // The help and sort paths are expected under seams.folder().
            QCOMPARE(c.Global_HelpDirectory, seams.folder() + QStringLiteral("help/"));
            QCOMPARE(c.vDBSortCfg.DefaultPath, seams.folder());
            const TOpenOptions o = c.vDBToolCfg.FileDialog_Options;
            QVERIFY(HasOpenOption(o, ofNoChangeDir) && HasOpenOption(o, ofFileMustExist)
                && HasOpenOption(o, ofEnableSizing));
            QVERIFY(!HasOpenOption(o, ofOverwritePrompt));
            // Pins the default keyword list by its length and by its entry count: 180 entries
            // means 179 commas.
            QCOMPARE(c.vDBToolCfg.SQLScript_ReservedKeywords.size(), 1327);
            QCOMPARE(c.vDBToolCfg.SQLScript_ReservedKeywords.count(QLatin1Char(',')) + 1, 180);
            QCOMPARE(c.vDBToolCfg.SQLScript_CommandSeparator, QStringLiteral("GO"));
            QCOMPARE(c.vDBToolCfg.vDlg_GridDrawingStyle, TGridDrawingStyle::gdsGradient);
            QVERIFY(c.vDBToolCfg.BlobField_ftBlobAsMemo);
            QVERIFY(c.vDBToolCfg.vpictool_LastFileName.isEmpty());
            QVERIFY(c.vDBComponentsCfg.JPGAsDefault);
            QCOMPARE(c.vDBComponentsCfg.RequeryCursorType, crSQLWait);
            QCOMPARE(c.vGroupBoxCfg.DefaultCaptionColor, clGray);
            QCOMPARE(c.vGroupBoxCfg.DefaultCaptionHeight, 14);
            QCOMPARE(c.vDBGridCfg.DefaultDrawingStyle, TGridDrawingStyle::gdsThemed);
            QCOMPARE(c.vDBGridCfg.FilterConditionMaxItems, 1000);
            QCOMPARE(c.vDBGridCfg.CellSingleLineEOLSeparator, QStringLiteral(" | "));
            QCOMPARE(c.vDBFieldDefaultsCfg.DefaultFloatDisplayFormat, QStringLiteral("#,##0.00"));
            QCOMPARE(c.vDBFieldDefaultsCfg.DefaultTimeDisplayFormat, QStringLiteral("h:nn"));
            QCOMPARE(c.vDBFilterCfg.BooleanString[1], QStringLiteral("true"));
            QCOMPARE(c.vDBFilterCfg.FilterWildCardChar, QLatin1Char('*'));
            QVERIFY(c.vDBFilterCfg.ShowCaseSensitive);
            QCOMPARE(c.vDBFindCfg.LastOptIndex, 2);
            QVERIFY(c.vDBExportCfg.UseDisableControl);
            QCOMPARE(c.vDBPrintDirectCfg.LineSpaceRatio, 0.2);
            QCOMPARE(c.vDBPrintDirectCfg.PreviewMaxWidth, 1600);
            QCOMPARE(c.RTFRepDlgCfg.LastLangVerIndex, -1);
            QCOMPARE(ColorNameTable[4].NameCZ, QStringLiteral("Námořnická modř"));
            QCOMPARE(ColorNameTable[20].NameEN, QStringLiteral("Custom..."));
        }
        // Once the kit is destroyed, the configuration strings and the colour table are back to
        // their empty state.
        QVERIFY(GlobalCfg.vDBToolCfg.vDlg_DefaultFont.isEmpty());
        QVERIFY(ColorNameTable[0].NameEN.isEmpty());
        QCOMPARE(ColorNameTable[0].Color, clBlack);
    }

    void onOffAuto_data()
    {
        QTest::addColumn<int>("cfg");
        QTest::addColumn<bool>("autoValue");
        QTest::addColumn<bool>("expected");
        // -1 forces off and 1 forces on, whatever the automatic value; 0 and 2 take the automatic
        // value.
        QTest::newRow("-1 off, auto true") << -1 << true << false;
        QTest::newRow("1 on, auto false") << 1 << false << true;
        QTest::newRow("0 automatic") << 0 << true << true;
        QTest::newRow("2 automatic") << 2 << false << false;
    }
    void onOffAuto()
    {
        QFETCH(int, cfg);
        QFETCH(bool, autoValue);
        QTEST(GlobalCfg.GetConfig_OnOffAuto(cfg, autoValue), "expected");
    }

    void reservedKeywords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("expected");
        // Matching ignores case and needs a whole entry. "ROM" sits inside an entry without being
        // one, and text containing a comma cannot match a single entry.
        QTest::newRow("lower case") << "select" << true;
        QTest::newRow("mixed case, last") << "WriteText" << true;
        QTest::newRow("underscore entry") << "identity_insert" << true;
        QTest::newRow("part of a keyword") << "ROM" << false;
        QTest::newRow("two joined by comma") << "ADD,ALL" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not a keyword") << "slovnik" << false;
    }
    void reservedKeywords()
    {
        QFETCH(QString, word);
        TvDBToolCfg t;
        // The test fills the list itself, so no running kit is needed.
        t.SQLScript_ReservedKeywords = QString::fromLatin1(DefaultReservedKeywords);
        QTEST(t.IsReservedKeyword(word), "expected");
    }

    void generalEventPassesTheValueBack()
    {
        TVimoCompConfig c;
        QVariant v = 1;
        c.DoVimoCompGeneralEvent(this, 1001, nullptr, nullptr, v); // no handler: nothing
        QCOMPARE(v.toInt(), 1);
        QObject p1;
        c.Global_OnVimoCompGeneralEvent
            = [&](QObject *sender, int id, QObject *a, QObject *, QVariant &value) {
                  QCOMPARE(sender, this);
                  QCOMPARE(id, 1002);
                  QCOMPARE(a, &p1);
                  value = 7;
              };
        c.DoVimoCompGeneralEvent(this, 1002, &p1, nullptr, v);
        QCOMPARE(v.toInt(), 7);

        QVariant simple;
        c.Global_OnVimoCompGeneralEvent
            = [&](QObject *, int, QObject *a, QObject *b, QVariant &value) {
                  QVERIFY(!a && !b);
                  simple = value;
              };
        // The simple form passes null objects and a value holding unsigned char 0.
        c.DoVimoCompGeneralEventSimple(this, 1101);
        QCOMPARE(simple.typeId(), QMetaType::UChar);
        QCOMPARE(simple.toInt(), 0);
    }

    void helpHook()
    {
        TVimoCompConfig c;
        // Without a handler the call does nothing; with one, the help context is passed through.
        c.DoProcOnHelp(nullptr, 5);
        int got = 0;
        c.Global_ProcOnHelp = [&](QWidget *, int context) { got = context; };
        c.DoProcOnHelp(nullptr, 5);
        QCOMPARE(got, 5);
    }

    void exitControl_data()
    {
        QTest::addColumn<bool>("handler");
        QTest::addColumn<bool>("hasField");
        QTest::addColumn<bool>("required");
        QTest::addColumn<bool>("null");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("expected");
        // The handler is consulted only when it is set, a field is given, and that field is
        // required and either null or empty text.
        QTest::newRow("no handler") << false << true << true << true << "" << false << true;
        QTest::newRow("no field") << true << false << true << true << "" << false << true;
        QTest::newRow("not required") << true << true << false << true << "" << false << true;
        QTest::newRow("holds a value") << true << true << true << false << "x" << false << true;
        QTest::newRow("null is refused") << true << true << true << true << "" << true << false;
        QTest::newRow("empty text is refused")
            << true << true << true << false << "" << true << false;
    }
    void exitControl()
    {
        QFETCH(bool, handler);
        QFETCH(bool, hasField);
        QFETCH(bool, required);
        QFETCH(bool, null);
        QFETCH(QString, text);
        // A shown, active window is needed because the result is also checked through focus. Focus
        // starts on other, and a refused exit must move it to edit.
        QWidget window;
        auto *edit = new QLineEdit(&window);
        auto *other = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        FakeField field;
        field.required = required;
        field.null = null;
        field.text = text;
        TvDBComponentsCfg cfg;
        bool asked = false;
        if (handler)
            cfg.ExitControlEvent = [&](QObject *, TField *, bool &canExit) {
                asked = true;
                canExit = false;
            };
        const bool result = cfg.DoExitControl(edit, hasField ? &field : nullptr);
        QTEST(asked, "asked");
        QTEST(result, "expected");
        QCOMPARE(edit->hasFocus(), !result);
    }

    void tabBodyColourComesFromTheStyle()
    {
        const TColor c = ThemedTabBodyColor();
        // The colour has to be a plain RGB value: not a system colour reference, with no bits set
        // above the low 24.
        QVERIFY(!IsSystemColor(c));
        QCOMPARE(c & ~0xFFFFFF, 0);
    }
};

// QTEST_MAIN creates a QApplication, which windows, styles and focus need.
QTEST_MAIN(TestGlobalCfg)
#include "tst_globalcfg.moc"
