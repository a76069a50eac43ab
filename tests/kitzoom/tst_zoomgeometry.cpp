/*
 * Table-driven tests for the zoom geometry helpers. They run each computation as a plain function
 * on sizes, zooms and offsets, with no widget involved: the effective zoom, the fit zoom, the
 * zoom-in and zoom-out steps, the view computed from a `ViewInput`, offset clamping,
 * client-to-picture mapping, scroll positions and mouse panning. Each `_data` slot builds rows of
 * inputs and expected results, and the slot of the same name fetches one row and checks a single
 * call.
 */
#include "vImageZoomGeometry.h"

#include <QtTest>

class TestZoomGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Columns follow the order of the `ZoomRequest` fields used below: the rotated picture size,
    // the requested zoom in percent, the lock, reduce and enlarge flags, and the outer size to fit
    // into.
    void effectiveZoom_data()
    {
        QTest::addColumn<QSize>("rotated");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("reduce");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<double>("expected");

        // A 105 x 105 box keeps the ratios readable: 105 / 1000 and 105 / 500 give 0.105 and 0.21.
        const QSize c105(105, 105);
        QTest::newRow("plain zoom")
            << QSize(1000, 500) << 100 << false << false << false << c105 << 100.0;
        // With the lock set, the expected value is 100 even though zoom is 300 and both fit flags
        // are on.
        QTest::newRow("lock wins over zoom and fit")
            << QSize(1000, 500) << 300 << true << true << true << c105 << 100.0;
        QTest::newRow("reduce: fits already")
            << QSize(100, 50) << 100 << false << true << false << c105 << 100.0;
        // 1000 x 500 does not fit in 105 x 105, so the smaller ratio, min(0.105, 0.21), is used as
        // a percentage without truncation: 10.5.
        QTest::newRow("reduce: smaller ratio, unrounded")
            << QSize(1000, 500) << 100 << false << true << false << c105 << 10.5;
        // At the requested 200 %, the 100 x 50 picture becomes 200 x 100, which is too wide for
        // 105. The fit then gives min(105 / 100, 105 / 50) = 1.05, so 105 %.
        QTest::newRow("reduce tests the requested zoom")
            << QSize(100, 50) << 200 << false << true << false << c105 << 105.0;
        // 50 x 25 in 400 x 300 gives min(400 / 50, 300 / 25) = min(8, 12), so 800 %.
        QTest::newRow("enlarge: smaller both ways")
            << QSize(50, 25) << 100 << false << false << true << QSize(400, 300) << 800.0;
        // Enlarging needs the picture to be smaller on both axes. A width equal to the outer width
        // keeps the requested 100.
        QTest::newRow("enlarge: exactly as wide is not enlarged")
            << QSize(400, 100) << 100 << false << false << true << QSize(400, 300) << 100.0;
        // A 5000 x 1 picture keeps 100 % even with both fit flags on and a box far narrower than
        // the picture.
        QTest::newRow("one pixel high is never fitted")
            << QSize(5000, 1) << 100 << false << true << true << c105 << 100.0;
        QTest::newRow("empty picture keeps the zoom")
            << QSize(0, 0) << 70 << false << true << true << c105 << 70.0;
        // 10000 * 2000000 is beyond a 32-bit int. The expected 3.0 is 300 / 10000 as a percentage,
        // so the test checks that the fit ratio is computed without that product wrapping.
        QTest::newRow("huge zoom does not overflow")
            << QSize(10000, 10000) << 2000000 << false << true << false << QSize(400, 300) << 3.0;
    }
    void effectiveZoom()
    {
        QFETCH(QSize, rotated);
        QFETCH(int, zoom);
        QFETCH(bool, lock);
        QFETCH(bool, reduce);
        QFETCH(bool, enlarge);
        QFETCH(QSize, outer);
        QFETCH(double, expected);
        // Aggregate initialisation relies on the field order matching the column order above.
        ZoomRequest r { rotated, zoom, lock, reduce, enlarge, outer };
        QCOMPARE(double(EffectiveZoom(r)), expected);
    }

    // The fit zoom is an int: the ratio as a percentage, truncated. For example, 1000 x 500 in 105
    // x 105 gives 10.5, which becomes 10.
    void fitZoom_data()
    {
        QTest::addColumn<QSize>("rotated");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<int>("expected");
        QTest::newRow("wide picture") << QSize(1000, 500) << QSize(105, 105) << 10;
        // Turned by 90 degrees, 400 x 300 becomes 300 x 400. That gives min(105 / 300, 105 / 400)
        // = 0.2625, truncated to 26.
        QTest::newRow("turned 400x300")
            << RotatedSize(400, 300, TRotateType::rt090) << QSize(105, 105) << 26;
        // 105 / 20000 = 0.00525, that is 0.525 %, which truncates to 0.
        QTest::newRow("more than 100 times larger") << QSize(20000, 200) << QSize(105, 105) << 0;
        // min(105 / 10, 105 / 20) = 5.25, so 525: the fit also enlarges.
        QTest::newRow("small picture enlarges") << QSize(10, 20) << QSize(105, 105) << 525;
        QTest::newRow("no picture") << QSize(0, 0) << QSize(105, 105) << 0;
    }
    void fitZoom()
    {
        QFETCH(QSize, rotated);
        QFETCH(QSize, outer);
        QFETCH(int, expected);
        QCOMPARE(FitZoom(rotated, outer), expected);
    }

    // The step multiplies the internal zoom by (1 ± percent / 100). Zooming in takes the ceiling
    // and zooming out the floor, so a step always moves to a new integer.
    void zoomSteps_data()
    {
        QTest::addColumn<double>("internal");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("in");
        QTest::addColumn<int>("expected");
        QTest::newRow("in from 100") << 100.0 << 5 << true << 105;
        QTest::newRow("out from 100") << 100.0 << 5 << false << 95;
        // 105 * 0.95 = 99.75, floored to 99.
        QTest::newRow("out from 105 floors") << 105.0 << 5 << false << 99;
        // 105 * 1.05 = 110.25, ceiled to 111. The next row is 111 * 1.05 = 116.55, ceiled to 117.
        QTest::newRow("in from 105 ceils") << 105.0 << 5 << true << 111;
        QTest::newRow("in from 111 ceils") << 111.0 << 5 << true << 117;
        QTest::newRow("out from 1 gives 0") << 1.0 << 5 << false << 0;
        QTest::newRow("in from 1 gives 2") << 1.0 << 5 << true << 2;
        // A fractional zoom left by a fit: 37.5 * 1.25 = 46.875, ceiled to 47.
        QTest::newRow("after a fit to 37.5") << 37.5 << 25 << true << 47;
    }
    void zoomSteps()
    {
        QFETCH(double, internal);
        QFETCH(int, percent);
        QFETCH(bool, in);
        QFETCH(int, expected);
        const int got = in ? ZoomInValue(internal, percent) : ZoomOutValue(internal, percent);
        QCOMPARE(got, expected);
    }

    // Expected outputs are the scroll mode and the source and destination rectangles of the view's
    // `info`.
    void view_data()
    {
        QTest::addColumn<QSize>("rotated");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("scroll");
        QTest::addColumn<QSize>("srcSize");
        QTest::addColumn<QPoint>("srcOffset");
        QTest::addColumn<QSize>("dstSize");
        QTest::addColumn<QPoint>("dstOffset");

        // The whole picture fits, so the offset (7, 7) is ignored and the picture is centred:
        // ((300 - 100) / 2, (200 - 50) / 2) = (100, 75).
        QTest::newRow("whole picture centred")
            << QSize(100, 50) << 100.0 << QSize(300, 200) << false << QPoint(7, 7) << false
            << QSize(100, 50) << QPoint(0, 0) << QSize(100, 50) << QPoint(100, 75);
        QTest::newRow("exactly as wide as the control: whole, centred")
            << QSize(300, 50) << 100.0 << QSize(300, 200) << false << QPoint() << false
            << QSize(300, 50) << QPoint(0, 0) << QSize(300, 50) << QPoint(0, 75);
        // At 200 %, 400 x 300 becomes 800 x 600. The source shown is the client divided by the
        // zoom, 150 x 100, taken at the zoom offset, and it fills the client.
        QTest::newRow("scrolls at 200 %")
            << QSize(400, 300) << 200.0 << QSize(300, 200) << false << QPoint(10, 20) << true
            << QSize(150, 100) << QPoint(10, 20) << QSize(300, 200) << QPoint(0, 0);
        // Only the width overflows. The source keeps the full height of 100, the Y offset drops to
        // 0, and the destination is centred vertically: (200 - 100) / 2 = 50.
        QTest::newRow("wider not higher: vertically centred, Y reset")
            << QSize(600, 100) << 100.0 << QSize(300, 200) << false << QPoint(10, 20) << true
            << QSize(300, 100) << QPoint(10, 0) << QSize(300, 100) << QPoint(0, 50);
        // At 50 % the source is the client times two: 600 x 400.
        QTest::newRow("at 50 % the part is twice the client")
            << QSize(2000, 1000) << 50.0 << QSize(300, 200) << false << QPoint() << true
            << QSize(600, 400) << QPoint(0, 0) << QSize(300, 200) << QPoint(0, 0);
        // Stretching maps the whole picture onto the whole client. The zoom and the offset do not
        // change the rectangles.
        QTest::newRow("stretch fills the client, never scrolls")
            << QSize(400, 100) << 200.0 << QSize(300, 200) << true << QPoint(5, 5) << false
            << QSize(400, 100) << QPoint(0, 0) << QSize(300, 200) << QPoint(0, 0);
        // With no picture the destination is empty and its offset is the client's centre, (150,
        // 100).
        QTest::newRow("empty picture has no size")
            << QSize(0, 0) << 100.0 << QSize(300, 200) << false << QPoint() << false << QSize(0, 0)
            << QPoint(0, 0) << QSize(0, 0) << QPoint(150, 100);
        // 5 x 3 at 50 % gives 2.5 x 1.5, and both round to 2. The offsets are (300 - 2) / 2 = 149
        // and (200 - 2) / 2 = 99.
        QTest::newRow("rounding halves to even")
            << QSize(5, 3) << 50.0 << QSize(300, 200) << false << QPoint() << false << QSize(5, 3)
            << QPoint(0, 0) << QSize(2, 2) << QPoint(149, 99);
    }
    void view()
    {
        QFETCH(QSize, rotated);
        QFETCH(double, zoom);
        QFETCH(QSize, outer);
        QFETCH(bool, stretch);
        QFETCH(QPoint, offset);
        // All four client sizes are set to the outer size, so scroll bars take no room in these
        // rows.
        ViewInput in;
        in.rotated = rotated;
        in.internalZoom = zoom;
        in.outer = outer;
        in.clientWithBars = outer;
        in.clientWithoutBars = outer;
        in.clientKept = outer;
        in.stretch = stretch;
        in.zoomOffset = offset;
        const ViewResult v = ComputeView(in);
        QTEST(v.scrollMode, "scroll");
        QTEST(v.info.SrcSize, "srcSize");
        QTEST(v.info.SrcOffset, "srcOffset");
        QTEST(v.info.DstSize, "dstSize");
        QTEST(v.info.DstOffset, "dstOffset");
    }

    // In the second case below, the destination width 285 is the client width with bars. The Y
    // offset is (185 - 150) / 2 = 17.5, truncated to 17. In the first case, 75 is (200 - 50) / 2.
    void modeUsesOuterSizeCentringUsesClient()
    {
        // Scroll bars take 15 pixels: the mode test still sees the outer 300,
        // so a 300-wide picture is whole and centred in the smaller client.
        ViewInput in;
        in.rotated = QSize(300, 50);
        in.internalZoom = 100;
        in.outer = QSize(300, 200);
        in.clientWithBars = QSize(285, 185);
        in.clientWithoutBars = QSize(300, 200);
        in.clientKept = QSize(285, 185);
        in.scrollBarWanted = true;
        const ViewResult whole = ComputeView(in);
        QVERIFY(!whole.scrollMode);
        QCOMPARE(whole.info.DstOffset, QPoint(0, 75));

        // A 600-wide picture is wider than the outer 300, so the view scrolls and the bars are
        // shown.
        in.rotated = QSize(600, 150);
        const ViewResult scroll = ComputeView(in);
        QVERIFY(scroll.scrollMode);
        QVERIFY(scroll.showBars);
        QCOMPARE(scroll.info.DstSize, QSize(285, 150));
        QCOMPARE(scroll.info.DstOffset, QPoint(0, 17));
    }

    // The offset is clamped to 0 through (picture size - source size): here (400 - 300, 300 - 100)
    // = (100, 200).
    void clampOffset_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("inside") << QPoint(30, 40) << QPoint(30, 40);
        QTest::newRow("negative and too far") << QPoint(-5, 10000) << QPoint(0, 200);
        QTest::newRow("too far right") << QPoint(9999, -1) << QPoint(100, 0);
    }
    void clampOffset()
    {
        QFETCH(QPoint, offset);
        TScaleInfo s;
        s.SrcSize = QSize(300, 100);
        s.SrcOffset = offset;
        QTEST(ClampZoomOffset(s, QSize(400, 300)), "expected");
    }

    // When the source already covers the whole picture, the expected offset (50, 60) is kept as
    // given; it is not pulled down to 0.
    void noUpperClampWithoutHiddenPart()
    {
        TScaleInfo s;
        s.SrcSize = QSize(400, 300);
        s.SrcOffset = QPoint(50, 60);
        QCOMPARE(ClampZoomOffset(s, QSize(400, 300)), QPoint(50, 60));
    }

    void mappings_data()
    {
        // One axis: the view's offsets and sizes, a client coordinate, its
        // picture coordinate, and that picture coordinate mapped back.
        QTest::addColumn<int>("dstOffset");
        QTest::addColumn<int>("srcSize");
        QTest::addColumn<int>("dstSize");
        QTest::addColumn<int>("srcOffset");
        QTest::addColumn<int>("client");
        QTest::addColumn<int>("pict");
        QTest::addColumn<int>("back");
        QTest::newRow("centred at 100 %") << 100 << 100 << 100 << 0 << 150 << 50 << 150;
        // (51 - 0) * 150 / 300 = 25.5, which rounds away from zero to 26; adding the offset 10
        // gives 36. Back: (36 - 10) * 300 / 150 + 0 = 52.
        QTest::newRow("200 % with offset, half away from zero")
            << 0 << 150 << 300 << 10 << 51 << 36 << 52;
        QTest::newRow("50 %") << 0 << 600 << 300 << 0 << 10 << 20 << 10;
        // A client point before the destination offset maps to a negative picture coordinate: 90 -
        // 100 = -10.
        QTest::newRow("left of the picture is negative")
            << 100 << 100 << 100 << 0 << 90 << -10 << 90;
        // With zero sizes the picture coordinate is -1 plus the source offset (here 4), and the
        // way back gives -1.
        QTest::newRow("empty view: -1 plus offset") << 0 << 0 << 0 << 5 << 10 << 4 << -1;
    }
    void mappings()
    {
        QFETCH(int, dstOffset);
        QFETCH(int, srcSize);
        QFETCH(int, dstSize);
        QFETCH(int, srcOffset);
        QFETCH(int, client);
        QFETCH(int, pict);
        QCOMPARE(Src2Pict(client, dstOffset, srcSize, dstSize, srcOffset), pict);
        QTEST(Pict2Src(pict, srcOffset, dstSize, srcSize, dstOffset), "back");
    }

    // Each row scrolls from position 100 within 0..799.
    void scrollPos_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("expected");
        QTest::newRow("line down") << int(ScrollCode::LineDown) << 0 << 101;
        QTest::newRow("line up") << int(ScrollCode::LineUp) << 0 << 99;
        // 400 is the client extent; a page is half of it, so 100 + 200 = 300. Page up gives 100 -
        // 200, which clamps to 0.
        QTest::newRow("page down is half the client") << int(ScrollCode::PageDown) << 0 << 300;
        QTest::newRow("page up") << int(ScrollCode::PageUp) << 0 << 0;
        QTest::newRow("track") << int(ScrollCode::Track) << 250 << 250;
        // Track positions are clamped to the range: 40000 becomes 799 and -32768 becomes 0.
        QTest::newRow("track beyond the range") << int(ScrollCode::Track) << 40000 << 799;
        QTest::newRow("negative track") << int(ScrollCode::Track) << -32768 << 0;
        QTest::newRow("top") << int(ScrollCode::Top) << 0 << 0;
        QTest::newRow("bottom") << int(ScrollCode::Bottom) << 0 << 799;
        // `End` leaves the position where it was.
        QTest::newRow("end scroll keeps") << int(ScrollCode::End) << 0 << 100;
    }
    void scrollPos()
    {
        QFETCH(int, code);
        QFETCH(int, track);
        QTEST(CalcScrollPos(100, 0, 799, ScrollCode(code), 400, track), "expected");
    }

    // The offset moves against the mouse by (mouse movement * 100 / zoom), from a start offset and
    // a start mouse position both at (100, 100).
    void pan_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("50 %: 10 right lowers X by 20")
            << 50.0 << QPoint(110, 100) << QPoint(80, 100);
        QTest::newRow("200 %: 10 right lowers X by 5")
            << 200.0 << QPoint(110, 100) << QPoint(95, 100);
        QTest::newRow("up raises Y") << 100.0 << QPoint(100, 90) << QPoint(100, 110);
        // At 40 %, a 1-pixel move left gives 100 / 40 = 2.5, which rounds half to even, to 2. A
        // 3-pixel move gives 7.5, which rounds to 8.
        QTest::newRow("half goes to even (2.5 -> 2)")
            << 40.0 << QPoint(99, 100) << QPoint(102, 100);
        QTest::newRow("half goes to even (7.5 -> 8)")
            << 40.0 << QPoint(97, 100) << QPoint(108, 100);
    }
    void pan()
    {
        QFETCH(double, zoom);
        QFETCH(QPoint, mouse);
        QTEST(PanOffset(QPoint(100, 100), QPoint(100, 100), mouse, zoom), "expected");
    }
};

// These tests build no `QApplication`; the geometry functions need none.
QTEST_APPLESS_MAIN(TestZoomGeometry)
#include "tst_zoomgeometry.moc"
