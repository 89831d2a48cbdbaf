// The three effect blocks every performance, patch and rhythm set carries:
// the MFX (145 bytes), the chorus (52) and the reverb (83). Their first bytes
// are single values (type, levels, outputs, control sources); the rest are
// parameter slots of four bytes each in the four-nibble form, whose meaning
// depends on the block's type.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "effects/effect_text.h"
#include "ground/param_table.h"

namespace melkora {

class ValueLists;

constexpr int MfxBlockSize = 145, ChorusBlockSize = 52, ReverbBlockSize = 83;
constexpr int ChorusSlots = 12, ReverbSlots = 20;
// The chorus window's eight controls and the reverb window's ten rows.
constexpr int ChorusControls = 8, ReverbControls = 10;
// Bytes of the parameter slots a type change sends: MFX slots 0..31, chorus slots 0..11.
constexpr int MfxDefaultBytes = 128, ChorusDefaultBytes = 48;

namespace mfx {
constexpr int Type = 0, DrySend = 1, ChorusSend = 2, ReverbSend = 3, Output = 4;
constexpr int Source(int i) { return 5 + 2 * i; }  // control 0..3
constexpr int Sens(int i) { return 6 + 2 * i; }
constexpr int Destination(int i) { return 13 + i; }
constexpr int LastByte = 16;
constexpr int FirstSlot = 17;
constexpr int Slot(int s) { return FirstSlot + 4 * s; }
}  // namespace mfx

namespace chorus {
constexpr int Type = 0, Level = 1, Output = 2, Select = 3, FirstSlot = 4;
constexpr int Slot(int s) { return FirstSlot + 4 * s; }
constexpr int Off = 0, Chorus = 1, Delay = 2;
}  // namespace chorus

namespace reverb {
constexpr int Type = 0, Level = 1, Output = 2, FirstSlot = 3;
constexpr int Slot(int s) { return FirstSlot + 4 * s; }
constexpr int Off = 0, Reverb = 1, SrvRoom = 2, SrvHall = 3, SrvPlate = 4;
}  // namespace reverb

// The single-byte values at the head of each block, by offset.
extern const BlockKind MfxCommonKind;
extern const BlockKind ChorusCommonKind;
extern const BlockKind ReverbCommonKind;
// The parameters as the command line names them: by MFX slot (0..31), chorus
// slot (0..7) or reverb slot (0..9) rather than by offset; their texts and
// ranges follow the block's type.
extern const BlockKind MfxSlotKind;
extern const BlockKind ChorusSlotKind;
extern const BlockKind ReverbSlotKind;

// A chorus or reverb parameter of a type: the control (reverb: the slot)
// that shows it, the slot it is stored in, its label, range and text rule.
struct FxParam {
    int type;
    int control;
    int slot;
    std::string_view label;
    FxRule rule;
    int hi;
    std::string_view words = {};
};

// nullptr when the type has no such control (type "OFF", control 7 of "CHORUS").
const FxParam* FindChorusParam(int type, int control);
// The slot control 0..7 of a chorus type is stored in; -1 for "OFF".
int ChorusSlot(int type, int control);
// The control that shows a slot of a chorus type; -1 for none.
int ChorusControl(int type, int slot);
// nullptr for "OFF", slots the type does not use and unknown types; the
// three SRV types share their parameters.
const FxParam* FindReverbParam(int type, int slot);
// The parameters of a chorus or reverb type in control order.
std::span<const FxParam> ChorusTypeParams(int type);
std::span<const FxParam> ReverbTypeParams(int type);

// The 48 bytes a chorus type change sends at offset 4: slots 0..11 in the
// four-nibble form; all zero for an unknown type.
std::array<std::uint8_t, ChorusDefaultBytes> ChorusDefaults(int type);

// The value texts of one effect type, for the command line: "mfx:N" (N
// 0..90), "chorus:N" (0..2) or "reverb:N" (0..4) gives a line "slot<TAB>
// value<TAB>text" for every value of every parameter the type lists, in
// slot order. nullopt for any other name.
std::optional<std::vector<std::string>> EffectTypeTexts(std::string_view name, const ValueLists& lists);

}  // namespace melkora
