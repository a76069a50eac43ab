// The kit's fixed-point bilinear resampler, 4000 x 3000 to 2000 x 1500,
// against Qt's own bilinear scaling: QPainter's smooth drawImage into an
// image made once and reused, which spreads its rows over Qt's worker
// threads, so the comparison is of wall time. Qt's 32-bit pixels are its
// fastest path, faster than its 24-bit one, so they are the baseline. The
// area-averaging QImage::scaled, which allocates its result each time, is
// measured beside them. Side by side, the resampler and the 32-bit drawImage
// are compared by the processor time of the whole process (every thread's).

#include "vpictool.h"

#include "benchpictures.h"
#include "qtbenchmain.h"

#include <QPainter>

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
BENCHMARK(BM_ResampleBilinear)->Unit(benchmark::kMillisecond)->UseRealTime();

// Qt's bilinear scaling of the whole source onto the whole target.
void drawSmoothInto(QImage &target, const QImage &source)
{
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(target.rect(), source);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
}

void drawSmooth(benchmark::State &state, QImage::Format format)
{
    const QImage source = sourceBitmap().Image().convertToFormat(format);
    QImage target(2000, 1500, format);
    for (auto _ : state)
        drawSmoothInto(target, source);
}

void BM_QPainterBilinear32(benchmark::State &state)
{
    drawSmooth(state, QImage::Format_RGB32);
}
BENCHMARK(BM_QPainterBilinear32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QPainterBilinear24(benchmark::State &state)
{
    drawSmooth(state, QImage::Format_RGB888);
}
BENCHMARK(BM_QPainterBilinear24)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageScaledSmooth(benchmark::State &state)
{
    const QImage source = sourceBitmap().Image();
    for (auto _ : state) {
        QImage scaled = source.scaled(2000, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_QImageScaledSmooth)->Unit(benchmark::kMillisecond)->UseRealTime();

// The resampler and QPainter's bilinear drawImage into a reused 32-bit
// image, one after the other in every iteration.
void BM_ResampleBilinearSideBySide(benchmark::State &state)
{
    TBitmap source = sourceBitmap();
    TBitmap destination(2000, 1500, TPixelFormat::pf24bit);
    const QImage qtSource = source.Image().convertToFormat(QImage::Format_RGB32);
    QImage qtTarget(2000, 1500, QImage::Format_RGB32);
    const auto processCpu = [] { return benchratios::seconds(CLOCK_PROCESS_CPUTIME_ID); };
    benchratios::alternate(
        state, processCpu,
        [&] {
            ResampleBilinear(source, destination);
            benchmark::DoNotOptimize(destination.Image().constBits());
        },
        [&] { drawSmoothInto(qtTarget, qtSource); });
}
BENCHMARK(BM_ResampleBilinearSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();

MOPIK_BENCH_RATIO(BM_ResampleBilinear, BM_QPainterBilinear32, Wall);
MOPIK_BENCH_RATIO(BM_ResampleBilinear, BM_QPainterBilinear24, Wall);
MOPIK_BENCH_RATIO(BM_ResampleBilinear, BM_QImageScaledSmooth, Wall);
MOPIK_BENCH_SIDE_BY_SIDE(BM_ResampleBilinearSideBySide, "process CPU time, against QPainter", "");

} // namespace

MOPIK_QT_BENCHMARK_MAIN()
