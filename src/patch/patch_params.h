// The patch's parameter tables: common block, tone mix table, tone and split
// key, each row as the instrument lays it out.
#pragma once

#include "ground/param_table.h"

namespace melkora {

constexpr int PatchCommonSize = 79;
constexpr int PatchTmtSize = 41;
constexpr int PatchToneSize = 137;
constexpr int PatchSplitKeySize = 12;
constexpr int PatchTones = 4;
constexpr int SplitKeys = 88;

extern const BlockKind PatchCommonKind;
extern const BlockKind PatchTmtKind;
extern const BlockKind PatchToneKind;
extern const BlockKind PatchSplitKeyKind;

// Common block offsets with behaviour of their own.
namespace patch_common {
constexpr int Name = 0, Category = 12, Type = 13, Tempo = 31;
}
// Tone mix table offsets of tone t (0..3).
namespace patch_tmt {
constexpr int VelocityControl = 4;
constexpr int ToneSwitch(int t) { return 5 + 9 * t; }
constexpr int KeyLower(int t) { return 6 + 9 * t; }
constexpr int VelocityLower(int t) { return 10 + 9 * t; }
}  // namespace patch_tmt
// Tone offsets of the wave: group type, then the quads of group ID and waves L and R.
namespace patch_tone {
constexpr int WaveGroupType = 39;
constexpr int WaveBytesShort = 9, WaveBytesLong = 13;
}  // namespace patch_tone

}  // namespace melkora
