// Where the MFX window puts the parameters of a type: each parameter takes
// the next row of its column (left controls 0..15, right 16..30), each
// heading stands in the row above its group. Plain data, shared by the
// window, the command line and the tests.
#pragma once

#include <string_view>
#include <vector>

#include "effects/mfx_catalogue.h"

namespace melkora {

// Rows and headings stand this far apart, the first row of a column this far down (twips).
constexpr int MfxRowPitch = 240, MfxFirstRowTop = 390;
// The first control of the right column.
constexpr int MfxRightControl = MfxLeftParams;

struct MfxRow {
    MfxColumn column;
    int top;         // twips from the window's top
    bool heading;    // a heading: no control, slot or maximum
    int control;     // 0..30; -1 for a heading
    int slot;        // 0..31; -1 for a heading
    int max;         // the slider's maximum; -1 for a heading
    std::string_view label;
};

// The rows of `type`: left column then right, top down; empty for type 0
// and for a type the catalogue does not know.
std::vector<MfxRow> MfxWindowRows(int type);

// The command line's line for one row: COLUMN TAB TOP TAB CONTROL TAB SLOT TAB MAX TAB LABEL.
std::string MfxRowLine(const MfxRow& row);

}  // namespace melkora
