// CompressStreamZ and DecompressStreamZ on 64 MB in memory, each against
// zlib's own one-call compress2 / uncompress on the same bytes.

#include "zlib_interface.h"

#include <QBuffer>
#include <QRandomGenerator>

#include "benchratios.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

namespace {

// Also the exact unpacked size, since packedData packs plainData, so the uncompress output buffer
// is sized by it.
constexpr qsizetype dataSize = 64 * 1024 * 1024;

// Dictionary-like text with a share of random bytes, so compression has real
// work and the result is neither trivial nor incompressible.
const QByteArray &plainData()
{
    // Made once, on the first call, with a fixed seed, so every benchmark and every run sees the
    // same bytes; the benchmarks fetch it before their timing loop.
    static const QByteArray data = [] {
        QRandomGenerator generator(42);
        static const char *words[] = { "pes=dog\n", "kočka=cat\n", "slunce=sun\n", "dům=house\n",
            "strom=tree\n", "ryba=fish\n", "jablko=apple\n" };
        QByteArray d;
        d.reserve(dataSize);
        while (d.size() < dataSize) {
            // About one pick in ten adds 64 random bytes, the rest add one word line from the
            // list.
            if (generator.bounded(10) == 0) {
                for (int i = 0; i < 64; ++i)
                    d.append(char(generator.bounded(256)));
            } else {
                // bounded(7) matches the seven entries of words.
                d.append(words[generator.bounded(7)]);
            }
        }
        // The last append can pass dataSize by up to 64 bytes; this cuts it back to exactly
        // dataSize.
        d.resize(dataSize);
        return d;
    }();
    return data;
}

const QByteArray &packedData()
{
    static const QByteArray packed = [] {
        const QByteArray &plain = plainData();
        uLongf size = compressBound(uLong(plain.size()));
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef *>(out.data()), &size,
            reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()), -1);
        // Trimmed to the length compress2 wrote, so uncompress is given only the stream.
        out.resize(qsizetype(size));
        return out;
    }();
    return packed;
}

void BM_compress2(benchmark::State &state)
{
    const QByteArray &plain = plainData();
    // compressBound is the largest output compress2 can produce for this input, so one buffer
    // serves every round.
    QByteArray out(qsizetype(compressBound(uLong(plain.size()))), Qt::Uninitialized);
    for (auto _ : state) {
        // Reset each round: compress2 reads it as the capacity and overwrites it with the length
        // written.
        uLongf size = uLongf(out.size());
        compress2(reinterpret_cast<Bytef *>(out.data()), &size,
            reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()), -1);
        benchmark::DoNotOptimize(size);
    }
    // Throughput counts the plain input size for both compressing benchmarks.
    state.SetBytesProcessed(state.iterations() * plain.size());
}

void BM_CompressStreamZ(benchmark::State &state)
{
    // A copy, as QBuffer takes a non-const array.
    QByteArray plain = plainData();
    QBuffer source(&plain);
    source.open(QIODevice::ReadOnly);
    QByteArray out;
    out.reserve(qsizetype(compressBound(uLong(plain.size()))));
    for (auto _ : state) {
        // Emptied each round so the stream writes into an empty output.
        out.resize(0);
        QBuffer dest(&out);
        dest.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(CompressStreamZ(&source, &dest));
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
}

void BM_uncompress(benchmark::State &state)
{
    const QByteArray &packed = packedData();
    QByteArray out(dataSize, Qt::Uninitialized);
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
            reinterpret_cast<const Bytef *>(packed.constData()), uLong(packed.size()));
        benchmark::DoNotOptimize(size);
    }
    // Counted as the unpacked size, as for DecompressStreamZ.
    state.SetBytesProcessed(state.iterations() * dataSize);
}

void BM_DecompressStreamZ(benchmark::State &state)
{
    QByteArray packed = packedData();
    QByteArray out;
    out.reserve(dataSize);
    for (auto _ : state) {
        // Opened again each round so reading starts at the first packed byte.
        QBuffer source(&packed);
        source.open(QIODevice::ReadOnly);
        out.resize(0);
        QBuffer dest(&out);
        dest.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(DecompressStreamZ(&source, &dest));
    }
    state.SetBytesProcessed(state.iterations() * dataSize);
}

MOPIK_BENCH_RATIO(BM_CompressStreamZ, BM_compress2, Cpu);
MOPIK_BENCH_RATIO(BM_DecompressStreamZ, BM_uncompress, Cpu);

} // namespace

// Each runs for at least two seconds of measuring.
BENCHMARK(BM_compress2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CompressStreamZ)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_uncompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecompressStreamZ)->Unit(benchmark::kMillisecond)->MinTime(2.0);

MOPIK_BENCHMARK_MAIN()
