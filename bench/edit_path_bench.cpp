// One parameter edit through the edit path (text, notification to a listening
// view, store, framing and send), and filling the windows from a whole tone.
#include <benchmark/benchmark.h>

#include "shell/editor.h"

using namespace melkora;

namespace {

// A view that keeps what it is told, as a value label would.
struct LabelStub : ViewListener {
    std::string text;
    int value = 0;
    void parameterShown(const ParamShown& s) override {
        text.assign(s.text);
        value = s.value;
    }
};

void OneToneEdit(benchmark::State& state) {
    Editor editor;
    LabelStub view;
    editor.events.add(&view);
    editor.ctx.mode = PatchMode;
    int v = 0;
    for (auto _ : state) {
        editor.patch.SetToneParam(1, 73, v);  // cutoff, as a slider drag sends it
        v = (v + 1) & 0x7F;
        benchmark::DoNotOptimize(view.text.data());
    }
    editor.events.remove(&view);
}
BENCHMARK(OneToneEdit);

void OneTempoEdit(benchmark::State& state) {
    Editor editor;
    LabelStub view;
    editor.events.add(&view);
    int v = 20;
    for (auto _ : state) {
        editor.patch.SetCommonParam(31, v);  // nibble pair
        v = v == 250 ? 20 : v + 1;
        benchmark::DoNotOptimize(view.text.data());
    }
    editor.events.remove(&view);
}
BENCHMARK(OneTempoEdit);

void ShowWholeTone(benchmark::State& state) {
    Editor editor;
    LabelStub view;
    editor.events.add(&view);
    for (auto _ : state) {
        editor.patch.ShowTone(ModeSlot, 2);
        benchmark::DoNotOptimize(view.value);
    }
    editor.events.remove(&view);
}
BENCHMARK(ShowWholeTone);

}  // namespace

BENCHMARK_MAIN();
