#pragma once

// Whole-stream and whole-string compression in the zlib format (RFC 1950) at
// zlib's default level, window 15, memory level 8, default strategy: the same
// bytes as zlib's own compress2 at level -1. Decompression takes the zlib
// format only (no gzip wrapper, no raw deflate). Nothing of our own is added
// to the data.
//
// Streams are Qt devices; the routines never close or delete the caller's.
// Errors are raised as the exceptions below and pass to the caller.

#include <QIODevice>
#include <QString>

#include <memory>
#include <stdexcept>

struct z_stream_s;

class EZLibError : public std::runtime_error
{
public:
    explicit EZLibError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};
class EZCompressionError : public EZLibError
{
public:
    using EZLibError::EZLibError;
};
// Damaged data, including a stream that ends before the zlib data does.
class EZDecompressionError : public EZLibError
{
public:
    using EZLibError::EZLibError;
};
// A file named to the string routines that cannot be opened or created.
class EZFileError : public std::runtime_error
{
public:
    explicit EZFileError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A write-only device that compresses what is written to it into `Dest`, at
// the position `Dest` has. finish() (or destruction, which cannot report a
// failure) completes the zlib stream.
class TZCompressionStream : public QIODevice
{
public:
    explicit TZCompressionStream(QIODevice *Dest);
    ~TZCompressionStream() override;
    // Writes the last block and the checksum; throws EZCompressionError when
    // `Dest` refuses them. Later calls do nothing.
    void finish();
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool deflateInto(int flush);

    QIODevice *m_dest;
    std::unique_ptr<z_stream_s> m_z;
    QByteArray m_out;
    bool m_finished = false;
};

// A read-only device that gives the decompressed content of the zlib data in
// `Source`, read from the position `Source` has. Reading ends with the zlib
// stream; a `Source` that can seek is left just after it. A read that meets
// damaged data or the end of `Source` inside the zlib stream fails (returns
// -1) with the reason in errorString().
class TZDecompressionStream : public QIODevice
{
public:
    explicit TZDecompressionStream(QIODevice *Source);
    ~TZDecompressionStream() override;
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_finished; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
    std::unique_ptr<z_stream_s> m_z;
    QByteArray m_in;
    bool m_finished = false;
};

std::unique_ptr<TZCompressionStream> NewZCompressionStream(QIODevice *Dest);
std::unique_ptr<TZDecompressionStream> NewZDecompressionStream(QIODevice *Source);

// Compresses the whole of `Source` (from its start, wherever it stands) into
// `Dest` at `Dest`'s position; returns `Dest`'s size afterwards.
qint64 CompressStreamZ(QIODevice *Source, QIODevice *Dest);
// Decompresses the zlib data at `Source`'s position into `Dest`; returns
// `Dest`'s size afterwards. The bytes decompressed before an error stay in
// `Dest`.
qint64 DecompressStreamZ(QIODevice *Source, QIODevice *Dest);

// Runs CompressStreamZ or DecompressStreamZ from a memory copy of `input`
// into a new byte array; `wholeInputUsed`, when given, tells whether the
// routine read the input to its end. Errors are thrown as by the routine.
QByteArray ZStreamInMemory(QByteArray input, qint64 (*routine)(QIODevice *, QIODevice *),
                           bool *wholeInputUsed = nullptr);

// The string routines carry compressed bytes in a string, one character
// (U+0000 to U+00FF) per byte; text is turned into bytes and back in the
// system's encoding. A non-empty `FileName` receives the compressed bytes
// (CompressStringZ) or is read in place of `S` (DecompressStringZ).
void CompressStringZ(const QString &S, const QString &FileName, QString &Result);
void DecompressStringZ(const QString &S, const QString &FileName, QString &Result);
