#pragma once

// main() for benchmarks of widgets: a QApplication on the offscreen
// platform around Google Benchmark's own main.

#include <QApplication>

#include <benchmark/benchmark.h>

#define MOPIK_QT_BENCHMARK_MAIN()                                                                  \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        QApplication app(argc, argv);                                                              \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
