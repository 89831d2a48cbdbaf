// The system's parameter tables: the common block that holds the
// instrument's global settings, and the scale tune of each part.
#pragma once

#include "ground/param_table.h"

namespace melkora {

constexpr int SystemCommonSize = 30;
constexpr int ScaleTuneSize = 12;   // the notes C .. B
constexpr int ScaleTuneParts = 32;
// The scale tune window shows the first sixteen parts.
constexpr int ScaleTuneShownParts = 16;

extern const BlockKind SystemCommonKind;
extern const BlockKind ScaleTuneKind;

namespace sys_common {
constexpr int SoundMode = 0, MasterTune = 1, KeyShift = 5, MasterLevel = 6, ScaleTuneSwitch = 7, PatchRemain = 8,
              MixParallel = 9, MfxSwitch = 10, ChorusSwitch = 11, ReverbSwitch = 12, PerformanceChannel = 13,
              PerformanceSelect = 14, PatchChannel = 17, PatchSelect = 18, ClockSource = 21, Tempo = 22,
              ControlSource1 = 24, ReceiveProgramChange = 28, ReceiveBankSelect = 29;
constexpr int SoundModePerformance = 0, SoundModePatch = 1, SoundModeGm1 = 2, SoundModeGs = 4;
// The control sources skip controller 32 (bank select LSB).
constexpr int ControlSourceSkipped = 32;
constexpr bool IsEffectSwitch(int offset) { return offset >= MfxSwitch && offset <= ReverbSwitch; }
}  // namespace sys_common

}  // namespace melkora
