/*
 * Drives the TvImageZoom control through Qt Test. Each private slot builds a control, sets a
 * picture and zoom state through its properties, and then checks the computed zoom, offsets,
 * scroll bars, coordinate mapping, callbacks or grabbed pixels. Helpers in the anonymous namespace
 * make solid-colour pictures, hand them to the control's Picture, and deliver synthetic wheel and
 * mouse events with sendEvent, so each event is handled before the call returns. Pixel checks use
 * Shown, which first places the control in an exposed window. Each data-driven slot pairs a _data
 * slot that adds rows with the slot that fetches them.
 */
#include "VimoCompGlobalCfg.h"
#include "testseams.h"
#include "vImageZoom.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a picture of one colour, so any pixel taken from its drawn area has a known expected
// value.
QImage solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Replaces the control's picture with the image as a bitmap graphic; the zoom and offset checks
// below rely on the control reacting to this call.
void setPicture(TvImageZoom &z, const QImage &img)
{
    z.Picture().SetGraphic(img, TGraphicKind::Bitmap);
}

// Sends one vertical wheel event at client point (10, 10) with the given angle delta. In the wheel
// rows below, a negative delta (toward the user) zooms in and 120 is one notch.
void wheel(QWidget &w, int delta)
{
    QWheelEvent e(QPointF(10, 10), w.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &e);
}

// Sends a synthetic mouse event. A release reports no buttons held, and a move reports NoButton as
// its own button but still lists the given button as held, which is how a drag looks to the
// control.
void mouse(QWidget &w, QEvent::Type type, QPoint p, Qt::MouseButton button)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)),
        type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// Chooses whether Shown keeps the default frame colour or removes the frame, so pixel checks can
// reach the edges.
enum Frame { WithFrame, NoFrame };

// A control in a shown window of the given outer size, black background.
struct Shown
{
    // Puts the control over the whole window at the given size with a black background. It then
    // waits until the window is exposed, so that later grabs paint real content.
    explicit Shown(QSize size, Frame frame = WithFrame)
    {
        zoom = new TvImageZoom(&window);
        zoom->setGeometry(QRect(QPoint(0, 0), size));
        zoom->SetBackgroundColor(clBlack);
        if (frame == NoFrame)
            zoom->SetBorderColor(clNone);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    TvImageZoom *zoom = nullptr;
};

} // namespace

class TestImageZoom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Pins the construction defaults: a 105 x 105 control, Zoom 100 but InternalZoom 0 until a
    // picture or size change computes it, no offset, no scroll bars and no picture.
    void defaultsAfterConstruction()
    {
        TvImageZoom z;
        QCOMPARE(z.width(), 105);
        QCOMPARE(z.height(), 105);
        QCOMPARE(z.Zoom(), 100);
        QCOMPARE(double(z.InternalZoom()), 0.0);
        QCOMPARE(z.ZoomOffset(), QPoint(0, 0));
        QVERIFY(!z.ScrollBar());
        QCOMPARE(z.TypeScrollBar(), TTypeScrollbar::tsNone);
        QCOMPARE(z.RotateType(), TRotateType::rt0);
        QVERIFY(z.DragAndMove());
        QCOMPARE(z.DragCursor(), crSizeAll);
        QCOMPARE(z.BorderColor(), clWindowFrame);
        QCOMPARE(z.BackgroundColor(), clNone);
        QVERIFY(z.ParentColor());
        QVERIFY(!z.ParentBackground());
        QVERIFY(z.ShowBackgroundText());
        QVERIFY(z.BackgroundText().isEmpty());
        QCOMPARE(z.ShowEditor(), TImageShowEditor::ieShowModal);
        QVERIFY(z.ShowPopupMenu());
        QVERIFY(!z.UseFocus());
        QVERIFY(!z.SaveInJPG());
        QVERIFY(!z.ReadOnly());
        QVERIFY(!z.Transparent());
        QVERIFY(!z.IncrementalDisplay());
        QVERIFY(!z.LockOriginalZoom() && !z.ReduceToFit() && !z.EnlargeToFit() && !z.Stretch());
        QVERIFY(!z.Picture().HasGraphic());
    }

    void generalEventsOnCreateAndLoad()
    {
        // The global hook records the sender and id of every general event, and the first value
        // passed in.
        QList<QPair<QObject *, int>> seen;
        QList<QVariant> values;
        GlobalCfg.Global_OnVimoCompGeneralEvent
            = [&](QObject *sender, int id, QObject *p1, QObject *p2, QVariant &value) {
                  QVERIFY(!p1 && !p2);
                  seen.append({ sender, id });
                  values.append(value);
                  value = 42; // changes are not seen by the control
              };
        // The control is built through LoadComponent with a setup that sets SaveInJPG. Afterwards
        // exactly two hook calls from it must have arrived, in order, the control must be out of
        // the loading state, and the property must have survived.
        auto *z = LoadComponent(new TvImageZoom, [](TvImageZoom &c) { c.SetSaveInJPG(true); });
        GlobalCfg.Global_OnVimoCompGeneralEvent = nullptr;
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0), (QPair<QObject *, int>(z, 1101)));
        QCOMPARE(seen.at(1), (QPair<QObject *, int>(z, 1102)));
        QCOMPARE(values.at(0).toInt(), 0);
        QVERIFY(!z->IsLoading());
        QVERIFY(z->SaveInJPG());
        delete z;
    }

    // At the default 105 x 105, a 1000 x 500 picture gives ratios 10.5 % and 21 %. The smaller one
    // is taken and cut to the whole number 10, which becomes the internal zoom too.
    void fitChoosesTheSmallerRatio()
    {
        TvImageZoom z;
        setPicture(z, solid(1000, 500, Qt::red));
        z.Fit();
        QCOMPARE(z.Zoom(), 10);
        QCOMPARE(double(z.InternalZoom()), 10.0);

        // With a quarter turn, 400 x 300 is laid out as 300 x 400, so the ratios are 35 % and
        // 26.25 %, and Fit gives 26.
        z.SetRotateType(TRotateType::rt090);
        setPicture(z, solid(400, 300, Qt::red));
        z.Fit();
        QCOMPARE(z.RotatedWidth(), 300);
        QCOMPARE(z.RotatedHeight(), 400);
        QCOMPARE(z.Zoom(), 26);
    }

    // 1000 x 1000 in 200 x 200 fits at 20 %. Since the zoom is already 20, Fit must not fire
    // OnChangeZoom, yet it still clears the pan offset that was set at 100 %.
    void fitWithSameResultOnlyResetsOffset()
    {
        TvImageZoom z;
        z.resize(200, 200);
        setPicture(z, solid(1000, 1000, Qt::red));
        z.SetZoom(20);
        z.SetZoom(100);
        z.SetZoomOffset(QPoint(30, 40));
        QCOMPARE(z.ZoomOffset(), QPoint(30, 40));
        z.SetZoom(20);
        int changes = 0;
        z.OnChangeZoom = [&](TvImageZoom *) { ++changes; };
        z.Fit();
        QCOMPARE(z.Zoom(), 20);
        QCOMPARE(changes, 0);
        QCOMPARE(z.ZoomOffset(), QPoint(0, 0));
    }

    // The fitting ratio 105 / 20000 is about 0.5 %, below the smallest zoom of 1. The zoom is
    // expected to stay at 100.
    void fitOfAHugePictureIsIgnored()
    {
        TvImageZoom z;
        setPicture(z, solid(20000, 200, Qt::red));
        z.Fit();
        QCOMPARE(z.Zoom(), 100);
    }

    // Zero and negative zooms are rejected, and setting 100 while already at 100 is no change, so
    // none of the three writes fires OnChangeZoom.
    void zoomPropertyGuards()
    {
        TvImageZoom z;
        int changes = 0;
        z.OnChangeZoom = [&](TvImageZoom *) { ++changes; };
        z.SetZoom(0);
        z.SetZoom(-3);
        z.SetZoom(100);
        QCOMPARE(changes, 0);
        z.SetZoom(1);
        QCOMPARE(changes, 1);
        // A 5 % step out from 1 stays at the minimum of 1. A 5 % step in from 1 still moves up to
        // 2, so small zooms can always grow.
        z.ZoomOut(5, false);
        QCOMPARE(z.Zoom(), 1);
        z.ZoomIn(5, false);
        QCOMPARE(z.Zoom(), 2);
    }

    // 800 x 400 reduced into 300 x 300 gives 300 / 800 = 37.5 %. The off-on toggle leaves that
    // fitted zoom in place, and a 25 % step starts from 37.5: 37.5 × 1.25 = 46.875, rounded up to
    // 47.
    void zoomStepsStartFromTheEffectiveZoom()
    {
        TvImageZoom z;
        z.resize(300, 300);
        setPicture(z, solid(800, 400, Qt::red));
        z.SetReduceToFit(true);
        QCOMPARE(double(z.InternalZoom()), 37.5);
        z.SetReduceToFit(false);
        z.SetReduceToFit(true);
        z.ZoomIn(25, false);
        QCOMPARE(z.Zoom(), 47);
    }

    // With the lock on, the view stays at 100 % whatever Zoom holds. Each 5 % step therefore
    // starts from 100 and gives 105 again, not 110.
    void lockKeepsTheViewAt100()
    {
        TvImageZoom z;
        setPicture(z, solid(50, 50, Qt::red));
        z.SetLockOriginalZoom(true);
        z.SetZoom(300);
        QCOMPARE(double(z.InternalZoom()), 100.0);
        z.ZoomIn(5, false);
        QCOMPARE(z.Zoom(), 105);
        z.ZoomIn(5, false);
        QCOMPARE(z.Zoom(), 105);
        QCOMPARE(double(z.InternalZoom()), 100.0);
    }

    // AutoFit reads true only when both ReduceToFit and EnlargeToFit are set, and writing it sets
    // both.
    void autoFitReadsBothFlags()
    {
        TvImageZoom z;
        z.SetReduceToFit(true);
        QVERIFY(!z.AutoFit());
        int changes = 0;
        z.OnChangeZoom = [&](TvImageZoom *) { ++changes; };
        z.SetAutoFit(true);
        QVERIFY(z.AutoFit() && z.EnlargeToFit());
        z.SetAutoFit(true);
        QCOMPARE(changes, 2); // every write recomputes
    }

    // While ParentColor holds, GetBackColor reads the parent's palette Window colour; choosing an
    // own colour clears ParentColor.
    void backgroundColorAndParentColor()
    {
        QWidget parent;
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, QColor(10, 20, 30));
        parent.setPalette(pal);
        auto *z = new TvImageZoom(&parent);
        QCOMPARE(z->GetBackColor(), RGBColor(10, 20, 30));
        z->SetBackgroundColor(clNone);
        QVERIFY(z->ParentColor());
        z->SetBackgroundColor(clBlack);
        QVERIFY(!z->ParentColor());
        QCOMPARE(z->GetBackColor(), clBlack);
        z->SetParentColor(true);
        QCOMPARE(z->GetBackColor(), RGBColor(10, 20, 30));
        // Taking the parent's colour gives up the own one, so the same
        // colour can be chosen again afterwards.
        QCOMPARE(z->BackgroundColor(), clNone);
        z->SetBackgroundColor(clBlack);
        QVERIFY(!z->ParentColor());
        QCOMPARE(z->GetBackColor(), clBlack);
    }

    // At 300000 % the 300-pixel-wide client covers 300 / 3000 = 0.1 picture pixels. At 30000 % it
    // covers exactly one pixel, which is stretched over the whole client.
    void hugeZoomsStayDefined()
    {
        // Picture size times zoom passes the 32-bit range here.
        Shown s(QSize(300, 200));
        TvImageZoom &z = *s.zoom;
        setPicture(z, solid(10000, 100, Qt::red));
        z.SetZoom(300000);
        TScaleInfo info = z.ScaleInfo();
        QCOMPARE(info.DstSize, QSize(300, 200));
        QCOMPARE(info.SrcSize, QSize(0, 0)); // a tenth of a pixel rounds to none
        z.SetZoom(30000);
        info = z.ScaleInfo();
        QCOMPARE(info.SrcSize, QSize(1, 1));
        QCOMPARE(z.grab().toImage().pixelColor(150, 100), QColor(Qt::red));
        // At the int maximum a further step must not wrap, and painting must still produce an
        // image.
        z.SetZoom(2147483647);
        z.ZoomIn(5, true);
        QCOMPARE(z.Zoom(), 2147483647);
        QVERIFY(!z.grab().isNull());
    }

    // Each zoom-in step multiplies by 1.05 and rounds up, and a zoom-out rounds down. So 100 gives
    // 105, then 110.25 → 111, then 116.55 → 117, while 100 × 0.95 = 95. Wheel deltas are summed,
    // so two half notches make one step and a lone half notch does nothing.
    void wheelNotchesZoom_data()
    {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("expected");
        QTest::newRow("toward the user zooms in") << QList<int> { -120 } << 105;
        QTest::newRow("away zooms out") << QList<int> { 120 } << 95;
        QTest::newRow("three notches in") << QList<int> { -120, -120, -120 } << 117;
        QTest::newRow("one event of two notches") << QList<int> { -240 } << 111;
        QTest::newRow("half notches add up") << QList<int> { -60, -60 } << 105;
        QTest::newRow("less than a notch does nothing") << QList<int> { -60 } << 100;
    }
    void wheelNotchesZoom()
    {
        QFETCH(QList<int>, deltas);
        TvImageZoom z;
        setPicture(z, solid(50, 50, Qt::red));
        // After construction Zoom already reads 100 but InternalZoom is 0, and SetZoom(100) alone
        // counts as no change. The detour through 101 makes the move to 100 a real change before
        // the wheel steps.
        z.SetZoom(101);
        z.SetZoom(100);
        for (int d : deltas)
            wheel(z, d);
        QTEST(z.Zoom(), "expected");
    }

    // Wheel events over the scroll bars zoom the control instead of scrolling. The horizontal bar
    // zooms in to 105 and leaves the offset at (0, 0), and the vertical bar zooms out by 105 ×
    // 0.95 = 99.75 → 99.
    void wheelOverTheScrollBarsZooms()
    {
        Shown s(QSize(300, 200));
        TvImageZoom &z = *s.zoom;
        z.SetScrollBar(true);
        setPicture(z, solid(1000, 800, Qt::red));
        QVERIFY(z.HorzScrollBar()->isVisible());
        wheel(*z.HorzScrollBar(), -120);
        QCOMPARE(z.Zoom(), 105);
        QCOMPARE(z.ZoomOffset(), QPoint(0, 0));
        wheel(*z.VertScrollBar(), 120);
        QCOMPARE(z.Zoom(), 99);
    }

    // When a handler sets handled, the built-in zoom is skipped. Both OnMouseWheelDown and the
    // general OnMouseWheel are checked, one at a time.
    void wheelHandlerStopsTheZoom()
    {
        TvImageZoom z;
        setPicture(z, solid(50, 50, Qt::red));
        z.SetZoom(101);
        z.SetZoom(100);
        z.OnMouseWheelDown
            = [](TvImageZoom *, Qt::KeyboardModifiers, QPoint, bool &handled) { handled = true; };
        wheel(z, -120);
        QCOMPARE(z.Zoom(), 100);
        z.OnMouseWheelDown = nullptr;
        z.OnMouseWheel = [](TvImageZoom *, Qt::KeyboardModifiers, int, QPoint, bool &handled) {
            handled = true;
        };
        wheel(z, -120);
        QCOMPARE(z.Zoom(), 100);
    }

    // At 100 %, 1000 x 800 in 300 x 200 allows offsets from (0, 0) to (700, 600), so (-5, 10000)
    // clamps to (0, 600). The centre is ((1000 - 300) / 2, (800 - 200) / 2) = (350, 300).
    void offsetClampsOnAScrollingView()
    {
        TvImageZoom z;
        z.resize(300, 200);
        setPicture(z, solid(1000, 800, Qt::red));
        QVERIFY(z.CanDrag());
        z.SetZoomOffset(QPoint(-5, 10000));
        QCOMPARE(z.ZoomOffset(), QPoint(0, 600));
        z.MoveToCenter();
        QCOMPARE(z.ZoomOffset(), QPoint(350, 300));
    }

    // 100 x 50 fits inside 300 x 200, so no pan offset can be kept and dragging is not offered.
    void wholePictureModeResetsOffset()
    {
        TvImageZoom z;
        z.resize(300, 200);
        setPicture(z, solid(100, 50, Qt::red));
        z.SetZoomOffset(QPoint(20, 20));
        QCOMPARE(z.ZoomOffset(), QPoint(0, 0));
        QVERIFY(!z.CanDrag());
    }

    void scrollBarsFollowTheView()
    {
        Shown s(QSize(415, 315));
        TvImageZoom &z = *s.zoom;
        // A shown control with its frame has no width taken from the client until scroll bars
        // appear.
        const int ext = z.width() - z.ClientWidth();
        QCOMPARE(ext, 0);
        z.SetScrollBar(true);
        setPicture(z, solid(1000, 800, Qt::red));
        QCOMPARE(z.TypeScrollBar(), TTypeScrollbar::tsBoth);
        QVERIFY(z.HorzScrollBar()->isVisible());
        // The bar's thickness is what the visible vertical bar takes from the client width.
        const int bar = 415 - z.ClientWidth();
        QVERIFY(bar > 0);
        // Ranges, pages and positions are picture pixels.
        QCOMPARE(z.HorzScrollBar()->pageStep(), z.ClientWidth());
        QCOMPARE(z.HorzScrollBar()->maximum(), 1000 - z.ClientWidth());
        QCOMPARE(z.VertScrollBar()->maximum(), 800 - z.ClientHeight());
        z.SetZoomOffset(QPoint(120, 30));
        QCOMPARE(z.HorzScrollBar()->value(), 120);
        QCOMPARE(z.VertScrollBar()->value(), 30);

        // Back to a fitting picture: bars hidden, client is the whole control.
        z.SetZoom(10);
        QCOMPARE(z.TypeScrollBar(), TTypeScrollbar::tsNone);
        QVERIFY(!z.HorzScrollBar()->isVisible());
        QCOMPARE(z.ClientWidth(), 415);
    }

    // The rows cover a zoom above and below 100 %. Each must give a page step of half the client
    // width in picture pixels, a single step of one pixel, and a maximum of the picture width less
    // the visible source width.
    void pageStepIsHalfTheClient_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("200 %") << 200;
        QTest::newRow("50 %") << 50;
    }
    void pageStepIsHalfTheClient()
    {
        QFETCH(int, zoom);
        Shown s(QSize(415, 315));
        TvImageZoom &z = *s.zoom;
        z.SetScrollBar(true);
        setPicture(z, solid(4000, 3000, Qt::red));
        z.SetZoom(zoom);
        const int client = z.ClientWidth();
        z.HorzScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(z.ZoomOffset().x(), client / 2);
        QCOMPARE(z.HorzScrollBar()->value(), client / 2);
        z.HorzScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(z.ZoomOffset().x(), client / 2 + 1);
        z.HorzScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(z.ZoomOffset().x(), 4000 - z.ScaleInfo().SrcSize.width());
    }

    // On a 50000-pixel-wide picture, a thumb drag to 40000 must reach both the zoom offset and the
    // bar value unchanged.
    void thumbTrackFarRightIsTaken()
    {
        Shown s(QSize(415, 315));
        TvImageZoom &z = *s.zoom;
        z.SetScrollBar(true);
        setPicture(z, solid(50000, 300, Qt::red));
        z.HorzScrollBar()->setSliderPosition(40000);
        z.HorzScrollBar()->triggerAction(QAbstractSlider::SliderMove);
        QCOMPARE(z.ZoomOffset().x(), 40000);
        QCOMPARE(z.HorzScrollBar()->value(), 40000);
    }

    // Without SetScrollBar the picture can still be dragged, but no bar is shown and the client
    // keeps all 300 pixels.
    void scrollModeWithoutBarsWantedKeepsThemHidden()
    {
        Shown s(QSize(300, 200));
        TvImageZoom &z = *s.zoom;
        setPicture(z, solid(1000, 800, Qt::red));
        QVERIFY(z.CanDrag());
        QCOMPARE(z.TypeScrollBar(), TTypeScrollbar::tsNone);
        QVERIFY(!z.HorzScrollBar()->isVisible());
        QCOMPARE(z.ClientWidth(), 300);
    }

    // Zooming in with centring shows 200 x 100 of 1000 x 400, so the offset is ((1000 - 200) / 2,
    // (400 - 100) / 2) = (400, 150). The following zoom-out passes false and keeps that offset.
    void zoomStepCanCentre()
    {
        TvImageZoom z;
        z.resize(200, 100);
        setPicture(z, solid(1000, 400, Qt::red));
        z.SetZoom(50);
        z.ZoomIn(100, true);
        QCOMPARE(z.Zoom(), 100);
        // Visible part 200 x 100 of 1000 x 400, centred.
        QCOMPARE(z.ZoomOffset(), QPoint(400, 150));
        z.ZoomOut(50, false);
        QCOMPARE(z.Zoom(), 50);
        QCOMPARE(z.ZoomOffset(), QPoint(400, 150));
    }

    // At 100 % the 100 x 100 picture is centred at (100, 50) in 300 x 200, so client (100, 50) is
    // picture (0, 0) and picture (99, 99) is client (199, 149).
    void controlMapsClientAndPicturePoints()
    {
        TvImageZoom z;
        z.resize(300, 200);
        setPicture(z, solid(100, 100, Qt::red));
        QCOMPARE(z.Src2Pict(QPoint(100, 50)), QPoint(0, 0));
        QCOMPARE(z.Pict2Src(QPoint(99, 99)), QPoint(199, 149));
        z.SetZoom(400);
        z.SetZoomOffset(QPoint(10, 5));
        // 400 %: a client pixel is a quarter picture pixel, from the offset on.
        QCOMPARE(z.Src2Pict(QPoint(40, 20)), QPoint(20, 10));
        QCOMPARE(z.Pict2Src(QPoint(20, 10)), QPoint(40, 20));
        // With offset (10, 5), client x 0 maps to picture x 10, and picture y 5 maps back to
        // client y 0.
        QCOMPARE(z.XSrc2Pict(0), 10);
        QCOMPARE(z.YPict2Src(5), 0);
    }

    // An empty picture has no size to divide by, and the mapping is expected to give -1.
    void emptyPictureMapsThroughTheZeroDivisor()
    {
        TvImageZoom z;
        z.resize(300, 200);
        setPicture(z, QImage());
        QCOMPARE(z.XSrc2Pict(10), -1);
    }

    // 1000 x 500 reduced into 105 x 105 gives 10.5 %, and into 210 x 210 gives 21 %. A resize
    // fires OnResize and refits, but not between BeginLoading and Loaded.
    void sizeChangesRecomputeUnlessLoading()
    {
        TvImageZoom z;
        setPicture(z, solid(1000, 500, Qt::red));
        z.SetReduceToFit(true);
        QCOMPARE(double(z.InternalZoom()), 10.5);
        z.show();
        int resized = 0;
        z.OnResize = [&](TvImageZoom *) { ++resized; };
        z.resize(210, 210);
        QCOMPARE(resized, 1);
        QCOMPARE(double(z.InternalZoom()), 21.0);

        z.BeginLoading();
        z.resize(420, 420);
        QCOMPARE(resized, 1);
        QCOMPARE(double(z.InternalZoom()), 21.0);
        z.Loaded();
    }

    // A 10-pixel mouse move pans by 10 divided by the zoom factor, against the move. At 50 % that
    // is 500 - 20 = 480, and at 200 % it is 500 - 5 = 495. After the release, a move without a
    // button must leave the offset alone.
    void panFollowsTheMouse_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("expectedX");
        QTest::newRow("50 %") << 50 << 480;
        QTest::newRow("200 %") << 200 << 495;
    }
    void panFollowsTheMouse()
    {
        QFETCH(int, zoom);
        TvImageZoom z;
        z.resize(300, 200);
        setPicture(z, solid(4000, 3000, Qt::red));
        z.SetZoom(zoom);
        z.SetZoomOffset(QPoint(500, 400));
        mouse(z, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
        QVERIFY(z.IsDragging());
        mouse(z, QEvent::MouseMove, QPoint(110, 100), Qt::LeftButton);
        QTEST(z.ZoomOffset().x(), "expectedX");
        QCOMPARE(z.ZoomOffset().y(), 400);
        mouse(z, QEvent::MouseButtonRelease, QPoint(110, 100), Qt::LeftButton);
        QVERIFY(!z.IsDragging());
        mouse(z, QEvent::MouseMove, QPoint(200, 150), Qt::NoButton);
        QTEST(z.ZoomOffset().x(), "expectedX");
    }

    // A picture that fits cannot be panned. The press shows the forbidden cursor and the move
    // leaves the offset at zero.
    void panIsRefusedOnAWholePicture()
    {
        TvImageZoom z;
        z.resize(300, 200);
        setPicture(z, solid(100, 50, Qt::red));
        mouse(z, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
        mouse(z, QEvent::MouseMove, QPoint(50, 50), Qt::LeftButton);
        QCOMPARE(z.ZoomOffset(), QPoint(0, 0));
        QCOMPARE(z.cursor().shape(), Qt::ForbiddenCursor);
        mouse(z, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::LeftButton);
    }

    // A right press does not start a drag, and with DragAndMove off a left press does not either.
    // One click is counted over the two press and release pairs.
    void onlyTheLeftButtonWithDragAndMovePans()
    {
        TvImageZoom z;
        z.resize(300, 200);
        setPicture(z, solid(4000, 3000, Qt::red));
        int clicks = 0;
        z.OnClick = [&](TvImageZoom *) { ++clicks; };
        mouse(z, QEvent::MouseButtonPress, QPoint(100, 100), Qt::RightButton);
        QVERIFY(!z.IsDragging());
        mouse(z, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::RightButton);

        z.SetDragAndMove(false);
        mouse(z, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
        QVERIFY(!z.IsDragging());
        mouse(z, QEvent::MouseMove, QPoint(50, 50), Qt::LeftButton);
        QCOMPARE(z.ZoomOffset(), QPoint(0, 0));
        mouse(z, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // At 100 % the red 100 x 50 picture fills x 100 to 199 and y 75 to 124. The pixels just
    // outside are the black background, and the corners show the frame colour.
    void paintsThePictureCentredOnTheBackground()
    {
        Shown s(QSize(300, 200));
        TvImageZoom &z = *s.zoom;
        setPicture(z, solid(100, 50, Qt::red));
        const QImage shot = z.grab().toImage();
        QCOMPARE(shot.size(), QSize(300, 200));
        // The picture sits at ((300 - 100) / 2, (200 - 50) / 2).
        QCOMPARE(shot.pixelColor(100, 75), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(199, 124), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(99, 75), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(150, 125), QColor(Qt::black));
        // The frame in the window-frame colour.
        QCOMPARE(shot.pixelColor(0, 0), ColorToQColor(clWindowFrame, z.palette()));
        QCOMPARE(shot.pixelColor(299, 199), ColorToQColor(clWindowFrame, z.palette()));

        // Removing the frame lets the background reach the edge, and clLime is drawn as Qt::green.
        z.SetBorderColor(clNone);
        QCOMPARE(z.grab().toImage().pixelColor(0, 0), QColor(Qt::black));
        z.SetBorderColor(clLime);
        QCOMPARE(z.grab().toImage().pixelColor(0, 100), QColor(Qt::green));
    }

    // With no picture and no frame, every sampled pixel is the black background.
    void emptyPictureShowsOnlyTheBackground()
    {
        Shown s(QSize(120, 80), NoFrame);
        const QImage shot = s.zoom->grab().toImage();
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7)
                QCOMPARE(shot.pixelColor(x, y), QColor(Qt::black));
    }

    // 2000 x 1000 in 300 x 200 gives ratios 15 % and 20 %, so 15 % wins and the picture is drawn
    // 300 x 150 at y (200 - 150) / 2 = 25. Rows 25 to 174 are blue, and the rows on either side
    // are black.
    void fittedPictureFillsItsRectangle()
    {
        Shown s(QSize(300, 200), NoFrame);
        TvImageZoom &z = *s.zoom;
        QImage img(2000, 1000, QImage::Format_RGB32);
        img.fill(Qt::blue);
        setPicture(z, img);
        z.Fit();
        QCOMPARE(z.Zoom(), 15);
        const TScaleInfo info = z.ScaleInfo();
        QCOMPARE(info.DstSize, QSize(300, 150));
        QCOMPARE(info.DstOffset, QPoint(0, 25));
        const QImage shot = z.grab().toImage();
        QCOMPARE(shot.pixelColor(150, 24), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(150, 25), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(150, 174), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(150, 175), QColor(Qt::black));
    }

    // Each paint covers the whole client area: the picture inside its
    // destination rectangle, the back colour around it, nothing left over
    // from before and no back colour under the picture.
    void paintCoversEveryPixelOnce_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("zoom"); // 0: fit
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("fit, wide") << QSize(2000, 1000) << 0 << QPoint();
        QTest::newRow("fit, tall") << QSize(500, 1500) << 0 << QPoint();
        QTest::newRow("100 %, smaller than the view") << QSize(120, 70) << 100 << QPoint();
        QTest::newRow("100 %, panned") << QSize(900, 700) << 100 << QPoint(333, 217);
        QTest::newRow("250 %, panned") << QSize(150, 90) << 250 << QPoint(31, 17);
        QTest::newRow("37 %, panned") << QSize(1500, 1100) << 37 << QPoint(101, 57);
    }
    void paintCoversEveryPixelOnce()
    {
        QFETCH(QSize, picture);
        QFETCH(int, zoom);
        QFETCH(QPoint, offset);
        Shown s(QSize(300, 200), NoFrame);
        TvImageZoom &z = *s.zoom;
        setPicture(z, solid(picture.width(), picture.height(), Qt::blue));
        if (zoom == 0) {
            z.Fit();
        } else {
            z.SetZoom(zoom);
            z.SetZoomOffset(offset);
        }
        const TScaleInfo info = z.ScaleInfo();
        const QRect drawn(info.DstOffset, info.DstSize);
        // The magenta fill exposes any pixel the paint leaves untouched, since magenta is neither
        // of the two expected colours.
        QImage shot(z.size(), QImage::Format_RGB32);
        shot.fill(Qt::magenta);
        z.render(&shot);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor expected = drawn.contains(x, y) ? QColor(Qt::blue) : QColor(Qt::black);
                if (shot.pixelColor(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) of %3").arg(x).arg(y).arg(
                        shot.pixelColor(x, y).name())));
            }
    }

    // The right half of the 400 x 400 picture is blue. At 100 % with x offset 150, client x 50
    // shows picture x 200, the first blue column.
    void pansShowTheRightPart()
    {
        Shown s(QSize(100, 100), NoFrame);
        TvImageZoom &z = *s.zoom;
        QImage img(400, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int y = 0; y < 400; ++y)
            for (int x = 200; x < 400; ++x)
                img.setPixelColor(x, y, Qt::blue);
        setPicture(z, img);
        z.SetZoomOffset(QPoint(150, 0));
        const QImage shot = z.grab().toImage();
        QCOMPARE(shot.pixelColor(49, 50), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(50, 50), QColor(Qt::blue));
    }

    // 400 x 300 turned is 300 x 400, centred in 500 x 500 at ((500 - 300) / 2, (500 - 400) / 2) =
    // (100, 50). Its rightmost column is x 100 + 300 - 1 = 399.
    void quarterTurnIsDrawnTurned()
    {
        Shown s(QSize(500, 500), NoFrame);
        TvImageZoom &z = *s.zoom;
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int x = 0; x < 400; ++x)
            img.setPixelColor(x, 0, Qt::red); // the top row
        setPicture(z, img);
        z.SetRotateType(TRotateType::rt090);
        const TScaleInfo info = z.ScaleInfo();
        QCOMPARE(info.DstSize, QSize(300, 400));
        QCOMPARE(info.DstOffset, QPoint(100, 50));
        const QImage shot = z.grab().toImage();
        // A clockwise turn puts the top row into the right column.
        QCOMPARE(shot.pixelColor(399, 60), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(398, 60), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(100, 50), QColor(Qt::white));
    }

    // With Stretch the 10 x 40 picture ignores its aspect ratio and covers the whole 200 x 100
    // client, corner to corner.
    void stretchDistortsOverTheClient()
    {
        Shown s(QSize(200, 100), NoFrame);
        TvImageZoom &z = *s.zoom;
        setPicture(z, solid(10, 40, Qt::red));
        z.SetStretch(true);
        const QImage shot = z.grab().toImage();
        QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(199, 99), QColor(Qt::red));
    }

    // The 20 x 20 picture is centred at (40, 40), so client (45, 45) is green picture and (50, 50)
    // is its red pixel. With Transparent on, the green shows the black background while the red
    // stays.
    void transparentColourShowsTheBackground()
    {
        Shown s(QSize(100, 100), NoFrame);
        TvImageZoom &z = *s.zoom;
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::green); // bottom-left pixel decides the transparent colour
        img.setPixelColor(10, 10, Qt::red);
        setPicture(z, img);
        QCOMPARE(z.grab().toImage().pixelColor(45, 45), QColor(Qt::green));
        z.SetTransparent(true);
        const QImage shot = z.grab().toImage();
        QCOMPARE(shot.pixelColor(45, 45), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(50, 50), QColor(Qt::red));
    }

    // White window text on black makes any drawn text differ from the plain grab. The checks look
    // for non-black pixels near the middle row and black near the top, and turning the text off
    // must give the plain image back.
    void backgroundTextIsDrawnOnlyWhenAsked()
    {
        Shown s(QSize(200, 100), NoFrame);
        TvImageZoom &z = *s.zoom;
        QPalette pal = z.palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        z.setPalette(pal);
        z.SetBackgroundColor(clBlack);
        const QImage plain = z.grab().toImage();
        z.SetBackgroundText(QStringLiteral("žádný obrázek"));
        const QImage withText = z.grab().toImage();
        QVERIFY(plain != withText);
        // Centred: the text's pixels lie around the middle row.
        bool middle = false;
        for (int x = 0; x < 200 && !middle; ++x)
            middle = withText.pixelColor(x, 50) != QColor(Qt::black)
                || withText.pixelColor(x, 48) != QColor(Qt::black);
        QVERIFY(middle);
        QCOMPARE(withText.pixelColor(100, 2), QColor(Qt::black));
        z.SetShowBackgroundText(false);
        QCOMPARE(z.grab().toImage(), plain);
    }

    // With UseFocus on, a click gives the control the focus. The focus rectangle is then drawn
    // just inside the frame as a dotted inversion.
    void focusOnClickDrawsTheFocusRectangle()
    {
        Shown s(QSize(100, 100));
        TvImageZoom &z = *s.zoom;
        s.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        z.SetUseFocus(true);
        QVERIFY(!z.hasFocus());
        mouse(z, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
        mouse(z, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::LeftButton);
        QVERIFY(z.hasFocus());
        const QImage shot = z.grab().toImage();
        // Inside the frame, every other pixel inverts the black background.
        QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(2, 1), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(3, 1), QColor(Qt::white));
    }

    void clickWithoutFocusIsDropped()
    {
        // A hidden control cannot take the focus, so its click goes nowhere.
        TvImageZoom z;
        z.resize(300, 200);
        setPicture(z, solid(4000, 3000, Qt::red));
        z.SetUseFocus(true);
        int downs = 0;
        z.OnMouseDown
            = [&](TvImageZoom *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++downs; };
        mouse(z, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
        QCOMPARE(downs, 0);
        QVERIFY(!z.IsDragging());
        z.SetUseFocus(false);
        // Once UseFocus is off, the same press reaches OnMouseDown and starts a drag, since 4000 x
        // 3000 does not fit 300 x 200.
        mouse(z, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
        QCOMPARE(downs, 1);
        QVERIFY(z.IsDragging());
    }

    // The control's own red fills its client until ParentBackground is set. From then on the
    // window's green palette fill shows through.
    void parentBackgroundLeavesTheClientUnfilled()
    {
        QWidget window;
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(0, 128, 0));
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        auto *z = new TvImageZoom(&window);
        z->setGeometry(0, 0, 100, 100);
        z->SetBorderColor(clNone);
        z->SetBackgroundColor(clRed);
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.grab().toImage().pixelColor(50, 50), QColor(Qt::red));
        z->SetParentBackground(true);
        QCOMPARE(window.grab().toImage().pixelColor(50, 50), QColor(0, 128, 0));
    }

    // Loading a PNG file sets the graphic kind from the file and fires OnChangeZoom once. The 40 x
    // 30 picture fits the default 105 x 105, so the view stays at 100 %.
    void loadingAFileReplacesThePicture()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(solid(40, 30, Qt::red).save(png));
        TvImageZoom z;
        int changes = 0;
        z.OnChangeZoom = [&](TvImageZoom *) { ++changes; };
        z.Picture().LoadFromFile(png);
        QCOMPARE(z.Picture().Kind(), TGraphicKind::Png);
        QCOMPARE(z.Picture().Width(), 40);
        QCOMPARE(changes, 1);
        QCOMPARE(double(z.InternalZoom()), 100.0);
    }

    // The rows are a damaged PNG, a file named as a metafile holding repeated bytes, and plain
    // text named as a JPEG.
    void badFilesKeepTheOldPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("damaged png") << "b.png" << QByteArray("\x89PNG\r\n\x1a\nbroken", 14);
        QTest::newRow("metafile") << "c.emf" << QByteArray(64, '\1');
        QTest::newRow("text") << "d.jpg" << QByteArray("just text");
    }
    void badFilesKeepTheOldPicture()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        TvImageZoom z;
        setPicture(z, solid(40, 30, Qt::red));
        // Each bad file must throw EInvalidGraphic and leave the earlier 40-pixel-wide picture in
        // place, and a missing file must throw the same.
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, z.Picture().LoadFromFile(f.fileName()));
        QCOMPARE(z.Picture().Width(), 40);
        QVERIFY_THROWS_EXCEPTION(
            EInvalidGraphic, z.Picture().LoadFromFile(dir.filePath("missing.png")));
    }

    // TestSeams records message boxes instead of showing them. An exception thrown from
    // OnMouseWheel must be caught by the control and shown as one critical box carrying the
    // exception's text.
    void handlerFailuresAreShownNotThrown()
    {
        TestSeams seams;
        TvImageZoom z;
        setPicture(z, solid(50, 50, Qt::red));
        z.OnMouseWheel = [](TvImageZoom *, Qt::KeyboardModifiers, int, QPoint, bool &) {
            throw std::runtime_error("wheel failed");
        };
        wheel(z, -120);
        QCOMPARE(seams.boxes.size(), 1);
        QCOMPARE(seams.boxes.at(0).icon, QMessageBox::Critical);
        QCOMPARE(seams.boxes.at(0).text, QStringLiteral("wheel failed"));
    }
};

QTEST_MAIN(TestImageZoom)
#include "tst_imagezoom.moc"
