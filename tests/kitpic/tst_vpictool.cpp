/*
 * Exercises the picture helpers: bilinear resampling, proportional resizing, turning by quarter
 * and free angles, drawing a bitmap into a rectangle, frame and focus rectangles, and copying a
 * picture into a bitmap. Helpers in the anonymous namespace build source bitmaps with known pixels
 * (a grey ramp, a distinct red per pixel, a per-channel pattern) and read results back as grey
 * lists, red values or a SHA-256 of the pixel rows. Each data-driven slot has a _data twin whose
 * rows QtTest runs through the slot one at a time, fetching columns by name. The failure cases
 * also check that their inputs come back as they went in.
 */
#include "vpictool.h"

#include <QCryptographicHash>
#include <QtTest>

#include <limits>
#include <numbers>

namespace {

// A grey 24-bit bitmap, row by row.
TBitmap grey(int w, int h, const QList<int> &values)
{
    // The explicit 24-bit format gives the source a known three-bytes-per-pixel layout before the
    // colours are set.
    TBitmap b(w, h, TPixelFormat::pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // values holds w * h entries in row order; QList::at asserts on a shorter list in
            // debug builds instead of reading past it.
            const int v = values.at(y * w + x);
            b.Image().setPixelColor(x, y, QColor(v, v, v));
        }
    return b;
}

// The grey values of a bitmap; every channel must agree.
QList<int> greyValues(const TBitmap &b)
{
    QList<int> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            // Reads the scan line directly at 3 bytes per pixel, so the bitmap must be 24-bit;
            // resample checks that format before calling this.
            const uchar *p = b.ScanLine(y) + 3 * x;
            // A single pixel with unequal channels turns the whole result into {-1}, which matches
            // no expected list of grey values, so the row fails instead of comparing a partial
            // list.
            if (p[0] != p[1] || p[1] != p[2])
                return { -1 };
            out.append(p[0]);
        }
    return out;
}

// 3 x 2 with a distinct colour for every pixel: (x, y) -> value 10 * (y * 3 + x + 1).
TBitmap distinct3x2()
{
    TBitmap b(3, 2);
    // (0, 0) is 10 and (2, 1) is 60, so every source position can be told from its red value
    // alone; green and blue stay 0.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            b.Image().setPixelColor(x, y, QColor(10 * (y * 3 + x + 1), 0, 0));
    return b;
}

// A 24-bit bitmap with a different pattern in each channel, so that a pixel
// taken from a wrong place or channel shows.
TBitmap pattern(int w, int h)
{
    TBitmap b(w, h, TPixelFormat::pf24bit);
    for (int y = 0; y < h; ++y) {
        uchar *line = b.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Each channel wraps modulo 256 through the uchar cast, e.g. x = 40, y = 0 gives 280,
            // stored as 24; the three formulas differ, so a swapped channel or a pixel taken one
            // place off changes the hash.
            line[3 * x] = uchar(x * 7 + y * 3);
            line[3 * x + 1] = uchar(y * 11 + (x >> 3));
            line[3 * x + 2] = uchar((x ^ y) * 5);
        }
    }
    return b;
}

// SHA-256 of a 24-bit bitmap's pixels, row by row, without the rows' padding.
QByteArray pixelHash(const TBitmap &b)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Only 3 * Width bytes of each row are hashed, so padding at the row ends, which pattern never
    // writes, cannot change the result.
    for (int y = 0; y < b.Height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(b.ScanLine(y)), 3 * b.Width()));
    return hash.result().toHex();
}

int redAt(const TBitmap &b, int x, int y)
{
    return b.Image().pixelColor(x, y).red();
}

} // namespace

// Registers TRect with the meta-type system so drawInRect_data can use it as a column type.
Q_DECLARE_METATYPE(TRect)

class TestVPicTool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A turned picture past the kit's picture bound is refused before
    // anything is allocated, whether or not the memory could be had, and so
    // is an angle that is no number; the surface stays.
    void rotationThatCannotBeMadeFails_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<double>("angle");
        // A line turned by 45 degrees: 212,132 x 212,132 pixels (180 GB),
        // and 16,971 x 16,971 pixels (1.15 GB, just past the bound).
        QTest::newRow("far past memory") << 300000 << std::numbers::pi / 4;
        QTest::newRow("just past the picture bound") << 24000 << std::numbers::pi / 4;
        // A length of 3 turns into a small picture at any real angle, so in this row and the two
        // infinity rows only the angle can cause the refusal.
        QTest::newRow("not a number") << 3 << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << 3 << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinite") << 3 << -std::numeric_limits<double>::infinity();
    }
    void rotationThatCannotBeMadeFails()
    {
        QFETCH(int, length);
        QFETCH(double, angle);
        QImage surface(1, length, QImage::Format_RGB32);
        surface.fill(Qt::red);
        // width and height are in-out arguments of RotateDC; after the throw they must still hold
        // the surface's original size, as must the surface itself.
        int width = 1;
        int height = length;
        QVERIFY_THROWS_EXCEPTION(EOutOfResources, RotateDC(surface, width, height, angle));
        QCOMPARE(width, 1);
        QCOMPARE(height, length);
        QCOMPARE(surface.size(), QSize(1, length));
    }

    void typeNames()
    {
        QCOMPARE(QString::fromLatin1(GraphicTypeNames[gtJPG]), QStringLiteral("JPG"));
        QCOMPARE(QString::fromLatin1(GraphicTypeNames[gtOther]), QStringLiteral("Other"));
        // Pins the enumeration's values so the GraphicTypeNames lookups above keep their indices.
        QVERIFY(gtBMP > gtError && gtOther == 6);
    }

    void resample_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QList<int>>("source");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<QList<int>>("expected");
        // The expected values fit a sampling step of (source − 1) / target source pixels: here
        // 1/4, so the positions 0, 0.25, 0.5 and 0.75 between the values 0 and 200 give 0, 50, 100
        // and 150.
        QTest::newRow("2x1 to 4x1") << QSize(2, 1) << QList<int> { 0, 200 } << QSize(4, 1)
                                    << QList<int> { 0, 50, 100, 150 };
        QTest::newRow("1x2 to 1x4") << QSize(1, 2) << QList<int> { 0, 200 } << QSize(1, 4)
                                    << QList<int> { 0, 50, 100, 150 };
        QTest::newRow("same size copies")
            << QSize(2, 2) << QList<int> { 1, 2, 3, 4 } << QSize(2, 2) << QList<int> { 1, 2, 3, 4 };
        QTest::newRow("uniform stays uniform") << QSize(2, 2) << QList<int> { 255, 255, 255, 255 }
                                               << QSize(3, 1) << QList<int> { 255, 255, 255 };
        // The step down is (2 − 1) / 1, so only row 0 is sampled; across, the step 1/3 gives 33.3
        // and 66.7, which come out as 33 and 66, so fractions are dropped rather than rounded.
        QTest::newRow("one row high samples position 0")
            << QSize(2, 2) << QList<int> { 0, 100, 200, 40 } << QSize(3, 1)
            << QList<int> { 0, 33, 66 };
        // Across, the one source column fills all three pixels; down, the step is (2 − 1) / 2 =
        // 0.5, so the second row lies halfway between 10 and 30.
        QTest::newRow("one pixel wide repeats each row") << QSize(
            1, 2) << QList<int> { 10, 30 } << QSize(3, 2) << QList<int> { 10, 10, 10, 20, 20, 20 };
        // Step (4 − 1) / 2 = 1.5: the second pixel falls midway between 60 and 120.
        QTest::newRow("shrinking 4x1 to 2x1")
            << QSize(4, 1) << QList<int> { 0, 60, 120, 180 } << QSize(2, 1) << QList<int> { 0, 90 };
        // 65537 pixels to 2: the step is 32768 pixels, which overflows 32
        // bits in 16.16 fixed point. The second pixel is the middle one.
        QList<int> marked(65537, 0);
        marked.first() = 10;
        // Only the first and middle pixels are marked, so a wrong step lands on a 0 and the row
        // fails.
        marked[32768] = 200;
        QTest::newRow("shrinking 32768:1 across")
            << QSize(65537, 1) << marked << QSize(2, 1) << QList<int> { 10, 200 };
        QTest::newRow("shrinking 32768:1 down")
            << QSize(1, 65537) << marked << QSize(1, 2) << QList<int> { 10, 200 };
    }
    void resample()
    {
        QFETCH(QSize, from);
        QFETCH(QList<int>, source);
        QFETCH(QSize, to);
        TBitmap s = grey(from.width(), from.height(), source);
        TBitmap d(to.width(), to.height());
        ResampleBilinear(s, d);
        // d is made with the default format; the result must still be 24-bit, which greyValues
        // relies on.
        QCOMPARE(d.PixelFormat(), TPixelFormat::pf24bit);
        QCOMPARE(QSize(d.Width(), d.Height()), to);
        QTEST(greyValues(d), "expected");
    }

    // Large pictures, shrunk and enlarged, keep the pixels they have always
    // had, whichever way the work is split.
    void resampleLargePictures_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<QByteArray>("hash");
        // The hashes are fixed reference values; one changed byte from rounding, stepping or
        // channel handling changes them. The rows cover halving, enlarging by odd factors,
        // shrinking one way while enlarging the other, a one-row target and a one-pixel growth.
        QTest::newRow("4000x3000 to 2000x1500")
            << QSize(4000, 3000) << QSize(2000, 1500)
            << QByteArray("203276b07bc68672fb7d472b0bd036c38740f60dafec3332e81fc572ced4a512");
        QTest::newRow("1001x701 to 1603x1111")
            << QSize(1001, 701) << QSize(1603, 1111)
            << QByteArray("75acc3c2ac8e2f26858862a6c925247754ea42464c2a8d0133867e022eb36568");
        QTest::newRow("3000x20 to 97x1999")
            << QSize(3000, 20) << QSize(97, 1999)
            << QByteArray("ec244a30b0d9880860a3ab44219eaa527d4456b04c6e3cedccc7453cb065b11e");
        QTest::newRow("1920x1080 to 1920x1")
            << QSize(1920, 1080) << QSize(1920, 1)
            << QByteArray("c8864eafb0d5f41506bf587a629950774b5a64fc8a9dbb325a15306c2c2cf70b");
        QTest::newRow("640x480 to 641x481")
            << QSize(640, 480) << QSize(641, 481)
            << QByteArray("d83999c17430f6bcfe1af44c9c3bde37a40e5c70457e5a71fd10f08e3e195a55");
    }
    void resampleLargePictures()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        TBitmap s = pattern(from.width(), from.height());
        TBitmap d(to.width(), to.height());
        ResampleBilinear(s, d);
        QTEST(pixelHash(d), "hash");
    }

    void resampleRefusesBitmapsWithoutPixels()
    {
        TBitmap s = grey(2, 1, { 0, 200 });
        TBitmap empty;
        // An empty destination is refused and stays empty.
        QVERIFY_THROWS_EXCEPTION(EResampleError, ResampleBilinear(s, empty));
        QVERIFY(empty.Empty());
        TBitmap noSource;
        TBitmap d(4, 1);
        d.Image().fill(Qt::green);
        // The destination filled green must keep its green after the refusal, so a refused call
        // leaves its pixels as they were.
        QVERIFY_THROWS_EXCEPTION(EResampleError, ResampleBilinear(noSource, d));
        QCOMPARE(d.Image().pixelColor(0, 0), QColor(Qt::green));
    }

    void resampleDropsAlpha()
    {
        TBitmap s(2, 2, TPixelFormat::pf32bit);
        s.Image().fill(QColor(10, 20, 30, 40));
        TBitmap d(3, 3);
        ResampleBilinear(s, d);
        // ResampleBilinear converts the 32-bit source in place: s itself is 24-bit afterwards, and
        // the alpha of 40 does not reach d.
        QCOMPARE(s.PixelFormat(), TPixelFormat::pf24bit);
        QVERIFY(!d.Image().hasAlphaChannel());
    }

    void aBitmapPaintedOnCanBeConvertedAndPaintedAgain()
    {
        // A bitmap drawn on and then resampled: its later fills must land in
        // its own, converted pixels.
        TBitmap s(4, 4);
        // The temporary QPainter is destroyed at the end of this statement, so its painting is
        // finished before s is converted.
        QPainter(&s.Image()).fillRect(0, 0, 4, 4, Qt::red);
        TBitmap d(8, 8);
        ResampleBilinear(s, d);
        const QColor colour(10, 20, 30);
        // This fill must reach the converted image that s now holds; checking all 16 pixels shows
        // that s.Image() returns those pixels and not the old, painted image.
        s.Image().fill(colour);
        QCOMPARE(s.PixelFormat(), TPixelFormat::pf24bit);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                QCOMPARE(s.Image().pixelColor(x, y), colour);
        }
    }

    void resizeProportional_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<int>("maxW");
        QTest::addColumn<int>("maxH");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<QSize>("expected");
        // 200 x 50 within 100 x 100: the width limit gives the factor 0.5, so 100 x 25.
        QTest::newRow("reduce to width") << QSize(200, 50) << 100 << 100 << false << QSize(100, 25);
        // A limit of 0 sets no bound on that side.
        QTest::newRow("no limits") << QSize(200, 50) << 0 << 0 << false << QSize(200, 50);
        // The height limit of 30 over 10 gives the factor 3, allowed because enlarge is true: 300
        // x 30.
        QTest::newRow("enlarge to height") << QSize(100, 10) << 0 << 30 << true << QSize(300, 30);
        QTest::newRow("fits, no enlarging")
            << QSize(50, 100) << 100 << 0 << false << QSize(50, 100);
        // The factors are 1 for the width and 0.4 for the height; the smaller, 0.4, gives 40 x 20.
        QTest::newRow("reduce to height") << QSize(100, 50) << 100 << 20 << false << QSize(40, 20);
        QTest::newRow("enlarge to width") << QSize(50, 20) << 100 << 0 << true << QSize(100, 40);
        // The factor 1 leaves the size as it is, even with enlarging allowed.
        QTest::newRow("same width: unchanged")
            << QSize(100, 50) << 100 << 0 << true << QSize(100, 50);
    }
    void resizeProportional()
    {
        QFETCH(QSize, from);
        QFETCH(int, maxW);
        QFETCH(int, maxH);
        QFETCH(bool, enlarge);
        TBitmap b(from.width(), from.height());
        b.Image().fill(QColor(90, 90, 90));
        ResizeBitmapProportional(b, maxW, maxH, enlarge);
        QTEST(QSize(b.Width(), b.Height()), "expected");
        // A uniform grey must keep the same grey at the middle after resizing.
        QCOMPARE(b.Image().pixelColor(b.Width() / 2, b.Height() / 2), QColor(90, 90, 90));
    }

    void resizeToNoHeightFailsAndKeepsTheBitmap()
    {
        TBitmap b(1000, 1);
        // 1000 x 1 limited to width 100 gives the factor 0.1 and a height of 0.1, less than one
        // pixel; the call throws and the width is still 1000.
        QVERIFY_THROWS_EXCEPTION(EResampleError, ResizeBitmapProportional(b, 100, 0, false));
        QCOMPARE(b.Width(), 1000);
    }

    void quarterTurns_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QSize>("size");
        // Source pixel of each turned pixel, as a function index below.
        QTest::addColumn<int>("mapping");
        // The 3 x 2 source becomes 2 x 3 at 90 and 270 degrees and keeps its size at 0 and 180.
        QTest::newRow("90") << 90.0 << QSize(2, 3) << 90;
        QTest::newRow("180") << 180.0 << QSize(3, 2) << 180;
        QTest::newRow("270") << 270.0 << QSize(2, 3) << 270;
        QTest::newRow("0") << 0.0 << QSize(3, 2) << 0;
    }
    void quarterTurns()
    {
        QFETCH(double, degrees);
        QFETCH(QSize, size);
        QFETCH(int, mapping);
        const TBitmap src = distinct3x2();
        // b is a copy, so src keeps the unturned pixels to compare against.
        TBitmap b = src;
        RotateBitmap(b, degrees);
        QCOMPARE(QSize(b.Width(), b.Height()), size);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                QPoint from(x, y);
                // For 90, turned (0, 0) comes from source (0, 1), value 40, and turned (1, 0) from
                // source (0, 0), value 10; for 270, turned (0, 0) comes from (2, 0), value 30.
                if (mapping == 90)
                    from = QPoint(y, 1 - x);
                else if (mapping == 180)
                    from = QPoint(2 - x, 1 - y);
                else if (mapping == 270)
                    from = QPoint(2 - y, x);
                // At 0 degrees from stays (x, y), so every pixel must be unchanged.
                QCOMPARE(redAt(b, x, y), redAt(src, from.x(), from.y()));
            }
    }

    void turnsByOtherAngles_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("middle");
        // 10 x 10 turned by 45 degrees gives a 13 x 14 surface and by 135 degrees a 14 x 13 one;
        // the corners lie outside the turned source and come out white, the middle stays red.
        QTest::newRow("45") << QSize(10, 10) << 45.0 << QSize(13, 14) << QColor(Qt::red);
        QTest::newRow("135") << QSize(10, 10) << 135.0 << QSize(14, 13) << QColor(Qt::red);
        // The corners of an empty picture lie at -1, so the turned surface
        // has pixels, each of them outside the source.
        QTest::newRow("empty, not turned")
            << QSize(0, 0) << 0.0 << QSize(2, 2) << QColor(Qt::white);
        QTest::newRow("empty, 90") << QSize(0, 0) << 90.0 << QSize(2, 2) << QColor(Qt::white);
    }
    void turnsByOtherAngles()
    {
        QFETCH(QSize, from);
        QFETCH(double, degrees);
        QFETCH(QSize, size);
        QImage surface(from, QImage::Format_RGB32);
        surface.fill(Qt::red);
        int width = from.width();
        int height = from.height();
        // Degrees are converted to radians here, the unit RotateDC takes.
        RotateDC(surface, width, height, std::numbers::pi * degrees / 180);
        QCOMPARE(QSize(width, height), size);
        QCOMPARE(surface.size(), size);
        // The box's corner pixels lie beyond the turned square's edges and must be white, the
        // colour given to pixels outside the source.
        QCOMPARE(surface.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(surface.pixelColor(width - 1, height - 1), QColor(Qt::white));
        QTEST(surface.pixelColor(width / 2, height / 2), "middle");
    }

    // However many turns an angle holds, the picture turns within the box
    // of its diagonal, its middle in the middle.
    void hugeAnglesTurnLikeSmallOnes_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("-1e300") << -1e300;
        QTest::newRow("largest") << std::numeric_limits<double>::max();
    }
    void hugeAnglesTurnLikeSmallOnes()
    {
        QFETCH(double, angle);
        QImage surface(10, 10, QImage::Format_RGB32);
        surface.fill(Qt::red);
        int width = 10;
        int height = 10;
        RotateDC(surface, width, height, angle);
        QCOMPARE(surface.size(), QSize(width, height));
        // The diagonal of 10 x 10 is about 14.14, so whatever turn a huge angle comes to, each
        // side of the box must lie between 10 and 15, and its middle pixel stays red.
        QVERIFY2(width >= 10 && width <= 15 && height >= 10 && height <= 15,
            qPrintable(QStringLiteral("%1 x %2").arg(width).arg(height)));
        QCOMPARE(surface.pixelColor(width / 2, height / 2), QColor(Qt::red));
    }

    void rotateDCLeavesTheSourceAlone()
    {
        const TBitmap src = distinct3x2();
        TBitmap dst;
        // RotateBitmapTo writes the 90-degree turn into dst: 3 x 2 becomes 2 x 3, while src keeps
        // its width of 3.
        RotateBitmapTo(src, dst, 90);
        QCOMPARE(src.Width(), 3);
        QCOMPARE(dst.Width(), 2);
        QCOMPARE(dst.Height(), 3);
    }

    void drawInRect_data()
    {
        QTest::addColumn<int>("bitmapSize");
        QTest::addColumn<TRect>("rect");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QRect>("painted");
        // A 2-pixel-wide rectangle cannot take a 10-pixel bitmap without stretching, so nothing is
        // painted.
        QTest::newRow("too narrow") << 10 << TRect { 0, 0, 2, 20 } << false << QRect();
        // The 10 x 10 bitmap in a 20 x 20 rectangle is offset by (20 − 10) / 2 = 5 on each side.
        QTest::newRow("smaller is centred")
            << 10 << TRect { 0, 0, 20, 20 } << false << QRect(5, 5, 10, 10);
        QTest::newRow("larger is cut to its middle")
            << 30 << TRect { 0, 0, 20, 20 } << false << QRect(0, 0, 20, 20);
        // TRect holds left, top, right and bottom, with right and bottom exclusive: {2, 3, 32, 23}
        // is the 30 x 20 area at (2, 3), and stretching fills all of it.
        QTest::newRow("stretched over the rectangle")
            << 10 << TRect { 2, 3, 32, 23 } << true << QRect(2, 3, 30, 20);
    }
    void drawInRect()
    {
        QFETCH(int, bitmapSize);
        QFETCH(TRect, rect);
        QFETCH(bool, stretch);
        QFETCH(QRect, painted);
        TBitmap b(bitmapSize, bitmapSize);
        b.Image().fill(Qt::red);
        QImage target(40, 40, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            // The block ends the canvas's life before target is read below.
            TCanvas canvas(&target);
            DrawBitmapInRect(canvas, rect, b, stretch);
        }
        // All 1600 pixels are checked, red exactly inside painted and not red elsewhere, so a
        // single pixel drawn too far fails.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(target.pixelColor(x, y) == QColor(Qt::red), painted.contains(x, y));
    }

    void largerBitmapShowsItsMiddle()
    {
        TBitmap b(30, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                b.Image().setPixelColor(x, y, QColor(x, y, 0));
        QImage target(20, 20, QImage::Format_RGB32);
        {
            TCanvas canvas(&target);
            // 30 x 30 in 20 x 20 is offset by (30 − 20) / 2 = 5, so target (0, 0) shows source (5,
            // 5), coloured (5, 5, 0), and target (19, 19) shows source (24, 24).
            DrawBitmapCentered(canvas, { 0, 0, 20, 20 }, b);
        }
        QCOMPARE(target.pixelColor(0, 0), QColor(5, 5, 0));
        QCOMPARE(target.pixelColor(19, 19), QColor(24, 24, 0));
    }

    void transparentBitmapLeavesOutItsColour()
    {
        TBitmap b(10, 10);
        b.Image().fill(Qt::green);
        b.Image().setPixelColor(5, 5, Qt::red);
        // The transparent colour is clLime, the green the bitmap was filled with, so the green
        // pixels are left out: target keeps its white at (0, 0) and gets only the red pixel at (5,
        // 5).
        b.SetTransparent(true);
        QCOMPARE(b.TransparentColor(), clLime);
        QImage target(10, 10, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            TCanvas canvas(&target);
            DrawBitmapCentered(canvas, { 0, 0, 10, 10 }, b);
        }
        QCOMPARE(target.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(target.pixelColor(5, 5), QColor(Qt::red));
    }

    void frameAndFocusRectangles()
    {
        QImage target(10, 10, QImage::Format_RGB32);
        target.fill(Qt::black);
        {
            TCanvas canvas(&target);
            // ColorFrameRect leaves the brush at the frame colour: the blue set here is red after
            // the first call.
            canvas.Brush.Color = clBlue;
            ColorFrameRect(canvas, { 1, 1, 9, 9 }, clRed);
            QCOMPARE(canvas.Brush.Color, clRed);
            // With clNone the brush keeps its red, and the frame at {3, 3, 7, 7} is still drawn in
            // that red, as pixel (3, 6) shows.
            ColorFrameRect(canvas, { 3, 3, 7, 7 }, clNone);
            QCOMPARE(canvas.Brush.Color, clRed);
        }
        // Right and bottom are exclusive, so the frame {1, 1, 9, 9} covers (8, 8) but not (9, 9);
        // only the one-pixel border is painted, leaving (4, 4) black.
        QCOMPARE(target.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(target.pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(target.pixelColor(9, 9), QColor(Qt::black));
        QCOMPARE(target.pixelColor(3, 6), QColor(Qt::red));
        QCOMPARE(target.pixelColor(4, 4), QColor(Qt::black));

        QImage focus(10, 10, QImage::Format_RGB32);
        focus.fill(Qt::black);
        {
            TCanvas canvas(&focus);
            canvas.RightToLeft = true;
            // With RightToLeft set, left 9 and right 0 are swapped to give {0, 0, 9, 10}; the
            // focus rectangle is dotted, so (0, 0) turns white while its neighbour (1, 0) stays
            // black.
            FocusRectRTL(canvas, { 9, 0, 0, 10 }); // mirrored edges are normalised
        }
        QCOMPARE(focus.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(focus.pixelColor(1, 0), QColor(Qt::black));
        QCOMPARE(focus.pixelColor(5, 5), QColor(Qt::black));
        {
            // A fresh canvas without RightToLeft gets the already ordered rectangle, so both calls
            // cover the same pixels.
            TCanvas canvas(&focus);
            FocusRectRTL(canvas, { 0, 0, 9, 10 }); // a second call takes it away
        }
        QCOMPARE(focus.pixelColor(0, 0), QColor(Qt::black));
    }

    void normalizeSwapsOnlyRightToLeft()
    {
        QImage target(4, 4, QImage::Format_RGB32);
        TCanvas canvas(&target);
        TRect r { 1, 2, 3, 4 };
        // Without RightToLeft the rectangle is untouched; with it, Left and Right trade places,
        // turning {1, 2, 3, 4} into {3, 2, 1, 4}, while Top and Bottom stay.
        NormalizeRectRTL(canvas, r);
        QCOMPARE(r, (TRect { 1, 2, 3, 4 }));
        canvas.RightToLeft = true;
        NormalizeRectRTL(canvas, r);
        QCOMPARE(r, (TRect { 3, 2, 1, 4 }));
    }

    void graphicToBitmapCopiesTheGraphic()
    {
        TPicture p;
        TBitmap b(5, 5);
        // A picture with no graphic leaves the bitmap empty, here one that was 5 x 5 before.
        GraphicToBitmap(b, p);
        QVERIFY(b.Empty());
        QImage img(7, 3, QImage::Format_RGB32);
        img.fill(Qt::blue);
        p.SetGraphic(img, TGraphicKind::Png);
        // Once p holds a 7 x 3 image, the bitmap takes its size and pixels; (6, 2) is its last
        // pixel.
        GraphicToBitmap(b, p);
        QCOMPARE(b.Width(), 7);
        QCOMPARE(b.Image().pixelColor(6, 2), QColor(Qt::blue));
    }
};

// QTEST_MAIN sets up a GUI application object before the slots run.
QTEST_MAIN(TestVPicTool)
#include "tst_vpictool.moc"
