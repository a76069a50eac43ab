// Starting a test on a large dictionary (check, load, first question), plain
// and as a picture quiz whose pictures all exist, each against reading the
// same file alone (the picture quiz also against listing its picture folder);
// and one answer step on a running test.

#include "trainer.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>

#include "qtbenchmain.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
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
// made once for the whole run: the pictures take a while to write.
const QString &pictureFolder(int lines)
{
    static QTemporaryDir dir;
    static int made = 0;
    if (made != lines) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.filePath("obrazky"));
        writeFile(dir.filePath("obrazky.txt"), bigDictionary(lines, true));
        for (int i = 0; i < lines; ++i)
            writeFile(dir.filePath(QStringLiteral("obrazky/obr%1.png").arg(i)), png);
        // The new files are written out before anything is measured, so
        // the file system's own writing does not run during the measurements.
        QFile folder(dir.path());
        if (folder.open(QIODevice::ReadOnly))
            ::syncfs(folder.handle());
        made = lines;
    }
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

void readWholeFile(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(QString::fromUtf8(file.readAll()));
    }
}

// Starts the test; stopping it again is not measured.
void startAndStop(benchmark::State &state, Trainer &t)
{
    for (auto _ : state) {
        t.form->startbClick(); // start
        state.PauseTiming();
        t.form->startbClick(); // stop
        state.ResumeTiming();
    }
}

void BM_ReadDictionaryOnly(benchmark::State &state)
{
    Trainer t;
    writeFile(t.folder() + "velky.txt", bigDictionary(int(state.range(0)), false));
    readWholeFile(state, t.folder() + "velky.txt");
}
BENCHMARK(BM_ReadDictionaryOnly)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_StartTest(benchmark::State &state)
{
    Trainer t;
    writeFile(t.folder() + "velky.txt", bigDictionary(int(state.range(0)), false));
    writeFile(t.ini(), "[setup]\ncfile=velky.txt\npoznavackachb=0\n");
    t.start();
    startAndStop(state, t);
}
BENCHMARK(BM_StartTest)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_ReadPictureDictionaryOnly(benchmark::State &state)
{
    readWholeFile(state, pictureFolder(int(state.range(0))) + "obrazky.txt");
}
BENCHMARK(BM_ReadPictureDictionaryOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StartPictureTest(benchmark::State &state)
{
    const QString folder = pictureFolder(int(state.range(0)));
    Trainer t;
    writeFile(
        t.ini(), "[setup]\ncdir=" + folder.toUtf8() + "\ncfile=obrazky.txt\npoznavackachb=1\n");
    t.start();
    startAndStop(state, t);
    if (!t.seams.boxes.isEmpty())
        state.SkipWithError(qPrintable(t.seams.boxes.constFirst().text));
}
BENCHMARK(BM_StartPictureTest)->Arg(100000)->Unit(benchmark::kMillisecond);

// What one listing of the picture folder costs by itself, names only: the
// least a start that checks every picture can take beyond reading the file.
void BM_ListPictureFolderOnly(benchmark::State &state)
{
    const QString folder = pictureFolder(int(state.range(0))) + "obrazky";
    for (auto _ : state) {
        DIR *dir = ::opendir(QFile::encodeName(folder).constData());
        int entries = 0;
        while (::readdir(dir))
            ++entries;
        ::closedir(dir);
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_ListPictureFolderOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AnswerStep(benchmark::State &state)
{
    Trainer t;
    writeFile(t.folder() + "velky.txt", bigDictionary(int(state.range(0)), false));
    writeFile(t.ini(), "[setup]\ncfile=velky.txt\npoznavackachb=0\nnahodnechb=1\n");
    t.start();
    t.form->startbClick();
    for (auto _ : state) {
        t.form->prekladle()->setText(QStringLiteral("překlad1"));
        t.form->prekladleKeyUp(Qt::Key_Return);
    }
}
BENCHMARK(BM_AnswerStep)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

MOPIK_QT_BENCHMARK_MAIN()
