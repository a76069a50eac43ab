// Measuring and painting a tag label that holds a 200-paragraph tagged text
// with links, word-wrapped, against QPainter drawing the same text without
// its tags through QTextLayout onto a surface of the same size.

#include "vHTMLLabel.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include "qtbenchmain.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int labelWidth = 600;

QString taggedText()
{
    QStringList paragraphs;
    for (int i = 1; i <= 200; ++i)
        paragraphs.append(QStringLiteral(
            "Odstavec <B>%1</B> s <A HREF=https://example.com/%1>odkazem na stránku</A>, "
            "<COLOR=red>barevným slovem</COLOR>, <I>kurzívou</I> a dalšími slovy, která se "
            "na konci řádku zalomí do dalšího řádku.")
                              .arg(i));
    return paragraphs.join(QStringLiteral("<BR>"));
}

QFont benchFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

struct Label
{
    Label()
    {
        label.setFont(benchFont());
        label.SetWordWrap(true);
        label.SetWidth(labelWidth);
        label.SetCaption(taggedText());
    }
    TvHTMLLabel label;
};

void BM_TagLabelMeasureAndPaint(benchmark::State &state)
{
    static Label l;
    QImage surface(l.label.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        l.label.AdjustBounds();
        l.label.render(&surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
    state.counters["links"] = double(l.label.Anchors().size());
}
BENCHMARK(BM_TagLabelMeasureAndPaint)->Unit(benchmark::kMillisecond);

void BM_TextLayoutPlain(benchmark::State &state)
{
    static Label l;
    QString plain = taggedText();
    plain.replace(QStringLiteral("<BR>"), QStringLiteral("\n"));
    plain.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    QImage surface(l.label.size(), QImage::Format_RGB32);
    const QFont font = benchFont();
    for (auto _ : state) {
        surface.fill(Qt::white);
        QPainter p(&surface);
        qreal y = 0;
        for (const QString &paragraph : paragraphs) {
            QTextLayout layout(paragraph, font);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(labelWidth);
                line.setPosition(QPointF(0, y));
                y += line.height();
            }
            layout.endLayout();
            layout.draw(&p, QPointF(0, 0));
        }
        p.end();
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_TextLayoutPlain)->Unit(benchmark::kMillisecond);

MOPIK_BENCH_RATIO(BM_TagLabelMeasureAndPaint, BM_TextLayoutPlain, Cpu);

} // namespace

MOPIK_QT_BENCHMARK_MAIN()
