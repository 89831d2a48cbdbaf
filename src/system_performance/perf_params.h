// The performance's parameter tables: the common section, the MIDI receive
// section of each channel and the part section, as the instrument lays them
// out, with the part table's slider queries and grid headings.
#pragma once

#include <string_view>

#include "ground/param_table.h"

namespace melkora {

constexpr int PerfCommonSize = 53;
constexpr int PerfMidiSize = 12;
constexpr int PerfPartSize = 33;
constexpr int PerfParts = 32;
constexpr int PerfMidiChannels = 16;
constexpr int PerfMidiSwitches = PerfMidiChannels * PerfMidiSize;  // 192
// The windows edit the first sixteen parts.
constexpr int PerfShownParts = 16;

extern const BlockKind PerfCommonKind;
extern const BlockKind PerfMidiKind;
extern const BlockKind PerfPartKind;

namespace perf_common {
constexpr int Name = 0, SoloPart = 12, MfxControlChannel = 13, MfxControlMidi1 = 14, MfxControlMidi2 = 15;
constexpr int VoiceReserve(int part) { return 16 + part; }
constexpr int FirstSource = 48, ChorusSource = 51, ReverbSource = 52;
constexpr int FullReserve = 64;
}  // namespace perf_common

namespace perf_midi {
constexpr int VelocityCurve = 11;
}

namespace perf_part {
constexpr int Channel = 0, ReceiveSwitch = 1, BankMsb = 4, BankLsb = 5, Program = 6, PortamentoTime = 15,
              PortamentoTimeLow = 16, KeyLower = 23, KeyUpper = 24, OutputAssign = 31, MfxSelect = 32;
}

// The part parameter's name as the part window describes it; empty for the
// patch bytes 4..6, the second portamento byte 16 and anything past 32.
std::string_view PartParamName(int offset);
// The slider range of a part parameter: the table's range, 0..127 where the
// table has no row. The output assign's upper end follows the model's list.
int PartParamMin(int offset);
int PartParamMax(int offset, const ListSource& lists);
// The number of slider tick marks of a part parameter.
int PartParamTicks(int offset);
// The part grid's column heading of a part parameter ("Lev" for 7); empty
// where the grid has no column.
std::string_view PartShortLabel(int offset);

}  // namespace melkora
