// The kit's fixed-point bilinear resampler, 4000 x 3000 to 2000 x 1500,
// against QImage::scaled with smooth transformation.

#include "vpictool.h"

#include "benchpictures.h"

#include <benchmark/benchmark.h>

namespace {

TBitmap sourceBitmap()
{
    return patternBitmap(4000, 3000);
}

void BM_ResampleBilinear(benchmark::State &state)
{
    TBitmap source = sourceBitmap();
    TBitmap destination(2000, 1500, TPixelFormat::pf24bit);
    for (auto _ : state) {
        ResampleBilinear(source, destination);
        benchmark::DoNotOptimize(destination.Image().constBits());
    }
}
BENCHMARK(BM_ResampleBilinear)->Unit(benchmark::kMillisecond);

void BM_QImageScaledSmooth(benchmark::State &state)
{
    const QImage source = sourceBitmap().Image();
    for (auto _ : state) {
        QImage scaled = source.scaled(2000, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_QImageScaledSmooth)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
