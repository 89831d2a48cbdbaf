/*
 * Describes the performance's common, MIDI receive and part sections as Row tables (offset, width,
 * range, display rule, value list, caption) and binds each table to a BlockKind with its section
 * size. The performance operations look parameters up and validate them through those kinds. The
 * part queries find a row by offset through PerfPartKind and fall back to empty text, 0 or 127
 * where no row starts. Grid headings come from a separate offset-keyed table and slider tick
 * counts from a fixed switch, so neither follows a change to the part rows by itself.
 */
#include "system_performance/perf_params.h"

#include <algorithm>

namespace melkora {

namespace {

using W = Width;
using R = Rule;
using L = ListId;

// offset, width, range, display rule, list, caption
constexpr Row CommonRows[] = {
    {  0, W::Name,     0, 127,            R::Name,          L::None,        "Performance Name"},
    { 12, W::Byte,     0, 32,             R::OffOrNumber,   L::None,        "Solo Part"},
    { 13, W::Byte,     0, 16,             R::ChannelOrOff,  L::None,        "MFX Control Channel"},
    { 14, W::Byte,     0, 1,              R::Switch,        L::None,        "MFX Control MIDI 1"},
    { 15, W::Byte,     0, 1,              R::Switch,        L::None,        "MFX Control MIDI2"},
    { 16, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 1"},
    { 17, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 2"},
    { 18, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 3"},
    { 19, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 4"},
    { 20, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 5"},
    { 21, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 6"},
    { 22, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 7"},
    { 23, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 8"},
    { 24, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 9"},
    { 25, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 10"},
    { 26, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 11"},
    { 27, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 12"},
    { 28, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 13"},
    { 29, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 14"},
    { 30, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 15"},
    { 31, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 16"},
    { 32, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 17"},
    { 33, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 18"},
    { 34, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 19"},
    { 35, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 20"},
    { 36, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 21"},
    { 37, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 22"},
    { 38, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 23"},
    { 39, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 24"},
    { 40, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 25"},
    { 41, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 26"},
    { 42, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 27"},
    { 43, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 28"},
    { 44, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 29"},
    { 45, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 30"},
    { 46, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 31"},
    { 47, W::Byte,     0, 64,             R::VoicesOrFull,  L::None,        "Voice Reserve 32"},
    { 48, W::Byte,     0, 16,             R::EffectSource,  L::None,        "MFX A Source"},
    { 49, W::Byte,     0, 16,             R::EffectSource,  L::None,        "MFX B Source"},
    { 50, W::Byte,     0, 16,             R::EffectSource,  L::None,        "MFX C Source"},
    { 51, W::Byte,     0, 16,             R::EffectSource,  L::None,        "Chorus Source"},
    { 52, W::Byte,     0, 16,             R::EffectSource,  L::None,        "Reverb Source"},
};

// One row per receive switch of a channel, offsets 0..11: eleven on/off switches and the velocity
// curve type 0..4. PerfOps reaches switch s of channel c as flat index 12 * c + s, so the velocity
// curve of channel 3 is index 47.
constexpr Row MidiRows[] = {
    {  0, W::Byte,     0, 1,              R::Switch,        L::None,        " Program Change"},
    {  1, W::Byte,     0, 1,              R::Switch,        L::None,        " Bank Select"},
    {  2, W::Byte,     0, 1,              R::Switch,        L::None,        " Bender"},
    {  3, W::Byte,     0, 1,              R::Switch,        L::None,        " Poly Key Pressure"},
    {  4, W::Byte,     0, 1,              R::Switch,        L::None,        " Channel Pressure"},
    {  5, W::Byte,     0, 1,              R::Switch,        L::None,        " Modulation"},
    {  6, W::Byte,     0, 1,              R::Switch,        L::None,        " Volume"},
    {  7, W::Byte,     0, 1,              R::Switch,        L::None,        " Pan"},
    {  8, W::Byte,     0, 1,              R::Switch,        L::None,        " Expression"},
    {  9, W::Byte,     0, 1,              R::Switch,        L::None,        " Hold-1"},
    { 10, W::Byte,     0, 1,              R::Switch,        L::None,        " Phase Lock"},
    { 11, W::Byte,     0, 4,              R::BlankOrNumber, L::None,        " Velocity Curve Type"},
};

// The bank select and program bytes 4..6 change only as one patch selection,
// so they have no rows; portamento time covers offsets 15 and 16.
constexpr Row PartRows[] = {
    {  0, W::Byte,     0, 15,             R::PlusOne,       L::None,         "Receive Channel"},
    {  1, W::Byte,     0, 1,              R::List,          L::OffOnRev,     "Receive Switch"},
    {  2, W::Byte,     0, 1,              R::List,          L::OffOnRev,     "Receive Midi1"},
    {  3, W::Byte,     0, 1,              R::List,          L::OffOnRev,     "Receive Midi2"},
    {  7, W::Byte,     0, 127,            R::Number,        L::None,         "Level"},
    {  8, W::Byte,     0, 127,            R::Pan,           L::None,         "Pan"},
    {  9, W::Byte,    16, 112,            R::Centred,       L::None,         "Coarse Tune"},
    { 10, W::Byte,    14, 114,            R::Centred,       L::None,         "Fine Tune"},
    { 11, W::Byte,     0, 2,              R::List,          L::PartMonoPoly, "Mono / Poly"},
    { 12, W::Byte,     0, 2,              R::List,          L::OffOnPatch,   "Legato Switch"},
    { 13, W::Byte,     0, 25,             R::BendOrPatch,   L::None,         "Pitch Bend Range"},
    { 14, W::Byte,     0, 2,              R::List,          L::OffOnPatch,   "Portamento Switch"},
    { 15, W::Nibble2,  0, 128,            R::TimeOrPatch,   L::None,         "Portamento Time"},
    { 17, W::Byte,     0, 127,            R::Centred,       L::None,         "Cutoff Offset"},
    { 18, W::Byte,     0, 127,            R::Centred,       L::None,         "Resonance Offset"},
    { 19, W::Byte,     0, 127,            R::Centred,       L::None,         "Attack Time Offset"},
    { 20, W::Byte,     0, 127,            R::Centred,       L::None,         "Release Time Offset"},
    { 21, W::Byte,    61, 67,             R::Centred,       L::None,         "Octave Shift"},
    { 22, W::Byte,     1, 127,            R::Centred,       L::None,         "Velocity Sens Offset"},
    { 23, W::Byte,     0, 127,            R::Note,          L::None,         "Keyboard Range Lower"},
    { 24, W::Byte,     0, 127,            R::Note,          L::None,         "Keyboard Range Upper"},
    { 25, W::Byte,     0, 127,            R::Number,        L::None,         "Keybrd Fade Width LO"},
    { 26, W::Byte,     0, 127,            R::Number,        L::None,         "Keybrd Fade Width UP"},
    { 27, W::Byte,     0, 1,              R::List,          L::MuteSwitch,   "Mute Switch"},
    { 28, W::Byte,     0, 127,            R::Number,        L::None,         "Dry Send Level"},
    { 29, W::Byte,     0, 127,            R::Number,        L::None,         "Chorus Send Level"},
    { 30, W::Byte,     0, 127,            R::Number,        L::None,         "Reverb Send Level"},
    // Without the closing "TONE": 0..6 on the XV-88, 0..9 on the XV-3080.
    { 31, W::Byte,     0, ListLastButOne, R::ListOrPatch,   L::OutputAssign, "Output Assign"},
    { 32, W::Byte,     0, 0,              R::MfxNumber,     L::None,         "MFX Select"},
};

// Pairs a part offset with its grid heading of at most four characters. It is kept apart from
// PartRows, so a new part row needs its label added here too.
struct ShortLabel {
    int offset;
    std::string_view label;
};
// Has one entry for each offset PartRows has (0..3, 7..15 and 17..32) and none for the patch bytes
// 4..6 or the second portamento byte 16, so those get no grid column. Order is free, since the
// lookup is a linear search.
constexpr ShortLabel ShortLabels[] = {
    {0, "Chn"},   {1, "R-Sw"},  {2, "R-M1"},  {3, "R-M2"},  {7, "Lev"},   {8, "Pan"},   {9, "C-Tn"},
    {10, "F-Tn"}, {11, "Mode"}, {12, "LgSw"}, {13, "PitB"}, {14, "PoSw"}, {15, "PoTm"}, {17, "CutO"},
    {18, "ResO"}, {19, "Attk"}, {20, "Rel"},  {21, "OctS"}, {22, "VSen"}, {23, "KbdL"}, {24, "KbdU"},
    {25, "KFdL"}, {26, "KFdU"}, {27, "MutS"}, {28, "Dry"},  {29, "Chor"}, {30, "Revb"}, {31, "OutA"},
    {32, "OMFX"},
};

}  // namespace

// The common section is 53 bytes: the name as one row at 0 covering characters 0..11, the controls
// 12..15, the reserves 16..47 at 0..64 each, and the effect sources 48..52 at 0..16. A reserve's
// upper end of 64 equals the full reserve the rest counts down from.
const BlockKind PerfCommonKind{"perf-common", CommonRows, PerfCommonSize};
// Twelve bytes per channel, the same count as the receive switch rows.
const BlockKind PerfMidiKind{"perf-midi", MidiRows, PerfMidiSize};
// The part section is 33 bytes, offsets 0..32. Offsets 4..6 and 16 have no row, so ApplyPerfPart
// refuses them and the queries below fall back for them. Portamento time is one Nibble2 row at 15
// with range 0..128, which arrives as two nibbles: 0x08 and 0x00 for 128. Several ranges sit
// evenly about 64: coarse tune 16..112 is 64 ± 48, fine tune 14..114 is 64 ± 50, and octave shift
// 61..67 is 64 ± 3.
const BlockKind PerfPartKind{"perf-part", PartRows, PerfPartSize};

// The caption of the part row starting at offset; empty where none does, as for 4 or 16.
std::string_view PartParamName(int offset) {
    const Row* row = PerfPartKind.row(offset);
    return row ? row->caption : std::string_view();
}

// The row's lower end is not always 0: octave shift starts at 61. Gives 0 where no row exists.
int PartParamMin(int offset) {
    const Row* row = PerfPartKind.row(offset);
    return row ? row->lo : 0;
}

// RowMax turns the row's upper end into a number using the model's lists, which the output assign
// needs because its upper end is ListLastButOne. Gives 127 where no row exists, so offset 4 gets a
// 0..127 slider.
int PartParamMax(int offset, const ListSource& lists) {
    const Row* row = PerfPartKind.row(offset);
    return row ? RowMax(*row, lists) : 127;
}

// A fixed count per offset, not derived from the rows. The receive channel, the on/off switches,
// the three-value lists 11, 12 and 14, and octave shift get one tick per value (16, 2, 3 and 7, as
// 61..67 holds seven values). MFX select also gets 3, fine tune 11 and output assign 14.
int PartParamTicks(int offset) {
    switch (offset) {
        case 0: return 16;
        case 1: case 2: case 3: case 27: return 2;
        case 10: return 11;
        case 11: case 12: case 14: case 32: return 3;
        case 21: return 7;
        case 31: return 14;
        // Every other offset, including those without a row such as 4..6 and 16, gets 13 ticks.
        default: return 13;
    }
}

// Returns the first entry whose offset matches, found by linear search over the short label table.
// Gives empty text for offsets without a column, such as 16.
std::string_view PartShortLabel(int offset) {
    const auto it = std::find_if(std::begin(ShortLabels), std::end(ShortLabels),
                                 [offset](const ShortLabel& s) { return s.offset == offset; });
    return it != std::end(ShortLabels) ? it->label : std::string_view();
}

}  // namespace melkora
