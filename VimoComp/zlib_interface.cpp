/*
 * Wraps zlib's deflate and inflate in Qt devices. The compressor takes writes, feeds them to
 * deflate in pieces and passes each filled 64 KiB output buffer to its destination. The
 * decompressor refills a 64 KiB input buffer from its source and inflates straight into the
 * reader's buffer. CompressStreamZ and DecompressStreamZ copy one device through these,
 * ZStreamInMemory runs either one over byte arrays through QBuffer, and the string routines build
 * on it. A compressor's output is a complete zlib stream only after finish() or destruction.
 */
#include "zlib_interface.h"

#include "filereplacement.h"
#include "vstring.h"

#include <QBuffer>
#include <QFile>
#include <QStringConverter>

#include <zlib.h>

namespace {

// Copy buffers: 1 MiB into the compressor, 64 KiB out of the decompressor.
constexpr qint64 compressCopyBuffer = 1048576;
constexpr qint64 decompressCopyBuffer = 65536;
// What the devices hand to zlib or take from it in one go.
constexpr int zlibChunk = 65536;

QString zlibMessage(const z_stream &z, int code)
{
    // zlib sets msg only for some failures; otherwise zError gives the generic text for the code.
    return QString::fromLatin1(z.msg ? z.msg : zError(code));
}

void writeAllTo(QIODevice *dest, const char *data, qint64 size)
{
    // A short write counts as failure; nothing is retried.
    if (dest->write(data, size) != size)
        throw EZLibError(FormatKitStr(vstring::sStreamWriteError, dest->errorString()));
}

} // namespace

// ---- Compression -------------------------------------------------------------

TZCompressionStream::TZCompressionStream(QIODevice *Dest)
    : m_dest(Dest)
    , m_z(std::make_unique<z_stream>())
    , m_out(zlibChunk, Qt::Uninitialized)
{
    const int result = deflateInit2(
        m_z.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Throwing here means no device is opened over a stream that deflate cannot use.
    if (result != Z_OK)
        throw EZCompressionError(zlibMessage(*m_z, result));
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TZCompressionStream::~TZCompressionStream()
{
    // finish() may throw, which must not escape a destructor.
    try {
        finish();
    } catch (...) {
        // A destructor cannot report it; finish() is the place to see it.
    }
}

// A full output buffer means deflate may hold more, so the loop runs again; under Z_FINISH it also
// runs until Z_STREAM_END, so the trailer is written.
bool TZCompressionStream::deflateInto(int flush)
{
    int result = Z_OK;
    do {
        m_z->next_out = reinterpret_cast<Bytef *>(m_out.data());
        m_z->avail_out = uInt(m_out.size());
        result = deflate(m_z.get(), flush);
        if (result == Z_STREAM_ERROR) {
            setErrorString(zlibMessage(*m_z, result));
            return false;
        }
        // With the 65536-byte buffer and 1000 bytes of room left, 64536 bytes go to the
        // destination.
        const qint64 produced = m_out.size() - qint64(m_z->avail_out);
        if (produced > 0 && m_dest->write(m_out.constData(), produced) != produced) {
            setErrorString(FormatKitStr(vstring::sStreamWriteError, m_dest->errorString()));
            return false;
        }
    } while (m_z->avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    return true;
}

qint64 TZCompressionStream::writeData(const char *data, qint64 size)
{
    if (m_finished)
        return -1;
    qint64 done = 0;
    while (done < size) {
        // avail_in is a uInt, so large writes go in pieces of at most 1 GiB; a 3 GiB write takes
        // three. deflateInto returns only with output room left, which means deflate has taken the
        // whole piece.
        const uInt piece = uInt(qMin<qint64>(size - done, 1 << 30));
        m_z->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data + done));
        m_z->avail_in = piece;
        if (!deflateInto(Z_NO_FLUSH))
            return -1;
        done += piece;
    }
    return size;
}

void TZCompressionStream::finish()
{
    if (m_finished)
        return;
    // Z_FINISH with no new input only flushes what deflate still holds.
    m_z->next_in = nullptr;
    m_z->avail_in = 0;
    const bool ok = deflateInto(Z_FINISH);
    // deflateEnd runs and m_finished is set even on failure, so a later finish(), such as the
    // destructor's, does nothing.
    deflateEnd(m_z.get());
    m_finished = true;
    close();
    if (!ok)
        throw EZCompressionError(errorString());
}

// ---- Decompression -----------------------------------------------------------

TZDecompressionStream::TZDecompressionStream(QIODevice *Source)
    : m_source(Source)
    , m_z(std::make_unique<z_stream>())
    , m_in(zlibChunk, Qt::Uninitialized)
{
    // A window of up to 15 bits and the zlib wrapper only.
    const int result = inflateInit2(m_z.get(), MAX_WBITS);
    if (result != Z_OK)
        throw EZDecompressionError(zlibMessage(*m_z, result));
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

TZDecompressionStream::~TZDecompressionStream()
{
    // inflateEnd runs whether or not the stream reached its end.
    inflateEnd(m_z.get());
}

qint64 TZDecompressionStream::readData(char *data, qint64 maxSize)
{
    // After Z_STREAM_END every read returns 0, which readers take as the end of the data.
    if (m_finished || maxSize <= 0)
        return 0;
    m_z->next_out = reinterpret_cast<Bytef *>(data);
    m_z->avail_out = uInt(qMin<qint64>(maxSize, 1 << 30));
    const uInt wanted = m_z->avail_out;
    while (m_z->avail_out > 0) {
        // The input buffer is refilled only once inflate has used all of it.
        if (m_z->avail_in == 0) {
            const qint64 got = m_source->read(m_in.data(), m_in.size());
            if (got < 0) {
                setErrorString(FormatKitStr(vstring::sStreamReadError, m_source->errorString()));
                return -1;
            }
            if (got == 0) {
                // The source ended inside the zlib stream: what came so far
                // is handed out, and the next read reports the damage.
                if (m_z->avail_out < wanted)
                    break;
                setErrorString(LoadKitStr(vstring::sCompressedDataEndsEarly));
                return -1;
            }
            m_z->next_in = reinterpret_cast<Bytef *>(m_in.data());
            m_z->avail_in = uInt(got);
        }
        const int result = inflate(m_z.get(), Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            m_finished = true;
            // Whatever followed the zlib stream goes back to the source.
            if (!m_source->isSequential() && m_z->avail_in > 0)
                m_source->seek(m_source->pos() - m_z->avail_in);
            break;
        }
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR
            || result == Z_STREAM_ERROR) {
            // No dictionary is ever given to inflate here, so a stream that asks for one is
            // reported as damaged data.
            setErrorString(zlibMessage(*m_z, result == Z_NEED_DICT ? Z_DATA_ERROR : result));
            return -1;
        }
    }
    return qint64(wanted - m_z->avail_out);
}

// ---- Routines ----------------------------------------------------------------

std::unique_ptr<TZCompressionStream> NewZCompressionStream(QIODevice *Dest)
{
    return std::make_unique<TZCompressionStream>(Dest);
}

std::unique_ptr<TZDecompressionStream> NewZDecompressionStream(QIODevice *Source)
{
    return std::make_unique<TZDecompressionStream>(Source);
}

qint64 CompressStreamZ(QIODevice *Source, QIODevice *Dest)
{
    auto compressor = NewZCompressionStream(Dest);
    Source->seek(0);
    qint64 remaining = Source->size();
    // An empty source gets a zero-sized buffer and skips the loop, and finish() then writes an
    // empty zlib stream.
    QByteArray buffer(qMin(remaining, compressCopyBuffer), Qt::Uninitialized);
    while (remaining > 0) {
        const qint64 got = Source->read(buffer.data(), qMin<qint64>(remaining, buffer.size()));
        // A source that ends before its reported size is a read error.
        if (got <= 0)
            throw EZLibError(FormatKitStr(vstring::sStreamReadError, Source->errorString()));
        if (compressor->write(buffer.constData(), got) != got)
            throw EZCompressionError(compressor->errorString());
        remaining -= got;
    }
    compressor->finish();
    // Dest's size counts any bytes Dest held before, not only those written here.
    return Dest->size();
}

qint64 DecompressStreamZ(QIODevice *Source, QIODevice *Dest)
{
    auto decompressor = NewZDecompressionStream(Source);
    QByteArray buffer(decompressCopyBuffer, Qt::Uninitialized);
    while (true) {
        const qint64 got = decompressor->read(buffer.data(), buffer.size());
        if (got < 0)
            throw EZDecompressionError(decompressor->errorString());
        // readData gives 0 only at the stream's end; an early end of the source comes back as -1
        // instead.
        if (got == 0)
            break;
        writeAllTo(Dest, buffer.constData(), got);
    }
    return Dest->size();
}

void CompressStringZ(const QString &S, const QString &FileName, QString &Result)
{
    const QByteArray packed
        = ZStreamInMemory(QStringEncoder(QStringConverter::System).encode(S), CompressStreamZ);
    // Each byte becomes one character from U+0000 to U+00FF, which toLatin1 in DecompressStringZ
    // turns back into the same bytes.
    Result = QString::fromLatin1(packed);
    if (!FileName.isEmpty()) {
        // Written whole or not at all, so a failure keeps the old file.
        QString why;
        if (!platform::replaceFile(FileName, packed, &why))
            throw EZFileError(FormatKitStr(vstring::sCannotCreateFile, { FileName, why }));
    }
}

void DecompressStringZ(const QString &S, const QString &FileName, QString &Result)
{
    QByteArray packed;
    if (FileName.isEmpty()) {
        packed = S.toLatin1();
    } else {
        QFile file(FileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EZFileError(FormatKitStr(vstring::sCannotOpenFile, FileName) + QLatin1Char(' ')
                + file.errorString());
        packed = file.readAll();
    }
    const QByteArray plain = ZStreamInMemory(packed, DecompressStreamZ);
    Result = QStringDecoder(QStringConverter::System).decode(plain);
}

QByteArray ZStreamInMemory(
    QByteArray input, qint64 (*routine)(QIODevice *, QIODevice *), bool *wholeInputUsed)
{
    // input is a by-value copy, so the QBuffer works on local data.
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QByteArray output;
    QBuffer dest(&output);
    dest.open(QIODevice::WriteOnly);
    routine(&source, &dest);
    if (wholeInputUsed)
        *wholeInputUsed = source.atEnd();
    return output;
}
