// The tone mix table editor, offscreen: opening and filling it from the image
// to a painted window (target 16 ms), and a key-range drag across the whole
// keyboard through the edit path with the window listening (per key crossed).
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QMouseEvent>

#include "patch/ui/patch_windows.h"
#include "patch/ui/tmt_window.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

namespace {

struct Frame {
    Editor editor;
    MainWindow frame{editor};
    Frame() {
        editor.ctx.mode = PatchMode;
        InstallPatchWindows(editor, frame);
        frame.resize(1180, 800);
        frame.show();
        QApplication::processEvents();
    }
    TmtWindow* window() { return frame.findChild<TmtWindow*>("F_TMT"); }
};

void Send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

static void BM_OpenAndFillTmtWindow(benchmark::State& state) {
    Frame f;
    for (auto _ : state) {
        f.frame.ShowPatchEditor(13);
        QApplication::processEvents();
        benchmark::DoNotOptimize(f.frame.child("F_TMT")->grab());  // one complete paint
        state.PauseTiming();
        f.frame.ShowPatchEditor(2);  // closes it again
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndFillTmtWindow)->Unit(benchmark::kMillisecond);

static void BM_TmtKeyDragPerKey(benchmark::State& state) {
    Frame f;
    f.frame.ShowPatchEditor(13);
    QApplication::processEvents();
    RangeStrip* strip = f.window()->keyStrip(0);
    const double y = strip->height() / 2.0;
    constexpr int Steps = tmt::Keys - 1;
    for (auto _ : state) {
        state.PauseTiming();
        f.editor.patch.SetKeyRange(0, 0);
        f.editor.patch.SetKeyRange(1, 127);
        state.ResumeTiming();
        Send(strip, QEvent::MouseButtonPress, {strip->handleStart(0) + 1, y}, Qt::LeftButton, Qt::LeftButton);
        for (int key = 1; key <= Steps; ++key)
            Send(strip, QEvent::MouseMove, {strip->handleStart(key) + 1, y}, Qt::NoButton, Qt::LeftButton);
        Send(strip, QEvent::MouseButtonRelease, {strip->handleStart(Steps) + 1, y}, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();  // the repaints the drag asked for
    }
    state.counters["us_per_key"] =
        benchmark::Counter(static_cast<double>(Steps) * state.iterations() / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TmtKeyDragPerKey)->Unit(benchmark::kMillisecond);

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
