// The kit's picture loads: a picture is read by its content, camera photos
// well above Qt's own default limit load, pictures beyond the bound are
// refused as too large before their pixels are decoded, and the picture shown
// before stays.

#include "vpicture.h"

#include "testpicturedata.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

// Writes files into a temporary directory, loads them through TPicture::LoadFromFile and checks
// the outcome: kind, size and pixels for sound files, and for refused files an EInvalidGraphic
// whose message names the file. Pictures that are too large are still built small: a PNG whose
// header claims far more rows than it stores, a JPEG whose frame header is rewritten, and helper
// files whose headers claim huge sizes. A refusal must therefore come from the header, before any
// decoding. The refusal tests first set a green 40 by 30 Bitmap and afterwards check that it is
// still in place.
Q_DECLARE_METATYPE(TGraphicKind)

namespace {

// Appends one PNG chunk: the data length as four big-endian bytes, the four-letter type, the data,
// then a CRC-32 over type and data but not over the length. An empty IEND chunk therefore adds 12
// bytes, with its CRC taken over the four type letters only.
void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(length, 4);
    const QByteArray body = QByteArray(type, 4) + data;
    png += body;
    char crc[4];
    qToBigEndian(
        quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
        crc);
    png.append(crc, 4);
}

// An RGB PNG of the given size, black but for a red last pixel, built row by
// row so that not even the test holds its pixels. With `rows` below the
// height only that many rows are stored: enough for a header that claims a
// gigantic picture.
QByteArray blackPng(int width, int height, int rows)
{
    // The 13-byte IHDR body holds width and height as big-endian 32-bit numbers, then bit depth
    // and colour type, with compression, filter and interlace left at zero.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB

    QByteArray row(1 + 3 * qsizetype(width), '\0'); // filter byte "none", then the pixels
    // Only the last row differs, in the red byte of its last pixel; that byte sits at size - 3
    // because each pixel takes three bytes and red comes first.
    QByteArray lastRow = row;
    lastRow[lastRow.size() - 3] = char(0xFF);
    z_stream z {};
    deflateInit(&z, Z_BEST_SPEED);
    QByteArray compressed;
    // Output passes through a 64 KiB buffer; the inner loop drains it until deflate leaves some
    // space unused, so no output is lost for long rows or on the final flush.
    QByteArray out(1 << 16, '\0');
    for (int y = 0; y < rows; ++y) {
        // The red row is used only when y reaches height - 1, which happens only if every row is
        // stored.
        const QByteArray &input = y == height - 1 ? lastRow : row;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
        z.avail_in = uInt(input.size());
        // Z_FINISH on the last stored row ends the deflate stream; without it the IDAT would lack
        // its final block.
        const int flush = y == rows - 1 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            compressed.append(out.constData(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);

    // The eight-byte PNG signature, then one IHDR, one IDAT holding all the compressed rows, and
    // the closing IEND.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

// A small real JPEG whose frame header is changed to claim another size.
QByteArray jpegClaiming(int width, int height)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // 0xFF 0xC0 is the baseline start-of-frame marker. After it come a two-byte length and a
    // one-byte precision, so the height is at +5 and the width at +7, each 16 bits big-endian,
    // which caps any claim at 65535.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    // Without that marker the result is empty, and the refusal test's QVERIFY on the content then
    // fails the row instead of letting it pass without testing anything.
    if (frame < 0)
        return {};
    qToBigEndian(quint16(height), jpeg.data() + frame + 5);
    qToBigEndian(quint16(width), jpeg.data() + frame + 7);
    return jpeg;
}

// A failed check here returns only from this helper; QtTest has already recorded the failure, so
// the calling test counts as failed even though it carries on.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Refusals for size must carry this text; damagedPictureIsNotCalledTooLarge checks that other
// failures do not.
const QString tooLargeText = QStringLiteral("příliš velký");

} // namespace

class TestPictureLoad : public QObject
{
    Q_OBJECT
private:
    // One temporary directory serves all slots and is removed with the test object; each row
    // writes under its own name, which the error messages must then contain.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void cameraPhotoAboveQtsDefaultLimitLoads()
    {
        // 7360 x 4912 (36 megapixels) decodes to 145 MB, more than Qt
        // allows by default.
        const int width = 7360;
        const int height = 4912;
        const QString path = m_dir.filePath("photo.png");
        // Every row is stored, so the last row is the red one.
        write(path, blackPng(width, height, height));
        TPicture picture;
        picture.LoadFromFile(path);
        QCOMPARE(picture.Kind(), TGraphicKind::Png);
        QCOMPARE(picture.Width(), width);
        QCOMPARE(picture.Height(), height);
        // The red last pixel and the black first pixel show that the whole image was decoded, not
        // merely its header read.
        QCOMPARE(picture.Graphic().pixelColor(width - 1, height - 1), QColor(Qt::red));
        QCOMPARE(picture.Graphic().pixelColor(0, 0), QColor(Qt::black));
    }

    void picturesBeyondTheBoundAreRefusedAsTooLarge_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // 16385 x 16384 pixels of 4 bytes: 64 KiB beyond 1 GiB.
        QTest::newRow("just beyond the bound") << "edge.png" << blackPng(16385, 16384, 1);
        // One stored row against a header of 100000 by 100000, which is 10^10 pixels or about 40
        // GB at four bytes each, keeps the file small.
        QTest::newRow("png bomb") << "bomb.png" << blackPng(100000, 100000, 1);
        // 40000 by 40000 at four bytes is about 6.4 GB, claimed by a 16 by 16 JPEG.
        QTest::newRow("jpeg bomb") << "bomb.jpg" << jpegClaiming(40000, 40000);
        QTest::newRow("bmp header") << "huge.bmp" << testpic::bmpClaiming(60000, 60000);
        QTest::newRow("gif screen")
            << "huge.gif" << testpic::greyGif(testpic::gradient(1, 1), QSize(60000, 60000));
        // A screen of 16000 x 16000 is within the bound, but not for 60 bytes.
        QTest::newRow("gif screen for a tiny file")
            << "bomb.gif" << testpic::greyGif(testpic::gradient(1, 1), QSize(16000, 16000));
    }

    void picturesBeyondTheBoundAreRefusedAsTooLarge()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QVERIFY(!content.isEmpty());
        const QString path = m_dir.filePath(name);
        write(path, content);

        TPicture picture;
        // The picture shown before the load; it must survive the refusal unchanged.
        QImage shown(40, 30, QImage::Format_RGB32);
        shown.fill(Qt::green);
        picture.SetGraphic(shown, TGraphicKind::Bitmap);
        try {
            picture.LoadFromFile(path);
            // QFAIL ends the row if the load returns normally; only an EInvalidGraphic is caught,
            // so any other exception also fails the test.
            QFAIL("the picture was loaded");
        } catch (const EInvalidGraphic &e) {
            QVERIFY2(e.message().contains(tooLargeText), qPrintable(e.message()));
            QVERIFY2(e.message().contains(name), qPrintable(e.message()));
        }
        // Width 40 and kind Bitmap belong to the green picture, so the refused load left it in
        // place.
        QCOMPARE(picture.Width(), 40);
        QCOMPARE(picture.Kind(), TGraphicKind::Bitmap);
    }

    void cutPicturesAreDamaged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        const QImage picture = testpic::gradient(64, 48);
        const QByteArray bmp = testpic::encodedBy(picture, "bmp");
        const QByteArray jpeg = testpic::encodedBy(picture, "jpeg");
        const QByteArray gif = testpic::greyGif(picture);
        // These are the same kinds of cut that PictureDataEnd must report as ending early; the
        // loader must refuse them as damaged, with the file name in the message, and keep the
        // 40-wide picture.
        QTest::newRow("bmp cut at half") << "a.bmp" << bmp.left(bmp.size() / 2);
        QTest::newRow("jpeg cut at 70%") << "b.jpg" << jpeg.left(jpeg.size() * 7 / 10);
        QTest::newRow("jpeg without its end") << "c.jpg" << jpeg.chopped(2);
        QTest::newRow("gif cut at half") << "d.gif" << gif.left(gif.size() / 2);
    }
    void cutPicturesAreDamaged()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(name);
        write(path, content);
        TPicture picture;
        picture.SetGraphic(testpic::gradient(40, 30), TGraphicKind::Bitmap);
        try {
            picture.LoadFromFile(path);
            QFAIL("the picture was loaded");
        } catch (const EInvalidGraphic &e) {
            QVERIFY2(e.message().contains(QStringLiteral("poškozený")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(name), qPrintable(e.message()));
        }
        QCOMPARE(picture.Width(), 40);
    }

    void wholePicturesLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("size");
        const QImage picture = testpic::gradient(64, 48);
        QTest::newRow("bmp") << "a.bmp" << testpic::encodedBy(picture, "bmp") << QSize(64, 48);
        QTest::newRow("jpeg") << "b.jpg" << testpic::encodedBy(picture, "jpeg") << QSize(64, 48);
        QTest::newRow("gif") << "c.gif" << testpic::greyGif(picture) << QSize(64, 48);
        // The graphic takes the GIF screen size, 100 by 80, not the 64 by 48 frame drawn on it.
        QTest::newRow("gif on a larger screen")
            << "d.gif" << testpic::greyGif(picture, QSize(100, 80)) << QSize(100, 80);
        QTest::newRow("bmp rle8") << "e.bmp"
                                  << testpic::rle8Bmp(300, 20, testpic::rle8Rows(300, 20))
                                  << QSize(300, 20);
    }
    void wholePicturesLoad()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QSize, size);
        const QString path = m_dir.filePath(name);
        write(path, content);
        TPicture picture;
        picture.LoadFromFile(path);
        QCOMPARE(picture.Graphic().size(), size);
    }

    // A picture is read as its content says, whatever its name says, and
    // gives the pixels Qt's readers give when they find the format alone.
    void picturesAreReadAsTheirContentSays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<TGraphicKind>("kind");
        const QImage picture = testpic::gradient(64, 48);
        QTest::newRow("png named jpg") << "a.jpg" << testpic::encodedBy(picture, "png")
                                       << TGraphicKind::Png;
        QTest::newRow("jpeg named png") << "b.png" << testpic::encodedBy(picture, "jpeg")
                                        << TGraphicKind::Jpeg;
        QTest::newRow("gif named bmp") << "c.bmp" << testpic::greyGif(picture) << TGraphicKind::Gif;
        QTest::newRow("bmp named gif") << "d.gif" << testpic::encodedBy(picture, "bmp")
                                       << TGraphicKind::Bitmap;
        // PPM has no signature that the kit names, so its kind is Other, yet it still loads.
        QTest::newRow("ppm named png") << "e.png" << testpic::encodedBy(picture, "ppm")
                                       << TGraphicKind::Other;
    }
    void picturesAreReadAsTheirContentSays()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(TGraphicKind, kind);
        const QString path = m_dir.filePath(name);
        write(path, content);
        TPicture picture;
        picture.LoadFromFile(path);
        QCOMPARE(picture.Kind(), kind);
        // The reader gets the bytes with no file name, so it finds the format by content alone;
        // the loaded pixels must equal what it reads.
        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadOnly);
        QCOMPARE(picture.Graphic(), QImageReader(&buffer).read());
    }

    void damagedPictureIsNotCalledTooLarge()
    {
        // A sound header, then the file breaks off in its pixel data.
        const QString path = m_dir.filePath("damaged.png");
        // The first 60 bytes keep the 8-byte signature and the 25-byte IHDR chunk, then cut 19
        // bytes into the IDAT data after its 8-byte length and type. The header claims only 64 by
        // 64, so nothing here is too large.
        write(path, blackPng(64, 64, 64).left(60));
        TPicture picture;
        try {
            picture.LoadFromFile(path);
            QFAIL("the picture was loaded");
        } catch (const EInvalidGraphic &e) {
            QVERIFY2(!e.message().contains(tooLargeText), qPrintable(e.message()));
            QVERIFY2(e.message().contains("damaged.png"), qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TestPictureLoad)
#include "tst_pictureload.moc"
