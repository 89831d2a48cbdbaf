// One parameter edit through the edit path (text, notification to a listening
// view, store, framing and send), and filling the windows from a whole tone.
#include <benchmark/benchmark.h>

#include "shell/editor.h"
#include "shell/undo.h"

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

// With the edit journal (arg 1) and without it (arg 0): what recording for
// undo adds to one edit. A drag's values join one step.
void OneToneEdit(benchmark::State& state) {
    Editor editor;
    LabelStub view;
    editor.events.add(&view);
    editor.ctx.mode = PatchMode;
    if (state.range(0) == 0) editor.edits.journal = nullptr;
    int v = 0;
    for (auto _ : state) {
        editor.patch.SetToneParam(1, 73, v);  // cutoff, as a slider drag sends it
        v = (v + 1) & 0x7F;
        benchmark::DoNotOptimize(view.text.data());
    }
    editor.events.remove(&view);
}
BENCHMARK(OneToneEdit)->Arg(0)->Arg(1);

// Undo of one step of 1,000 edits (a paste, a randomise): stored, sent and
// shown again through the receive dispatcher.
void UndoOfAThousandEdits(benchmark::State& state) {
    Editor editor;
    LabelStub view;
    editor.events.add(&view);
    editor.ctx.mode = PatchMode;
    for (auto _ : state) {
        state.PauseTiming();
        {
            EditJournal::Step step(&editor.journal, "Many");
            for (int i = 0; i < 1000; ++i) editor.patch.SetToneParam(i % 4, 73, (i % 127) + 1);
        }
        state.ResumeTiming();
        UndoEdit(editor);
    }
    editor.events.remove(&view);
}
BENCHMARK(UndoOfAThousandEdits)->Unit(benchmark::kMillisecond);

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
