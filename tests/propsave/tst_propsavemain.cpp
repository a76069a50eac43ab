// The form saver on real windows: which form events read and save, the
// chaining to the form's own handlers, the form's bounds and window state
// (restored at activation), fixed-size forms, the virtual desktop, and
// failures in the middle of an event.

#include "PropSaveMain.h"
#include "VimoCompGlobalCfg.h"
#include "testfiles.h"
#include "testseams.h"
#include "vform.h"
#include "vkitstartup.h"
#include "vstdctrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A form "Main" with an edit and a form saver on a settings file in the
// test's program folder, built the way a form description builds it.
struct TestForm
{
    // The TestForm owns the form and deletes it in its destructor. The edit is a Qt child of the
    // form, so it goes with it; no test deletes the edit on its own.
    TForm *form = new TForm;
    QLineEdit *edit = new QLineEdit(form);
    TPropSaveMain *saver = nullptr;
    // Records, in firing order, each form handler and each saver read or save. Tests compare it
    // with exact lists, so both the order and the edit text carried in each entry matter.
    QStringList log;
    // Optional hook called at the end of the form's own OnDestroy. createReadsAndDestroySaves uses
    // it to change the edit, then checks that the saved text includes that change.
    std::function<void()> ownDestroy;

    // The form's handlers are assigned before the saver is constructed and loaded. The chaining
    // checks therefore see the saver's read or save next to handlers that were already in place.
    TestForm(TPropSaveFile *file, TPropSaveEvents events,
        TFormBorderStyle border = TFormBorderStyle::bsSizeable)
    {
        form->setObjectName("Main");
        form->SetBorderStyle(border);
        // TRect::bounds takes left, top, width and height. The form starts at 50,60 with size 300
        // x 200, which is why explicitOperationsAndFormKey expects Right=350 and Bottom=260.
        form->SetBoundsRect(TRect::bounds(50, 60, 300, 200));
        edit->setObjectName("Edit1");
        // Each handler logs the edit's text at that moment. An entry such as "own create typed+"
        // shows that the saver's read had already filled the edit when the form's own handler ran.
        form->OnCreate = [this](QObject *s) {
            log << "own create " + edit->text();
            check(s);
        };
        form->OnDestroy = [this](QObject *s) {
            log << "own destroy";
            check(s);
            if (ownDestroy)
                ownDestroy();
        };
        form->OnShow = [this](QObject *s) {
            log << "own show " + edit->text();
            check(s);
        };
        form->OnHide = [this](QObject *s) {
            log << "own hide";
            check(s);
        };
        form->OnActivate = [this](QObject *s) {
            log << "own activate";
            check(s);
        };
        saver = new TPropSaveMain(form);
        // The settings are applied through LoadComponent, the way a form description would load
        // them, rather than by setting fields on the live saver.
        LoadComponent(saver, [&](TPropSaveMain &s) {
            s.setObjectName("PropSave");
            s.SetPropSaveFile(file);
            s.PropSaveEvents = events;
            // Only Edit1 is listed. Other controls are skipped until a test widens this list, as
            // userInputComesBack does.
            s.StdCtrl()->Components = QStringList { "Edit1" };
            s.OnReadProperties
                = [this](TPropSaveFile *, const QString &key) { log << "read " + key; };
            s.OnSaveProperties
                = [this](TPropSaveFile *, const QString &key) { log << "save " + key; };
        });
        // DoCreate fires the create event. Under pseFormCreateDestroy this is where the read
        // happens, so the log starts with "read Main" followed by "own create".
        form->DoCreate();
    }
    // Deleting the form fires its destroy event, which is where pseFormCreateDestroy saves.
    ~TestForm() { delete form; }
    // A failed QCOMPARE here returns only from check, not from the test. The failure is still
    // recorded for the running test.
    void check(QObject *sender) { QCOMPARE(sender, form); }
    // Returns false if the window does not become active within QTest's wait. Activation matters
    // because that is when stored bounds and a stored maximized state are applied.
    bool showActive()
    {
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form);
    }
};

// Loads whatever the path already holds; the file may not exist yet. Non-empty lines then replace
// that content, while an empty list keeps what was loaded. The second half of
// createReadsAndDestroySaves relies on the empty case to see what the first half saved.
std::unique_ptr<TPropSaveFile> fileWith(const QString &path, const QStringList &lines = {})
{
    auto file = std::make_unique<TPropSaveFile>();
    file->LoadFile(path);
    if (!lines.isEmpty())
        file->SetStrings(lines);
    return file;
}

// Returns the section's entries in the form the tests compare against, such as "Text=typed+".
QStringList sectionOf(TPropSaveFile &file, const QString &section)
{
    QStringList lines;
    file.ReadSection(section, lines);
    return lines;
}

} // namespace

class TestPropSaveMain : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all test functions, with the matching shutdown after the last one.
    void initTestCase() { VimoCompStartup(); }
    void cleanupTestCase() { VimoCompShutdown(); }

    void createReadsAndDestroySaves()
    {
        // Each test gets its own TestSeams. It supplies the folder for settings files, and its
        // boxes list records the message boxes shown while it lives.
        TestSeams seams;
        const QString path = seams.folder() + "forms.ini";
        TRect bounds;
        {
            auto file = fileWith(path);
            auto *f = new TestForm(file.get(), TPropSaveEvents::pseFormCreateDestroy);
            QVERIFY(f->showActive());
            QTest::keyClicks(f->edit, "typed");
            // The form's own handler runs before the save.
            f->ownDestroy = [f] { f->edit->setText(f->edit->text() + "+"); };
            bounds = f->form->BoundsRect(); // the frame included, once shown
            // This delete fires the destroy event. The own handler turns "typed" into "typed+",
            // then the saver writes the edit's text and the bounds.
            delete f;
            // The saver changes only the in-memory document; SaveFile is what writes it to the
            // path.
            QVERIFY(file->SaveFile());
        }
        auto file = fileWith(path);
        QCOMPARE(sectionOf(*file, "Main.Edit1"), QStringList { "Text=typed+" });
        QCOMPARE(sectionOf(*file, "Main_XY"),
            (QStringList { "WinMinMax=0", QStringLiteral("Left=%1").arg(bounds.Left),
                QStringLiteral("Right=%1").arg(bounds.Right),
                QStringLiteral("Top=%1").arg(bounds.Top),
                QStringLiteral("Bottom=%1").arg(bounds.Bottom) }));

        // Same file, fresh form: the read at DoCreate must give back the saved text.
        TestForm again(file.get(), TPropSaveEvents::pseFormCreateDestroy);
        QCOMPARE(again.edit->text(), QStringLiteral("typed+"));
        // The read comes before the form's own handler, which sees its result.
        QCOMPARE(again.log, (QStringList { "read Main", "own create typed+" }));
        QCOMPARE(again.form->Position(), TPosition::poDesigned);
    }

    // What the user sets in the controls comes back when the form is next shown.
    void userInputComesBack()
    {
        TestSeams seams;
        auto file = fileWith(seams.folder() + "f.ini");
        // Both forms built by this lambda get identically named controls, so their keys match
        // between the save and the read. It returns the new controls for the structured bindings
        // below.
        const auto build = [&](TestForm &f) {
            auto *layout = new QVBoxLayout(f.form);
            auto *check = new QCheckBox("volba", f.form);
            check->setObjectName("Check1");
            auto *combo = new QComboBox(f.form);
            combo->setObjectName("Combo1");
            combo->addItems({ "jedna", "dvě", "tři" });
            auto *list = new QListWidget(f.form);
            list->setObjectName("List1");
            list->addItems({ "a", "b", "c" });
            for (QWidget *w : { static_cast<QWidget *>(f.edit), static_cast<QWidget *>(check),
                     static_cast<QWidget *>(combo), static_cast<QWidget *>(list) })
                layout->addWidget(w);
            // Widens the component list after LoadComponent. The reads and saves at show and hide
            // use the list as it stands when those events fire.
            f.saver->StdCtrl()->Components = QStringList { "Edit1", "Check1", "Combo1", "List1" };
            return std::make_tuple(check, combo, list);
        };
        {
            // pseFormShowHide saves when the form is hidden at the end of this block. It reads
            // when the form is next shown.
            TestForm f(file.get(), TPropSaveEvents::pseFormShowHide);
            auto [check, combo, list] = build(f);
            QVERIFY(f.showActive());
            QTest::mouseClick(f.edit, Qt::LeftButton);
            QTest::keyClicks(f.edit, "psano rukou");
            // The click lands 5 pixels from the left, halfway down the check box.
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
            combo->setFocus();
            // Two Down keys move the combo from index 0 to 2, the value checked after the reload.
            QTest::keyClick(combo, Qt::Key_Down);
            QTest::keyClick(combo, Qt::Key_Down);
            // visualItemRect is in viewport coordinates, so the click goes to the viewport at item
            // 1's center.
            QTest::mouseClick(
                list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
            QVERIFY(check->isChecked());
            QCOMPARE(combo->currentIndex(), 2);
            QCOMPARE(list->currentRow(), 1);
            f.form->hide();
        }
        TestForm f(file.get(), TPropSaveEvents::pseFormShowHide);
        auto [check, combo, list] = build(f);
        // A plain show, without activation, is enough to trigger the read under pseFormShowHide.
        f.form->show();
        QCOMPARE(f.edit->text(), QStringLiteral("psano rukou"));
        QVERIFY(check->isChecked());
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(list->currentRow(), 1);
    }

    // A form saver dropped on a frame finds the frame's form however deep
    // the frame lies (here inside a group box on a tab page), takes over its
    // events and keeps the frame's controls under the frame's name.
    void saverOnANestedFrameWorksForItsForm()
    {
        TestSeams seams;
        auto file = fileWith(seams.folder() + "f.ini");
        // The form is a value member, and the frame sits inside a group box on a tab page. This
        // forces the saver to search several levels up for its form.
        struct Nested
        {
            TForm form;
            QLineEdit *edit;
            TPropSaveMain *saver;
            explicit Nested(TPropSaveFile *file)
            {
                form.setObjectName("Main");
                auto *layout = new QVBoxLayout(&form);
                auto *tabs = new QTabWidget(&form);
                layout->addWidget(tabs);
                auto *page = new QWidget;
                tabs->addTab(page, "page");
                auto *box = new QGroupBox("box", page);
                // Creating a layout with page as its parent installs it on page, which is why
                // page->layout() returns it on the next line.
                new QVBoxLayout(page);
                page->layout()->addWidget(box);
                auto *frame = new TFrame(box);
                frame->setObjectName("Frame1");
                new QVBoxLayout(box);
                box->layout()->addWidget(frame);
                edit = new QLineEdit(frame);
                edit->setObjectName("Edit1");
                new QVBoxLayout(frame);
                frame->layout()->addWidget(edit);
                // The saver's parent is the frame, not the form, and PropSaveEvents keeps its
                // default. The test relies on that default reading at DoCreate and saving when the
                // form is destroyed at the end of the block.
                saver = new TPropSaveMain(frame);
                LoadComponent(saver, [&](TPropSaveMain &s) {
                    s.SetPropSaveFile(file);
                    s.StdCtrl()->Components = QStringList { "Edit1" };
                });
                form.DoCreate();
            }
        };
        {
            Nested n(file.get());
            QCOMPARE(n.saver->OwnForm(), &n.form);
            n.form.show();
            n.form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&n.form));
            QTest::mouseClick(n.edit, Qt::LeftButton);
            QTest::keyClicks(n.edit, "v ramu");
        }
        // The frame's name sits between the form's name and the control's name in the section key.
        QCOMPARE(sectionOf(*file, "Main.Frame1.Edit1"), QStringList { "Text=v ramu" });
        // The bounds section still uses the form's name alone.
        QVERIFY(file->SectionExists("Main_XY"));
        Nested again(file.get());
        QCOMPARE(again.edit->text(), QStringLiteral("v ramu"));
    }

    void showHideReadsOncePerShowing()
    {
        TestSeams seams;
        // Starting from a stored text makes each read visible in the edit.
        auto file = fileWith(seams.folder() + "f.ini", { "[Main.Edit1]", "Text=stored" });
        TestForm f(file.get(), TPropSaveEvents::pseFormShowHide);
        // Under pseFormShowHide, creation reads nothing, so the edit is still empty when the own
        // create handler runs.
        QCOMPARE(f.log, QStringList { "own create " });
        f.log.clear();
        f.form->show();
        f.form->show(); // already shown: no event
        f.form->hide();
        // The change comes after the hide has already saved "stored". The next read therefore puts
        // "stored" back, as the last log entry shows.
        f.edit->setText("changed");
        f.form->show();
        QCOMPARE(f.log,
            (QStringList { "read Main", "own show stored", "own hide", "save Main", "read Main",
                "own show stored" }));
        f.log.clear();
        f.form->hide();
        // The second hide of an already hidden form fires no event.
        f.form->hide();
        QCOMPARE(f.log, (QStringList { "own hide", "save Main" }));
    }

    void maximizedFormKeepsItsNormalBounds()
    {
        TestSeams seams;
        auto file = fileWith(seams.folder() + "f.ini",
            { "[Main_XY]", "WinMinMax=0", "Left=100", "Right=400", "Top=80", "Bottom=280" });
        {
            TestForm f(file.get(), TPropSaveEvents::pseFormShowHide);
            QVERIFY(f.showActive());
            QCOMPARE(f.form->BoundsRect(), (TRect { 100, 80, 400, 280 }));
            f.form->SetWindowState(TWindowState::wsMaximized);
            QTRY_COMPARE(f.form->WindowState(), TWindowState::wsMaximized);
            QTRY_VERIFY(f.form->BoundsRect() != (TRect { 100, 80, 400, 280 }));
            // Hiding saves WinMinMax=2 with the normal bounds (100..400, 80..280), not the
            // maximized geometry.
            f.form->hide();
        }
        QCOMPARE(sectionOf(*file, "Main_XY"),
            (QStringList { "WinMinMax=2", "Left=100", "Right=400", "Top=80", "Bottom=280" }));

        TestForm f(file.get(), TPropSaveEvents::pseFormShowHide);
        f.form->SetWindowState(TWindowState::wsMaximized); // read makes it normal first
        // The read leaves the window normal at the stored bounds and sets IsMaximized. Maximizing
        // waits for activation, where the flag is cleared again.
        f.form->show();
        QCOMPARE(f.form->WindowState(), TWindowState::wsNormal);
        QCOMPARE(f.form->BoundsRect(), (TRect { 100, 80, 400, 280 }));
        QVERIFY(f.saver->IsMaximized);
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form));
        QTRY_COMPARE(f.form->WindowState(), TWindowState::wsMaximized);
        QVERIFY(!f.saver->IsMaximized);
        QVERIFY(f.log.contains("own activate"));
    }

    void boundsAreReappliedAtActivation()
    {
        TestSeams seams;
        auto file = fileWith(seams.folder() + "f.ini",
            { "[Main_XY]", "Left=120", "Right=420", "Top=90", "Bottom=290" });
        // Under pseFormCreateDestroy the stored bounds are read at DoCreate. They are applied
        // again at the first activation, undoing the move made below.
        TestForm f(file.get(), TPropSaveEvents::pseFormCreateDestroy);
        // Something moves the form between creation and its first activation.
        f.form->SetBoundsRect(TRect::bounds(0, 0, 200, 150));
        QVERIFY(f.showActive());
        // QTRY is used because the window system may apply the new geometry after the call
        // returns.
        QTRY_COMPARE(f.form->BoundsRect(), (TRect { 120, 90, 420, 290 }));
        // Only once.
        f.form->SetBoundsRect(TRect::bounds(5, 5, 200, 150));
        f.form->hide();
        // Second activation: the bounds set just before it stay as they are.
        QVERIFY(f.showActive());
        QCOMPARE(f.form->BoundsRect(), TRect::bounds(5, 5, 200, 150));
    }

    void fixedSizeFormsTakeOnlyTheirPosition_data()
    {
        QTest::addColumn<TFormBorderStyle>("border");
        QTest::addColumn<TRect>("stored");
        QTest::addColumn<TRect>("expected");
        // Given as left, top, right, bottom, so the stored size is 400 x 300.
        const TRect stored { 100, 80, 500, 380 };
        QTest::newRow("sizeable") << TFormBorderStyle::bsSizeable << stored << stored;
        // The form's size before the read is 100 x 50.
        QTest::newRow("dialog") << TFormBorderStyle::bsDialog << stored
                                << TRect::bounds(100, 80, 100, 50);
        QTest::newRow("single") << TFormBorderStyle::bsSingle << stored
                                << TRect::bounds(100, 80, 100, 50);
        QTest::newRow("tool window") << TFormBorderStyle::bsToolWindow << stored << stored;
        // Without a stored section the bounds are only kept on the desktop.
        QTest::newRow("sizeable, nothing stored")
            << TFormBorderStyle::bsSizeable << TRect {} << TRect { 0, 60, 120, 180 };
        // The form starts at left -50 with size 100 x 50. With nothing stored, the dialog keeps
        // its 100 x 50 size and ends up at left 0, giving right 100 and bottom 110.
        QTest::newRow("dialog, nothing stored")
            << TFormBorderStyle::bsDialog << TRect {} << TRect { 0, 60, 100, 110 };
    }

    void fixedSizeFormsTakeOnlyTheirPosition()
    {
        QFETCH(TFormBorderStyle, border);
        QFETCH(TRect, stored);
        QFETCH(TRect, expected);
        TestSeams seams;
        QStringList lines;
        // An all-default TRect marks a row with nothing stored, and no Main_XY lines are written
        // for it.
        if (stored != TRect {}) {
            lines = QStringList { "[Main_XY]", QStringLiteral("Left=%1").arg(stored.Left),
                QStringLiteral("Right=%1").arg(stored.Right),
                QStringLiteral("Top=%1").arg(stored.Top),
                QStringLiteral("Bottom=%1").arg(stored.Bottom) };
        }
        auto file = fileWith(seams.folder() + "f.ini", lines);
        // pseNone keeps events out of the way, so only the explicit ReadProperties below reads.
        TestForm f(file.get(), TPropSaveEvents::pseNone, border);
        // The bounds are set after construction, so the read starts from this 100 x 50 size rather
        // than the 300 x 200 one.
        f.form->SetBoundsRect(TRect::bounds(-50, 60, 100, 50));
        f.saver->ReadProperties();
        QCOMPARE(f.form->BoundsRect(), expected);
        // The read does not create Main_XY when it is missing.
        QCOMPARE(file->SectionExists("Main_XY"), stored != TRect {});
    }

    void boundsOutsideTheDesktopAreMovedInside()
    {
        TestSeams seams;
        const TRect desktop = VirtualDesktopRect();
        // The stored form is 300 wide, reaches 200 past the desktop's right edge, and is far
        // taller than the desktop.
        auto file = fileWith(seams.folder() + "f.ini",
            { "[Main_XY]", QStringLiteral("Left=%1").arg(desktop.Right - 100),
                "Right=" + QString::number(desktop.Right + 200), "Top=10",
                "Bottom=" + QString::number(desktop.Bottom + 5000) });
        TestForm f(file.get(), TPropSaveEvents::pseNone);
        f.saver->ReadProperties();
        // The width of 300 is kept and the form is shifted to end at the right edge. The height is
        // clipped to the desktop, which also replaces Top=10. For a desktop of {0,0,1920,1080},
        // this yields {1620,0,1920,1080}.
        QCOMPARE(f.form->BoundsRect(),
            (TRect { desktop.Right - 300, desktop.Top, desktop.Right, desktop.Bottom }));
        // With the limit off, the stored Left is used unchanged.
        f.saver->FormLimitToScreen = false;
        f.saver->ReadProperties();
        QCOMPARE(f.form->BoundsRect().Left, desktop.Right - 100);
    }

    void explicitOperationsAndFormKey()
    {
        TestSeams seams;
        auto file = fileWith(seams.folder() + "f.ini");
        TestForm f(file.get(), TPropSaveEvents::pseNone);
        // The form key replaces "Main" as the prefix of every section name, both for the form and
        // for its controls.
        f.saver->SetFormKey("Key");
        f.edit->setText("x");
        f.log.clear();
        f.saver->SaveProperties();
        QCOMPARE(sectionOf(*file, "Key_XY"),
            (QStringList { "WinMinMax=0", "Left=50", "Right=350", "Top=60", "Bottom=260" }));
        QCOMPARE(sectionOf(*file, "Key.Edit1"), QStringList { "Text=x" });
        QVERIFY(f.saver->FormIsSaved());
        f.saver->DeleteProperties();
        // The form's keys go one by one; its section stays.
        QVERIFY(file->SectionExists("Key_XY"));
        QCOMPARE(sectionOf(*file, "Key_XY"), QStringList {});
        QVERIFY(!file->SectionExists("Key.Edit1"));
        // Only the save raises an event; DeleteProperties reports nothing through these handlers.
        QCOMPARE(f.log, QStringList { "save Key" });

        // A disabled file stops the events, not the explicit operations.
        file->SetDisableAll(true);
        QVERIFY(!f.saver->FormIsSaved());
        f.saver->SaveProperties();
        // Key.Edit1 was deleted above, so seeing it again proves that the explicit save still
        // wrote.
        QCOMPARE(sectionOf(*file, "Key.Edit1"), QStringList { "Text=x" });
    }

    // A component saver outlives the form saver it worked for: it forgets
    // it, and keeps nothing and finds nothing stored from then on.
    void componentSaverForgetsAFormSaverThatGoes()
    {
        TestSeams seams;
        // A stored position section for the edit, which the position saver looks up under the
        // edit's key plus "_XY".
        auto file = fileWith(seams.folder() + "f.ini", { "[Main.Edit1_XY]", "Left=1" });
        TestForm f(file.get(), TPropSaveEvents::pseNone);
        auto *extra = new TPositionPropSave(f.form);
        extra->SetPropSaveMain(f.saver);
        extra->Components = QStringList { "Edit1" };
        QVERIFY(extra->PropsIsStored(f.edit));
        // The component saver must drop its pointer when the form saver is deleted. The test
        // clears its own pointer so the TestForm never uses the deleted saver.
        delete f.saver;
        f.saver = nullptr;
        QVERIFY(!extra->PropSaveMain());
        QVERIFY(!extra->PropsIsStored(f.edit));
        extra->ProcComp(TPropSaveAction::psaSave, f.edit, false);
        // The stored Left=1 is unchanged, so the save after the loss wrote nothing.
        QCOMPARE(file->ReadInteger("Main.Edit1_XY", "Left", 0), 1);
    }

    void everySaverOfTheFormProcessesOnce()
    {
        TestSeams seams;
        auto file = fileWith(seams.folder() + "f.ini");
        TestForm f(file.get(), TPropSaveEvents::pseNone);
        // extra sits under a panel, not directly on the form, so the form saver must look beyond
        // the form's direct children.
        auto *panel = new QWidget(f.form);
        auto *extra = new TPositionPropSave(panel); // owned by the form through the panel
        extra->SetPropSaveMain(f.saver);
        extra->Components = QStringList { "Edit1" };
        auto *other = new TStdCtrlPropSave(f.form); // works for no saver
        QStringList calls;
        for (TCustomPropSave *s : { static_cast<TCustomPropSave *>(f.saver->CtrlPosition()),
                 static_cast<TCustomPropSave *>(f.saver->StdCtrl()),
                 static_cast<TCustomPropSave *>(extra), static_cast<TCustomPropSave *>(other) }) {
            // Each callback tags which saver fired it. They capture calls, f and extra, all of
            // which outlive the SaveProperties call below.
            s->OnProcComponents = [&calls, s, &f, extra](TCustomPropSave *, TPropSaveAction) {
                calls << (s == extra                   ? "extra"
                        : s == f.saver->StdCtrl()      ? "StdCtrl"
                        : s == f.saver->CtrlPosition() ? "CtrlPosition"
                                                       : "other");
            };
        }
        f.saver->SaveProperties();
        // The two built-in savers run first, then extra. The unlinked saver never runs.
        QCOMPARE(calls, (QStringList { "CtrlPosition", "StdCtrl", "extra" }));
        QVERIFY(file->SectionExists("Main.Edit1_XY"));
    }

    void withoutFileTheFormsHandlersStillRun()
    {
        // With no file, the saver has nothing to read or write, yet every handler of the form
        // still runs in order.
        TestForm f(nullptr, TPropSaveEvents::pseFormShowHide);
        QVERIFY(f.showActive());
        f.form->hide();
        QCOMPARE(f.log, (QStringList { "own create ", "own show ", "own activate", "own hide" }));
        QVERIFY(!f.saver->FormIsSaved());
    }

    void fileDestroyedBeforeTheForm()
    {
        TestSeams seams;
        auto file = fileWith(seams.folder() + "f.ini");
        TestForm f(file.get(), TPropSaveEvents::pseFormShowHide);
        // Destroying the file must clear the saver's pointer to it. After that, show and hide only
        // chain to the form's handlers.
        file.reset();
        QCOMPARE(f.saver->PropSaveFile(), nullptr);
        f.form->show();
        f.form->hide();
        QCOMPARE(f.log, (QStringList { "own create ", "own show ", "own hide" }));
    }

    void configurationMistakeIsShownAndTheProgramGoesOn()
    {
        TestSeams seams;
        auto file = fileWith(seams.folder() + "f.ini");
        TestForm f(file.get(), TPropSaveEvents::pseFormShowHide);
        // Names a component that does not exist on the form.
        f.saver->StdCtrl()->Components = QStringList { "Nothing" };
        f.log.clear();
        f.form->show();
        // Exactly one critical box is shown, and the program continues.
        QCOMPARE(seams.boxes.size(), 1);
        QCOMPARE(seams.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(seams.boxes[0].text,
            QStringLiteral(
                "CustomPropSave: component \"Nothing\" not found. (PropSaveMain, line 1325)"));
        // The read broke off: the form's own handler did not run.
        QCOMPARE(f.log, QStringList {});
        f.saver->StdCtrl()->Components = QStringList { "Edit1" };
        f.form->hide();
        f.form->show(); // not read before, so read now
        // The show that failed did not count as a read. After the hide saves, this show reads and
        // then runs the own handler.
        QCOMPARE(f.log, (QStringList { "own hide", "save Main", "read Main", "own show " }));
    }

    void saverGoneGivesTheFormItsHandlersBack()
    {
        TestSeams seams;
        auto file = fileWith(seams.folder() + "f.ini");
        TestForm f(file.get(), TPropSaveEvents::pseFormShowHide);
        f.saver->SetParent(f.form, true); // a second take-over changes nothing
        // Once the saver is deleted, the form's own handlers run alone, with no read or save
        // between them.
        delete f.saver;
        f.log.clear();
        f.form->show();
        f.form->hide();
        QCOMPARE(f.log, (QStringList { "own show ", "own hide" }));
    }

    void builtInSaversAreConstructedFirst()
    {
        QList<QObject *> created;
        // Records each component whose creation is reported, in order.
        GlobalCfg.Global_OnVimoCompGeneralEvent
            = [&](QObject *sender, int id, QObject *, QObject *, QVariant &) {
                  if (id == VCGE_ComponentCreated)
                      created << sender;
              };
        TForm form;
        auto *saver = new TPropSaveMain(&form);
        // The global hook is cleared before it would capture references to locals that are about
        // to go.
        GlobalCfg.Global_OnVimoCompGeneralEvent = nullptr;
        // Both built-in savers report their creation before the form saver itself does.
        QCOMPARE(created, (QList<QObject *> { saver->CtrlPosition(), saver->StdCtrl(), saver }));
        QCOMPARE(saver->CtrlPosition()->objectName(), QStringLiteral("CtrlPosition"));
        QCOMPARE(saver->StdCtrl()->PropSaveMain(), saver);
        QCOMPARE(saver->OwnForm(), &form);
    }
};

// Creates the application object that the windows in these tests need, then runs the slots in
// order.
QTEST_MAIN(TestPropSaveMain)
#include "tst_propsavemain.moc"
