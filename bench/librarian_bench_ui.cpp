// Loading and showing a patch library: the file read and cut into entries,
// the entry grid filled and painted offscreen. Goal: a 1,000-entry library
// within 16 ms; 8,000 entries (16 MB, the largest library file read) for scale.
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "library/librarian.h"
#include "library/ui/librarian_window.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

namespace {

void LoadAndShowPatchLibrary(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const std::string path = dir.filePath("big.xpl").toStdString();
    EntryList entries;
    for (int i = 0; i < count; ++i) {
        Bytes e(PatchEntrySize, static_cast<std::uint8_t>(i % 100));
        const std::string name = "PATCH " + std::to_string(i + 1);
        std::fill(e.begin(), e.begin() + 12, ' ');
        std::copy(name.begin(), name.end(), e.begin());
        entries.push_back(std::move(e));
    }
    WriteLibraryFile(path, entries);

    Editor editor;
    MainWindow frame{editor};
    InstallLibrarianWindows(editor, frame);
    frame.resize(1200, 900);
    frame.show();
    frame.showChild("Lib_Ptch");
    QApplication::processEvents();
    auto* window = frame.findChild<LibrarianWindow*>("Lib_Ptch");
    QMdiSubWindow* sub = frame.child("Lib_Ptch");
    Librarian& lib = editor.libraries.patch;
    for (auto _ : state) {
        if (lib.AddAndLoad(path) != LibRead::Loaded) {  // a new row each time: the file is read again
            state.SkipWithError("the library was not loaded");
            break;
        }
        window->displayList();
        benchmark::DoNotOptimize(sub->grab());
        state.PauseTiming();
        lib.RemoveRow(0);
        state.ResumeTiming();
    }
    state.counters["entries"] = count;
}
BENCHMARK(LoadAndShowPatchLibrary)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
