/*
 * Turns an image list into bytes and back. WriteImageListStream emits the header, then for each
 * image a format code, its pixels as 32-bit ARGB and an optional greyscale mask.
 * ReadImageListStream loads the whole device into memory and checks every field and the total
 * length through Reader. It collects all images as StoredEntry values first and only then clears
 * and refills the list. Reader decodes numbers byte by byte, lowest byte first, to match the
 * writer's little-endian QDataStream.
 */
#include "vimageliststream.h"

#include "vimagelist.h"

#include <QDataStream>
#include <QList>

#include <cstring>

const char *const SImageWriteFail = "Failed to write ImageList data to stream";
const char *const SImageReadFail = "Failed to read ImageList data from stream";

namespace {

constexpr char signature[4] = { 'V', 'I', 'L', 'S' };
constexpr quint16 formatVersion = 1;
// A cell edge the platform's image lists never exceeded; it also keeps a
// damaged header from asking for an absurd size.
constexpr qint32 maxCellEdge = 32767;

enum PixelCode : quint8 { pixelDevice = 0, pixel24 = 1, pixel32 = 2 };

// An image with an alpha channel is stored as 32-bit whatever its format; only an opaque
// Format_BGR888 image gets the 24-bit code, and any other format gets the device code.
PixelCode pixelCodeOf(const QImage &image)
{
    if (image.hasAlphaChannel())
        return pixel32;
    return image.format() == QImage::Format_BGR888 ? pixel24 : pixelDevice;
}

// The code only picks the format that the stored ARGB pixels are converted to on reading; the
// stored pixels always take four bytes.
QImage::Format formatOf(PixelCode code)
{
    switch (code) {
    case pixel24:
        return QImage::Format_BGR888;
    case pixel32:
        return QImage::Format_ARGB32;
    case pixelDevice:
        break;
    }
    return QImage::Format_RGB32;
}

struct StoredEntry
{
    TBitmap image;
    TBitmap mask;
};

// Reads from a byte array that must hold the stored list exactly; every
// read checks that the bytes are there, so a short or damaged file fails
// before anything is allocated for it.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }

    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    // Copies and advances only when all count bytes are there; on failure the position stays where
    // it was.
    bool bytes(void *out, qsizetype count)
    {
        if (count < 0 || count > remaining())
            return false;
        std::memcpy(out, m_bytes.constData() + m_pos, size_t(count));
        m_pos += count;
        return true;
    }

    // Builds the value from the last byte down, so raw[0] lands in the lowest bits: bytes 01 00
    // give 1 for a quint16 on any host. Going through the unsigned type keeps the shifts defined
    // for signed types such as qint32.
    template <class T> bool number(T &out)
    {
        uchar raw[sizeof(T)];
        if (!bytes(raw, sizeof(T)))
            return false;
        std::make_unsigned_t<T> value = 0;
        for (size_t i = sizeof(T); i-- > 0;)
            value = (value << 8) | raw[i];
        out = T(value);
        return true;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

bool readEntry(Reader &in, int width, int height, StoredEntry &entry)
{
    quint8 code = 0;
    if (!in.number(code) || code > pixel32)
        return false;
    // One check of pixels times four against the remaining bytes covers the whole loop below,
    // which is why the reads inside it go unchecked.
    const qsizetype pixels = qsizetype(width) * height;
    if (in.remaining() < pixels * 4)
        return false;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            quint32 argb = 0;
            in.number(argb);
            row[x] = argb;
        }
    }
    entry.image = TBitmap(image.convertToFormat(formatOf(PixelCode(code))));

    quint8 hasMask = 0;
    // A mask flag other than 0 or 1 means the data are not a stored list.
    if (!in.number(hasMask) || hasMask > 1)
        return false;
    if (hasMask) {
        QImage mask(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            // Reads exactly width bytes into each scan line, skipping the row padding a Grayscale8
            // image may have, as the writer does.
            if (!in.bytes(mask.scanLine(y), width))
                return false;
        }
        entry.mask = TBitmap(mask);
    }
    return true;
}

void writePixels(QDataStream &out, const QImage &argb)
{
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            out << quint32(row[x]);
    }
}

} // namespace

bool WriteImageListStream(const TImageList &list, QIODevice *dest)
{
    if (list.Width() > maxCellEdge || list.Height() > maxCellEdge)
        return false;
    QDataStream out(dest);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(signature, sizeof signature);
    out << formatVersion << qint32(list.Width()) << qint32(list.Height()) << qint32(list.Count())
        << quint8(list.Masked() ? 1 : 0) << quint8(list.ColorDepth()) << qint32(list.BkColor());
    const QSize cell(list.Width(), list.Height());
    for (int i = 0; i < list.Count(); ++i) {
        const QImage &image = list.Image(i).Image();
        // The reader takes exactly width times height pixels per image, so any other size cannot
        // be stored.
        if (image.size() != cell)
            return false;
        out << quint8(pixelCodeOf(image));
        writePixels(out, image.convertToFormat(QImage::Format_ARGB32));
        const QImage &mask = list.Mask(i).Image();
        out << quint8(mask.isNull() ? 0 : 1);
        if (mask.isNull())
            continue;
        if (mask.size() != cell)
            return false;
        const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
        // Writes width bytes per row rather than whole scan lines, so row padding never reaches
        // the stream.
        for (int y = 0; y < grey.height(); ++y)
            out.writeRawData(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    }
    // A QDataStream write failure sticks in its status, so this one check covers every write
    // above.
    return out.status() == QDataStream::Ok;
}

bool ReadImageListStream(QIODevice *source, TImageList &list)
{
    // Reader keeps a reference to bytes, which lives until the function returns.
    const QByteArray bytes = source->readAll();
    Reader in(bytes);
    char sig[sizeof signature];
    quint16 version = 0;
    qint32 width = 0, height = 0, count = 0, bkColor = 0;
    quint8 masked = 0, depth = 0;
    // The chain stops at the first short read; the signature and version must match exactly.
    if (!in.bytes(sig, sizeof sig) || std::memcmp(sig, signature, sizeof sig) != 0
        || !in.number(version) || version != formatVersion || !in.number(width)
        || !in.number(height) || !in.number(count) || !in.number(masked) || !in.number(depth)
        || !in.number(bkColor))
        return false;
    if (width < 1 || width > maxCellEdge || height < 1 || height > maxCellEdge || count < 0
        || masked > 1 || depth > quint8(TColorDepth::cd32Bit))
        return false;
    // Each image takes at least its pixels and two flag bytes: a count the
    // data cannot hold is refused before anything is made for it.
    const qsizetype leastPerImage = qsizetype(width) * height * 4 + 2;
    // For 16 by 16 cells each image needs at least 16*16*4+2 = 1026 bytes, so with 2052 bytes left
    // any count above 2 is refused.
    if (qsizetype(count) > in.remaining() / leastPerImage)
        return false;

    // Every image is decoded here before the list is touched, so any false return leaves the list
    // as it was.
    QList<StoredEntry> entries(count);
    for (StoredEntry &entry : entries) {
        if (!readEntry(in, width, height, entry))
            return false;
    }
    // Trailing bytes make the data invalid.
    if (in.remaining() != 0)
        return false;

    // The list changes only after every check has passed.
    list.BeginUpdate();
    list.Clear();
    list.SetSize(width, height);
    list.SetMasked(masked != 0);
    list.SetColorDepth(TColorDepth(depth));
    list.SetBkColor(bkColor);
    for (const StoredEntry &entry : std::as_const(entries))
        list.Add(entry.image, entry.mask);
    list.EndUpdate();
    return true;
}
