/*
 * Tests AdjustBitmapColors, which writes a colour-adjusted copy of a source bitmap into a
 * destination, with a brightness shift for each of red, green and blue and one contrast value. The
 * data-driven test gives the same shift to all three channels and checks one pixel against the
 * expected result. It also checks that the source is left unchanged. The other tests cover
 * separate channel shifts, keeping the source's size and pixel format, and the cursor left behind.
 */
#include "vImageEdit.h"
#include "vscreen.h"

#include "testseams.h"

#include <QtTest>

namespace {

// A one-pixel 24-bit bitmap of the given red, green and blue.
TBitmap pixel(int r, int g, int b)
{
    // A single pixel keeps each case down to one exact colour comparison.
    TBitmap bmp(1, 1, TPixelFormat::pf24bit);
    bmp.Image().setPixelColor(0, 0, QColor(r, g, b));
    return bmp;
}

} // namespace

class TestAdjustColors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixels_data()
    {
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("contrast");
        QTest::addColumn<QList<int>>("in");
        QTest::addColumn<QList<int>>("out");
        // Channels clamp at 255: 200 + 100 and 250 + 100 both give 255, while 10 + 100 gives 110.
        QTest::newRow("brightness 100")
            << 100 << 0 << QList<int> { 10, 200, 250 } << QList<int> { 110, 255, 255 };
        // The lower clamp is 0: 200 - 220 would be -20.
        QTest::newRow("brightness -220")
            << -220 << 0 << QList<int> { 200, 200, 200 } << QList<int> { 0, 0, 0 };
        QTest::newRow("contrast 50")
            << 0 << 50 << QList<int> { 127, 128, 127 } << QList<int> { 127, 130, 127 };
        QTest::newRow("contrast 100")
            << 0 << 100 << QList<int> { 126, 128, 140 } << QList<int> { 120, 134, 223 };
        QTest::newRow("contrast 100 clamps")
            << 0 << 100 << QList<int> { 100, 0, 255 } << QList<int> { 0, 0, 255 };
        QTest::newRow("contrast -100")
            << 0 << -100 << QList<int> { 0, 255, 127 } << QList<int> { 110, 144, 127 };
        // With no contrast this pixel would be 137; the expected 154 shows that the contrast also
        // enlarges the brightness shift.
        QTest::newRow("the contrast scales the shift")
            << 10 << 50 << QList<int> { 127, 127, 127 } << QList<int> { 154, 154, 154 };
    }
    void pixels()
    {
        QFETCH(int, shift);
        QFETCH(int, contrast);
        QFETCH(QList<int>, in);
        QFETCH(QList<int>, out);
        const TBitmap source = pixel(in[0], in[1], in[2]);
        TBitmap destination;
        AdjustBitmapColors(source, destination, shift, shift, shift, contrast);
        QCOMPARE(destination.Image().pixelColor(0, 0), QColor(out[0], out[1], out[2]));
        // The source is only read: its pixel must come out unchanged.
        QCOMPARE(source.Image().pixelColor(0, 0), QColor(in[0], in[1], in[2]));
    }

    void eachChannelTakesItsOwnShift()
    {
        TBitmap destination;
        // The shifts are passed in red, green, blue order: 100 + 10, 100 - 20 and 100 + 30.
        AdjustBitmapColors(pixel(100, 100, 100), destination, 10, -20, 30, 0);
        QCOMPARE(destination.Image().pixelColor(0, 0), QColor(110, 80, 130));
    }

    void keepsSizeAndFormatOfTheSource_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("24 bits") << int(QImage::Format_BGR888);
        QTest::newRow("32 bits") << int(QImage::Format_RGB32);
        QTest::newRow("with alpha") << int(QImage::Format_ARGB32);
    }
    void keepsSizeAndFormatOfTheSource()
    {
        QFETCH(int, format);
        QImage img(5, 3, QImage::Format(format));
        img.fill(QColor(20, 40, 60));
        // The destination starts as 1 x 1, so the checks below show that it is resized to the
        // source's 5 x 3.
        TBitmap destination(1, 1);
        AdjustBitmapColors(TBitmap(img), destination, 5, 5, 5, 0);
        QCOMPARE(destination.Image().size(), QSize(5, 3));
        QCOMPARE(int(destination.Image().format()), format);
        // (4, 2) is the last pixel, so the whole image was adjusted: 20 + 5, 40 + 5, 60 + 5.
        QCOMPARE(destination.Image().pixelColor(4, 2), QColor(25, 45, 65));
    }

    void endsOnTheDefaultCursor()
    {
        // A non-default cursor is set first, so the check below shows that the call resets the
        // cursor to the default one whatever it was before.
        Screen::SetCursor(crHandPoint);
        TBitmap destination;
        AdjustBitmapColors(pixel(1, 2, 3), destination, 0, 0, 0, 0);
        QCOMPARE(Screen::Cursor(), crDefault);
    }
};

QTEST_MAIN(TestAdjustColors)
#include "tst_adjustcolors.moc"
