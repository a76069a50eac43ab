/*
 * Checks the kit's zlib wrappers against zlib itself: in-memory and stream compression must give
 * the same bytes as compress2 at the default level, and decompression must give the plain data
 * back. Stream tests set the source and destination at offsets to show where reading starts, that
 * output goes in at the destination's position, and that decompression stops where the zlib stream
 * ends. Damaged input must throw EZDecompressionError with zlib's message, or the kit's own
 * message for data that ends early, and keep what was already decoded. The string wrappers are
 * checked in memory and through a file, including file errors that name the path.
 */
#include "testfiles.h"
#include "zlib_interface.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

#include <functional>

namespace {

QByteArray compressed(const QByteArray &plain)
{
    return ZStreamInMemory(plain, CompressStreamZ);
}

QByteArray decompressed(const QByteArray &packed)
{
    return ZStreamInMemory(packed, DecompressStreamZ);
}

// The reference result: one-shot compress2 at level -1, zlib's default, into a buffer of
// compressBound size. compress2 sets size to the bytes it used, and the array is cut to that. A
// failure gives an empty array, which then fails the comparison.
QByteArray zlibCompress2(const QByteArray &plain)
{
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
            reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()), -1)
        != Z_OK)
        return QByteArray();
    out.resize(qsizetype(size));
    return out;
}

// Mixed data: runs of words (compressible) and random stretches, so that the
// compressor crosses block and buffer boundaries in every way.
QByteArray mixed(qsizetype size, quint32 seed)
{
    // Seeded, so the same seed gives the same data on every run and a failing row can be repeated.
    QRandomGenerator generator(seed);
    static const char *words[] = { "pes", "kočka", "slunce", "dům", "strom", "=", "\n", " " };
    QByteArray data;
    data.reserve(size);
    while (data.size() < size) {
        // About one draw in eight adds 300 random bytes; the others add one word, so the data is
        // mostly compressible.
        if (generator.bounded(8) == 0) {
            for (int i = 0; i < 300; ++i)
                data.append(char(generator.bounded(256)));
        } else {
            data.append(words[generator.bounded(8)]);
        }
    }
    // The last piece may overshoot. A random run that starts at size - 1 adds 299 bytes too many,
    // so the array is cut back to exactly size.
    data.resize(size);
    return data;
}

} // namespace

class TestZlib : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compressesLikeZlib_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("expected"); // empty: compare with compress2
        QTest::addRow("empty") << QByteArray() << QByteArray::fromHex("789c030000000001");
        QTest::addRow("one byte") << QByteArray("a") << QByteArray::fromHex("789c4b040000620062");
        QTest::addRow("hello") << QByteArray("hello")
                               << QByteArray::fromHex("789ccb48cdc9c90700062c0215");
        QTest::addRow("repeats") << QByteArray("abcabcabcabcabc")
                                 << QByteArray::fromHex("789c4b4c4a4e4442002df505bf");
        // These rows have no fixed bytes and are compared with compress2; the sizes put the input
        // exactly on the boundaries that the row names give, and past them.
        QTest::addRow("copy buffer exactly") << mixed(1048576, 1) << QByteArray();
        QTest::addRow("across copy buffers") << mixed(3 * 1048576 + 123, 2) << QByteArray();
        QTest::addRow("zeros") << QByteArray(2 * 1048576 + 1, '\0') << QByteArray();
    }

    void compressesLikeZlib()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, expected);
        const QByteArray packed = compressed(plain);
        // An empty expected column means compress2 is the reference.
        QCOMPARE(packed, expected.isEmpty() ? zlibCompress2(plain) : expected);
        // Decompressing what the wrapper packed closes the round trip.
        QCOMPARE(decompressed(packed), plain);
    }

    void compressesTheWholeSourceWhereverItStands()
    {
        QByteArray plain("the whole source, not only the rest");
        QBuffer source(&plain);
        source.open(QIODevice::ReadOnly);
        // The source is left at its end, yet the whole of plain must be compressed, so reading
        // starts from the beginning whatever the position.
        source.seek(source.size());
        QByteArray out("0123456789");
        QBuffer dest(&out);
        dest.open(QIODevice::ReadWrite);
        dest.seek(10);
        const qint64 size = CompressStreamZ(&source, &dest);
        // The returned size counts the ten bytes already in dest: 10 plus the compressed length.
        QCOMPARE(size, 10 + zlibCompress2(plain).size());
        QCOMPARE(out, QByteArray("0123456789") + zlibCompress2(plain));
    }

    void decompressionAddsToDestAndStopsAtTheStreamEnd()
    {
        const QByteArray plain = mixed(200000, 3);
        QByteArray input = QByteArray("head") + zlibCompress2(plain) + QByteArray("tail");
        QBuffer source(&input);
        source.open(QIODevice::ReadOnly);
        // Reading starts right after the 4-byte head, and the 4-byte tail follows the stream.
        source.seek(4);
        QByteArray out("0123456789");
        QBuffer dest(&out);
        dest.open(QIODevice::ReadWrite);
        dest.seek(10);
        QCOMPARE(DecompressStreamZ(&source, &dest), 10 + plain.size());
        QCOMPARE(out.mid(10), plain);
        // What follows the zlib stream is left for the caller.
        QCOMPARE(source.readAll(), QByteArray("tail"));
    }

    void refusesDamagedData_data()
    {
        const QByteArray good = zlibCompress2(mixed(100000, 4));
        QByteArray badChecksum = good;
        // Flipping the lowest bit of the last byte spoils the trailing Adler-32 checksum while the
        // deflate data stays decodable.
        badChecksum[badChecksum.size() - 1] = char(badChecksum.at(badChecksum.size() - 1) ^ 1);
        QByteArray gzip(good.size() + 32, Qt::Uninitialized);
        {
            z_stream z {};
            // windowBits 15 + 16 makes deflate write a gzip wrapper instead of a zlib one.
            deflateInit2(&z, -1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
            const QByteArray plain("gzip wrapped");
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
            z.avail_in = uInt(plain.size());
            z.next_out = reinterpret_cast<Bytef *>(gzip.data());
            z.avail_out = uInt(gzip.size());
            deflate(&z, Z_FINISH);
            gzip.resize(qsizetype(z.total_out));
            deflateEnd(&z);
        }

        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<QString>("message");
        QTest::addRow("not zlib") << QByteArray("plain text, not compressed")
                                  << "incorrect header check";
        QTest::addRow("gzip") << gzip << "incorrect header check";
        // Dropping the two header bytes leaves raw deflate, which fails zlib's header check.
        QTest::addRow("raw deflate") << good.mid(2) << "incorrect header check";
        QTest::addRow("checksum") << badChecksum << "incorrect data check";
        // Cut data and empty input end before the stream does, so they get the kit's own message
        // rather than one of zlib's.
        QTest::addRow("truncated") << good.left(good.size() / 2) << "Komprimovaná data končí předčasně.";
        QTest::addRow("trailer cut") << good.left(good.size() - 1) << "Komprimovaná data končí předčasně.";
        QTest::addRow("empty") << QByteArray() << "Komprimovaná data končí předčasně.";
    }

    void refusesDamagedData()
    {
        QFETCH(QByteArray, packed);
        QFETCH(QString, message);
        try {
            decompressed(packed);
            // Reached only if decompression returned instead of throwing.
            QFAIL("no error raised");
        } catch (const EZDecompressionError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
    }

    void truncatedStreamKeepsWhatCameBeforeTheError()
    {
        const QByteArray plain = mixed(500000, 5);
        QByteArray input = zlibCompress2(plain);
        // A third is chopped off, so the stream ends partway.
        input.chop(input.size() / 3);
        QBuffer source(&input);
        source.open(QIODevice::ReadOnly);
        QByteArray out;
        QBuffer dest(&out);
        dest.open(QIODevice::WriteOnly);
        QVERIFY_THROWS_EXCEPTION(EZDecompressionError, DecompressStreamZ(&source, &dest));
        QVERIFY(!out.isEmpty());
        // What was decoded before the error stays in dest, and it is a prefix of the plain data.
        QVERIFY(plain.startsWith(out));
    }

    void compressionStreamCompletesWhenFreed()
    {
        QByteArray out;
        QBuffer dest(&out);
        dest.open(QIODevice::WriteOnly);
        {
            // Leaving the scope frees the stream, and only then is the zlib stream finished. The
            // two writes must give the same bytes as compressing "hello" in one piece.
            auto stream = NewZCompressionStream(&dest);
            stream->write("hel");
            stream->write("lo");
        }
        QCOMPARE(out, QByteArray::fromHex("789ccb48cdc9c90700062c0215"));
    }

    void stringsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("empty") << QString();
        QTest::addRow("czech") << QStringLiteral(
            "Příliš žluťoučký kůň úpěl ďábelské ódy.\r\npes=dog");
        // Invalid UTF-8 in the random bytes turns into U+FFFD characters, and these are removed.
        QTest::addRow("long") << QString::fromUtf8(mixed(300000, 6)).remove(QChar(0xFFFD));
    }

    void stringsRoundTrip()
    {
        QFETCH(QString, text);
        QString packed;
        // With an empty file name, packed receives the compressed bytes.
        CompressStringZ(text, QString(), packed);
        // One character per compressed byte.
        QCOMPARE(packed.toLatin1(), zlibCompress2(text.toUtf8()));
        // back starts non-empty, so the comparison shows that decompression replaces it rather
        // than appending.
        QString back = QStringLiteral("not yet");
        DecompressStringZ(packed, QString(), back);
        QCOMPARE(back, text);
    }

    void stringsThroughAFile()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/nastaveni.ini.compress");
        const QString text = QStringLiteral("[setup]\nčeština=ano\n");
        QString packed;
        // With a file name, the compressed bytes go into the file.
        CompressStringZ(text, file, packed);
        QCOMPARE(readTestFile(file), zlibCompress2(text.toUtf8()));

        QString back;
        // With a file name, decompression reads the file and ignores the string argument.
        DecompressStringZ(QStringLiteral("ignored, not zlib"), file, back);
        QCOMPARE(back, text);

        // A truncated file is damaged data, not a shorter text.
        writeTestFile(file, zlibCompress2(text.toUtf8()).chopped(3));
        back = QStringLiteral("kept");
        QVERIFY_THROWS_EXCEPTION(EZDecompressionError, DecompressStringZ(QString(), file, back));
        // When decompression throws, back keeps its old value.
        QCOMPARE(back, QStringLiteral("kept"));

        // A file that cannot be read or written is named in the kit's words,
        // with the system's reason after them.
        const auto fileError = [](const std::function<void()> &work) {
            try {
                work();
            } catch (const EZFileError &e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        };
        const QString missing = dir.path() + QStringLiteral("/nic");
        const QString unread = fileError([&] { DecompressStringZ(QString(), missing, back); });
        // The expected prefix is missing.size() + 25 characters long, so the size test asks for a
        // reason of at least two characters after it.
        QVERIFY2(unread.startsWith("Soubor \"" + missing + "\" nelze otevřít. ")
                && unread.size() > missing.size() + 26,
            qPrintable(unread));
        const QString unwritten
            = fileError([&] { CompressStringZ(text, missing + QStringLiteral("/x"), packed); });
        QVERIFY2(unwritten.startsWith("Soubor \"" + missing + "/x\" nelze vytvořit. ")
                && unwritten.size() > missing.size() + 29,
            qPrintable(unwritten));
    }
};

// Runs without a GUI application; only QCoreApplication is made.
QTEST_GUILESS_MAIN(TestZlib)
#include "tst_zlib.moc"
