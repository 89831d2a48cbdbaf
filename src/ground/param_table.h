// Parameter tables: every block kind that windows edit is one constant table
// of rows (offset, width, range, display rule, caption). Windows, the command
// line, the receivers and tests all read the same rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace melkora {

using TextList = std::vector<std::string>;

// How a value is stored: one byte, two or four 4-bit nibbles (most
// significant first) or a 12-character name. FxQuad is the effect blocks'
// four-nibble form: 8 + v div 4096, then the three low nibbles of v (0..4095);
// reading ignores the first byte.
enum class Width : std::uint8_t { Byte, Nibble2, Nibble4, Name, FxQuad };

constexpr int WidthBytes(Width w) {
    switch (w) {
        case Width::Byte: return 1;
        case Width::Nibble2: return 2;
        case Width::Nibble4: return 4;
        case Width::Name: return 12;
        case Width::FxQuad: return 4;
    }
    return 1;
}
// The largest value the storage of a width can hold.
constexpr int WidthMax(Width w) {
    switch (w) {
        case Width::Nibble2: return 0xFF;
        case Width::Nibble4: return 0xFFFF;
        case Width::FxQuad: return 0xFFF;
        default: return 0x7F;
    }
}

// How a value becomes the text the windows show.
enum class Rule : std::uint8_t {
    Number,       // the value
    Centred,      // value - 64
    Keyfollow,    // (value - 64) x 10
    Negated,      // -value
    PlusOne,      // value + 1
    RandomPitch,  // 0..9, then steps of 10, then steps of 100
    Pan,          // L64 .. CNT .. R63
    Note,         // C-1 .. G9
    FixOrNumber,  // 0 "FIX"
    OffOrNumber,  // 0 "OFF"
    OnIfOne,      // 1 "ON", anything else "OFF"
    UprOrNumber,  // 127 "UPR"
    LwrOrNumber,  // 1 "LWR"
    Rate,         // 0..127 the number, 128.. a note length from the row's list
    LfoOffset,    // 0..4: -100, -50, 0, 50, 100
    List,         // the list entry of the value
    ListPlusOne,  // the list entry of value + 1
    ListReversed, // a two-entry list read backwards: 0 the second entry, others the first
    Switch,       // "[off]" / "[on]" (windows show a picture)
    Name,         // a 12-character name
    WaveName,     // the name of wave `value` in the list of the block's wave group type
    ChannelOrOff, // value + 1; above 15 "OFF"
    VoicesOrFull, // the number; 64 "FULL"
    EffectSource, // 0 " PERFORM", n " PART n"
    BlankOrNumber, // 0 "_", else the number
    BendOrPatch,  // 0..24 the number, 25 "PTCH" (the patch's own setting)
    TimeOrPatch,  // 0..127 the number, 128 "PTCH"
    ListOrPatch,  // the list entry; 13 "PTCH"
    MfxNumber,    // "MFX" followed by value + 1
    MasterTune,   // the master tune in hertz: "440.0 Hz"
    SystemControlSource, // 0 "OFF", "CC n", 96 "BEND", 97 "AFT"
};

// The value lists a row can name. The owner of the lists answers for each.
enum class ListId : std::uint8_t {
    None, PatchCategory, PatchType, Priority, PolyMono, PortamentoMode, PortamentoType, PortamentoStart,
    PatchClockSource, OutputAssign, MatrixSource, MatrixDestination, Gain, OffOnRev, PanMode,
    WaveGroupType, EnvMode, DelayMode, FilterType, BiasDirection, LfoWaveform, LfoFadeMode, AssignType,
    TempoNote, RhythmClockSource, WmtVelocityControl, PartMonoPoly, OffOnPatch, MuteSwitch,
    MixParallel, SystemClockSource,
    MfxType, EffectOutput, ChorusType, ChorusOutput, ReverbType,
    KeyboardMode, KeyboardZone, ArpStyle, ArpMotif, ArpBeat, ArpPercent, ArpKeyVelocity, ArpOctave,
    BeamAssign, BeamOutput, BeamPolarity,
};

class ListSource {
public:
    virtual ~ListSource() = default;
    // The list named by `id`; an empty list for None.
    virtual const TextList& list(ListId id) const = 0;
    // The name of wave `number` of wave group type `groupType` (0 internal,
    // 1 SR-JV80 boards, 2 SRX boards, 3 samples); the empty text when the
    // group's list has no such entry.
    virtual const std::string& waveName(int groupType, int number) const = 0;
};

// An upper end taken from the row's list: its last entry, or the one before.
constexpr int ListLast = -1;
constexpr int ListLastButOne = -2;

struct Row {
    int offset;
    Width width;
    int lo, hi;  // the range the controls offer (hi may be ListLast / ListLastButOne)
    Rule rule;
    ListId list;
    std::string_view caption;
    // A WaveName row: the offset of the row whose byte holds the wave group type.
    int groupTypeOffset = -1;
};

struct BlockKind {
    std::string_view cli;       // the block's name on the command line
    std::span<const Row> rows;  // in offset order
    int size;                   // bytes of the block

    // The row that starts at `offset`; nullptr when no row starts there.
    const Row* row(int offset) const;
};

// Every value of a width's storage, most significant nibble first.
struct Encoded {
    std::uint8_t bytes[4];
    int count;
    std::span<const std::uint8_t> span() const { return {bytes, static_cast<std::size_t>(count)}; }
};
Encoded Encode(Width width, int value);
// The value of the stored bytes of a width (a missing byte counts as 0).
int Decode(Width width, std::span<const std::uint8_t> bytes);

// The highest value of a row, with a list-bound end resolved.
int RowMax(const Row& row, const ListSource& lists);

// True when the controls offer `value` for the row: inside its range, and
// neither a list entry without a text nor the control source the system
// window skips (32).
bool RowOffers(const Row& row, int value, const ListSource& lists);

// The text of `value` under a row's rule. A value outside its list gives the
// empty text. `groupType` is the wave group type a WaveName row reads its name from.
std::string RowText(const Row& row, int value, const ListSource& lists, int groupType = 0);

}  // namespace melkora
