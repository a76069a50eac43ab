/*
 * Drives the image editor form and its base dialog through real key presses and mouse clicks. Each
 * modal case first registers a callback with whenModalFormOpens, then makes the blocking call. The
 * callback runs once the form is the active modal window, does the user's steps and ends the form.
 * The tests check the dialog's result, the picture handed back, and the bounds remembered in
 * LastEditorBounds and in a settings file between runs. Other tests cover the track bars and the
 * zoom, the tab order, the popup menus, the general events reported through GlobalCfg, and the
 * dialog's font and glyphs.
 */
#include "PropSaveFile.h"
#include "VimoCompGlobalCfg.h"
#include "vHTMLLabel.h"
#include "vImageEdit.h"
#include "vImageZoom.h"
#include "vImprovedComps.h"

#include "modalform.h"
#include "testpictures.h"
#include "testseams.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Runs the work on the editor once it is the active modal window.
void whenEditorOpens(std::function<void(TvImageEditForm &)> work)
{
    // The callback must be registered before the call that shows the form modally, because that
    // call blocks until the form ends.
    whenModalFormOpens<TvImageEditForm>(std::move(work));
}

// The modeless editor that is open, if any.
TvImageEditForm *openEditor()
{
    // A modeless editor is not reported as the active modal widget, so it is looked up among the
    // visible top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<TvImageEditForm *>(w); e && e->isVisible())
            return e;
    return nullptr;
}

// A key pressed as the user presses it: it goes to the widget with the focus.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    // QVERIFY returns from this helper on failure, so no key is sent to a null widget.
    QVERIFY(target);
    QTest::keyClick(target, k, modifiers);
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

QColor shown(TvImageEditForm &e)
{
    // Pixel (0, 0) of the picture the editor's image view shows, which is the adjusted result and
    // not the original.
    return e.Img()->Picture().Graphic().pixelColor(0, 0);
}

// The positions of all five track bars, with a defaulted == so QCOMPARE can compare them as one
// value.
struct Bars
{
    int all, contrast, r, g, b;
    bool operator==(const Bars &) const = default;
};

Bars bars(TvImageEditForm &e)
{
    return { e.trBrAll()->value(), e.trContr()->value(), e.trBrR()->value(), e.trBrG()->value(),
        e.trBrB()->value() };
}

} // namespace

class TestImageEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Cleared before each test, so every editor starts from its default size, and a test can check
    // what closing one stores.
    void init() { LastEditorBounds = TRect(); }

    void baseFormEndsByItsButtons_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Ok") << "ok" << int(mrOk);
        // Return pressed while Ok has the focus ends the dialog as if Ok were clicked.
        QTest::newRow("Enter on the focused Ok") << "enter" << int(mrOk);
        QTest::newRow("Storno") << "cancel" << int(mrCancel);
        QTest::newRow("Esc") << "esc" << int(mrCancel);
        // Closing the window, like Esc and Storno, gives mrCancel.
        QTest::newRow("window closed") << "close" << int(mrCancel);
    }
    void baseFormEndsByItsButtons()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        TvDlgBaseForm form;
        QSize size;
        whenModalFormOpens<TvDlgBaseForm>([&](TvDlgBaseForm &f) {
            size = f.size();
            f.btOk()->setFocus();
            if (how == QLatin1String("ok"))
                click(f.btOk());
            else if (how == QLatin1String("enter"))
                key(Qt::Key_Return);
            else if (how == QLatin1String("cancel"))
                click(f.btCancel());
            else if (how == QLatin1String("esc"))
                key(Qt::Key_Escape);
            else
                f.close();
        });
        QCOMPARE(form.ShowModal(), result);
        // The base dialog always opens at this fixed size.
        QCOMPARE(size, QSize(413, 217));
    }

    void modelessIsNeverEditable()
    {
        TPicture picture;
        picture.SetGraphic(solid(20, 10, Qt::red), TGraphicKind::Bitmap);
        // The fourth argument false shows the editor modelessly: the call returns at once, and it
        // returns false even though editing was asked for.
        QVERIFY(!ShowImageEditor(nullptr, &picture, nullptr, false, true));
        QPointer<TvImageEditForm> editor = openEditor();
        QVERIFY(editor);
        QVERIFY(!editor->isModal());
        QVERIFY(editor->btClose()->isVisible());
        // A modeless editor offers only Close, so nothing can be handed back.
        QVERIFY(!editor->btOk()->isVisible() && !editor->btCancel()->isVisible());
        QCOMPARE(editor->Img()->Picture().Width(), 20);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        const QRect bounds = editor->frameGeometry();
        click(editor->btClose());
        // The form deletes itself once closed; QTRY_VERIFY waits for that through the QPointer.
        QTRY_VERIFY(editor.isNull());
        // On closing, the editor stores its frame geometry for the next editor.
        QCOMPARE(LastEditorBounds.toQRect(), bounds);
    }

    void modalEditableHandsTheResultBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("result");
        QTest::newRow("Ok") << "ok" << true;
        QTest::newRow("Cancel") << "cancel" << false;
        QTest::newRow("Esc") << "esc" << false;
    }
    void modalEditableHandsTheResultBack()
    {
        QFETCH(QString, how);
        QFETCH(bool, result);
        TPicture picture;
        picture.SetGraphic(solid(20, 10, QColor(100, 100, 100)), TGraphicKind::Jpeg);
        whenEditorOpens([how](TvImageEditForm &e) {
            QVERIFY(
                e.btOk()->isVisible() && e.btCancel()->isVisible() && !e.btClose()->isVisible());
            e.trBrAll()->setFocus();
            // One PageUp on the overall brightness bar moves it by 20, so 100 becomes 120.
            key(Qt::Key_PageUp); // brightness +20
            if (how == QLatin1String("ok"))
                click(e.btOk());
            else if (how == QLatin1String("cancel"))
                click(e.btCancel());
            else
                key(Qt::Key_Escape);
        });
        QCOMPARE(ShowImageEditor(nullptr, &picture, nullptr, true, true), result);
        // The picture keeps its graphic kind whether the result is taken or not.
        QCOMPARE(picture.Kind(), TGraphicKind::Jpeg);
        QCOMPARE(picture.Graphic().pixelColor(3, 3),
            result ? QColor(120, 120, 120) : QColor(100, 100, 100));
    }

    void okWithoutChangeGivesTheSamePictureToABitmap()
    {
        TBitmap bitmap(solid(5, 4, QColor(1, 2, 3)));
        whenEditorOpens([](TvImageEditForm &e) { click(e.btOk()); });
        // With a bitmap as the target instead of a picture, Ok without any change still returns
        // true and keeps the size and pixels.
        QVERIFY(ShowImageEditor(&bitmap, nullptr, nullptr, true, true));
        QCOMPARE(QSize(bitmap.Width(), bitmap.Height()), QSize(5, 4));
        QCOMPARE(bitmap.Image().pixelColor(4, 3), QColor(1, 2, 3));
    }

    void viewingEditorEndsWithFalse_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Close") << false;
        QTest::newRow("Esc") << true;
    }
    void viewingEditorEndsWithFalse()
    {
        QFETCH(bool, esc);
        TPicture picture;
        picture.SetGraphic(solid(20, 10, QColor(100, 100, 100)), TGraphicKind::Bitmap);
        whenEditorOpens([esc](TvImageEditForm &e) {
            QVERIFY(
                !e.btOk()->isVisible() && !e.btCancel()->isVisible() && e.btClose()->isVisible());
            e.trBrAll()->setFocus();
            key(Qt::Key_PageUp);
            // The preview shows the change, but it never reaches the picture (checked after the
            // call).
            QCOMPARE(shown(e), QColor(120, 120, 120));
            // No button is the default one: Enter on a track bar ends nothing.
            key(Qt::Key_Return);
            QVERIFY(e.isVisible());
            if (esc)
                key(Qt::Key_Escape);
            else
                click(e.btClose());
        });
        // A viewing editor always returns false, whether it ends by Close or by Esc.
        QVERIFY(!ShowImageEditor(nullptr, &picture, nullptr, true, false));
        QCOMPARE(picture.Graphic().pixelColor(0, 0), QColor(100, 100, 100));
    }

    void ownerDestroyedWhileTheFormRunsModally_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("editing editor") << "edit" << 0;
        QTest::newRow("viewing editor, 300 ms later") << "view" << 300;
        QTest::newRow("base form") << "base" << 0;
    }
    void ownerDestroyedWhileTheFormRunsModally()
    {
        // The call returns as cancelled and nothing is freed twice (this
        // test also runs clean under a memory checker).
        QFETCH(QString, form);
        QFETCH(int, delayMs);
        // The owner comes from the test helpers; it is deleted from a timer while the form's modal
        // loop is still running.
        QWidget *owner = newActiveOwner();
        QVERIFY(owner);
        QPointer<QWidget> ownerAlive(owner);
        bool ran = false;
        whenModalFormOpens<TvDlgBaseForm>([&ran, owner, delayMs](TvDlgBaseForm &) {
            ran = true;
            // With delay 0 the owner goes as soon as the loop returns to events; the 300 ms row
            // deletes it later, while the viewing editor is idle.
            QTimer::singleShot(delayMs, [owner] { delete owner; });
        });
        TPicture picture;
        picture.SetGraphic(solid(20, 10, QColor(100, 100, 100)), TGraphicKind::Bitmap);
        if (form == QLatin1String("base")) {
            auto *base = new TvDlgBaseForm(owner);
            // The base form is a child of the owner, so deleting the owner also destroys it; the
            // QPointer shows that.
            QPointer<TvDlgBaseForm> alive(base);
            QCOMPARE(base->ShowModal(), mrCancel);
            QVERIFY(alive.isNull());
        } else {
            QVERIFY(
                !ShowImageEditor(nullptr, &picture, nullptr, true, form == QLatin1String("edit")));
        }
        QVERIFY(ran);
        // Every row must really delete the owner inside the callback.
        QVERIFY(ownerAlive.isNull());
        QCOMPARE(picture.Graphic().pixelColor(0, 0), QColor(100, 100, 100));
        // No modal window is left behind for the tests that follow.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void nextEditorTakesTheLastSize()
    {
        TPicture picture;
        picture.SetGraphic(solid(20, 10, Qt::red), TGraphicKind::Bitmap);
        QSize first;
        whenEditorOpens([&first](TvImageEditForm &e) {
            first = e.size();
            e.resize(800, 600);
            key(Qt::Key_Escape);
        });
        ShowImageEditor(nullptr, &picture, nullptr, true, false);
        // The default size, because init cleared the remembered bounds.
        QCOMPARE(first, QSize(616, 425));
        QSize second;
        whenEditorOpens([&second](TvImageEditForm &e) {
            second = e.size();
            key(Qt::Key_Escape);
        });
        ShowImageEditor(nullptr, &picture, nullptr, true, false);
        // The second editor opens at the size the first one had when it was closed.
        QCOMPARE(second, QSize(800, 600));
    }

    void settingsFileKeepsTheEditorsBounds()
    {
        QTemporaryDir dir;
        TPropSaveFile settings;
        // Loads a file in an empty temporary directory, so the section read below exists only if
        // the editor wrote it.
        settings.LoadFile(dir.filePath(QStringLiteral("kit.ini")));
        TPicture picture;
        picture.SetGraphic(solid(20, 10, Qt::red), TGraphicKind::Bitmap);
        TRect bounds;
        whenEditorOpens([&bounds](TvImageEditForm &e) {
            e.resize(700, 500);
            bounds = e.BoundsRect();
            key(Qt::Key_Escape);
        });
        ShowImageEditor(nullptr, &picture, &settings, true, false);
        // Saved when the editor was hidden.
        const QString section = QStringLiteral("vImageEditForm_XY");
        // The default -1 makes a missing key fail the comparison instead of passing by chance.
        QCOMPARE(settings.ReadInteger(section, QStringLiteral("Left"), -1), bounds.Left);
        QCOMPARE(settings.ReadInteger(section, QStringLiteral("Right"), -1), bounds.Right);
        QCOMPARE(settings.ReadInteger(section, QStringLiteral("Bottom"), -1), bounds.Bottom);
    }

    void trackBarsFollowTheBrightness()
    {
        TPicture picture;
        picture.SetGraphic(solid(4, 4, QColor(100, 100, 100)), TGraphicKind::Bitmap);
        whenEditorOpens([](TvImageEditForm &e) {
            e.trBrAll()->setFocus();
            key(Qt::Key_PageUp);
            key(Qt::Key_PageUp);
            // Moving the overall bar also moves the three channel bars to the same value.
            QCOMPARE(bars(e), (Bars { 40, 0, 40, 40, 40 }));
            QCOMPARE(shown(e), QColor(140, 140, 140));

            click(e.bt2());
            // bt2 switches the stacked widget to the second page and checks only its own button.
            QCOMPARE(e.pcEdit()->currentWidget(), e.ts2());
            QVERIFY(e.bt2()->isChecked() && !e.bt1()->isChecked());
            e.trBrG()->setFocus();
            for (int i = 0; i < 2; ++i)
                key(Qt::Key_PageDown);
            for (int i = 0; i < 10; ++i)
                key(Qt::Key_Left);
            QCOMPARE(bars(e), (Bars { 40, 0, 40, -10, 40 }));
            // Computed from the original, never from the shown result.
            QCOMPARE(shown(e), QColor(140, 90, 140));

            e.Img()->SetZoom(300);
            // Ctrl+Q resets all bars and the zoom, which had been set to 300.
            key(Qt::Key_Q, Qt::ControlModifier);
            QCOMPARE(bars(e), (Bars { 0, 0, 0, 0, 0 }));
            QCOMPARE(shown(e), QColor(100, 100, 100));
            QCOMPARE(e.Img()->Zoom(), 100);

            click(e.bt1());
            e.trContr()->setFocus();
            // PageUp on the contrast bar moves it by 10, not by 20 as on the brightness bars.
            key(Qt::Key_PageUp);
            QCOMPARE(bars(e), (Bars { 0, 10, 0, 0, 0 }));
            click(e.btReload()); // the link does the same
            QCOMPARE(bars(e), (Bars { 0, 0, 0, 0, 0 }));
            QCOMPARE(shown(e), QColor(100, 100, 100));
            key(Qt::Key_Escape);
        });
        ShowImageEditor(nullptr, &picture, nullptr, true, false);
    }

    void tabKeyWalksTheBar()
    {
        TPicture picture;
        picture.SetGraphic(solid(20, 10, Qt::red), TGraphicKind::Bitmap);
        QStringList order;
        whenEditorOpens([&order](TvImageEditForm &e) {
            e.btClose()->setFocus();
            for (int i = 0; i < 6; ++i) {
                // The names are recorded before each Tab, so the list starts with the button given
                // the focus.
                order.append(QApplication::focusWidget()->objectName());
                key(Qt::Key_Tab);
            }
            key(Qt::Key_Escape);
        });
        ShowImageEditor(nullptr, &picture, nullptr, true, false);
        QCOMPARE(order,
            QStringList({ QStringLiteral("btClose"), QStringLiteral("btZoomIn"),
                QStringLiteral("btZoomOut"), QStringLiteral("btZoomFit"), QStringLiteral("trBrAll"),
                QStringLiteral("trContr") }));
    }

    void zoomButtonsAndShortcuts()
    {
        TPicture picture;
        // A picture far larger than the editor, so the fitted zoom is below 100 percent.
        picture.SetGraphic(solid(2000, 1000, Qt::red), TGraphicKind::Bitmap);
        whenEditorOpens([](TvImageEditForm &e) {
            const long double fitted = e.Img()->InternalZoom();
            QVERIFY(fitted < 100);
            click(e.btZoomIn());
            // Zooming in multiplies the fitted zoom by 1.25 and rounds it up to a whole
            // percentage.
            QCOMPARE(e.Img()->Zoom(), int(std::ceil(1.25L * fitted)));
            key(Qt::Key_O, Qt::ControlModifier);
            QVERIFY(e.Img()->Zoom() < int(std::ceil(1.25L * fitted)));
            key(Qt::Key_F, Qt::ControlModifier);
            // Ctrl+F gives back exactly the same fitted zoom, not a rounded one.
            QCOMPARE(e.Img()->InternalZoom(), fitted);
            key(Qt::Key_Escape);
        });
        ShowImageEditor(nullptr, &picture, nullptr, true, false);
    }

    void popupMenus()
    {
        TPicture picture;
        picture.SetGraphic(solid(200, 100, Qt::red), TGraphicKind::Bitmap);
        whenEditorOpens([](TvImageEditForm &e) {
            QVERIFY(e.Img()->PopupMenu());
            // On the picture its own menu, without the editor item.
            QTest::mouseClick(e.windowHandle(), Qt::RightButton, {}, e.Img()->geometry().center());
            QTRY_VERIFY(e.Img()->PopupMenu()->isVisible());
            QVERIFY(!e.Img()->FindPopupItem(22)->isVisible());
            QVERIFY(e.Img()->FindPopupItem(21)->isEnabled()); // the editor's picture can change
            e.Img()->PopupMenu()->hide();
            // Elsewhere the form's menu.
            QTest::mouseClick(
                e.windowHandle(), Qt::RightButton, {}, e.Panel5()->mapTo(&e, QPoint(200, 5)));
            QTRY_VERIFY(e.pmImg()->isVisible());
            e.pmImg()->hide();
            key(Qt::Key_Escape);
        });
        ShowImageEditor(nullptr, &picture, nullptr, true, false);
    }

    void generalEvents()
    {
        QList<int> events;
        // Records only the event ids sent by the editor form; other senders are ignored.
        GlobalCfg.Global_OnVimoCompGeneralEvent
            = [&events](QObject *sender, int id, QObject *, QObject *, QVariant &) {
                  if (qobject_cast<TvImageEditForm *>(sender))
                      events.append(id);
              };
        TPicture picture;
        whenEditorOpens([](TvImageEditForm &e) { click(e.btClose()); });
        ShowImageEditor(nullptr, &picture, nullptr, true, false);
        // The hook captures a local list by reference, so it is cleared before the list goes out
        // of scope.
        GlobalCfg.Global_OnVimoCompGeneralEvent = nullptr;
        // Shown, then activated, then closed, each exactly once and in that order.
        QCOMPARE(events, (QList<int> { VCGE_DialogShow, VCGE_DialogActivate, VCGE_DialogClose }));
    }

    void dialogFontAndGlyphs()
    {
        TestSeams seams;
        TvImageEditForm e;
        QCOMPARE(e.font().family(), GlobalCfg.vDBToolCfg.vDlg_DefaultFont);
        // The dialog font has a fixed pixel size of 11, whatever the system font is.
        QCOMPARE(e.font().pixelSize(), 11);
        QCOMPARE(e.ImgDlgEna()->Count(), 9);
        QCOMPARE(e.ImgZoomEna()->Count(), 4);
        for (int i = 0; i < 9; ++i)
            QVERIFY(e.ImgDlgEna()->ShownImage(i).pixelColor(8, 8).alpha() > 0
                || e.ImgDlgEna()->ShownImage(i).pixelColor(4, 4).alpha() > 0);
        QCOMPARE(e.btZoomFit()->ImageIndex(), 0);
        QCOMPARE(e.btClose()->ImageIndex(), 2);
        // The editor's own picture view offers no further image editor.
        QCOMPARE(e.Img()->ShowEditor(), TImageShowEditor::ieNone);
        QCOMPARE(e.windowTitle(), QStringLiteral("Úprava obrázku"));
    }
};

QTEST_MAIN(TestImageEditor)
#include "tst_imageeditor.moc"
