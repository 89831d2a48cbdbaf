// The envelope editors, offscreen: opening and filling each one from the
// image to a painted window, and a handle dragged across 128 positions
// through the edit path (each step stores and sends one time and one level
// while the window and its panels listen).
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "patch/ui/envelope_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

namespace {

struct Frame {
    Editor editor;
    MainWindow frame{editor};
    Frame() {
        InstallPatchWindows(editor, frame);
        frame.resize(1180, 800);
        frame.show();
        editor.ctx.mode = PatchMode;
        // A tone with a shape to draw.
        const std::uint8_t envelopes[] = {30, 40, 50, 60, 70, 90, 40, 64, 64};
        for (int first : {63, 85})
            editor.images.StoreBlock(Area::PatchSlot, ModeSlot, block::Tone, 0, first, envelopes);
        editor.images.StoreBlock(Area::PatchSlot, ModeSlot, block::Tone, 0, 102, std::span(envelopes, 7));
        QApplication::processEvents();
    }
};

constexpr struct {
    int code;
    const char* name;
} Windows[] = {{40, "E_PIT"}, {41, "E_TVF"}, {42, "E_TVA"}};

}  // namespace

static void BM_OpenAndFillEnvelopeWindow(benchmark::State& state) {
    Frame f;
    const auto& w = Windows[state.range(0)];
    auto* window = f.frame.findChild<EnvelopeWindow*>(w.name);
    for (auto _ : state) {
        f.frame.ShowPatchEditor(w.code);  // shows, fills and requests the tone
        benchmark::DoNotOptimize(window->parentWidget()->grab());  // one complete paint of the child window
        state.PauseTiming();
        f.frame.ShowPatchEditor(-1);  // closes it again
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(w.name);
}
BENCHMARK(BM_OpenAndFillEnvelopeWindow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

static void BM_HandleDragStep(benchmark::State& state) {
    Frame f;
    f.frame.ShowPatchEditor(41);
    auto* window = f.frame.findChild<EnvelopeWindow*>("E_TVF");
    EnvelopeGraph* g = window->graph();
    const QPointF start = g->handleRect(1).center();
    QMouseEvent press(QEvent::MouseButtonPress, start, g->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(g, &press);
    long messages = 0;
    f.editor.link.onSent = [&messages](const Bytes&) { ++messages; };
    int step = 0;
    for (auto _ : state) {
        // 128 positions to the right and upwards, then back.
        const int t = step < 128 ? step : 255 - step;
        step = (step + 1) % 256;
        const QPointF to = g->toPixels({static_cast<double>(t), 127.0 - t});
        QMouseEvent move(QEvent::MouseMove, to, g->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(g, &move);
    }
    state.SetItemsProcessed(state.iterations());
    // A time and a level each step: two data sets.
    state.counters["messages_per_step"] = static_cast<double>(messages) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HandleDragStep)->Iterations(1280)->Unit(benchmark::kMicrosecond);

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
