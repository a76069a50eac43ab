// Starting a test on a large dictionary (check, load, first question)
// against reading the file alone, and one answer step on that test.

#include "trainer.h"

#include <QApplication>
#include <QFile>

#include "qtbenchmain.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray bigDictionary(int lines)
{
    QByteArray data("\xEF\xBB\xBF");
    for (int i = 0; i < lines; ++i)
        data += "slovo" + QByteArray::number(i) + "=překlad" + QByteArray::number(i) + "\r\n";
    return data;
}

void BM_ReadDictionaryOnly(benchmark::State &state)
{
    Trainer t;
    writeFile(t.folder() + "velky.txt", bigDictionary(int(state.range(0))));
    for (auto _ : state) {
        QFile file(t.folder() + "velky.txt");
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(QString::fromUtf8(file.readAll()));
    }
}
BENCHMARK(BM_ReadDictionaryOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StartTest(benchmark::State &state)
{
    Trainer t;
    writeFile(t.folder() + "velky.txt", bigDictionary(int(state.range(0))));
    writeFile(t.ini(), "[setup]\ncfile=velky.txt\npoznavackachb=0\n");
    t.start();
    for (auto _ : state) {
        t.form->startbClick(); // start
        state.PauseTiming();
        t.form->startbClick(); // stop
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartTest)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AnswerStep(benchmark::State &state)
{
    Trainer t;
    writeFile(t.folder() + "velky.txt", bigDictionary(int(state.range(0))));
    writeFile(t.ini(), "[setup]\ncfile=velky.txt\npoznavackachb=0\nnahodnechb=1\n");
    t.start();
    t.form->startbClick();
    for (auto _ : state) {
        t.form->prekladle->setText(QStringLiteral("překlad1"));
        t.form->prekladleKeyUp(Qt::Key_Return);
    }
}
BENCHMARK(BM_AnswerStep)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

MOPIK_QT_BENCHMARK_MAIN()
