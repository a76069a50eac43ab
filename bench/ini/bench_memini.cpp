// Reading and writing a settings file of about 1 MB (200 sections of 250
// keys) with the in-memory INI document, against QSettings' INI format on
// the same file in the same run.

#include "memini.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include "benchratios.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int sectionCount = 200;
constexpr int keysPerSection = 250;

QByteArray generatedText()
{
    QByteArray text;
    for (int s = 0; s < sectionCount; ++s) {
        text += "[section" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < keysPerSection; ++k)
            text += "key" + QByteArray::number(k) + "=value " + QByteArray::number(s * k) + "\r\n";
        text += "\r\n";
    }
    return text;
}

// One temporary file holding the generated text, shared by all benchmarks.
struct Fixture
{
    QTemporaryDir dir;
    QString path = dir.filePath("settings.ini");
    Fixture()
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(generatedText());
    }
    static Fixture &get()
    {
        static Fixture fixture;
        return fixture;
    }
};

// QSettings parses a section only when it is first read, so every round
// reads one key of each section to make both sides parse the whole file.
const QStringList &sectionNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (int s = 0; s < sectionCount; ++s)
            list.append(QStringLiteral("section%1").arg(s));
        return list;
    }();
    return names;
}

// QSettings keeps a parsed file cached while its time stamp and size stay
// the same; moving the time stamp makes every round really read the file.
void touch(const QString &path, int round)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(
            QDateTime::currentDateTime().addSecs(round), QFileDevice::FileModificationTime);
}

void ReadMemIni(benchmark::State &state)
{
    const QString path = Fixture::get().path;
    for (auto _ : state) {
        TMemIniFile ini(path);
        for (const QString &section : sectionNames())
            benchmark::DoNotOptimize(ini.ReadString(section, "key249", QString()));
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void ReadQSettings(benchmark::State &state)
{
    const QString path = Fixture::get().path;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        touch(path, ++round);
        state.ResumeTiming();
        QSettings settings(path, QSettings::IniFormat);
        for (const QString &section : sectionNames())
            benchmark::DoNotOptimize(settings.value(section + "/key249"));
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void WriteMemIni(benchmark::State &state)
{
    const QString path = Fixture::get().path;
    TMemIniFile ini(path);
    int round = 0;
    for (auto _ : state) {
        ini.WriteInteger("section0", "key0", ++round);
        if (!ini.UpdateFile())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void WriteQSettings(benchmark::State &state)
{
    const QString path = Fixture::get().path;
    QSettings settings(path, QSettings::IniFormat);
    int round = 0;
    for (auto _ : state) {
        settings.setValue("section0/key0", ++round);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

MOPIK_BENCH_RATIO(ReadMemIni, ReadQSettings, Cpu);
MOPIK_BENCH_RATIO(WriteMemIni, WriteQSettings, Cpu);

} // namespace

BENCHMARK(ReadQSettings)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadMemIni)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteQSettings)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteMemIni)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchratios::run(argc, argv);
}
