// Filling the part window's grid (sixteen parts, every column) from the
// image: the image alternates between two performances, so that every cell
// changes. Argument 1 also paints the window offscreen. Target: 16 ms.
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
    MainWindow frame{editor};
    InstallPerformanceWindows(editor, frame);
    frame.resize(1400, 900);
    frame.show();
    frame.SelectMode(PerformanceMode);
    QApplication::processEvents();
    QMdiSubWindow* sub = frame.child("D_Part");
    auto* parts = qobject_cast<PartWindow*>(sub->widget());
    // Two performances: the demo one, and every part byte one step on.
    StoreDemoPerformance(editor.images);
    const BlockRef first = PerfOps::partBlock(0);
    const int at = MemoryImages::ImageOffset(first.area, first.selector, first.block, 0);
    const int size = PerfShownParts * PerfPartSize;
    const Bytes demo = editor.images.FetchBlock(first.area, first.selector, first.block, 0, 0, size);
    Bytes other = demo;
    for (std::uint8_t& b : other) b = b < 100 ? b + 1 : b - 1;
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        const Bytes& shown = (flip = !flip) ? other : demo;
        for (int i = 0; i < size; ++i) editor.images.setByte(ImageId::Buffer, at + i, shown[i]);
        state.ResumeTiming();
        parts->Set_Form();
        if (state.range(0)) benchmark::DoNotOptimize(sub->grab());
    }
}
BENCHMARK(FillPartWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
