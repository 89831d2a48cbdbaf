// Filling the part window's grid (sixteen parts, every column) from the
// image, to a painted window offscreen; the target is 16 ms.
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QMdiSubWindow>

#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "system_performance/perf_demo.h"
#include "system_performance/ui/part_window.h"
#include "system_performance/ui/perform_window.h"

using namespace melkora;

namespace {

void FillPartWindow(benchmark::State& state) {
    Editor editor;
    StoreDemoPerformance(editor.images);
    MainWindow frame{editor};
    InstallPerformanceWindows(editor, frame);
    frame.resize(1400, 900);
    frame.show();
    frame.SelectMode(PerformanceMode);
    QApplication::processEvents();
    QMdiSubWindow* sub = frame.child("D_Part");
    auto* parts = qobject_cast<PartWindow*>(sub->widget());
    for (auto _ : state) {
        parts->Set_Form();
        benchmark::DoNotOptimize(sub->grab());
    }
}
BENCHMARK(FillPartWindow)->Unit(benchmark::kMillisecond);

}  // namespace

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
