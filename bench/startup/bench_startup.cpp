// The trainer's start to its first painted window, on the offscreen
// platform, against the least Qt Widgets program that shows a window with
// text (one label), with the same Qt. The trainer makes all four tabs and its
// hidden picture window before that paint. Each iteration starts the program as
// a new process with the library that ends it once its first window is
// painted (firstpaint.cpp) and waits for it; the processor time is the
// child's own (user and system), the wall time from the start to its end.
//
// Run with interleaved repetitions on a shared machine, for example
//   bench_startup --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true

#include "benchratios.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

std::string binFolder()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? std::size_t(n) : 0);
    return exe.substr(0, exe.rfind('/') + 1);
}

// Starts the program to its first painted window; false when it did not
// end that way.
bool startOnce(benchmark::State &state, const std::string &program, double &cpuSeconds)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("LD_PRELOAD=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("LD_PRELOAD=" + binFolder() + "libmopik_firstpaint.so");
    std::vector<char *> envp;
    for (std::string &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = binFolder() + program;
    char *argv[] = { path.data(), nullptr };

    pid_t pid = 0;
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        state.SkipWithError("cannot start the program");
        return false;
    }
    int status = 0;
    rusage usage = {};
    ::wait4(pid, &status, 0, &usage);
    cpuSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6
        + double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("the program did not end at its first paint");
        return false;
    }
    return true;
}

void startToFirstPaint(benchmark::State &state, const char *program)
{
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double child = 0;
        if (!startOnce(state, program, child))
            break;
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(wall.count());
        cpu += child;
    }
    // The child's processor time stands in for the measuring thread's, which
    // only waits.
    state.counters["child_cpu_ms"]
        = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

// Both programs in every iteration, one right after the other (which goes
// first alternates), so that both meet the machine in the same state: its
// speed drifts from one second to the next, and separate repetitions of the
// two can fall into different spells.
void BM_TrainerToFirstPaintSideBySide(benchmark::State &state)
{
    double trainer = 0;
    double minimal = 0;
    double trainerCpu = 0;
    double minimalCpu = 0;
    bool trainerFirst = true;
    for (auto _ : state) {
        double wall = 0;
        for (int side = 0; side < 2; ++side) {
            const bool isTrainer = (side == 0) == trainerFirst;
            const auto start = std::chrono::steady_clock::now();
            double child = 0;
            if (!startOnce(state, isTrainer ? "mopik" : "mopik_minimalwindow", child))
                return;
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            wall += took.count();
            (isTrainer ? trainer : minimal) += took.count();
            (isTrainer ? trainerCpu : minimalCpu) += child;
        }
        state.SetIterationTime(wall);
        trainerFirst = !trainerFirst;
    }
    benchratios::sideBySide(state, trainer, minimal);
    benchratios::sideBySide(state, trainerCpu, minimalCpu, "child_cpu_");
}
BENCHMARK(BM_TrainerToFirstPaintSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TrainerToFirstPaint(benchmark::State &state)
{
    startToFirstPaint(state, "mopik");
}
BENCHMARK(BM_TrainerToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MinimalWindowToFirstPaint(benchmark::State &state)
{
    startToFirstPaint(state, "mopik_minimalwindow");
}
BENCHMARK(BM_MinimalWindowToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

MOPIK_BENCH_RATIO(BM_TrainerToFirstPaint, BM_MinimalWindowToFirstPaint, Wall);
MOPIK_BENCH_COUNTER_RATIO(BM_TrainerToFirstPaint, BM_MinimalWindowToFirstPaint, "child_cpu_ms");
MOPIK_BENCH_SIDE_BY_SIDE(BM_TrainerToFirstPaintSideBySide, "wall time", "");
MOPIK_BENCH_SIDE_BY_SIDE(BM_TrainerToFirstPaintSideBySide, "child's CPU time", "child_cpu_");

} // namespace

MOPIK_BENCHMARK_MAIN()
