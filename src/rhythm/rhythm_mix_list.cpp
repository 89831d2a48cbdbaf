/*
 * Maps the 64 mix entries to rhythm tone offsets and gives each offset its slider range from the
 * key table, with the bend range capped.
 */
#include "rhythm/rhythm_mix_list.h"

#include "rhythm/rhythm_params.h"

namespace melkora {

namespace {
// Entry 19 edits offset 32, the last tone-wide byte; from entry 20 the offset jumps past the wave
// slots, so entry 20 edits 149 and entry 63 edits 192.
constexpr int FirstEnvelopeEntry = 20;
// Offset 28 is the pitch bend range, whose key row allows 0..127.
constexpr int BendRangeOffset = 28, MixBendRangeMax = 48;
}  // namespace

// Entry order matches RhythmMixOffset: entry 15, Pitch Bend Range, edits 15 + 13 = 28.
const std::array<const char*, RhythmMixEntries> RhythmMixNames{
    "Mute Group", "Level", "Coarse Tune", "Fine Tune", "Random Pitch Depth", "Pan", "Random Pan Depth",
    "Alternate Pan Depth", "Envelope Mode", "Dry Send Level", "Chorus Send Level", "Reverb Send Level",
    "Chorus Send Level (non MFX)", "Reverb Send Level (non MFX)", "Output Assign", "Pitch Bend Range",
    "Receive Expression", "Receive Hold-1", "Receive Pan Mode", "WTM Velocity Control",
    "Pitch Env Depth", "Pitch Env Vel Sens", "Pitch Env Tm1 V.Sens", "Pitch Env Tm4 V.Sens",
    "Pitch Env Time 1", "Pitch Env Time 2", "Pitch Env Time 3", "Pitch Env Time 4",
    "Pitch Env Level 0", "Pitch Env Level 1", "Pitch Env Level 2", "Pitch Env Level 3", "Pitch Env Level 4",
    "TVF Filter Type", "TVF Cutoff Freq", "TVF Cutoff Vel Curv", "TVF Cutoff Vel Sens", "TVF Resonance",
    "TVF Reson Vel Sens", "TVF Env Depth", "TVF Env Vel Curve", "TVF Env Vel Sens", "TVF Env Tm1 Vel Sens",
    "TVF Env Tm4 Vel Sens", "TVF Env Time 1", "TVF Env Time 2", "TVF Env Time 3", "TVF Env Time 4",
    "TVF Env Level 0", "TVF Env Level 1", "TVF Env Level 2", "TVF Env Level 3", "TVF Env Level 4",
    "TVA Level Vel Curve", "TVA Level Vel Sens", "TVA Env Tm1 Vel Sens", "TVA Env Tm4 Vel Sens",
    "TVA Env Time 1", "TVA Env Time 2", "TVA Env Time 3", "TVA Env Time 4",
    "TVA Env Level 1", "TVA Env Level 2", "TVA Env Level 3",
};

int RhythmMixOffset(int entry) {
    if (entry < 0 || entry >= RhythmMixEntries) return -1;
    return entry < FirstEnvelopeEntry ? entry + 13 : entry + 129;
}

MixRange RhythmMixRange(int offset, const ListSource& lists) {
    // An offset without a key row gives the default range 0..127.
    const Row* row = RhythmKeyKind.row(offset);
    if (!row) return {};
    // Bend range sliders run from the row's low value, 0, to 48.
    if (offset == BendRangeOffset) return {row->lo, MixBendRangeMax};
    // The output assign row ends at the model's last output entry ("TONE").
    return {row->lo, RowMax(*row, lists)};
}

}  // namespace melkora
