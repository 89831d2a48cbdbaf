// The model side of the frame: editing modes, the instrument model with its
// file-name parts, and small value rules shared by the windows.
#pragma once

#include <string>
#include <vector>

namespace melkora {

class Editor;

// Extensions and suffix of the data files, which depend on the instrument model.
struct ModelFileParts {
    std::string performanceBankExt;    // "88p" / "xbp"
    std::string singlePerformanceExt;  // "x8p" / "xvp"
    std::string bufferExt;             // "xb8" / "xvb"
    std::string allUserSuffix;         // "x88" / "_xv"
};

extern const std::vector<std::string> InstrumentModels;  // "XV-88", "XV-3080"
ModelFileParts FilePartsFor(const std::string& model);

// Value-label click: minimum -> middle -> maximum -> minimum; anything else -> minimum.
int SetValueCycle(int value, int minimum, int maximum);

// The model effects of a mode change for modes 1..3: the current mode is set
// and the system parameter sound mode (byte 0 of the system common block) is
// stored and sent: 0 for performance mode, 1 for patch and rhythm mode.
void ApplyEditMode(Editor& editor, int mode);

// Sets the model text, rebuilds the model's output-assign list and sets the
// file-name parts; unknown names are ignored.
// Returns true when the model was taken.
bool ChooseModel(Editor& editor, const std::string& model);

// After the expansion boards changed: the board columns of the name
// catalogues, the board wave lists and the sample list are read again.
void ReloadExpansionBoards(Editor& editor);

}  // namespace melkora
