// The rhythm tone windows, offscreen: opening and filling each one from the
// image to a painted window; a key selection on R_Tone with R_Tone and one
// editor open (the goal: 16 ms); and a handle of R_TVA dragged across 128
// positions through the edit path.
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include "patch/ui/envelope_windows.h"
#include "rhythm/ui/tone_overview.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

namespace {

struct Frame {
    Editor editor;
    MainWindow frame{editor};
    Frame() {
        InstallRhythmToneWindows(editor, frame);
        frame.resize(1400, 1000);
        frame.show();
        editor.ctx.mode = RhythmMode;
        // Keys with a shape to draw and a name.
        const std::uint8_t envelopes[] = {30, 40, 50, 60, 70, 90, 40, 64, 64};
        const std::uint8_t name[] = {'K', 'i', 'c', 'k', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        for (int key = 0; key < 88; ++key) {
            for (int first : {153, 173})
                editor.images.StoreBlock(Area::RhythmSlot, ModeSlot, block::Key, key, first, envelopes);
            editor.images.StoreBlock(Area::RhythmSlot, ModeSlot, block::Key, key, 186, std::span(envelopes, 7));
            editor.images.StoreBlock(Area::RhythmSlot, ModeSlot, block::Key, key, 0, name);
        }
        QApplication::processEvents();
    }
};

// -1: R_Tone, placed by the mode; the others through ShowRhythmEditor.
constexpr struct {
    int code;
    const char* name;
} Windows[] = {{-1, "R_Tone"}, {2, "R_TonePar"}, {3, "R_Send"}, {10, "R_WMT"},
               {40, "R_PIT"},  {41, "R_TVF"},    {42, "R_TVA"}};

}  // namespace

static void BM_OpenAndFillRhythmToneWindow(benchmark::State& state) {
    Frame f;
    const auto& w = Windows[state.range(0)];
    QMdiSubWindow* sub = f.frame.child(w.name);
    for (auto _ : state) {
        if (w.code < 0) f.frame.showChild(w.name);
        else f.frame.ShowRhythmEditor(w.code);  // shows, fills and requests the key
        benchmark::DoNotOptimize(sub->grab());  // one complete paint of the child window
        state.PauseTiming();
        f.frame.hideChild(w.name);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(w.name);
}
BENCHMARK(BM_OpenAndFillRhythmToneWindow)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// A key chosen on R_Tone's scroll bar: both windows show the key from the image and repaint.
static void BM_KeySelectionWithAnEditorOpen(benchmark::State& state) {
    Frame f;
    f.frame.showChild("R_Tone");
    f.frame.ShowRhythmEditor(static_cast<int>(state.range(0)));
    auto* overview = f.frame.findChild<RhythmToneOverview*>("R_Tone");
    int key = 0;
    for (auto _ : state) {
        key = (key + 1) % 88;
        overview->selectKey(key);
        QApplication::processEvents();  // the repaints
    }
    state.SetLabel(state.range(0) == 42 ? "R_TVA open" : "R_WMT open");
}
BENCHMARK(BM_KeySelectionWithAnEditorOpen)->Arg(10)->Arg(42)->Unit(benchmark::kMillisecond);

static void BM_AmplitudeHandleDragStep(benchmark::State& state) {
    Frame f;
    f.frame.ShowRhythmEditor(42);
    auto* window = f.frame.findChild<EnvelopeWindow*>("R_TVA");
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
    state.counters["messages_per_step"] = static_cast<double>(messages) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AmplitudeHandleDragStep)->Iterations(1280)->Unit(benchmark::kMicrosecond);

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
