// Starting a test on a large dictionary (check, load, first question), plain
// and as a picture quiz whose pictures all exist. The plain start is measured
// against the raw read of the file (one read(2) into a block of its size
// allocated afresh: the least a start can do) and, beside it, against reading
// and decoding it; the picture quiz against the raw read plus one listing of
// its picture folder, the least a start that checks every picture can do; its
// peak memory against that of the file and its listing. And one answer step
// on a running test. The sizes include files of 4.2 to 8 MiB (170 000 lines),
// where a block of the file's size comes from the allocator otherwise than
// below and above. Each measure counts the minor page faults of an
// iteration.

#include "pagefaults.h"
#include "slovnik.h"
#include "trainer.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "qtbenchmain.h"
#include "rawread.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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

// The sizes every start and its baselines are measured at: 10 000 to
// 1 000 000 lines; at 170 000 lines the plain file takes 4.5 MiB, the
// picture dictionary 6.8 MiB.
void dictionarySizes(benchmark::internal::Benchmark *benchmark)
{
    for (int lines : { 10000, 30000, 100000, 170000, 300000, 1000000 })
        benchmark->Arg(lines);
}

// The file's size, in MiB, as a counter of the measure.
void countFileSize(benchmark::State &state, const QString &path)
{
    state.counters["MiB"] = double(QFileInfo(path).size()) / (1 << 20);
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
        { const RawBytes bytes = readBytes(path); benchmark::DoNotOptimize(QString::fromUtf8(bytes.data.get(), bytes.size)); }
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

// The trainer set for a plain test of `lines` lines; gives the path of the
// dictionary.
QString setPlainTest(Trainer &t, int lines)
{
    const QString path = t.folder() + "velky.txt";
    writeFile(path, bigDictionary(lines, false));
    writeFile(t.ini(), "[setup]\ncfile=velky.txt\npoznavackachb=0\n");
    t.start();
    return path;
}

void BM_StartTest(benchmark::State &state)
{
    Trainer t;
    setPlainTest(t, int(state.range(0)));
    startAndStop(state, t);
}
BENCHMARK(BM_StartTest)->Apply(dictionarySizes)->Unit(benchmark::kMillisecond);

// The plain start and its least, one after the other in every iteration.
void BM_StartPlainTestSideBySide(benchmark::State &state)
{
    Trainer t;
    const QString path = setPlainTest(t, int(state.range(0)));
    const auto startOrStop = [&] { t.form->startbClick(); };
    benchratios::alternate(
        state, benchratios::threadCpuSeconds, startOrStop,
        [&] { benchmark::DoNotOptimize(readBytes(path)); }, startOrStop);
    countFileSize(state, path);
    if (!t.seams.boxes.isEmpty())
        state.SkipWithError(qPrintable(t.seams.boxes.constFirst().text));
}
BENCHMARK(BM_StartPlainTestSideBySide)->Apply(dictionarySizes)->Unit(benchmark::kMillisecond);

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
    countFileSize(state, folder + "obrazky.txt");
    if (!t.seams.boxes.isEmpty())
        state.SkipWithError(qPrintable(t.seams.boxes.constFirst().text));
}
BENCHMARK(BM_StartPictureTestSideBySide)->Apply(dictionarySizes)->Unit(benchmark::kMillisecond);

// A field of /proc/self/status, in KiB.
long statusKiB(const char *field)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(field);
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            value = std::atol(line + length + 1);
    }
    if (status)
        std::fclose(status);
    return value;
}

// The peak resident memory, in MiB, that `work` adds to this process: run in
// a child process of its own, which starts with the parent's memory, the
// heap's free memory given back (so that neither side finds pages earlier
// work left behind) and the peak reset to what is left.
template <typename Work> double peakGrowth(Work &&work)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        ::malloc_trim(0);
        const int clear = ::open("/proc/self/clear_refs", O_WRONLY);
        const bool reset = clear >= 0 && ::write(clear, "5", 1) == 1;
        const long before = statusKiB("VmRSS");
        work();
        const long growth = reset ? statusKiB("VmHWM") - before : -1;
        [[maybe_unused]] const auto written = ::write(pipe[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(pipe[1]);
    long growth = -1;
    if (child < 0 || ::read(pipe[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    ::close(pipe[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return double(growth) / 1024;
}

// The peak memory of a picture-quiz start against that of the file's bytes
// and one listing of its picture folder (the bytes kept while it is listed).
void BM_PictureTestStartPeakMemory(benchmark::State &state)
{
    const QString folder = pictureFolder(int(state.range(0)));
    Trainer t;
    setPictureQuiz(t, folder);
    double measure = 0;
    double baseline = 0;
    for (auto _ : state) {
        measure = peakGrowth([&] { t.form->startbClick(); });
        baseline = peakGrowth([&] {
            const RawBytes bytes = readBytes(folder + "obrazky.txt");
            benchmark::DoNotOptimize(listFolder(folder + "obrazky"));
            benchmark::DoNotOptimize(bytes.data.get());
        });
    }
    state.counters["measure"] = measure;
    state.counters["baseline"] = baseline;
    state.counters["ratio"] = baseline > 0 ? measure / baseline : 0.0;
    if (measure < 0 || baseline < 0)
        state.SkipWithError("the peak memory cannot be read");
}
BENCHMARK(BM_PictureTestStartPeakMemory)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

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
MOPIK_BENCH_SIDE_BY_SIDE(BM_StartPlainTestSideBySide, "CPU time, against the read", "");
MOPIK_BENCH_SIDE_BY_SIDE(BM_StartPictureTestSideBySide, "CPU time, against read and listing", "");
MOPIK_BENCH_SIDE_BY_SIDE_IN(
    BM_PictureTestStartPeakMemory, "peak memory, against file and listing", "", "MiB");

} // namespace

MOPIK_QT_BENCHMARK_MAIN()
