// Component savers: keys through owners and frames, the component list with
// paths and ".*", configuration mistakes, clamped bounds and the values of
// every kind of standard control.

#include "PropSaveMain.h"
#include "PropSaveOwners.h"
#include "VimoCompGlobalCfg.h"
#include "testseams.h"
#include "vform.h"
#include "vkitstartup.h"
#include "vstdctrls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

// Creates a T under `parent` and names it. Widgets get the parent statically cast to QWidget, so a
// widget type must always be given a widget parent. The name matters because the savers build keys
// from object names and skip unnamed controls.
template <class T> T *named(QObject *parent, const QString &name)
{
    T *object = nullptr;
    if constexpr (std::is_base_of_v<QWidget, T>)
        object = new T(static_cast<QWidget *>(parent));
    else
        object = new T(parent);
    object->setObjectName(name);
    return object;
}

// A form "Main" with its saver and a settings file held in memory.
struct Fixture
{
    // The saver and every control created with named() are Qt children of this form and are
    // deleted with it.
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    // Held in memory only; SetStrings({}) in the constructor starts it empty.
    TPropSaveFile file;
    TPropSaveMain *saver;

    Fixture()
    {
        form->setObjectName("Main");
        file.SetStrings({});
        saver = new TPropSaveMain(form.get());
        saver->setObjectName("PropSave");
        saver->SetPropSaveFile(&file);
        // Turned off because several tests compare content() whole, so nothing besides the listed
        // components may be written.
        saver->FormSavePos = false;
    }
    // The whole file as text, with "\r\n" line ends and a blank line after each section.
    QString content() const { return file.IniFile()->GetContentAsString(); }
    // The key=value lines of one section, in file order, or an empty list when the section is
    // missing.
    QStringList section(const QString &name) const
    {
        QStringList lines;
        file.ReadSection(name, lines);
        return lines;
    }
};

// One kind of control: how to make it, give it a value and tell its value.
struct Kind
{
    // Creates the control under the form; the test names it "Ctl" afterwards.
    std::function<QObject *(QWidget *form)> make;
    std::function<void(QObject *)> setValue;
    // Must give a value that value() tells apart from setValue's, because the test checks that
    // clearing changed it.
    std::function<void(QObject *)> clear;
    // Only compared with itself, so its format only has to tell values apart.
    std::function<QString(QObject *)> value;
    // Reading without the keys leaves the value as it is (a date picker
    // takes today instead).
    bool missingKeepsValue = true;
};

} // namespace

// Lets Kind be a QTest data column; the std::function members make it default-constructible and
// copyable.
Q_DECLARE_METATYPE(Kind)

class TestComponentSavers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Started once for all tests and shut down after the last one.
    void initTestCase() { VimoCompStartup(); }
    void cleanupTestCase() { VimoCompShutdown(); }

    // TRect and TLimitRect are read as left, top, right, bottom, with the limit 100..500 across
    // and 100..400 down. A box out right and below is moved back whole (450..550 becomes
    // 400..500). One out left has its left edge cut to 100 while its right edge stays. One wider
    // than the limit becomes the limit's width. One too small is clamped to the corner and grown
    // to 30 each way (0..50 becomes 100..130).
    void limitBounds_data()
    {
        QTest::addColumn<TRect>("given");
        QTest::addColumn<TRect>("expected");
        QTest::newRow("fits") << TRect { 150, 150, 250, 250 } << TRect { 150, 150, 250, 250 };
        QTest::newRow("out right and below")
            << TRect { 450, 350, 550, 450 } << TRect { 400, 300, 500, 400 };
        QTest::newRow("out left") << TRect { 50, 120, 250, 220 } << TRect { 100, 120, 250, 220 };
        QTest::newRow("wider than the limit")
            << TRect { 200, 120, 900, 220 } << TRect { 100, 120, 500, 220 };
        QTest::newRow("too small") << TRect { 0, 0, 50, 20 } << TRect { 100, 100, 130, 130 };
    }

    void limitBounds()
    {
        QFETCH(TRect, given);
        QFETCH(TRect, expected);
        QCOMPARE(LimitBounds(given, TLimitRect { 100, 100, 500, 400, 30 }), expected);
    }

    // Panels and the plain "Inner" widget add nothing to a key, and frames add their names. That
    // is why the two controls named Edit1 get different keys.
    void keysGoThroughFramesNotPanels()
    {
        Fixture f;
        auto *panel = named<QWidget>(f.form.get(), "Panel1");
        auto *onPanel = named<QLineEdit>(panel, "Edit1");
        auto *frame = named<TFrame>(panel, "Frame1");
        auto *inFrame = named<QLineEdit>(named<QWidget>(frame, "Inner"), "Edit1");
        auto *sub = named<TFrame>(frame, "Sub1");
        auto *inSub = named<QLineEdit>(sub, "Edit2");
        auto *unnamed = new QLineEdit(f.form.get());
        TStdCtrlPropSave &std = *f.saver->StdCtrl();
        QCOMPARE(std.GetKey(onPanel), QStringLiteral("Main.Edit1"));
        QCOMPARE(std.GetKey(inFrame), QStringLiteral("Main.Frame1.Edit1"));
        QCOMPARE(std.GetKey(inSub), QStringLiteral("Main.Frame1.Sub1.Edit2"));
        // An unnamed control has no key, which is why savers skip it.
        QCOMPARE(std.GetKey(unnamed), QString());
        // SetFormKey replaces only the leading "Main"; the control part of the key is unchanged.
        f.saver->SetFormKey("Other");
        QCOMPARE(std.GetKey(onPanel), QStringLiteral("Other.Edit1"));
        // With a handler set, the key it receives is just the form key "Other": the result
        // "Other/Edit2" has no frame path, so the handler decides the whole rest of the key.
        std.OnGetKeyString = [](QObject *comp, QString &key) { key += "/" + comp->objectName(); };
        QCOMPARE(std.GetKey(inSub), QStringLiteral("Other/Edit2"));
    }

    // Lines match names without regard to case and may give a path through frames. "X.*" takes X
    // and every named control below it. A missing name with ".*" yields nothing, while a plain
    // missing name is an error (see configurationMistakesEndTheProcessing). "main.*" even takes
    // the form itself, keyed "Main.Main".
    void componentListFindsPaths_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("name") << "Edit1" << QStringList { "Main.Edit1" };
        QTest::newRow("name without regard to case") << "edit1" << QStringList { "Main.Edit1" };
        QTest::newRow("frame path") << "Frame1.Edit1" << QStringList { "Main.Frame1.Edit1" };
        QTest::newRow("nested frames")
            << "Frame1.Sub1.Edit1" << QStringList { "Main.Frame1.Sub1.Edit1" };
        QTest::newRow("panel with its controls")
            << "Panel1.*"
            << QStringList { "Main.Panel1", "Main.Edit1", "Main.Label1", "Main.Frame1",
                   "Main.Frame1.Edit1", "Main.Frame1.Sub1", "Main.Frame1.Sub1.Edit1" };
        QTest::newRow("missing with .*") << "Nothing.*" << QStringList {};
        QTest::newRow("the form itself")
            << "main.*"
            << QStringList { "Main.Main", "Main.Panel1", "Main.Edit1", "Main.Label1", "Main.Frame1",
                   "Main.Frame1.Edit1", "Main.Frame1.Sub1", "Main.Frame1.Sub1.Edit1" };
    }

    void componentListFindsPaths()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, sections);
        Fixture f;
        auto *panel = named<QWidget>(f.form.get(), "Panel1");
        named<QLineEdit>(panel, "Edit1");
        named<QLabel>(panel, "Label1");
        // Unnamed, so it must not appear under "Panel1.*".
        new QLabel(panel); // unnamed: skipped
        auto *frame = named<TFrame>(panel, "Frame1");
        named<QLineEdit>(frame, "Edit1");
        named<QLineEdit>(named<TFrame>(frame, "Sub1"), "Edit1");
        // Every section gets a key to show which components were processed.
        f.saver->CtrlPosition()->Components = QStringList { line };
        // The expected lists are compared in order, so they also pin down the order of processing:
        // depth first, each component before its children.
        f.saver->CtrlPosition()->ProcComps(TPropSaveAction::psaSave);
        QStringList written;
        f.file.IniFile()->ReadSections(written);
        for (QString &s : written)
            s.chop(3); // "_XY"
        QCOMPARE(written, sections);
    }

    // PlacedControls gives only the direct child widgets the program placed. It leaves out what Qt
    // builds inside a QTabWidget (its bar and stack), a QListWidget (viewport and scroll bars) and
    // a QTabBar. Twenty tabs in 50 pixels force the bar to create its scroll buttons. Page1 shows
    // under the tab widget and not the form because addTab reparents it.
    void placedControlsLeaveOutQtsOwnParts()
    {
        QWidget form;
        auto *tabs = named<QTabWidget>(&form, "Tabs");
        auto *page = named<QWidget>(&form, "Page1");
        tabs->addTab(page, "a");
        auto *list = named<QListWidget>(&form, "List");
        auto *bar = named<QTabBar>(&form, "Bar");
        for (int i = 0; i < 20; ++i)
            bar->addTab(QStringLiteral("tab %1").arg(i)); // scroll buttons appear
        bar->resize(50, 30);
        QCOMPARE(PlacedControls(&form), (QList<QWidget *> { tabs, list, bar }));
        QCOMPARE(PlacedControls(tabs), QList<QWidget *> { page });
        QVERIFY(PlacedControls(list).isEmpty());
        QVERIFY(PlacedControls(bar).isEmpty());
    }

    // Through the values saver, "Panel1.*" writes only Edit1's text. The panel and the label have
    // nothing to save, yet label raises no error here, unlike a plain "Label1" line. The stale
    // Main.Label1 section is also gone, so each listed component's section is erased even when
    // nothing is written to it.
    void panelWithControlsThroughTheValuesSaver()
    {
        Fixture f;
        auto *panel = named<QWidget>(f.form.get(), "Panel1");
        named<QLineEdit>(panel, "Edit1")->setText("abc");
        auto *label = named<QLabel>(panel, "Label1");
        f.file.WriteString("Main.Label1", "stale", "1");
        f.saver->StdCtrl()->Components = QStringList { "Panel1.*" };
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaSave);
        QCOMPARE(f.content(), QStringLiteral("[Main.Edit1]\r\nText=abc\r\n\r\n"));
        Q_UNUSED(label);
    }

    // Lines are processed in order until the first bad one. In the "not found" row, Edit1 is
    // written before the failure, and Check1, after it, is never reached. An empty line and the
    // bare owner name both count as not found. The messages end with the unit and the line as
    // plain text.
    void configurationMistakesEndTheProcessing_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("written");
        // The texts end with the unit and the line, as the platform's
        // assertion failure words them.
        QTest::newRow("not found")
            << QStringList { "Edit1", "Missing", "Check1" }
            << "CustomPropSave: component \"Missing\" not found. (PropSaveMain, line 1325)"
            << "[Main.Edit1]\r\nText=x\r\n\r\n";
        QTest::newRow("empty line")
            << QStringList { "" }
            << "CustomPropSave: component \"\" not found. (PropSaveMain, line 1325)"
            << "";
        QTest::newRow("the owner without .*")
            << QStringList { "Main" }
            << "CustomPropSave: component \"Main\" not found. (PropSaveMain, line 1325)"
            << "";
        QTest::newRow("cannot save")
            << QStringList { "Label1" }
            << "CustomPropSave: cannot save component \"Label1\". (PropSaveMain, line 1344)"
            << "";
    }

    void configurationMistakesEndTheProcessing()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        QFETCH(QString, written);
        Fixture f;
        named<QLineEdit>(f.form.get(), "Edit1")->setText("x");
        named<QCheckBox>(f.form.get(), "Check1");
        named<QLabel>(f.form.get(), "Label1");
        int called = 0;
        f.saver->StdCtrl()->OnProcComponents
            = [&](TCustomPropSave *, TPropSaveAction) { ++called; };
        f.saver->StdCtrl()->Components = lines;
        // The failure reaches the test as an EAssertionFailed exception thrown out of ProcComps;
        // returning normally fails the row.
        try {
            f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaSave);
            QFAIL("no assertion failure");
        } catch (const EAssertionFailed &e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        QCOMPARE(f.content(), written);
        QCOMPARE(called, 0);
    }

    // With Disable set, nothing is written and the handler is not called. Once enabled, even an
    // empty component list still calls the handler once with the action, and the sender is the
    // saver itself. Edit1 was never saved, so PropsIsStored reports false.
    void disabledSaverDoesNothing()
    {
        Fixture f;
        named<QLineEdit>(f.form.get(), "Edit1");
        QList<TPropSaveAction> calls;
        TStdCtrlPropSave &std = *f.saver->StdCtrl();
        std.OnProcComponents = [&](TCustomPropSave *sender, TPropSaveAction action) {
            QCOMPARE(sender, &std);
            calls << action;
        };
        std.Components = QStringList { "Edit1" };
        std.Disable = true;
        std.ProcComps(TPropSaveAction::psaSave);
        QVERIFY(f.content().isEmpty());
        QVERIFY(calls.isEmpty());
        std.Disable = false;
        std.Components.clear();
        std.ProcComps(TPropSaveAction::psaRead);
        QCOMPARE(calls, QList<TPropSaveAction> { TPropSaveAction::psaRead });
        QVERIFY(!std.PropsIsStored(f.form->findChild<QLineEdit *>("Edit1")));
    }

    void positionSaverKeepsBounds()
    {
        Fixture f;
        auto *edit = named<QLineEdit>(f.form.get(), "Edit1");
        edit->setGeometry(10, 20, 100, 30);
        TPositionPropSave &pos = *f.saver->CtrlPosition();
        pos.Components = QStringList { "Edit1" };
        pos.ProcComps(TPropSaveAction::psaSave);
        // Right and bottom are derived: 10 + 100 = 110 and 20 + 30 = 50.
        QCOMPARE(f.section("Main.Edit1_XY"),
            (QStringList { "Left=10", "Right=110", "Top=20", "Bottom=50" }));
        QVERIFY(pos.PropsIsStored(edit));
        edit->setGeometry(0, 0, 5, 5);
        // The geometry saved earlier is put back over the 5 x 5 one.
        pos.ProcComps(TPropSaveAction::psaRead);
        QCOMPARE(edit->geometry(), QRect(10, 20, 100, 30));
        pos.LimitToRect = true;
        pos.LimitRect = TLimitRect { 0, 0, 60, 60, 30 };
        pos.ProcComps(TPropSaveAction::psaRead);
        // Limited to 0..60 across, the stored 10..110 is wider than the limit and becomes 0..60.
        // Down, 20..50 fits and stays, giving QRect(0, 20, 60, 30).
        QCOMPARE(edit->geometry(), QRect(0, 20, 60, 30));
        // Delete removes the "_XY" section, leaving the file empty.
        pos.ProcComps(TPropSaveAction::psaDelete);
        QCOMPARE(f.content(), QString());
    }

    void valuesOfEveryControlKind_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("saved");
        // Multi-line values are stored as ItemsCount and one ItemN per item or line. Every such
        // row has "b" as its second entry.
        const auto lines = [](const QString &text) {
            return QStringLiteral("ItemsCount=2|Item0=%1|Item1=b").arg(text);
        };
        // A tab inside a line is written as "_#9_", and the line edit row shows the same.
        QTest::newRow("plain text memo") << Kind { [](QWidget *p) { return new QPlainTextEdit(p); },
            [](QObject *o) { static_cast<QPlainTextEdit *>(o)->setPlainText("a\tx\nb"); },
            [](QObject *o) { static_cast<QPlainTextEdit *>(o)->setPlainText("zzz"); },
            [](QObject *o) { return static_cast<QPlainTextEdit *>(o)->toPlainText(); } }
                                         << lines("a_#9_x");
        QTest::newRow("rich text memo") << Kind { [](QWidget *p) { return new QTextEdit(p); },
            [](QObject *o) { static_cast<QTextEdit *>(o)->setPlainText("a\nb"); },
            [](QObject *o) { static_cast<QTextEdit *>(o)->clear(); },
            [](QObject *o) { return static_cast<QTextEdit *>(o)->toPlainText(); } }
                                        << lines("a");
        QTest::newRow("list box") << Kind { [](QWidget *p) { return new QListWidget(p); },
            [](QObject *o) {
                auto *l = static_cast<QListWidget *>(o);
                l->addItems({ "a", "b" });
                l->setCurrentRow(1);
            },
            [](QObject *o) { static_cast<QListWidget *>(o)->clear(); },
            [](QObject *o) {
                auto *l = static_cast<QListWidget *>(o);
                return QStringLiteral("%1 %2").arg(l->count()).arg(l->currentRow());
            } } << lines("a") + "|ItemIndex=1";
        // A multi-selection list writes a SelectedN key, 0 or 1, for every item in place of
        // ItemIndex.
        QTest::newRow("multi-selection list box")
            << Kind { [](QWidget *p) {
                         auto *l = new QListWidget(p);
                         l->setSelectionMode(QAbstractItemView::MultiSelection);
                         return l;
                     },
                   [](QObject *o) {
                       auto *l = static_cast<QListWidget *>(o);
                       l->addItems({ "a", "b" });
                       l->item(1)->setSelected(true);
                   },
                   [](QObject *o) { static_cast<QListWidget *>(o)->clear(); },
                   [](QObject *o) {
                       auto *l = static_cast<QListWidget *>(o);
                       QString selected;
                       for (int i = 0; i < l->count(); ++i)
                           selected += l->item(i)->isSelected() ? "+" : "-";
                       return selected;
                   } }
            << lines("a") + "|Selected0=0|Selected1=1";
        QTest::newRow("drop-down list") << Kind { [](QWidget *p) { return new QComboBox(p); },
            [](QObject *o) {
                auto *c = static_cast<QComboBox *>(o);
                c->addItems({ "a", "b" });
                c->setCurrentIndex(1);
            },
            [](QObject *o) { static_cast<QComboBox *>(o)->clear(); },
            [](QObject *o) { return static_cast<QComboBox *>(o)->currentText(); } }
                                        << lines("a") + "|ItemIndex=1";
        // An editable combo box writes Text in place of ItemIndex.
        QTest::newRow("editable combo box") << Kind { [](QWidget *p) {
                                                         auto *c = new QComboBox(p);
                                                         c->setEditable(true);
                                                         return c;
                                                     },
            [](QObject *o) {
                auto *c = static_cast<QComboBox *>(o);
                c->addItems({ "a", "b" });
                c->setCurrentText("typed");
            },
            [](QObject *o) { static_cast<QComboBox *>(o)->clear(); },
            [](QObject *o) { return static_cast<QComboBox *>(o)->currentText(); } }
                                            << lines("a") + "|Text=typed";
        // State=2 is Qt::PartiallyChecked.
        QTest::newRow("tristate check box") << Kind { [](QWidget *p) {
                                                         auto *c = new QCheckBox(p);
                                                         c->setTristate(true);
                                                         return c;
                                                     },
            [](QObject *o) { static_cast<QCheckBox *>(o)->setCheckState(Qt::PartiallyChecked); },
            [](QObject *o) { static_cast<QCheckBox *>(o)->setCheckState(Qt::Unchecked); },
            [](QObject *o) { return QString::number(static_cast<QCheckBox *>(o)->checkState()); } }
                                            << "State=2";
        QTest::newRow("radio group") << Kind { [](QWidget *p) {
                                                  auto *g = new TRadioGroup(p);
                                                  g->SetItems({ "x", "y", "z" });
                                                  return g;
                                              },
            [](QObject *o) { static_cast<TRadioGroup *>(o)->SetItemIndex(2); },
            [](QObject *o) { static_cast<TRadioGroup *>(o)->SetItemIndex(-1); },
            [](QObject *o) { return QString::number(static_cast<TRadioGroup *>(o)->ItemIndex()); } }
                                     << "ItemIndex=2";
        QTest::newRow("radio button") << Kind { [](QWidget *p) { return new QRadioButton(p); },
            [](QObject *o) { static_cast<QRadioButton *>(o)->setChecked(true); },
            [](QObject *o) {
                // An auto-exclusive radio button that is checked cannot be unchecked through
                // setChecked(false), so exclusivity is turned off first.
                static_cast<QRadioButton *>(o)->setAutoExclusive(false),
                    static_cast<QRadioButton *>(o)->setChecked(false);
            },
            [](QObject *o) {
                return QString::number(static_cast<QRadioButton *>(o)->isChecked());
            } } << "Checked=1";
        QTest::newRow("line edit") << Kind { [](QWidget *p) { return new QLineEdit(p); },
            [](QObject *o) { static_cast<QLineEdit *>(o)->setText("a\tb"); },
            [](QObject *o) { static_cast<QLineEdit *>(o)->clear(); },
            [](QObject *o) { return static_cast<QLineEdit *>(o)->text(); } }
                                   << "Text=a_#9_b";
        QTest::newRow("menu action") << Kind { [](QWidget *p) {
                                                  auto *a = new QAction(p);
                                                  a->setCheckable(true);
                                                  return a;
                                              },
            [](QObject *o) { static_cast<QAction *>(o)->setChecked(true); },
            [](QObject *o) { static_cast<QAction *>(o)->setChecked(false); },
            [](QObject *o) { return QString::number(static_cast<QAction *>(o)->isChecked()); } }
                                     << "Checked=1";
        QTest::newRow("tab bar") << Kind { [](QWidget *p) {
                                              auto *t = new QTabBar(p);
                                              t->addTab("a");
                                              t->addTab("b");
                                              return t;
                                          },
            [](QObject *o) { static_cast<QTabBar *>(o)->setCurrentIndex(1); },
            [](QObject *o) { static_cast<QTabBar *>(o)->setCurrentIndex(0); },
            [](QObject *o) { return QString::number(static_cast<QTabBar *>(o)->currentIndex()); } }
                                 << "ItemIndex=1";
        QTest::newRow("tab widget") << Kind { [](QWidget *p) {
                                                 auto *t = new QTabWidget(p);
                                                 t->addTab(new QWidget, "a");
                                                 t->addTab(new QWidget, "b");
                                                 return t;
                                             },
            [](QObject *o) { static_cast<QTabWidget *>(o)->setCurrentIndex(1); },
            [](QObject *o) { static_cast<QTabWidget *>(o)->setCurrentIndex(0); },
            [](QObject *o) {
                return QString::number(static_cast<QTabWidget *>(o)->currentIndex());
            } } << "ItemIndex=1";
        // Saved in decimal: 0x123456 is 1193046.
        QTest::newRow("colour box") << Kind { [](QWidget *p) { return new TColorBox(p); },
            [](QObject *o) { static_cast<TColorBox *>(o)->SetSelected(0x123456); },
            [](QObject *o) { static_cast<TColorBox *>(o)->SetSelected(clRed); },
            [](QObject *o) {
                return QString::number(static_cast<TColorBox *>(o)->Selected(), 16);
            } } << "Color=1193046";
        // The date is written day/month/year under the UK English default that
        // valuesOfEveryControlKind sets. The check box state is written as DateChecked.
        QTest::newRow("date picker with check") << Kind { [](QWidget *p) {
                                                             auto *d = new TDateTimePicker(p);
                                                             d->SetShowCheckbox(true);
                                                             return d;
                                                         },
            [](QObject *o) {
                static_cast<TDateTimePicker *>(o)->SetDate(QDate(2024, 2, 29));
                static_cast<TDateTimePicker *>(o)->SetChecked(false);
            },
            [](QObject *o) {
                static_cast<TDateTimePicker *>(o)->SetDate(QDate(2000, 1, 1));
                static_cast<TDateTimePicker *>(o)->SetChecked(true);
            },
            [](QObject *o) {
                auto *d = static_cast<TDateTimePicker *>(o);
                return d->Date().toString(Qt::ISODate) + QString::number(d->Checked());
            },
            false } << "Date=29/02/2024|DateChecked=0";
        QTest::newRow("date edit") << Kind { [](QWidget *p) { return new QDateEdit(p); },
            [](QObject *o) { static_cast<QDateEdit *>(o)->setDate(QDate(1999, 12, 31)); },
            [](QObject *o) { static_cast<QDateEdit *>(o)->setDate(QDate(2000, 1, 1)); },
            [](QObject *o) { return static_cast<QDateEdit *>(o)->date().toString(Qt::ISODate); },
            false } << "Date=31/12/1999";
    }

    // Each row goes through four steps. Save and compare the section. Clear and read back the
    // saved value. Erase the section, clear and read, checking that missing keys leave the value
    // alone. Refill the section with the saved keys plus a foreign "other=1" and delete. The
    // locale is reset to C only when the whole row passes.
    void valuesOfEveryControlKind()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, saved);
        // Fixes the date format the saver writes, so the expected Date keys do not depend on the
        // machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        Fixture f;
        QObject *control = kind.make(f.form.get());
        control->setObjectName("Ctl");
        kind.setValue(control);
        const QString value = kind.value(control);
        f.saver->StdCtrl()->Components = QStringList { "Ctl" };
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaSave);
        QCOMPARE(f.section("Main.Ctl").join("|"), saved);

        kind.clear(control);
        // Without this, a clear that changed nothing would let the read check below pass without
        // reading anything.
        QVERIFY(kind.value(control) != value);
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaRead);
        QCOMPARE(kind.value(control), value);

        // A missing key leaves the control as it is.
        f.file.EraseSection("Main.Ctl");
        kind.clear(control);
        const QString cleared = kind.value(control);
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaRead);
        if (kind.missingKeepsValue)
            QCOMPARE(kind.value(control), cleared);

        f.file.IniFile()->SetContentAsString(
            "[Main.Ctl]\r\n" + saved.split('|').join("\r\n") + "\r\nother=1\r\n");
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaDelete);
        QCOMPARE(f.content(), QString()); // the section is erased first
        QLocale::setDefault(QLocale::c());
    }

    // A date picker read without its "Date" key shows today; its check
    // keeps the state it had.
    void datePickerWithoutDateTakesToday_data()
    {
        QTest::addColumn<bool>("picker");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("checked");
        QTest::newRow("picker, nothing stored") << true << QStringList {} << false;
        QTest::newRow("picker, only the check") << true << QStringList { "DateChecked=1" } << true;
        QTest::newRow("date edit, nothing stored") << false << QStringList {} << false;
    }

    // The now seam fixes today's date; the time just before midnight is part of the fixture. For
    // the picker, a stored DateChecked sets the check, and without it the check keeps the false it
    // had. A date edit takes today as well.
    void datePickerWithoutDateTakesToday()
    {
        QFETCH(bool, picker);
        QFETCH(QStringList, stored);
        QFETCH(bool, checked);
        TestSeams seams;
        platform::seams().now = [] { return QDateTime(QDate(2026, 3, 4), QTime(23, 59, 58)); };
        Fixture f;
        QObject *control = nullptr;
        const auto date = [&] {
            return picker ? static_cast<TDateTimePicker *>(control)->Date()
                          : static_cast<QDateEdit *>(control)->date();
        };
        if (picker) {
            auto *d = named<TDateTimePicker>(f.form.get(), "Ctl");
            d->SetShowCheckbox(true);
            d->SetDate(QDate(2001, 1, 1));
            d->SetChecked(false);
            control = d;
        } else {
            auto *d = named<QDateEdit>(f.form.get(), "Ctl");
            d->setDate(QDate(2001, 1, 1));
            control = d;
        }
        // The section holds either nothing or only the check key, never a Date key.
        f.file.SetStrings(QStringList { "[Main.Ctl]" } + stored);
        f.saver->StdCtrl()->Components = QStringList { "Ctl" };
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaRead);
        QCOMPARE(date(), QDate(2026, 3, 4));
        if (picker)
            QCOMPARE(static_cast<TDateTimePicker *>(control)->Checked(), checked);
    }

    // A check list box writes its items, ItemIndex and then CheckedN for every item, 0 or 1. The
    // leftover Selected7 key is gone, so the section is erased before writing. After the list is
    // cleared, reading rebuilds all three items with their checks and current row.
    void checkListBoxWritesExactlyItsKeys()
    {
        Fixture f;
        auto *list = named<TCheckListBox>(f.form.get(), "Checks");
        list->addItems({ "a", "b", "c" });
        list->SetChecked(0, true);
        list->SetChecked(2, true);
        list->setCurrentRow(1);
        f.file.WriteString("Main.Checks", "Selected7", "1"); // a leftover
        f.saver->StdCtrl()->Components = QStringList { "Checks" };
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaSave);
        QCOMPARE(f.section("Main.Checks"),
            (QStringList { "ItemsCount=3", "Item0=a", "Item1=b", "Item2=c", "ItemIndex=1",
                "Checked0=1", "Checked1=0", "Checked2=1" }));
        list->clear();
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaRead);
        QCOMPARE(list->count(), 3);
        QVERIFY(list->Checked(0) && !list->Checked(1) && list->Checked(2));
        QCOMPARE(list->currentRow(), 1);
    }

    // With these names, the check list box keeps its ItemIndex and Checked keys but writes no
    // items. The memo with a name of the same form still writes its text as lines.
    void blockedListKeepsSelectionButNotItems()
    {
        Fixture f;
        auto *list = named<TCheckListBox>(f.form.get(), "lbHistory_nostore");
        list->addItems({ "a", "b" });
        list->SetChecked(1, true);
        list->setCurrentRow(0);
        auto *memo = named<QPlainTextEdit>(f.form.get(), "memo_nostore");
        memo->setPlainText("kept");
        f.saver->StdCtrl()->Components = QStringList { "lbHistory_nostore", "memo_nostore" };
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaSave);
        QCOMPARE(f.section("Main.lbHistory_nostore"),
            (QStringList { "ItemIndex=0", "Checked0=0", "Checked1=1" }));
        QCOMPARE(f.section("Main.memo_nostore"), (QStringList { "ItemsCount=1", "Item0=kept" }));
    }

    // An editable combo box saves Text and no ItemIndex. After it is switched to a drop-down list
    // set to index 1, reading leaves index 1: a missing ItemIndex keeps the current index, and the
    // stored Text does not move it.
    void comboBoxStyleChangeBetweenSaveAndRead()
    {
        Fixture f;
        auto *combo = named<QComboBox>(f.form.get(), "Combo");
        combo->setEditable(true);
        combo->addItems({ "a", "b", "c" });
        combo->setCurrentIndex(2);
        f.saver->StdCtrl()->Components = QStringList { "Combo" };
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaSave);
        QVERIFY(!f.file.ValueExists("Main.Combo", "ItemIndex"));
        combo->setEditable(false);
        combo->setCurrentIndex(1);
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaRead);
        QCOMPARE(combo->currentIndex(), 1);
    }

    void hugeStoredCountsStayBounded()
    {
        Fixture f;
        auto *list = named<QListWidget>(f.form.get(), "List");
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        // ItemsCount is the largest int. The read must not try to create that many items; the
        // section's own lines bound it.
        f.file.SetStrings({ "[Main.List]", "ItemsCount=2147483647", "Item0=a", "Selected0=1" });
        f.saver->StdCtrl()->Components = QStringList { "List" };
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaRead);
        QCOMPARE(list->count(), 3); // as many as the section has lines
        // Selected0 is still applied to the one item the section names.
        QVERIFY(list->item(0)->isSelected());
        // Delete removes the section whatever count it claimed.
        f.saver->StdCtrl()->ProcComps(TPropSaveAction::psaDelete);
        QCOMPARE(f.content(), QString());
    }
};

// QTEST_MAIN creates a QApplication, which the widgets made in every test need.
QTEST_MAIN(TestComponentSavers)
#include "tst_componentsavers.moc"
