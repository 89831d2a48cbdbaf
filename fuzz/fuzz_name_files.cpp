// The program's name lists and expansion-board files, and the sample list
// the settings name: the input's first byte picks the file the rest of it
// replaces in a copy of the program's data; then the value lists, the
// catalogues with boards installed in every slot kind, and the patch-name
// script's names are read as at start-up. A file that exists is never
// reported missing, no wave list offers more than MaxWaveNumber waves, every
// factory and board patch has a category the category list holds, and the
// patch-name script builds from the names read.
#include <cstdint>
#include <fstream>
#include <string>

#include "catalogues/value_lists.h"
#include "fuzz/fuzz_check.h"
#include "library/cubase_script.h"
#include "library/preset_catalogues.h"
#include "memory/file_io.h"

using namespace melkora;
namespace fs = std::filesystem;

namespace {

constexpr const char* Files[] = {
    "waves_int.txt",          "presets_patch.txt",        "presets_patch_categories.txt",
    "gm2_sounds.txt",         "presets_performance.txt",  "script_presets_msb65.txt",
    "ExtCards/SRX-10w.txt",   "ExtCards/SRX-10p.txt",     "ExtCards/SRJV-5p.txt",
    "ExtCards/SRJV-5r.txt",   "samples.txt",
};

// A copy of the program's data, made once.
const fs::path& Resources() {
    static const fs::path folder = [] {
        const fs::path to = FuzzFolder() / "resources";
        fs::copy(MELKORA_SOURCE_RESOURCES, to, fs::copy_options::recursive);
        std::ofstream(to / "samples.txt") << "Sample one\nSample two\n";
        return to;
    }();
    return folder;
}

void CheckWaveList(const WaveList& list) {
    FUZZ_CHECK(list.count >= 0 && list.count <= MaxWaveNumber);
    for (int n = 0; n <= list.count + 1; ++n) (void)list.name(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const fs::path file = Resources() / Files[data[0] % std::size(Files)];
    const auto original = ReadFileBytes(file.string());
    FUZZ_CHECK(original);
    FUZZ_CHECK(WriteFileAtomic(file.string(), std::span(data + 1, size - 1)));

    const ValueLists lists(Resources());
    FUZZ_CHECK(lists.missingFiles.empty());
    CheckWaveList(lists.IntWaveList);

    MemoryImages images;
    ExpansionBoards boards;
    boards.choose(BoardKind::Srx, 0, 10);
    boards.choose(BoardKind::Srx, 1, 10);
    boards.choose(BoardKind::Srjv, 0, 5);
    PresetCatalogues catalogues(Resources());
    catalogues.LoadCatalogues(images, boards, Resources() / "samples.txt");
    FUZZ_CHECK(catalogues.missingFiles.empty());
    CheckWaveList(catalogues.SrxWaveList);
    CheckWaveList(catalogues.SrjvWaveList);
    CheckWaveList(catalogues.SampleWaveList);
    // Every category beside a factory or board name is one the category list has.
    for (int column = 1; column < CatalogueColumns; ++column)
        for (int position = 0; position < CataloguePositions; ++position) {
            const int category = catalogues.patchCategories[column][position];
            FUZZ_CHECK(category >= 0 && category < static_cast<int>(lists.PatchCategoryList.size()));
        }

    std::string error;
    if (const auto names = LoadScriptPresetNames(Resources(), catalogues, &error)) {
        const std::string script = BuildCubaseScript(ScriptArrangement::ByNumber, "XV-88", *names);
        FUZZ_CHECK(!script.empty());
    }

    FUZZ_CHECK(WriteFileAtomic(file.string(), *original));
    return 0;
}
