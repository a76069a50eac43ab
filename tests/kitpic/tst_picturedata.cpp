// How far encoded picture data reach, the size their header claims and the
// format their signature names: whole files as Qt and other writers make
// them, and the same files cut.

#include "vpicturedata.h"

#include "testpicturedata.h"

#include <QBuffer>
#include <QImageReader>
#include <QtTest>

using namespace testpic;

// Checks three answers about encoded picture bytes, each through a data-driven QtTest pair in
// which Qt calls the _data slot first and then runs the slot of the same name once per row.
// PictureDataEnd must say whether the bytes reach the end their format marks (Whole), stop short
// of it (EndsEarly) or are not walked at all (Unknown). ClaimedPictureSize must give the size the
// header states, even one Qt would refuse to decode. PictureFormatBySignature must name the format
// from the leading bytes alone, and the format it names must agree with QImageReader. Registering
// TPictureDataEnd as a metatype lets it serve as a column type.
Q_DECLARE_METATYPE(TPictureDataEnd)

namespace {

// Keeps the leading share of the bytes, rounding down: 1000 bytes at 0.7 keep 700, and 999 bytes
// at 0.5 keep 499.
QByteArray cut(const QByteArray &data, double share)
{
    return data.left(qsizetype(data.size() * share));
}

// Changes only the pixel format, so the BMP rows below encode the same picture from other pixel
// formats.
QImage depth(const QImage &image, QImage::Format format)
{
    return image.convertToFormat(format);
}

} // namespace

class TestPictureData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dataEnd_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<TPictureDataEnd>("end");
        // One picture feeds every encoded variant, so the rows differ only in format and in how
        // the bytes are cut or extended.
        const QImage picture = gradient(64, 48);
        const QByteArray bmp = encodedBy(picture, "bmp");
        const QByteArray jpeg = encodedBy(picture, "jpeg");
        const QByteArray progressive = encodedBy(picture, "jpeg", true);
        const QByteArray gif = greyGif(picture);
        const QByteArray rle = rle8Bmp(300, 20, rle8Rows(300, 20));
        const auto whole = TPictureDataEnd::Whole;
        const auto early = TPictureDataEnd::EndsEarly;
        const auto unknown = TPictureDataEnd::Unknown;

        QTest::newRow("bmp 24 bits") << bmp << QByteArray("bmp") << whole;
        QTest::newRow("bmp 1 bit")
            << encodedBy(depth(picture, QImage::Format_Mono), "bmp") << QByteArray("bmp") << whole;
        QTest::newRow("bmp 8 bits") << encodedBy(depth(picture, QImage::Format_Indexed8), "bmp")
                                    << QByteArray("bmp") << whole;
        QTest::newRow("bmp 32 bits with alpha") << encodedBy(depth(picture, QImage::Format_ARGB32),
            "bmp") << QByteArray("bmp") << whole;
        // Bytes after the pixel rows still count as Whole: the end is where the format's own data
        // end, not where the buffer ends.
        QTest::newRow("bmp with bytes after its rows")
            << bmp + QByteArray(10, 'x') << QByteArray("bmp") << whole;
        QTest::newRow("bmp cut at half") << cut(bmp, 0.5) << QByteArray("bmp") << early;
        // A single missing byte must already give EndsEarly, so the end is checked exactly, not
        // roughly.
        QTest::newRow("bmp short of one byte") << bmp.chopped(1) << QByteArray("bmp") << early;
        QTest::newRow("bmp cut in its header") << bmp.left(30) << QByteArray("bmp") << early;
        // For rle8 the rows expect Whole once the rows are complete or an end code is met, even
        // when that code is absent or comes before the picture is filled; only data running out,
        // as in the cut literal run and the 80% cut, gives EndsEarly.
        QTest::newRow("bmp rle8") << rle << QByteArray("bmp") << whole;
        QTest::newRow("bmp rle8 without the end code, rows complete")
            << rle8Bmp(300, 20, rle8Rows(300, 20).chopped(2)) << QByteArray("bmp") << whole;
        QTest::newRow("bmp rle8 ending early by its end code")
            << rle8Bmp(300, 20, QByteArray("\x05\x10\0\1", 4)) << QByteArray("bmp") << whole;
        QTest::newRow("bmp rle8 literal run")
            << rle8Bmp(3, 1, QByteArray("\0\x03\x01\x02\x03\0\0\1", 8)) << QByteArray("bmp")
            << whole;
        QTest::newRow("bmp rle8 literal run cut")
            << rle8Bmp(3, 1, QByteArray("\0\x03\x01\x02", 4)) << QByteArray("bmp") << early;
        QTest::newRow("bmp rle8 cut") << cut(rle, 0.8) << QByteArray("bmp") << early;

        QTest::newRow("jpeg") << jpeg << QByteArray("jpeg") << whole;
        QTest::newRow("jpeg progressive") << progressive << QByteArray("jpeg") << whole;
        QTest::newRow("jpeg with bytes after its end")
            << jpeg + QByteArray("trailing") << QByteArray("jpeg") << whole;
        QTest::newRow("jpeg cut at 70%") << cut(jpeg, 0.7) << QByteArray("jpeg") << early;
        QTest::newRow("progressive jpeg cut at 70%")
            << cut(progressive, 0.7) << QByteArray("jpeg") << early;
        QTest::newRow("jpeg without its end marker")
            << jpeg.chopped(2) << QByteArray("jpeg") << early;
        QTest::newRow("jpeg cut in its tables") << jpeg.left(40) << QByteArray("jpeg") << early;

        QTest::newRow("gif") << gif << QByteArray("gif") << whole;
        // A GIF lacking only its trailer is expected to be Whole, while one short of its last
        // block end, below, is EndsEarly.
        QTest::newRow("gif without its trailer")
            << greyGif(picture, {}, false) << QByteArray("gif") << whole;
        QTest::newRow("gif cut at half") << cut(gif, 0.5) << QByteArray("gif") << early;
        QTest::newRow("gif short of its last block end")
            << gif.chopped(2) << QByteArray("gif") << early;
        QTest::newRow("gif cut in its colours") << gif.left(100) << QByteArray("gif") << early;

        // Unknown covers both a format that is not walked and bytes that do not match the format
        // they are said to be.
        QTest::newRow("png is not walked")
            << encodedBy(picture, "png") << QByteArray("png") << unknown;
        QTest::newRow("no jpeg at all")
            << QByteArray("not a picture") << QByteArray("jpeg") << unknown;
    }
    void dataEnd()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, format);
        QFETCH(TPictureDataEnd, end);
        // Guards against a helper returning no bytes, which could otherwise pass an Unknown row
        // for the wrong reason.
        QVERIFY(!data.isEmpty());
        QCOMPARE(PictureDataEnd(data, format), end);
    }

    void claimedSize_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bmp") << encodedBy(gradient(7, 5), "bmp") << QByteArray("bmp")
                             << QSize(7, 5);
        // The size comes from the header alone, even one Qt would refuse to decode.
        QTest::newRow("bmp beyond Qt's reach")
            << bmpClaiming(60000, 60000) << QByteArray("bmp") << QSize(60000, 60000);
        // A negative BMP height marks rows stored top-down; the claimed size uses its magnitude,
        // so -20 gives 20.
        QTest::newRow("top-down bmp") << bmpClaiming(10, -20) << QByteArray("bmp") << QSize(10, 20);
        QTest::newRow("gif screen, not its frame") << greyGif(gradient(2, 2), QSize(16000, 16000))
                                                   << QByteArray("gif") << QSize(16000, 16000);
        // claimedSize maps an empty optional to an invalid QSize through value_or, so QSize() here
        // means no claim: for PNG, and for a BMP header cut to 4 bytes.
        QTest::newRow("png is Qt's to tell")
            << encodedBy(gradient(7, 5), "png") << QByteArray("png") << QSize();
        QTest::newRow("cut header") << QByteArray("BM\0\0", 4) << QByteArray("bmp") << QSize();
    }
    void claimedSize()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QCOMPARE(ClaimedPictureSize(data, format).value_or(QSize()), size);
    }

    // The signature's format is the one Qt's readers find by trying each
    // in turn; data without a known signature are left to them.
    void formatBySignature_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("format");
        const QImage picture = gradient(7, 5);
        const QByteArray png = encodedBy(picture, "png");
        QTest::newRow("png") << png << QByteArray("png");
        QTest::newRow("jpeg") << encodedBy(picture, "jpeg") << QByteArray("jpeg");
        QTest::newRow("progressive jpeg") << encodedBy(picture, "jpeg", true) << QByteArray("jpeg");
        QTest::newRow("gif") << greyGif(picture) << QByteArray("gif");
        // Keeps the GIF after its first six bytes and puts another signature and version in front,
        // so only the version differs; GIF88a below must then be refused.
        QTest::newRow("gif87a") << QByteArray("GIF87a").append(greyGif(picture).mid(6))
                                << QByteArray("gif");
        QTest::newRow("bmp") << encodedBy(picture, "bmp") << QByteArray("bmp");
        // PPM gets no name from its signature, although Qt can still read it, so its row expects
        // an empty format.
        QTest::newRow("ppm") << encodedBy(picture, "ppm") << QByteArray();
        // Seven of the eight PNG signature bytes, or all eight with one byte changed, are not
        // enough to name PNG.
        QTest::newRow("png signature cut") << png.left(7) << QByteArray();
        QTest::newRow("png signature with a wrong byte")
            << QByteArray(png).replace(6, 1, "\x1b") << QByteArray();
        // The JPEG start marker alone does not name JPEG; the real JPEG rows carry more bytes
        // after it.
        QTest::newRow("jpeg start of image alone") << QByteArray("\xFF\xD8") << QByteArray();
        QTest::newRow("gif of no version") << QByteArray("GIF88a").append(greyGif(picture).mid(6))
                                           << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void formatBySignature()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, format);
        QCOMPARE(PictureFormatBySignature(data), format);
        // Only a named format is cross-checked against QImageReader's guess from content; rows
        // with an empty format are skipped, because Qt may still recognise those bytes, as it does
        // PPM.
        if (!format.isEmpty()) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadOnly);
            QCOMPARE(QImageReader(&buffer).format(), format);
        }
    }
};

QTEST_MAIN(TestPictureData)
#include "tst_picturedata.moc"
