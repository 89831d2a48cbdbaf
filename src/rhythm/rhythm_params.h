// The rhythm set's parameter tables: the common block and the rhythm tone of
// each key with its four wave slots.
#pragma once

#include <string>

#include "ground/param_table.h"

namespace melkora {

constexpr int RhythmCommonSize = 18;
constexpr int RhythmKeySize = 193;
constexpr int RhythmKeys = 88;
constexpr int RhythmWaveSlots = 4;

extern const BlockKind RhythmCommonKind;
extern const BlockKind RhythmKeyKind;

namespace rhythm_key {
constexpr int Name = 0;
constexpr int FirstWaveSlot = 33, WaveSlotSize = 29;
constexpr int WaveSlot(int w) { return FirstWaveSlot + WaveSlotSize * w; }
constexpr int AfterWaveSlots = WaveSlot(RhythmWaveSlots);  // 149
// Fields of a wave slot: switch, group type, then the quads of group ID and waves L and R.
constexpr int GroupTypeField = 1, FirstWaveNumberField = 2, AfterWaveNumberFields = 14;
constexpr int WaveBytesShort = 9, WaveBytesLong = 13;
}  // namespace rhythm_key

// The bank and number texts of row `row` of a rhythm bank list: "USER" "01"..,
// "PR-A" "01"/"02" .. "PR-G", "GM" "01"..  "09", then "CD-A" "1".."4", "CD-B" ...
std::string RhythmBankText(int row);
std::string RhythmNumberText(int row);

}  // namespace melkora
