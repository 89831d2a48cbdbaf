// Filling a bank window's 128-row grid: the patch window switching between
// the preset banks PR-A and PR-B (every name and category changes), and the
// user bank chosen by its button.
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QMdiSubWindow>

#include "library/ui/bank_window.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

namespace {

struct Frame {
    Editor editor;
    MainWindow frame{editor};
    BankWindow* patches = nullptr;
    Frame() {
        editor.catalogues.LoadCatalogues(editor.images, editor.boards, "");
        InstallBankWindows(editor, frame);
        frame.resize(1400, 1000);
        frame.show();
        frame.showChild("Bn_PATCH");
        patches = qobject_cast<BankWindow*>(frame.child("Bn_PATCH")->widget());
        QApplication::processEvents();
    }
};

void FillPresetBanks(benchmark::State& state) {
    Frame f;
    QListWidget* presets = f.patches->bankList(1);
    int item = 0;
    for (auto _ : state) {
        item ^= 1;
        presets->setCurrentRow(item);  // a list choice fills the grid
        benchmark::DoNotOptimize(f.patches->grid()->item(127, 2));
    }
    state.counters["rows"] = f.patches->grid()->rowCount();
}
BENCHMARK(FillPresetBanks)->Unit(benchmark::kMillisecond);

void FillUserBankAndPaint(benchmark::State& state) {
    Frame f;
    PushPanel* user = f.patches->bankButton(0);
    for (auto _ : state) {
        emit user->clicked();
        benchmark::DoNotOptimize(f.patches->grid()->grab());
    }
}
BENCHMARK(FillUserBankAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
