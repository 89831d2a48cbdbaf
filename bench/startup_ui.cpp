// Start-up to an interactive main window, offscreen: the editor object with
// its value lists and catalogues, settings and images read from a data
// folder, the frame with its MIDI setup, file and receive windows, shown and
// painted once. Reports the resident memory of the process afterwards.
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "memory/startup.h"
#include "memory/ui/file_windows.h"
#include "memory/ui/receive_window.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

namespace {

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

}  // namespace

static void BM_StartUpToInteractiveMainWindow(benchmark::State& state) {
    QTemporaryDir folder;
    {  // a data folder as the first run leaves it: settings and image files
        Editor first;
        first.dataFolder = folder.path().toStdString();
        StartUp(first);
        ShutDown(first);
    }
    double coldMs = -1;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        auto editor = std::make_unique<Editor>();
        editor->dataFolder = folder.path().toStdString();
        StartUp(*editor);
        editor->player.setPlayVelocity(100);
        auto frame = std::make_unique<MainWindow>(*editor);
        frame->resize(1180, 800);
        auto files = std::make_unique<FileWindows>(*editor, *frame);
        InstallReceiveWindows(*editor, *frame);
        frame->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame->grab());  // one complete paint
        state.PauseTiming();
        if (coldMs < 0)  // the first start also loads fonts and the platform plugin
            coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        files.reset();
        frame.reset();
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["first_start_ms"] = coldMs;
    state.counters["RSS_MB"] = residentMegabytes();
}
BENCHMARK(BM_StartUpToInteractiveMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
