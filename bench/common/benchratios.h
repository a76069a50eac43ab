#pragma once

// Every benchmark program prints, after its usual table, each measure's ratio
// to its baseline in the same run. A program names its pairs with
// MOPIK_BENCH_RATIO(measure, baseline, time) and ends with
// MOPIK_BENCHMARK_MAIN() (or MOPIK_QT_BENCHMARK_MAIN() from qtbenchmain.h).
//
// Pairs are matched by their arguments ("BM_Start/100000" against
// "BM_Read/100000"); a baseline without arguments serves every argument.
// With repetitions the medians are compared; run for example with
//   --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// so that the load of a shared machine falls on both sides alike.
//
// A machine whose speed drifts from one second to the next can still put
// the two sides' repetitions into different states. A measure that runs its
// baseline itself, one after the other in every iteration (SideBySide), says
// both times through the counters "measure" and "baseline" and their ratio
// through "ratio" (sideBySide() below; a prefix tells a second such time
// apart); MOPIK_BENCH_SIDE_BY_SIDE(measure, what, prefix) prints the median
// of the repetitions' ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchratios {

// Which time a pair compares: the processor time of the measuring thread,
// the wall time (for work spread over several threads), a counter the
// benchmark reports (a child process's processor time, say), or the ratio a
// measure took against its baseline side by side (`counter` then names what
// was timed, `prefix` the counters that tell it).
enum class Time { Cpu, Wall, Counter, SideBySide };

struct Pair
{
    std::string measure;
    std::string baseline;
    Time time;
    std::string counter;
    std::string prefix = {};
    std::string unit = "ms"; // of a side-by-side measure's two sides
};

inline std::vector<Pair> &pairs()
{
    static std::vector<Pair> list;
    return list;
}

inline int add(const char *measure, const char *baseline, Time time, const char *counter = "",
    const char *prefix = "", const char *unit = "ms")
{
    pairs().push_back({ measure, baseline, time, counter, prefix, unit });
    return 0;
}

// The console table as usual, then the ratios.
class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            // A median wins over single repetitions; without repetitions the
            // one run stands for itself.
            const bool median = run.run_type == Run::RT_Aggregate;
            if (median && run.aggregate_name != "median")
                continue;
            Times &t = m_times[{ run.run_name.function_name, run.run_name.args }];
            if (median || !t.median) {
                t.median = t.median || median;
                t.cpu = run.GetAdjustedCPUTime();
                t.wall = run.GetAdjustedRealTime();
                t.unit = benchmark::GetTimeUnitString(run.time_unit);
                t.counters.clear();
                for (const auto &[name, counter] : run.counters)
                    t.counters[name] = counter.value;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const Pair &pair : pairs()) {
            for (const auto &[key, measure] : m_times) {
                if (key.first != pair.measure)
                    continue;
                const bool sideBySide = pair.time == Time::SideBySide;
                const Times *base = sideBySide ? nullptr : find(pair.baseline, key.second);
                if (!sideBySide && !base)
                    continue;
                if (!header) {
                    std::printf("\nRatios to the baselines (%s):\n",
                        measure.median ? "medians of the repetitions" : "single runs");
                    header = true;
                }
                const std::string args = key.second.empty() ? "" : "/" + key.second;
                const char *kind = measure.median ? "median" : "run";
                if (sideBySide) {
                    std::printf("  %-40s %7.2fx  its baseline side by side (%s: %.3g %s against "
                                "%.3g %s)\n",
                        (pair.measure + args).c_str(), measure.counter(pair.prefix + "ratio"),
                        pair.counter.c_str(), measure.counter(pair.prefix + "measure"),
                        pair.unit.c_str(), measure.counter(pair.prefix + "baseline"),
                        pair.unit.c_str());
                    continue;
                }
                if (pair.time == Time::Counter) {
                    const double m = measure.counter(pair.counter);
                    const double b = base->counter(pair.counter);
                    std::printf("  %-40s %7.2fx  %s%s (%s %s: %.3g against %.3g)\n",
                        (pair.measure + args).c_str(), b > 0 ? m / b : 0.0, pair.baseline.c_str(),
                        args.c_str(), pair.counter.c_str(), kind, m, b);
                    continue;
                }
                const bool wall = pair.time == Time::Wall;
                const double m = wall ? measure.wall : measure.cpu;
                const double b = wall ? base->wall : base->cpu;
                std::printf("  %-40s %7.2fx  %s%s (%s %s time: %.3g %s against %.3g %s)\n",
                    (pair.measure + args).c_str(), b > 0 ? m / b : 0.0, pair.baseline.c_str(),
                    args.c_str(), wall ? "wall" : "CPU", kind, m, measure.unit, b, base->unit);
            }
        }
        std::fflush(stdout);
    }

private:
    struct Times
    {
        bool median = false;
        double cpu = 0;
        double wall = 0;
        const char *unit = "";
        std::map<std::string, double> counters;
        double counter(const std::string &name) const
        {
            const auto it = counters.find(name);
            return it == counters.end() ? 0.0 : it->second;
        }
    };

    const Times *find(const std::string &name, const std::string &args) const
    {
        auto it = m_times.find({ name, args });
        if (it == m_times.end())
            it = m_times.find({ name, std::string() });
        return it == m_times.end() ? nullptr : &it->second;
    }

    std::map<std::pair<std::string, std::string>, Times> m_times;
};

inline int run(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// A clock's time now, in seconds.
inline double seconds(clockid_t clock)
{
    timespec now = {};
    ::clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The processor time of the calling thread: the time a measure of
// `Time::Cpu` counts.
inline double threadCpuSeconds()
{
    return seconds(CLOCK_THREAD_CPUTIME_ID);
}

// Both sides of a side-by-side measure: `measure` and `baseline` are the
// seconds each took over all iterations, reported in milliseconds per
// iteration, with their ratio.
inline void sideBySide(
    benchmark::State &state, double measure, double baseline, const std::string &prefix = "")
{
    const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters[prefix + "measure"] = measure * 1e3 / n;
    state.counters[prefix + "baseline"] = baseline * 1e3 / n;
    state.counters[prefix + "ratio"] = baseline > 0 ? measure / baseline : 0.0;
}

// The wall time: the time of work that Qt spreads over its worker threads.
inline double wallSeconds()
{
    return seconds(CLOCK_MONOTONIC);
}

// Runs `measure` and `baseline` one right after the other in every
// iteration (which goes first alternates), times each by `clock` (seconds)
// and reports both by sideBySide(); `afterMeasure` runs after each measure,
// not timed (to undo what it did, say). Both run once untimed first: a long
// measure has a single iteration in a repetition, and whichever side came
// first after another benchmark would pay alone for the caches it left.
template <typename Clock, typename Measure, typename Baseline, typename After>
void alternate(benchmark::State &state, Clock clock, Measure &&measure, Baseline &&baseline,
    After &&afterMeasure)
{
    measure();
    afterMeasure();
    baseline();
    double measured = 0;
    double least = 0;
    bool measureFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const bool isMeasure = (side == 0) == measureFirst;
            const double before = clock();
            if (isMeasure)
                measure();
            else
                baseline();
            (isMeasure ? measured : least) += clock() - before;
            if (isMeasure)
                afterMeasure();
        }
        measureFirst = !measureFirst;
    }
    sideBySide(state, measured, least);
}

template <typename Clock, typename Measure, typename Baseline>
void alternate(benchmark::State &state, Clock clock, Measure &&measure, Baseline &&baseline)
{
    alternate(state, clock, measure, baseline, [] {});
}

} // namespace benchratios

#define MOPIK_BENCH_RATIO_CAT2(a, b) a##b
#define MOPIK_BENCH_RATIO_CAT(a, b) MOPIK_BENCH_RATIO_CAT2(a, b)
// MOPIK_BENCH_RATIO(BM_Measure, BM_Baseline, Cpu or Wall)
#define MOPIK_BENCH_RATIO(measure, baseline, time)                                                 \
    [[maybe_unused]] static const int MOPIK_BENCH_RATIO_CAT(mopikBenchRatio, __LINE__)             \
        = benchratios::add(#measure, #baseline, benchratios::Time::time)
// MOPIK_BENCH_COUNTER_RATIO(BM_Measure, BM_Baseline, "counter name")
#define MOPIK_BENCH_COUNTER_RATIO(measure, baseline, counter)                                      \
    [[maybe_unused]] static const int MOPIK_BENCH_RATIO_CAT(mopikBenchRatio, __LINE__)             \
        = benchratios::add(#measure, #baseline, benchratios::Time::Counter, counter)

// MOPIK_BENCH_SIDE_BY_SIDE(BM_Measure, "what is timed", "counters' prefix")
#define MOPIK_BENCH_SIDE_BY_SIDE(measure, timed, prefix)                                           \
    [[maybe_unused]] static const int MOPIK_BENCH_RATIO_CAT(mopikBenchRatio, __LINE__)             \
        = benchratios::add(#measure, "", benchratios::Time::SideBySide, timed, prefix)

// MOPIK_BENCH_SIDE_BY_SIDE_IN(BM_Measure, "what", "counters' prefix", "unit"): the
// same for two sides that are not times (megabytes, say).
#define MOPIK_BENCH_SIDE_BY_SIDE_IN(measure, what, prefix, unit)                                   \
    [[maybe_unused]] static const int MOPIK_BENCH_RATIO_CAT(mopikBenchRatio, __LINE__)             \
        = benchratios::add(#measure, "", benchratios::Time::SideBySide, what, prefix, unit)

#define MOPIK_BENCHMARK_MAIN()                                                                     \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return benchratios::run(argc, argv);                                                       \
    }
