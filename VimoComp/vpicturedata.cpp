#include "vpicturedata.h"

#include <climits>
#include <cstdlib>

namespace {

// Little- and big-endian numbers at a position; the caller checks the range.
quint32 le(const QByteArray &d, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(d[at + i]);
    return v;
}

quint32 be16(const QByteArray &d, qsizetype at)
{
    return (quint32(quint8(d[at])) << 8) | quint8(d[at + 1]);
}

// --- BMP --------------------------------------------------------------------

struct BmpHeader
{
    qint64 pixelsAt = 0;
    qint64 width = 0;
    qint64 height = 0; // without the sign that marks top-down rows
    int bitCount = 0;
    quint32 compression = 0;
};

std::optional<BmpHeader> bmpHeader(const QByteArray &d)
{
    if (d.size() < 26 || !d.startsWith("BM"))
        return std::nullopt;
    BmpHeader h;
    h.pixelsAt = le(d, 10, 4);
    const quint32 infoSize = le(d, 14, 4);
    if (infoSize == 12) { // the old OS/2 header: 16-bit sizes, no compression
        h.width = le(d, 18, 2);
        h.height = le(d, 20, 2);
        h.bitCount = int(le(d, 24, 2));
        return h;
    }
    if (infoSize < 40 || d.size() < 34)
        return std::nullopt;
    h.width = qint32(le(d, 18, 4));
    h.height = std::llabs(qint64(qint32(le(d, 22, 4))));
    h.bitCount = int(le(d, 28, 2));
    h.compression = le(d, 30, 4);
    return h;
}

// An RLE8 (bits 8) or RLE4 (bits 4) stream reaches its end-of-bitmap code,
// or the end of its last row.
TPictureDataEnd rleEnd(const QByteArray &d, qint64 at, qint64 rows, int bits)
{
    const qint64 size = d.size();
    qint64 row = 0;
    while (at + 2 <= size) {
        const quint8 count = quint8(d[at]);
        const quint8 value = quint8(d[at + 1]);
        at += 2;
        if (count > 0)
            continue; // a run of one value
        switch (value) {
        case 0: // end of row
            if (++row >= rows)
                return TPictureDataEnd::Whole;
            break;
        case 1: // end of bitmap
            return TPictureDataEnd::Whole;
        case 2: // move right and down
            if (at + 2 > size)
                return TPictureDataEnd::EndsEarly;
            row += quint8(d[at + 1]);
            at += 2;
            if (row >= rows)
                return TPictureDataEnd::Whole;
            break;
        default: { // `value` literal pixels, padded to a 16-bit boundary
            const qint64 bytes = bits == 8 ? value : (value + 1) / 2;
            at += bytes + (bytes & 1);
            break;
        }
        }
    }
    return TPictureDataEnd::EndsEarly;
}

TPictureDataEnd bmpEnd(const QByteArray &d)
{
    if (!d.startsWith("BM"))
        return TPictureDataEnd::Unknown;
    // The file header and the size of the information header that follows.
    if (d.size() < 18 || d.size() < 14 + qsizetype(le(d, 14, 4)))
        return TPictureDataEnd::EndsEarly;
    const std::optional<BmpHeader> h = bmpHeader(d);
    if (!h || h->width <= 0 || h->height <= 0 || h->bitCount <= 0)
        return TPictureDataEnd::Unknown;
    switch (h->compression) {
    case 0: // plain rows
    case 3: // rows with bit-field masks
    case 6: {
        const qint64 stride = (h->width * h->bitCount + 31) / 32 * 4;
        const qint64 available = d.size() - h->pixelsAt;
        return available < 0 || available / stride < h->height ? TPictureDataEnd::EndsEarly
                                                               : TPictureDataEnd::Whole;
    }
    case 1:
        return rleEnd(d, h->pixelsAt, h->height, 8);
    case 2:
        return rleEnd(d, h->pixelsAt, h->height, 4);
    default:
        return TPictureDataEnd::Unknown;
    }
}

// --- JPEG -------------------------------------------------------------------

TPictureDataEnd jpegEnd(const QByteArray &d)
{
    const qsizetype size = d.size();
    if (size < 2 || quint8(d[0]) != 0xFF || quint8(d[1]) != 0xD8)
        return TPictureDataEnd::Unknown;
    qsizetype at = 2;
    bool inScan = false;
    while (at < size) {
        if (quint8(d[at]) != 0xFF) {
            if (!inScan)
                return TPictureDataEnd::Unknown; // no marker where one belongs
            // Entropy-coded data run to the next 0xFF.
            at = d.indexOf(char(0xFF), at);
            if (at < 0)
                break;
        }
        // Fill bytes may precede a marker.
        qsizetype m = at + 1;
        while (m < size && quint8(d[m]) == 0xFF)
            ++m;
        if (m >= size)
            break;
        const quint8 marker = quint8(d[m]);
        at = m + 1;
        if (inScan && (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)))
            continue; // a stuffed 0xFF or a restart marker inside the scan
        inScan = false;
        if (marker == 0xD9)
            return TPictureDataEnd::Whole;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (at + 2 > size)
            break;
        const qsizetype length = be16(d, at);
        if (length < 2)
            return TPictureDataEnd::Unknown;
        at += length;
        if (at > size)
            break;
        inScan = marker == 0xDA;
    }
    return TPictureDataEnd::EndsEarly;
}

// --- GIF --------------------------------------------------------------------

// Skips a chain of data sub-blocks ending with an empty one; false when the
// data end first.
bool skipSubBlocks(const QByteArray &d, qsizetype &at)
{
    while (at < d.size()) {
        const quint8 length = quint8(d[at]);
        ++at;
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

qsizetype colourTableBytes(quint8 flags)
{
    return (flags & 0x80) ? 3 * (qsizetype(2) << (flags & 7)) : 0;
}

TPictureDataEnd gifEnd(const QByteArray &d)
{
    const qsizetype size = d.size();
    if (!d.startsWith("GIF8"))
        return TPictureDataEnd::Unknown;
    if (size < 13)
        return TPictureDataEnd::EndsEarly;
    qsizetype at = 13 + colourTableBytes(quint8(d[10]));
    bool framed = false;
    while (at < size) {
        switch (quint8(d[at])) {
        case 0x3B: // trailer
            return framed ? TPictureDataEnd::Whole : TPictureDataEnd::Unknown;
        case 0x21: // extension: its label, then its sub-blocks
            at += 2;
            if (!skipSubBlocks(d, at))
                return TPictureDataEnd::EndsEarly;
            break;
        case 0x2C: { // a frame: its descriptor, colours, code size and data
            if (at + 10 > size)
                return TPictureDataEnd::EndsEarly;
            at += 10 + colourTableBytes(quint8(d[at + 9])) + 1;
            if (!skipSubBlocks(d, at))
                return TPictureDataEnd::EndsEarly;
            framed = true;
            break;
        }
        default:
            return TPictureDataEnd::Unknown;
        }
    }
    // Some writers leave out the trailer; whole frames are whole pictures.
    return framed && at == size ? TPictureDataEnd::Whole : TPictureDataEnd::EndsEarly;
}

} // namespace

TPictureDataEnd PictureDataEnd(const QByteArray &data, const QByteArray &format)
{
    const QByteArray f = format.toLower();
    if (f == "bmp" || f == "dib")
        return bmpEnd(data);
    if (f == "jpeg" || f == "jpg")
        return jpegEnd(data);
    if (f == "gif")
        return gifEnd(data);
    return TPictureDataEnd::Unknown;
}

QByteArray PictureFormatBySignature(const QByteArray &data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (data.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpeg");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (data.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    return QByteArray();
}

std::optional<QSize> ClaimedPictureSize(const QByteArray &data, const QByteArray &format)
{
    const QByteArray f = format.toLower();
    if (f == "bmp" || f == "dib") {
        const std::optional<BmpHeader> h = bmpHeader(data);
        if (!h || h->width <= 0 || h->height <= 0 || h->width > INT_MAX || h->height > INT_MAX)
            return std::nullopt;
        return QSize(int(h->width), int(h->height));
    }
    if (f == "gif" && data.size() >= 10 && data.startsWith("GIF8"))
        return QSize(int(le(data, 6, 2)), int(le(data, 8, 2)));
    return std::nullopt;
}
