// The walk that tells whole picture data from cut ones (PictureDataEnd),
// on BMP, JPEG and GIF data of 0.1, 1 and 10 megapixels, against decoding
// the same data with Qt's reader, which every load does anyway. Prints the
// walk's time as a share of the decoding.

#include "vpicturedata.h"

#include "benchpictures.h"
#include "testpicturedata.h"

#include <QBuffer>
#include <QImageReader>
#include <QMap>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The index into this table is the format argument of every run; index 2 takes the grey GIF
// encoder and not encodedBy.
const char *const formats[] = { "bmp", "jpeg", "gif" };
// Squared, these give about 0.1, 1 and 10 megapixels: 316 x 316 is 99,856 pixels and 3162 x 3162
// is 9,998,244.
const int sides[] = { 316, 1000, 3162 };

const QByteArray &data(int format, int side)
{
    // Each (format, side) encoding is built on first request and then reused, so BM_Walk and
    // BM_QtDecode with the same arguments read the same bytes and the encoding stays out of the
    // timing.
    static QMap<QPair<int, int>, QByteArray> cache;
    auto it = cache.find({ format, side });
    if (it == cache.end()) {
        const QImage picture = patternBitmap(side, side).Image();
        const QByteArray bytes = format == 2 ? testpic::greyGif(picture)
                                             : testpic::encodedBy(picture, formats[format]);
        it = cache.insert({ format, side }, bytes);
    }
    return *it;
}

void BM_Walk(benchmark::State &state)
{
    const QByteArray &bytes = data(int(state.range(0)), int(state.range(1)));
    const QByteArray format = formats[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureDataEnd(bytes, format));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_QtDecode(benchmark::State &state)
{
    const QByteArray &bytes = data(int(state.range(0)), int(state.range(1)));
    const QByteArray format = formats[state.range(0)];
    for (auto _ : state) {
        // A new buffer and reader each round, so every iteration decodes from the first byte.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void sizes(benchmark::internal::Benchmark *b)
{
    // The names give runs such as BM_Walk/format:1/side:1000, which main rebuilds to find their
    // times.
    b->ArgNames({ "format", "side" });
    // Nine runs per benchmark: three formats by three sides.
    for (int f = 0; f < 3; ++f)
        for (int side : sides)
            b->Args({ f, side });
}

BENCHMARK(BM_Walk)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtDecode)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// Keeps each run's time, to print the walk's share of the decoding.
class ShareReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Both benchmarks report in microseconds, so the ratio main prints has no unit.
        for (const Run &run : runs)
            times[QString::fromStdString(run.benchmark_name())] = run.GetAdjustedRealTime();
        // The usual console table still prints.
        ConsoleReporter::ReportRuns(runs);
    }
    QMap<QString, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    // The limit is in megabytes and caps what the reader may allocate for one image.
    QImageReader::setAllocationLimit(1024);
    benchmark::Initialize(&argc, argv);
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nwalk / Qt decode of the same data:\n");
    for (int f = 0; f < 3; ++f)
        for (int side : sides) {
            const QString args = QStringLiteral("/format:%1/side:%2").arg(f).arg(side);
            const double walk = reporter.times.value(QStringLiteral("BM_Walk") + args);
            const double decode = reporter.times.value(QStringLiteral("BM_QtDecode") + args);
            // value() gives 0 for a missing name, so a pair is skipped when a filter ran only one
            // side; walk 5 and decode 2000 print ratio 0.0025 (0.25 %).
            if (walk > 0 && decode > 0)
                std::printf("  %-4s %5d x %-5d  ratio %.6f (%.4f %%)\n", formats[f], side, side,
                    walk / decode, 100 * walk / decode);
        }
    benchmark::Shutdown();
    return 0;
}
