// The MFX window: opening it (filled from the buffer, painted offscreen),
// laying it out for type 73, laying it out for every type in turn, and a
// 128-step slider drag with the window listening (per step).
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QMdiSubWindow>

#include "effects/ui/effect_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

namespace {

struct Frame {
    Editor editor;
    MainWindow frame{editor};
    MfxWindow* window;
    Frame() {
        editor.effects.presetFile = std::filesystem::path(MELKORA_SOURCE_RESOURCES) / MfxPresetFileName;
        editor.ctx.mode = PatchMode;
        InstallEffectWindows(editor, frame);
        const std::uint8_t type = 73;
        editor.images.StoreBlock(Area::PatchSlot, ModeSlot, block::Mfx, 0, 0, {&type, 1});
        frame.resize(1400, 1000);
        frame.show();
        window = frame.findChild<MfxWindow*>(MfxWindowName);
        QApplication::processEvents();
    }
};

void OpenAndFillMfxWindow(benchmark::State& state) {
    Frame f;
    QMdiSubWindow* sub = f.frame.child(MfxWindowName);
    for (auto _ : state) {
        f.frame.showChild(MfxWindowName);  // shown: fills itself and asks for the block
        benchmark::DoNotOptimize(sub->grab());
        state.PauseTiming();
        f.frame.hideChild(MfxWindowName);
        state.ResumeTiming();
    }
}
BENCHMARK(OpenAndFillMfxWindow)->Unit(benchmark::kMillisecond);

void LayOutType73(benchmark::State& state) {
    Frame f;
    f.frame.showChild(MfxWindowName);
    int other = 1;
    for (auto _ : state) {
        state.PauseTiming();
        f.window->SetMFXList(other);  // from another type each time
        other = other % 90 + 1;
        state.ResumeTiming();
        f.window->SetMFXList(73);
    }
}
BENCHMARK(LayOutType73)->Unit(benchmark::kMillisecond);

void LayOutEveryType(benchmark::State& state) {
    Frame f;
    f.frame.showChild(MfxWindowName);
    for (auto _ : state)
        for (int t = 0; t < MfxTypes; ++t) f.window->SetMFXList(t);
    state.counters["types"] = MfxTypes;
}
BENCHMARK(LayOutEveryType)->Unit(benchmark::kMillisecond);

// Steps of the first parameter slider of type 73, each shown, stored and sent.
void SliderDragStep(benchmark::State& state) {
    Frame f;
    f.frame.showChild(MfxWindowName);
    ParamSlider* slider = f.window->row(0).slider;
    int v = 0;
    for (auto _ : state) {
        slider->setValue(v);
        v = (v + 1) % 128 % (slider->maximum() + 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SliderDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
