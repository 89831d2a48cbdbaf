// The XV-88 keyboard block of the temporary performance (keyboard set 64):
// keyboard mode, arpeggiator and beam controller, with the arpeggio
// vocabulary (styles, motifs, beat patterns) and which motifs and beat
// patterns each style allows. Every edit goes to the instrument as well, so
// that the instrument's copy (which a receive or a write fetches back)
// always holds what the window shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ground/edit_path.h"

namespace melkora {

constexpr int PerfKeyboardSize = 14;
using KeyboardBlock = std::array<std::uint8_t, PerfKeyboardSize>;

extern const BlockKind PerfKeyboardKind;

namespace perf_keyboard {
constexpr int Mode = 0, Zone = 1, Style = 2, Motif = 3, Beat = 4, AccentRate = 5, ShuffleRate = 6, KeyVelocity = 7,
              OctaveRange = 8, BeamAssign = 9, BeamOutput = 10, BeamPolarity = 11, RangeLower = 12, RangeUpper = 13;
constexpr int Styles = 45, Motifs = 38, Beats = 115;
}  // namespace perf_keyboard

// The block's value lists (index = stored value); the value lists answer
// them through KeyboardList.
namespace keyboard_list {
constexpr ListId Mode = ListId::KeyboardMode, Zone = ListId::KeyboardZone, Style = ListId::ArpStyle,
                 Motif = ListId::ArpMotif, Beat = ListId::ArpBeat, Percent = ListId::ArpPercent,
                 KeyVelocity = ListId::ArpKeyVelocity, Octave = ListId::ArpOctave, BeamAssign = ListId::BeamAssign,
                 BeamOutput = ListId::BeamOutput, BeamPolarity = ListId::BeamPolarity;
}  // namespace keyboard_list
// The list a keyboard list id names; nullptr for any other id.
const TextList* KeyboardList(ListId id);

// The motif and beat pattern codes a style allows, in list order.
struct ArpChoices {
    std::vector<int> motifs, beats;
};
// Empty lists for a style outside 0..44.
const ArpChoices& AllowedArp(int style);

class PerfKeyboardOps {
public:
    PerfKeyboardOps(EditPath& path, MemoryImages& images) : path_(path), images_(images) {}

    static BlockRef block() { return {Area::KeyboardSet, TempKeyboardSet, block::Keyboard, 0}; }

    // One field: shown, stored in keyboard set 64 and sent as one message
    // (unless the display flag is set). A style also selects the first motif
    // and beat pattern it allows: style, motif and beat pattern go as one
    // message from offset 2. False, doing nothing, for an offset that starts
    // no field, a value a byte cannot hold or a style outside the list.
    bool Apply(int offset, int value, const void* source = nullptr);

    // The 14 bytes keyboard set 64 holds now.
    KeyboardBlock stored() const;

    // Writes a whole block (a pasted copy) into keyboard set 64 as one
    // message; false, doing nothing, when a byte is not 7-bit.
    bool Paste(const KeyboardBlock& bytes);

private:
    EditPath& path_;
    MemoryImages& images_;
};

}  // namespace melkora
