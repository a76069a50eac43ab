// The format check of a large dictionary against reading the same file, and
// listing a folder of many files.

#include "slovnik.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString bigDictionary(QTemporaryDir &dir, int lines)
{
    const QString path = dir.filePath("velky.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray data("\xEF\xBB\xBF");
    for (int i = 0; i < lines; ++i)
        data += "slovo" + QByteArray::number(i) + "=překlad" + QByteArray::number(i) + "=obr" + QByteArray::number(i) + ".png\r\n";
    file.write(data);
    return path;
}

void BM_ReadFileOnly(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = bigDictionary(dir, int(state.range(0)));
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(QString::fromUtf8(file.readAll()));
    }
}
BENCHMARK(BM_ReadFileOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FormatCheck(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = bigDictionary(dir, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(slovnik::spravnyformat(path));
}
BENCHMARK(BM_FormatCheck)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlainDirectoryList(benchmark::State &state)
{
    QTemporaryDir dir;
    for (int i = 0; i < state.range(0); ++i)
        QFile(dir.filePath(QStringLiteral("slovnik%1.txt").arg(i))).open(QIODevice::WriteOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(QDir(dir.path()).entryList(QDir::Files));
}
BENCHMARK(BM_PlainDirectoryList)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DictionaryListing(benchmark::State &state)
{
    QTemporaryDir dir;
    for (int i = 0; i < state.range(0); ++i)
        QFile(dir.filePath(QStringLiteral("slovnik%1.txt").arg(i))).open(QIODevice::WriteOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(slovnik::seznamslovniku(dir.path() + '/'));
}
BENCHMARK(BM_DictionaryListing)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
