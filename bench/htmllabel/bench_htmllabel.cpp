// One paint of a word-wrapped tag label 300 pixels wide holding 1 KB to
// 1 MB of words (with a bold word now and then), against QTextLayout laying
// out the same words without their tags at the same width and drawing what
// shows on a surface of the same size. The label's text changes before
// every paint, so each paint lays the whole text out again; a repaint of
// an unchanged text (a link under the mouse) is measured too. The ratios to
// QTextLayout are printed at the end: they should stay flat as the text
// grows (linear layout) and within 3x.

#include "vHTMLLabel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int labelWidth = 300;
constexpr int labelHeight = 400;

QFont benchFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

// About `bytes` characters of words, every 40th one bold.
QString words(int bytes)
{
    static const QStringList vocabulary
        = QStringLiteral("slovo věta odstavec obrázek test slovník překlad otázka odpověď chyba "
                         "hodnocení učitel žák kniha stránka okno řádek písmeno zkouška cvičení")
              .split(QLatin1Char(' '));
    QString text;
    text.reserve(bytes + 32);
    quint32 seed = 12345;
    for (int n = 0; text.size() < bytes; ++n) {
        seed = seed * 1103515245 + 12345;
        const QString &word = vocabulary[(seed >> 16) % vocabulary.size()];
        if (n % 40 == 0)
            text += QStringLiteral("<B>") + word + QStringLiteral("</B> ");
        else
            text += word + QLatin1Char(' ');
    }
    return text;
}

QString withoutTags(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
}

// A fixed-size, word-wrapped label that takes the tagged path.
void setUp(TvHTMLLabel &label)
{
    label.setFont(benchFont());
    label.SetAutoSize(false);
    label.SetWordWrap(true);
    label.SetFontColor(clBlack);
    label.resize(labelWidth, labelHeight);
}

std::map<int, double> labelTimes;
std::map<int, double> layoutTimes;

void BM_TagLabelPaint(benchmark::State &state)
{
    const int bytes = int(state.range(0));
    // Two texts that differ in one character: each paint lays out anew.
    const QString texts[2] = { words(bytes), QStringLiteral("x") + words(bytes) };
    TvHTMLLabel label;
    setUp(label);
    QImage surface(label.size(), QImage::Format_RGB32);
    int n = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        label.SetCaption(texts[n++ % 2]);
        label.render(&surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
    labelTimes[bytes] = double(timer.nsecsElapsed()) / double(state.iterations());
}
BENCHMARK(BM_TagLabelPaint)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_TextLayout(benchmark::State &state)
{
    const int bytes = int(state.range(0));
    const QString texts[2]
        = { withoutTags(words(bytes)), QStringLiteral("x") + withoutTags(words(bytes)) };
    QImage surface(labelWidth, labelHeight, QImage::Format_RGB32);
    const QFont font = benchFont();
    const QRectF clip(0, 0, labelWidth, labelHeight);
    int n = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        surface.fill(Qt::white);
        QPainter p(&surface);
        QTextLayout layout(texts[n++ % 2], font);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(labelWidth - 2);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        layout.draw(&p, QPointF(1, 0), {}, clip);
        p.end();
        benchmark::DoNotOptimize(surface.constBits());
    }
    layoutTimes[bytes] = double(timer.nsecsElapsed()) / double(state.iterations());
}
BENCHMARK(BM_TextLayout)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// Painting again with the text unchanged, as when the mouse moves onto a
// link: the layout is kept, only what shows is drawn.
void BM_TagLabelRepaint(benchmark::State &state)
{
    const int bytes = int(state.range(0));
    TvHTMLLabel label;
    setUp(label);
    label.SetCaption(words(bytes));
    QImage surface(label.size(), QImage::Format_RGB32);
    label.render(&surface);
    for (auto _ : state) {
        label.render(&surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_TagLabelRepaint)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto &[bytes, label] : labelTimes) {
        if (const auto it = layoutTimes.find(bytes); it != layoutTimes.end())
            std::printf("ratio of the tag label's paint to QTextLayout, %7d characters: %.2f\n",
                bytes, label / it->second);
    }
    return 0;
}
