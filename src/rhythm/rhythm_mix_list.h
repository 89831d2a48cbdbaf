// The parameter mix's list: the 64 rhythm tone parameters it edits across
// 16 keys at once, the tone offset each entry edits, and the range its
// sliders take.
#pragma once

#include <array>

#include "ground/param_table.h"

namespace melkora {

constexpr int RhythmMixEntries = 64;
constexpr int RhythmMixRows = 16;
// The highest start key: the rows then show the keys 72..87 (notes 93..108).
constexpr int RhythmMixLastStart = 72;

extern const std::array<const char*, RhythmMixEntries> RhythmMixNames;

// Entry j edits tone offset j + 13 (j < 20: mute group .. velocity control)
// or j + 129 (the envelopes and the filter); -1 for no entry.
int RhythmMixOffset(int entry);

struct MixRange {
    int lo = 0, hi = 127;
    // Tick marks: one per value for a range of at most 10 values, else 11.
    int ticks() const { return hi - lo <= 9 ? hi - lo + 1 : 11; }
};
// The tone row's range; the output assign spans the model's output list
// ("TONE" included) and the bend range stops at 48.
MixRange RhythmMixRange(int offset, const ListSource& lists);

}  // namespace melkora
