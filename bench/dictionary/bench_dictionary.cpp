// The format check of a large dictionary against the raw read of the same
// file (its bytes, nothing decoded) and, beside it, against reading and
// decoding it; and listing the dictionaries of a folder of many files against
// a plain listing of its files.

#include "slovnik.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "benchratios.h"
#include "rawread.h"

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

void BM_ReadRaw(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = bigDictionary(dir, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readBytes(path));
}
BENCHMARK(BM_ReadRaw)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadAndDecode(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = bigDictionary(dir, int(state.range(0)));
    for (auto _ : state)
        { const RawBytes bytes = readBytes(path); benchmark::DoNotOptimize(QString::fromUtf8(bytes.data.get(), bytes.size)); }
}
BENCHMARK(BM_ReadAndDecode)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FormatCheck(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = bigDictionary(dir, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(slovnik::spravnyformat(path));
}
BENCHMARK(BM_FormatCheck)->Arg(100000)->Unit(benchmark::kMillisecond);

// The lines of a dictionary already in memory: the vector scan the program
// takes, and the byte loop beside it.
void findLines(benchmark::State &state, slovnik::Nalez (*najdi)(QByteArrayView, qsizetype))
{
    QTemporaryDir dir;
    const QByteArray text = slovnik::precti(bigDictionary(dir, int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(najdi(text, 3));
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_FindLines(benchmark::State &state)
{
    findLines(state, slovnik::najdiradky);
}
BENCHMARK(BM_FindLines)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindLinesByteByByte(benchmark::State &state)
{
    findLines(state, slovnik::najdiradkypobajtech);
}
BENCHMARK(BM_FindLinesByteByByte)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlainDirectoryList(benchmark::State &state)
{
    QTemporaryDir dir;
    for (int i = 0; i < state.range(0); ++i)
        QFile(dir.filePath(QStringLiteral("slovnik%1.txt").arg(i))).open(QIODevice::WriteOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(QDir(dir.path()).entryList(QDir::Files));
}
BENCHMARK(BM_PlainDirectoryList)->Arg(10000)->Unit(benchmark::kMillisecond);

// The least a listing of the names does: the folder's names, nothing asked
// of the entries, no order.
void BM_DirectoryNames(benchmark::State &state)
{
    QTemporaryDir dir;
    for (int i = 0; i < state.range(0); ++i)
        QFile(dir.filePath(QStringLiteral("slovnik%1.txt").arg(i))).open(QIODevice::WriteOnly);
    for (auto _ : state) {
        QStringList names;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            it.next();
            names.append(it.fileName());
        }
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_DirectoryNames)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DictionaryListing(benchmark::State &state)
{
    QTemporaryDir dir;
    for (int i = 0; i < state.range(0); ++i)
        QFile(dir.filePath(QStringLiteral("slovnik%1.txt").arg(i))).open(QIODevice::WriteOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(slovnik::seznamslovniku(dir.path() + '/'));
}
BENCHMARK(BM_DictionaryListing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

MOPIK_BENCH_RATIO(BM_FormatCheck, BM_ReadRaw, Cpu);
MOPIK_BENCH_RATIO(BM_FindLines, BM_ReadRaw, Cpu);
MOPIK_BENCH_RATIO(BM_FindLinesByteByByte, BM_FindLines, Cpu);
MOPIK_BENCH_RATIO(BM_FormatCheck, BM_ReadAndDecode, Cpu);
MOPIK_BENCH_RATIO(BM_DictionaryListing, BM_DirectoryNames, Cpu);
MOPIK_BENCH_RATIO(BM_DictionaryListing, BM_PlainDirectoryList, Cpu);

} // namespace

MOPIK_BENCHMARK_MAIN()
