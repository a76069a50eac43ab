// Starting a test on a large dictionary (check, load, first question), plain
// and as a picture quiz whose pictures all exist. The plain start is measured
// against the raw read of the file (its bytes, nothing decoded: the least a
// start can do) and, beside it, against reading and decoding it; the picture
// quiz against the raw read plus one listing of its picture folder, the least
// a start that checks every picture can do. And one answer step on a running
// test. Each measure counts the minor page faults of an iteration: at 1 000 000
// lines the fresh pages the kernel maps for the file's bytes dominate the
// raw read.

#include "pagefaults.h"
#include "slovnik.h"
#include "trainer.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>

#include "qtbenchmain.h"
#include "rawread.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

#include <dirent.h>
#include <unistd.h>

namespace {

// Large blocks are given back to the system as they are freed, as in the
// program (whose main sets this first, as Trainer::start does): set before
// anything is measured, so that every measure, the baselines too, reads a
// large file into fresh memory, whichever runs first. Left to the allocator's
// own rule, a read run before the first start kept its freed block and read
// the next time into memory already mapped.
const bool allocatorAsInTheProgram = (slovnik::drzuvolnenoupamet(), true);

// `lines` pairs, each naming the picture "obr<n>.png" when `pictures` is set.
QByteArray bigDictionary(int lines, bool pictures)
{
    QByteArray data("\xEF\xBB\xBF");
    for (int i = 0; i < lines; ++i) {
        const QByteArray n = QByteArray::number(i);
        data += "slovo" + n + "=překlad" + n;
        if (pictures)
            data += "=obr" + n + ".png";
        data += "\r\n";
    }
    return data;
}

// A picture dictionary of `lines` lines with every picture in its folder,
// made once per size for the whole run. Only the first picture, which the
// start shows, has content; the others are empty files, which the check
// finds all the same and which take no room on the disk.
const QString &pictureFolder(int lines)
{
    static std::map<int, std::pair<std::unique_ptr<QTemporaryDir>, QString>> made;
    auto &entry = made[lines];
    if (!entry.first) {
        entry.first = std::make_unique<QTemporaryDir>();
        const QTemporaryDir &dir = *entry.first;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QDir().mkpath(dir.filePath("obrazky"));
        writeFile(dir.filePath("obrazky.txt"), bigDictionary(lines, true));
        writeFile(dir.filePath(QStringLiteral("obrazky/obr0.png")), png);
        for (int i = 1; i < lines; ++i)
            writeFile(dir.filePath(QStringLiteral("obrazky/obr%1.png").arg(i)), QByteArray());
        // The new files are written out before anything is measured, so
        // the file system's own writing does not run during the measurements.
        QFile folder(dir.path());
        if (folder.open(QIODevice::ReadOnly))
            ::syncfs(folder.handle());
        entry.second = dir.path() + QLatin1Char('/');
    }
    return entry.second;
}

// The sizes every start and its baselines are measured at: 1 000 to
// 1 000 000 lines.
void dictionarySizes(benchmark::internal::Benchmark *benchmark)
{
    for (int lines : { 1000, 10000, 100000, 1000000 })
        benchmark->Arg(lines);
}

// Reports the minor page faults per iteration of the loop that follows.
struct FaultCounter
{
    explicit FaultCounter(benchmark::State &state)
        : state(state)
        , start(minorPageFaults())
    {
    }
    ~FaultCounter()
    {
        state.counters["faults"] = benchmark::Counter(
            double(minorPageFaults() - start), benchmark::Counter::kAvgIterations);
    }
    benchmark::State &state;
    long start;
};

// The raw read: the file's bytes into memory, nothing decoded.
void readRaw(benchmark::State &state, const QString &path)
{
    FaultCounter faults(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(readBytes(path));
}

// The read and the decoding of the whole file into one string.
void readAndDecode(benchmark::State &state, const QString &path)
{
    FaultCounter faults(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromUtf8(readBytes(path)));
}

// One listing of a folder, names only.
int listFolder(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    int entries = 0;
    while (::readdir(dir))
        ++entries;
    ::closedir(dir);
    return entries;
}

// Starts the test; stopping it again is not measured.
void startAndStop(benchmark::State &state, Trainer &t)
{
    FaultCounter faults(state);
    for (auto _ : state) {
        t.form->startbClick(); // start
        state.PauseTiming();
        t.form->startbClick(); // stop
        state.ResumeTiming();
    }
}

void BM_ReadDictionaryRaw(benchmark::State &state)
{
    Trainer t;
    writeFile(t.folder() + "velky.txt", bigDictionary(int(state.range(0)), false));
    readRaw(state, t.folder() + "velky.txt");
}
BENCHMARK(BM_ReadDictionaryRaw)->Apply(dictionarySizes)->Unit(benchmark::kMillisecond);

void BM_ReadAndDecodeDictionary(benchmark::State &state)
{
    Trainer t;
    writeFile(t.folder() + "velky.txt", bigDictionary(int(state.range(0)), false));
    readAndDecode(state, t.folder() + "velky.txt");
}
BENCHMARK(BM_ReadAndDecodeDictionary)->Apply(dictionarySizes)->Unit(benchmark::kMillisecond);

void BM_StartTest(benchmark::State &state)
{
    Trainer t;
    writeFile(t.folder() + "velky.txt", bigDictionary(int(state.range(0)), false));
    writeFile(t.ini(), "[setup]\ncfile=velky.txt\npoznavackachb=0\n");
    t.start();
    startAndStop(state, t);
}
BENCHMARK(BM_StartTest)->Apply(dictionarySizes)->Unit(benchmark::kMillisecond);

// The least a picture-quiz start can do: the raw read and one listing of
// the picture folder.
void readAndList(const QString &folder)
{
    benchmark::DoNotOptimize(readBytes(folder + "obrazky.txt"));
    benchmark::DoNotOptimize(listFolder(folder + "obrazky"));
}

void BM_ReadPictureDictionaryAndList(benchmark::State &state)
{
    const QString folder = pictureFolder(int(state.range(0)));
    FaultCounter faults(state);
    for (auto _ : state)
        readAndList(folder);
}
BENCHMARK(BM_ReadPictureDictionaryAndList)->Apply(dictionarySizes)->Unit(benchmark::kMillisecond);

// The trainer set for a picture quiz of the dictionary in `folder`.
void setPictureQuiz(Trainer &t, const QString &folder)
{
    writeFile(
        t.ini(), "[setup]\ncdir=" + folder.toUtf8() + "\ncfile=obrazky.txt\npoznavackachb=1\n");
    t.start();
}

void BM_StartPictureTest(benchmark::State &state)
{
    const QString folder = pictureFolder(int(state.range(0)));
    Trainer t;
    setPictureQuiz(t, folder);
    startAndStop(state, t);
    if (!t.seams.boxes.isEmpty())
        state.SkipWithError(qPrintable(t.seams.boxes.constFirst().text));
}
BENCHMARK(BM_StartPictureTest)->Apply(dictionarySizes)->Unit(benchmark::kMillisecond);

// The picture-quiz start and its least, one after the other in every
// iteration (which goes first alternates), so that both meet the machine in
// the same state: a shared machine's speed drifts between repetitions, and
// its slower spells slow the start's own work more than the listing.
void BM_StartPictureTestSideBySide(benchmark::State &state)
{
    const QString folder = pictureFolder(int(state.range(0)));
    Trainer t;
    setPictureQuiz(t, folder);
    const auto startOrStop = [&] { t.form->startbClick(); };
    // The stop after each start is not timed.
    benchratios::alternate(
        state, benchratios::threadCpuSeconds, startOrStop, [&] { readAndList(folder); },
        startOrStop);
    if (!t.seams.boxes.isEmpty())
        state.SkipWithError(qPrintable(t.seams.boxes.constFirst().text));
}
BENCHMARK(BM_StartPictureTestSideBySide)->Apply(dictionarySizes)->Unit(benchmark::kMillisecond);

void BM_AnswerStep(benchmark::State &state)
{
    Trainer t;
    writeFile(t.folder() + "velky.txt", bigDictionary(int(state.range(0)), false));
    writeFile(t.ini(), "[setup]\ncfile=velky.txt\npoznavackachb=0\nnahodnechb=1\n");
    t.start();
    t.form->startbClick();
    for (auto _ : state) {
        t.form->prekladle()->setText(QStringLiteral("překlad1"));
        t.form->prekladleKeyDown(Qt::Key_Return);
    }
}
BENCHMARK(BM_AnswerStep)->Arg(100000)->Unit(benchmark::kMicrosecond);

MOPIK_BENCH_RATIO(BM_StartTest, BM_ReadDictionaryRaw, Cpu);
MOPIK_BENCH_RATIO(BM_StartTest, BM_ReadAndDecodeDictionary, Cpu);
MOPIK_BENCH_RATIO(BM_StartPictureTest, BM_ReadPictureDictionaryAndList, Cpu);
MOPIK_BENCH_SIDE_BY_SIDE(BM_StartPictureTestSideBySide, "CPU time, against read and listing", "");

} // namespace

MOPIK_QT_BENCHMARK_MAIN()
