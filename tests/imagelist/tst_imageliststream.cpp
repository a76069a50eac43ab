/*
 * Checks that an image list written to a byte stream and read back keeps its size, flags, colour
 * depth, background colour and every image with its mask. It also checks that the reader turns
 * down damaged or altered bytes without touching the list it was given. Helpers write a list into
 * an in-memory QBuffer and read bytes back the same way. The damage cases start from the stored
 * sample and cut or overwrite bytes at offsets taken from the layout constants. Two further cases
 * check that writing fails when a cell is too wide for the format or when the device will not
 * accept writes.
 */
#include "imagelistfixtures.h"
#include "vimageliststream.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

using ListMaker = std::function<void(TImageList &)>;

// Any failure to write aborts the whole test run through qFatal, since every later check would
// rest on these bytes.
QByteArray stored(const TImageList &list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!WriteImageListStream(list, &buffer))
        qFatal("the list could not be stored");
    return bytes;
}

// Takes the bytes by value because QBuffer needs a non-const array to wrap, so the caller's array
// stays as it was.
bool readInto(QByteArray bytes, TImageList &list)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadImageListStream(&buffer, list);
}

QByteArray sampleBytes()
{
    TImageList list;
    fillSample(list);
    return stored(list);
}

// Gives the four bytes of the value lowest first, the order the header fields are patched in; for
// -16 that is F0 FF FF FF.
QByteArray le32(qint32 value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((quint32(value) >> (8 * i)) & 0xFF));
    return bytes;
}

// Overwrites exactly with.size() bytes, so the result keeps the length of the input; it works on a
// copy, leaving the caller's bytes as they were.
QByteArray patched(QByteArray bytes, int offset, const QByteArray &with)
{
    return bytes.replace(offset, with.size(), with);
}

// Where the sample's parts lie: a header of 24 bytes, then per image a
// format byte, 16 x 16 x 4 bytes of pixels, a mask flag and the mask.
constexpr int firstImage = 24;
// 24 + 1 + 1024 = 1049: the mask flag of the first image follows its format byte and its pixels.
constexpr int firstMaskFlag = firstImage + 1 + 16 * 16 * 4;
// 1049 + 1 + 256 = 1306: the first image's mask holds one byte per pixel.
constexpr int secondImage = firstMaskFlag + 1 + 16 * 16;

} // namespace

Q_DECLARE_METATYPE(ListMaker)

class TestImageListStream : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void restoresTheWholeList_data()
    {
        QTest::addColumn<ListMaker>("make");
        QTest::addRow("sample") << ListMaker(fillSample);
        // A list with no images must still bring back its size, and reading it must also empty the
        // image placed in the target beforehand.
        QTest::addRow("no images") << ListMaker([](TImageList &l) { l.SetSize(24, 8); });
        // Covers a list without masking, 8-bit depth, a red background, a three-byte-per-pixel
        // image and a translucent image with a greyscale mask; the pixel with alpha 4 checks that
        // partly transparent pixels survive.
        QTest::addRow("formats and flags") << ListMaker([](TImageList &l) {
            l.SetSize(20, 12);
            l.SetMasked(false);
            l.SetColorDepth(TColorDepth::cd8Bit);
            l.SetBkColor(clRed);
            l.Add(TBitmap(quadrants(20, 12, QImage::Format_BGR888)));
            QImage translucent = quadrants(20, 12, QImage::Format_ARGB32);
            translucent.setPixel(3, 2, qRgba(1, 2, 3, 4));
            QImage greyMask(20, 12, QImage::Format_Grayscale8);
            greyMask.fill(90);
            l.Add(TBitmap(translucent), TBitmap(greyMask));
        });
    }

    void restoresTheWholeList()
    {
        QFETCH(ListMaker, make);
        TImageList original;
        make(original);
        TImageList restored;
        // The target starts with an image of its own, so equal counts show that a read replaces
        // the contents instead of appending to them.
        restored.Add(TBitmap(quadrants(16, 16)));
        QVERIFY(readInto(stored(original), restored));

        QCOMPARE(restored.Width(), original.Width());
        QCOMPARE(restored.Height(), original.Height());
        QCOMPARE(restored.Masked(), original.Masked());
        QCOMPARE(restored.ColorDepth(), original.ColorDepth());
        QCOMPARE(restored.BkColor(), original.BkColor());
        QCOMPARE(restored.Count(), original.Count());
        for (int i = 0; i < original.Count(); ++i) {
            QCOMPARE(restored.Image(i).PixelFormat(), original.Image(i).PixelFormat());
            QVERIFY(samePixels(restored.Image(i).Image(), original.Image(i).Image()));
            // A mask must come back exactly when the original had one.
            QCOMPARE(restored.Mask(i).Empty(), original.Mask(i).Empty());
            if (!original.Mask(i).Empty())
                QVERIFY(samePixels(restored.Mask(i).Image(), original.Mask(i).Image()));
            QVERIFY(samePixels(restored.ShownImage(i), original.ShownImage(i)));
        }
    }

    void startsWithItsSignature()
    {
        // The first four bytes are the signature letters and the next two the version; the
        // sample's size of 1306 + 1 + 1024 + 1 = 2332 shows that the second image ends in a mask
        // flag with no mask bytes after it.
        QCOMPARE(sampleBytes().left(6), QByteArray("VILS\x01\x00", 6));
        QCOMPARE(sampleBytes().size(), secondImage + 1 + 16 * 16 * 4 + 1);
    }

    void refusesDamagedDataAndKeepsTheList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The sample holds two 16 x 16 images; the header fields sit at fixed offsets: version at
        // 4, width at 6, height at 10, image count at 14, masked flag at 18 and colour depth at
        // 19.
        const QByteArray good = sampleBytes();
        QTest::addRow("nothing") << QByteArray();
        QTest::addRow("part of the signature") << good.left(3);
        QTest::addRow("header cut") << good.left(firstImage - 1);
        QTest::addRow("inside the first image") << good.left(firstImage + 100);
        QTest::addRow("inside the first mask") << good.left(firstMaskFlag + 10);
        QTest::addRow("last byte missing") << good.chopped(1);
        // Bytes after the last image are refused as well, so the reader must consume the stream
        // exactly.
        QTest::addRow("a byte too many") << good + '\0';
        QTest::addRow("other signature") << patched(good, 0, "VILX");
        QTest::addRow("later version") << patched(good, 4, QByteArray("\x02\x00", 2));
        QTest::addRow("no width") << patched(good, 6, le32(0));
        QTest::addRow("width beyond the format") << patched(good, 6, le32(32768));
        QTest::addRow("negative height") << patched(good, 10, le32(-16));
        // A count of 3 where two images are stored runs out of data inside the third image.
        QTest::addRow("more images than data") << patched(good, 14, le32(3));
        QTest::addRow("absurd count") << patched(good, 14, le32(0x7FFFFFFF));
        QTest::addRow("negative count") << patched(good, 14, le32(-1));
        QTest::addRow("masked flag 2") << patched(good, 18, QByteArray("\x02"));
        QTest::addRow("unknown depth") << patched(good, 19, QByteArray("\x07"));
        QTest::addRow("unknown pixel format") << patched(good, firstImage, QByteArray("\x03"));
        QTest::addRow("mask flag 2") << patched(good, firstMaskFlag, QByteArray("\x02"));
        // The last byte is the second image's mask flag; setting it claims a mask that the stream
        // does not contain.
        QTest::addRow("mask claimed, none there")
            << patched(good, good.size() - 1, QByteArray("\x01"));
    }

    void refusesDamagedDataAndKeepsTheList()
    {
        QFETCH(QByteArray, bytes);
        TImageList list;
        // The list is set up to differ from the sample in every field checked below, so any
        // partial read would show.
        list.SetSize(8, 4);
        list.SetMasked(false);
        list.Add(TBitmap(quadrants(8, 4)));
        const QImage before = list.Image(0).Image();
        // A refused read must not emit Change either; leaving the fields as they were is not
        // enough.
        QSignalSpy changes(&list, &TImageList::Change);

        QVERIFY(!readInto(bytes, list));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(list.Width(), 8);
        QCOMPARE(list.Height(), 4);
        QCOMPARE(list.Masked(), false);
        QCOMPARE(list.Count(), 1);
        QVERIFY(samePixels(list.Image(0).Image(), before));
    }

    void writingFailsForCellsTheFormatCannotHold()
    {
        TImageList list;
        // A width of 32768 is what the reader refuses as beyond the format, so the writer must
        // refuse it too.
        list.SetSize(32768, 1);
        list.Add(TBitmap(quadrants(32768, 1)));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(!WriteImageListStream(list, &buffer));
    }

    void writingFailsOnADeviceThatRefuses()
    {
        TImageList list;
        fillSample(list);
        QByteArray bytes;
        QBuffer readOnly(&bytes);
        readOnly.open(QIODevice::ReadOnly);
        // The expected warning is consumed here; if the write were never attempted, the missing
        // message would fail the test.
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        QVERIFY(!WriteImageListStream(list, &readOnly));
    }
};

QTEST_MAIN(TestImageListStream)
#include "tst_imageliststream.moc"
