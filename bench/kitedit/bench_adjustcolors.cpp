// The image editor's colour adjustment of a 6000 x 4000 picture against a
// plain per-pixel copy of the same picture.

#include "vImageEdit.h"

#include "benchpictures.h"
#include "qtbenchmain.h"

namespace {

TBitmap sourceBitmap()
{
    return patternBitmap(6000, 4000);
}

void BM_AdjustBitmapColors(benchmark::State &state)
{
    const TBitmap source = sourceBitmap();
    TBitmap destination;
    for (auto _ : state) {
        AdjustBitmapColors(source, destination, 40, -10, 25, 30);
        benchmark::DoNotOptimize(destination.Image().constBits());
    }
}
BENCHMARK(BM_AdjustBitmapColors)->Unit(benchmark::kMillisecond);

// The baseline: every pixel copied on its own into a new picture.
void BM_PerPixelCopy(benchmark::State &state)
{
    const TBitmap source = sourceBitmap();
    for (auto _ : state) {
        TBitmap destination(source.Width(), source.Height(), TPixelFormat::pf24bit);
        for (int y = 0; y < source.Height(); ++y) {
            const uchar *in = source.ScanLine(y);
            uchar *out = destination.ScanLine(y);
            for (int x = 0; x < source.Width(); ++x) {
                out[3 * x] = in[3 * x];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x + 2];
            }
        }
        benchmark::DoNotOptimize(destination.Image().constBits());
    }
}
BENCHMARK(BM_PerPixelCopy)->Unit(benchmark::kMillisecond);

MOPIK_BENCH_RATIO(BM_AdjustBitmapColors, BM_PerPixelCopy, Cpu);

} // namespace

MOPIK_QT_BENCHMARK_MAIN()
