// One paint of the zoomable picture control showing a 6000 x 4000 JPEG,
// each against the plain QPainter drawImage that does the same work onto a
// surface of the same size:
// - a repaint at fit against drawing the same copy scaled to the view, made
//   once (what the control keeps between paints);
// - the first paint of a new picture at fit against one smooth (bilinear)
//   drawImage of the whole picture into the view; Qt spreads that over its
//   worker threads, so both sides are compared by wall time;
// - a paint at 100 % while panning against drawing the visible part.

#include "vImageZoom.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include "qtbenchmain.h"

#include <benchmark/benchmark.h>

namespace {

const QSize viewSize(1200, 800);

// A photograph-like picture: gradients with fine detail, so the JPEG codec
// and the scaling do real work.
const QString &jpegFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage img(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb((x * 255) / 6000, (y * 255) / 4000, ((x ^ y) & 0x3F) * 4);
        }
        const QString file = dir.filePath(QStringLiteral("big.jpg"));
        img.save(file, "JPEG", 90);
        return file;
    }();
    return path;
}

struct Control
{
    Control()
    {
        zoom.resize(viewSize);
        zoom.SetBackgroundColor(clBlack);
        zoom.Picture().LoadFromFile(jpegFile());
    }
    TvImageZoom zoom;
};

Control &control()
{
    static Control c;
    return c;
}

const QImage &original()
{
    return control().zoom.Picture().Graphic();
}

void BM_ZoomPaintFit(benchmark::State &state)
{
    TvImageZoom &z = control().zoom;
    z.SetZoomOffset(QPoint(0, 0));
    z.Fit();
    QImage surface(viewSize, QImage::Format_RGB32);
    z.render(&surface); // the first paint prepares the scaled copy
    for (auto _ : state) {
        z.render(&surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_ZoomPaintFit)->Unit(benchmark::kMillisecond);

TScaleInfo fitInfo()
{
    TvImageZoom &z = control().zoom;
    z.SetZoomOffset(QPoint(0, 0));
    z.Fit();
    return z.ScaleInfo();
}

void drawSmooth(QImage &surface, const TScaleInfo &s)
{
    QPainter p(&surface);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(s.DstOffset, s.DstSize), original(), QRect(s.SrcOffset, s.SrcSize));
}

// The picture scaled to the view at fit, made once.
QImage fitCopy(const TScaleInfo &s)
{
    QImage scaled(s.DstSize, QImage::Format_RGB32);
    scaled.fill(Qt::black);
    QPainter p(&scaled);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(scaled.rect(), original(), QRect(s.SrcOffset, s.SrcSize));
    return scaled;
}

void drawCopy(QImage &surface, const TScaleInfo &s, const QImage &scaled)
{
    QPainter p(&surface);
    p.drawImage(s.DstOffset, scaled);
    p.end();
    benchmark::DoNotOptimize(surface.constBits());
}

void BM_DrawImageCachedFit(benchmark::State &state)
{
    const TScaleInfo s = fitInfo();
    const QImage scaled = fitCopy(s);
    QImage surface(viewSize, QImage::Format_RGB32);
    for (auto _ : state)
        drawCopy(surface, s, scaled);
}
BENCHMARK(BM_DrawImageCachedFit)->Unit(benchmark::kMillisecond);

void BM_DrawImageSmoothFit(benchmark::State &state)
{
    const TScaleInfo s = fitInfo();
    QImage surface(viewSize, QImage::Format_RGB32);
    for (auto _ : state) {
        drawSmooth(surface, s);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_DrawImageSmoothFit)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new picture (the quiz's next line): the first paint prepares the copy
// scaled to the view.
void BM_ZoomFirstPaintFit(benchmark::State &state)
{
    TvImageZoom &z = control().zoom;
    const TPicture picture = z.Picture();
    QImage surface(viewSize, QImage::Format_RGB32);
    for (auto _ : state) {
        z.SetPicture(picture);
        z.Fit();
        z.render(&surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_ZoomFirstPaintFit)->Unit(benchmark::kMillisecond)->UseRealTime();

// Panning: every frame moves the view by a few pixels.
QPoint panStep(int frame)
{
    return QPoint(1000 + (frame * 7) % 2000, 800 + (frame * 5) % 1500);
}

void BM_ZoomPaintPan100(benchmark::State &state)
{
    TvImageZoom &z = control().zoom;
    z.SetZoom(100);
    QImage surface(viewSize, QImage::Format_RGB32);
    z.render(&surface);
    int frame = 0;
    for (auto _ : state) {
        z.SetZoomOffset(panStep(frame++));
        z.render(&surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_ZoomPaintPan100)->Unit(benchmark::kMillisecond);

void drawPart(QImage &surface, const QImage &picture, int frame)
{
    QPainter p(&surface);
    p.drawImage(QPoint(0, 0), picture, QRect(panStep(frame), viewSize));
    p.end();
    benchmark::DoNotOptimize(surface.constBits());
}

void BM_DrawImagePan100(benchmark::State &state)
{
    // The picture is loaded before the measuring: the first call loads it.
    const QImage &picture = original();
    QImage surface(viewSize, QImage::Format_RGB32);
    int frame = 0;
    for (auto _ : state)
        drawPart(surface, picture, frame++);
}
BENCHMARK(BM_DrawImagePan100)->Unit(benchmark::kMillisecond);

// The three again, each with its baseline side by side in every iteration
// (benchratios.h): the machine's drifting speed then falls on both alike.
void BM_ZoomPaintFitSideBySide(benchmark::State &state)
{
    TvImageZoom &z = control().zoom;
    const TScaleInfo s = fitInfo();
    const QImage scaled = fitCopy(s);
    QImage surface(viewSize, QImage::Format_RGB32);
    QImage least(viewSize, QImage::Format_RGB32);
    z.render(&surface); // the first paint prepares the scaled copy
    benchratios::alternate(
        state, benchratios::threadCpuSeconds,
        [&] {
            z.render(&surface);
            benchmark::DoNotOptimize(surface.constBits());
        },
        [&] { drawCopy(least, s, scaled); });
}
BENCHMARK(BM_ZoomPaintFitSideBySide)->Unit(benchmark::kMillisecond);

void BM_ZoomFirstPaintFitSideBySide(benchmark::State &state)
{
    TvImageZoom &z = control().zoom;
    const TPicture picture = z.Picture();
    const TScaleInfo s = fitInfo();
    QImage surface(viewSize, QImage::Format_RGB32);
    QImage least(viewSize, QImage::Format_RGB32);
    benchratios::alternate(
        state, benchratios::wallSeconds,
        [&] {
            z.SetPicture(picture);
            z.Fit();
            z.render(&surface);
            benchmark::DoNotOptimize(surface.constBits());
        },
        [&] {
            drawSmooth(least, s);
            benchmark::DoNotOptimize(least.constBits());
        });
}
BENCHMARK(BM_ZoomFirstPaintFitSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZoomPaintPan100SideBySide(benchmark::State &state)
{
    TvImageZoom &z = control().zoom;
    const QImage &picture = original();
    z.SetZoom(100);
    QImage surface(viewSize, QImage::Format_RGB32);
    QImage least(viewSize, QImage::Format_RGB32);
    z.render(&surface);
    int frame = 0;
    benchratios::alternate(
        state, benchratios::threadCpuSeconds,
        [&] {
            z.SetZoomOffset(panStep(frame));
            z.render(&surface);
            benchmark::DoNotOptimize(surface.constBits());
        },
        [&] { drawPart(least, picture, frame++); });
}
BENCHMARK(BM_ZoomPaintPan100SideBySide)->Unit(benchmark::kMillisecond);

MOPIK_BENCH_RATIO(BM_ZoomPaintFit, BM_DrawImageCachedFit, Cpu);
MOPIK_BENCH_RATIO(BM_ZoomFirstPaintFit, BM_DrawImageSmoothFit, Wall);
MOPIK_BENCH_RATIO(BM_ZoomPaintPan100, BM_DrawImagePan100, Cpu);
MOPIK_BENCH_SIDE_BY_SIDE(BM_ZoomPaintFitSideBySide, "CPU time, against the cached copy", "");
MOPIK_BENCH_SIDE_BY_SIDE(BM_ZoomFirstPaintFitSideBySide, "wall time, against smooth drawImage", "");
MOPIK_BENCH_SIDE_BY_SIDE(
    BM_ZoomPaintPan100SideBySide, "CPU time, against drawImage of the part", "");

} // namespace

MOPIK_QT_BENCHMARK_MAIN()
