// The rules of the wave selection apart from its window: the wave bytes of a
// tone or wave slot, the list lines, the window caption, the category jumps
// into the internal waves and the list's columns.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "catalogues/wave_lists.h"
#include "ground/images.h"

namespace melkora {

// What the window selects: a patch tone's wave, a rhythm wave slot's wave or
// a split key's sample.
enum class WaveSelectType : char { Tone = 'T', Rhythm = 'R', Sample = 'S' };

// Wave group type, group ID and the two wave numbers.
struct WaveChoice {
    int groupType = 0;
    int groupId = 0;
    int wave[2] = {0, 0};  // side 0 (L) and 1 (R)
};

// The 13 stored bytes from the group type on: type, then the nibble quads of
// group ID, wave L and wave R (missing bytes count as 0).
WaveChoice ReadWaveChoice(std::span<const std::uint8_t> bytes);
// The bytes of a choice: 9 (type, group ID, wave L) or, with `withR`, 13.
Bytes WaveChoiceBytes(const WaveChoice& choice, bool withR);

// Line `number` of the list of a group: the internal list's entry as it is
// ("0028 SA Rhodes 1A"), for the other groups the number, a blank and the entry.
std::string WaveLineText(int groupType, const WaveList& list, int number);

// The window caption, e.g. "Patch Tone: 1  Wave Select" in patch mode or
// "Rhythm Tone: C4 Wave: 2 [Part 10] Wave Select" in performance mode.
// `tone` 0..3, `key` 0..87 (note key + 21), `waveSlot` 0..3, `splitKey`
// 0..87, `part` 0..31.
std::string WaveSelectCaption(WaveSelectType type, int mode, int part, int tone, int key, int waveSlot, int splitKey);

// The instrument-category buttons: each jumps into the internal waves, through
// a menu of entries or (no entries) straight to `wave`.
struct WaveJump {
    std::string_view caption;
    int wave;
};
struct WaveCategory {
    std::string_view caption;
    std::span<const WaveJump> jumps;
    int wave;  // the jump of a category without entries
};
extern const std::array<WaveCategory, 11> WaveCategories;

// The list shows one column per 1800 twips of window width, at least one.
int WaveListColumns(int windowWidthTwips);

}  // namespace melkora
