#pragma once
// The body of a widget benchmark's main: a QApplication (offscreen unless a platform was chosen),
// then the registered benchmarks.
#include <QApplication>
#include <benchmark/benchmark.h>

namespace lumenor::bench {

inline int RunOffscreenBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lumenor::bench
