#pragma once

// main() for benchmarks of widgets: a QApplication on the offscreen
// platform around Google Benchmark's own main, with the ratios to the
// baselines printed at the end (benchratios.h).

#include "benchratios.h"

#include <QApplication>

#define MOPIK_QT_BENCHMARK_MAIN()                                                                  \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        QApplication app(argc, argv);                                                              \
        return benchratios::run(argc, argv);                                                       \
    }
