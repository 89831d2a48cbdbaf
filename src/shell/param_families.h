// Every parameter family's block kinds with the entry point a window uses to
// edit them, for the command line and for anything else that edits by name.
// A new family adds its kinds here and nothing else.
#pragma once

#include <span>
#include <string_view>

#include "ground/param_table.h"

namespace melkora {

class Editor;

// The indexed block an edit addresses, beside the current mode and part.
struct EditTarget {
    int tone = 0;     // 0..3
    int key = 0;      // 0..87
    int channel = 0;  // 0..15
    int part = 0;     // 0..31: a performance part or a part's scale tune
};

struct ParamFamily {
    const BlockKind* kind;
    // Applies one value through the family's Set/Apply operation, exactly as
    // a window does; false when the operation refuses it.
    bool (*apply)(Editor& editor, const EditTarget& target, int offset, int value);
    // Where an edit of `offset` shows its text, for the families whose rows
    // name parameters rather than offsets (the effects); null: at `offset`.
    int (*shownAt)(const Editor& editor, int offset) = nullptr;
    // Renames through the family's name operation (a name row's value is
    // text); null where the command line does not rename.
    bool (*applyName)(Editor& editor, std::string_view name) = nullptr;
};

std::span<const ParamFamily> ParamFamilies();
// nullptr when no family has a block of that name.
const ParamFamily* FindParamFamily(std::string_view name);

}  // namespace melkora
