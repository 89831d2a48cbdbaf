/*
 * Holds the model-level effects of mode and model choices: the known models, each model's
 * data-file extensions, the value-label click cycle, and the system sound-mode write a mode change
 * makes. ChooseModel and ApplyEditMode change the Editor's shared context, so later file names and
 * edits follow them.
 */
#include "shell/modes.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "ground/address_map.h"
#include "memory/data_files.h"
#include "memory/startup.h"
#include "shell/editor.h"

namespace melkora {

const std::vector<std::string> InstrumentModels{"XV-88", "XV-3080"};

ModelFileParts FilePartsFor(const std::string& model) {
    auto ext = [&](FileKind kind) { return std::string(KindExtension(kind, model)); };
    return {ext(FileKind::PerformanceBank), ext(FileKind::SinglePerformance), ext(FileKind::Buffer),
            ext(FileKind::AllUserData)};
}

int SetValueCycle(int value, int minimum, int maximum) {
    // Middle rounds down: for 0..127 it is 63, so clicks go 0 -> 63 -> 127 -> 0, and a value of 50
    // goes to 0.
    const int middle = minimum + (maximum - minimum) / 2;
    if (value == minimum) return middle;
    if (value == maximum) return minimum;
    if (value == middle) return maximum;
    return minimum;
}

void ApplyEditMode(Editor& editor, int mode) {
    if (mode < PerformanceMode || mode > RhythmMode) return;
    // A chain pending from the mode left ends here: its end could only act on another mode's record.
    editor.sequencer.EndChain();
    editor.ctx.mode = mode;
    // The guard keeps the sound-mode write below out of the undo journal while it lives.
    const EditJournal::Unrecorded notAnEdit(editor.edits.journal);  // the mode is no edit of a sound
    editor.system.ApplySystemValue(sys_common::SoundMode,
                                   mode == PerformanceMode ? sys_common::SoundModePerformance : sys_common::SoundModePatch);
}

bool ChooseModel(Editor& editor, const std::string& model) {
    if (std::find(InstrumentModels.begin(), InstrumentModels.end(), model) == InstrumentModels.end()) return false;
    editor.ctx.model = model;
    editor.lists.rebuildOutputAssignList(model);
    editor.fileParts = FilePartsFor(model);
    return true;
}

void ReloadExpansionBoards(Editor& editor) {
    editor.catalogues.RefreshBoardNames(editor.boards, SampleListPath(editor));
}

}  // namespace melkora
