// The main() of a benchmark that opens windows: Qt on the offscreen platform.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#define MELKORA_OFFSCREEN_BENCHMARK_MAIN()          \
    int main(int argc, char** argv) {               \
        qputenv("QT_QPA_PLATFORM", "offscreen");    \
        QApplication app(argc, argv);               \
        benchmark::Initialize(&argc, argv);         \
        benchmark::RunSpecifiedBenchmarks();        \
        benchmark::Shutdown();                      \
        return 0;                                   \
    }
