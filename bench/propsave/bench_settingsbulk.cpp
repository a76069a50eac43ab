// Erasing sections by a mask and deleting a string list in a settings file
// of 1,000 to 100,000 sections or items, against parsing the same document
// in the same run. Each round parses the document (the baseline, timed on
// its own) and then erases or deletes in it; the reported time is that of
// the erase or delete, and "ratio" is it divided by the parse.

#include "PropSaveFile.h"
#include "qtbenchmain.h"

#include <chrono>

namespace {

// N sections "S0" ... with the bounds a position saver keeps.
QString sectionsDocument(int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("[S%1]\r\nLeft=%2\r\nRight=%3\r\nTop=%2\r\nBottom=%3\r\n\r\n")
                    .arg(i)
                    .arg(i % 1000)
                    .arg(i % 1000 + 100);
    }
    return text;
}

// One section holding a string list of N items.
QString listDocument(int count)
{
    QString text = QStringLiteral("[List]\r\nItemsCount=%1\r\n").arg(count);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Item%1=item number %1\r\n").arg(i);
    return text + QStringLiteral("\r\n");
}

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

template <class Work>
void againstParse(benchmark::State &state, const QString &document, Work &&work)
{
    double parse = 0;
    double worked = 0;
    for (auto _ : state) {
        TPropSaveFile file;
        const auto start = Clock::now();
        file.SetStrings({ document });
        const auto parsed = Clock::now();
        work(file);
        const auto done = Clock::now();
        parse += secondsOf(parsed - start);
        worked += secondsOf(done - parsed);
        state.SetIterationTime(secondsOf(done - parsed));
        file.SetDisableAll(true);
    }
    state.counters["parse_ms"] = parse * 1000 / double(state.iterations());
    state.counters["ratio"] = parse > 0 ? worked / parse : 0;
    state.counters["per_item_ns"] = worked * 1e9 / double(state.iterations() * state.range(0));
}

void EraseSectionWithMasks(benchmark::State &state)
{
    const QString document = sectionsDocument(int(state.range(0)));
    againstParse(state, document, [&](TPropSaveFile &file) {
        file.EraseSectionWithMasks({ QStringLiteral("S*") });
        if (file.SectionExists(QStringLiteral("S0")))
            state.SkipWithError("a section was left");
    });
}

void EraseSectionExceptMasks(benchmark::State &state)
{
    const QString document = sectionsDocument(int(state.range(0)));
    againstParse(state, document, [&](TPropSaveFile &file) {
        file.EraseSectionExceptMasks({ QStringLiteral("X*") });
        if (file.SectionExists(QStringLiteral("S0")))
            state.SkipWithError("a section was left");
    });
}

void DeleteStrings(benchmark::State &state)
{
    const QString document = listDocument(int(state.range(0)));
    againstParse(state, document, [&](TPropSaveFile &file) {
        file.DeleteStrings(QStringLiteral("List"));
        if (file.ValueExists(QStringLiteral("List"), QStringLiteral("Item0")))
            state.SkipWithError("an item was left");
    });
}

} // namespace

BENCHMARK(EraseSectionWithMasks)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EraseSectionExceptMasks)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteStrings)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

MOPIK_QT_BENCHMARK_MAIN()
