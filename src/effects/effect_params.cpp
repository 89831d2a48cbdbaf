/*
 * Defines the tables behind the three effect blocks and the per-type lookups built on them. The
 * row tables describe the single-byte head values by offset and the four-nibble parameter slots by
 * slot number. The chorus and reverb parameter lists are grouped by type, so OfType cuts out one
 * type's run and the Find, slot and control lookups search only that run. ChorusDefaults turns a
 * type's default slot values into the bytes a type change sends. EffectTypeTexts parses a
 * "name:number" string and prints every value text of that type, with MFX texts taken from the
 * catalogue.
 */
#include "effects/effect_params.h"

#include <algorithm>
#include <charconv>

#include "effects/mfx_catalogue.h"

namespace melkora {

namespace {

using W = Width;
using R = Rule;
using Li = ListId;
using enum FxRule;

// Each row's first field is the block offset, matching the mfx:: constants (Source(i) is 5+2i,
// Sens(i) is 6+2i, Destination(i) is 13+i), so offsets 0..16 are covered with no gap before
// FirstSlot 17.
constexpr Row MfxCommonRows[] = {
    {0, W::Byte, 0, 90, R::List, Li::MfxType, "MFX type"},
    {1, W::Byte, 0, 127, R::Number, Li::None, "MFX dry send level"},
    {2, W::Byte, 0, 127, R::Number, Li::None, "MFX chorus send level"},
    {3, W::Byte, 0, 127, R::Number, Li::None, "MFX reverb send level"},
    {4, W::Byte, 0, 3, R::List, Li::EffectOutput, "MFX output assign"},
    // Control sources: "OFF", the controllers, "Bend", "Aftertouch",
    // "System 1".."System 4", the first 102 matrix sources.
    {5, W::Byte, 0, 101, R::List, Li::MatrixSource, "control source 1"},
    {6, W::Byte, 1, 127, R::Centred, Li::None, "control sens 1"},
    {7, W::Byte, 0, 101, R::List, Li::MatrixSource, "control source 2"},
    {8, W::Byte, 1, 127, R::Centred, Li::None, "control sens 2"},
    {9, W::Byte, 0, 101, R::List, Li::MatrixSource, "control source 3"},
    {10, W::Byte, 1, 127, R::Centred, Li::None, "control sens 3"},
    {11, W::Byte, 0, 101, R::List, Li::MatrixSource, "control source 4"},
    {12, W::Byte, 1, 127, R::Centred, Li::None, "control sens 4"},
    // Destinations index the current type's destination list (at most 7
    // entries after "OFF", which every type has); see MfxDestinations.
    {13, W::Byte, 0, 7, R::OffOrNumber, Li::None, "control destination 1"},
    {14, W::Byte, 0, 7, R::OffOrNumber, Li::None, "control destination 2"},
    {15, W::Byte, 0, 7, R::OffOrNumber, Li::None, "control destination 3"},
    {16, W::Byte, 0, 7, R::OffOrNumber, Li::None, "control destination 4"},
};

constexpr Row ChorusCommonRows[] = {
    {0, W::Byte, 0, 2, R::List, Li::ChorusType, "chorus type"},
    {1, W::Byte, 0, 127, R::Number, Li::None, "chorus level"},
    {2, W::Byte, 0, 3, R::List, Li::EffectOutput, "chorus output assign"},
    {3, W::Byte, 0, 2, R::List, Li::ChorusOutput, "chorus output select"},
};

constexpr Row ReverbCommonRows[] = {
    {0, W::Byte, 0, 4, R::List, Li::ReverbType, "reverb type"},
    {1, W::Byte, 0, 127, R::Number, Li::None, "reverb level"},
    {2, W::Byte, 0, 3, R::List, Li::EffectOutput, "reverb output assign"},
};

// The rows are numbered by slot (0..N-1), not by byte offset, and all take the four-nibble width
// with the range 0..0xFFF; the text and real range come from the block's type.
template <int N>
constexpr std::array<Row, N> QuadRows(const char* caption) {
    std::array<Row, N> rows{};
    for (int i = 0; i < N; ++i) rows[i] = {i, W::FxQuad, 0, 0xFFF, R::Number, Li::None, caption};
    return rows;
}
constexpr auto MfxSlotRows = QuadRows<32>("MFX parameter");
// The chorus and reverb slot kinds stop at the control counts (8 and 10) rather than at
// ChorusSlots (12) or ReverbSlots (20), so only slots 0..7 and 0..9 are named this way.
constexpr auto ChorusSlotRows = QuadRows<ChorusControls>("chorus parameter");
constexpr auto ReverbSlotRows = QuadRows<ReverbControls>("reverb parameter");

// By type, in control order.
constexpr FxParam ChorusParams[] = {
    {chorus::Chorus, 0, 0, "Chorus Rate", ChorusRate, 125},
    {chorus::Chorus, 1, 1, "Chorus Depth", Plain, 127},
    {chorus::Chorus, 2, 2, "Chorus Pre Delay", DelayTime, 125},
    {chorus::Chorus, 3, 3, "Feedback", Plain, 127},
    {chorus::Chorus, 4, 6, "Phase 0-180", ChorusPhase, 90},
    {chorus::Chorus, 5, 4, "Filter Type", Words, 2, "OFF|LPF|HPF"},
    {chorus::Chorus, 6, 5, "Cutoff Frequency", EqFrequency, 16},
    {chorus::Delay, 0, 2, "Delay CENTER", ChorusDelay, 1022},
    {chorus::Delay, 1, 0, "Delay LEFT", ChorusDelay, 1022},
    {chorus::Delay, 2, 1, "Delay RIGHT", ChorusDelay, 1022},
    {chorus::Delay, 3, 3, "Feedback", ChorusFeedback, 98},
    {chorus::Delay, 4, 7, "Level CENTER", Plain, 127},
    {chorus::Delay, 5, 5, "Level LEFT", Plain, 127},
    {chorus::Delay, 6, 6, "Level RIGHT", Plain, 127},
    {chorus::Delay, 7, 4, "HiFreq Dump", DampFrequency, 17},
};

// Slot of each control: "CHORUS" shows slot 7 on its hidden control 7.
constexpr int ChorusSlotOf[3][ChorusControls] = {
    {-1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 2, 3, 6, 4, 5, 7},
    {2, 0, 1, 3, 7, 5, 6, 4},
};

// "REVERB", then the parameters the three SRV types share (listed as "SRV ROOM").
constexpr FxParam ReverbParams[] = {
    {reverb::Reverb, 0, 0, "", ReverbCharacter, 7},  // chosen in the character list
    {reverb::Reverb, 1, 1, "Time", Plain, 127},
    {reverb::Reverb, 2, 2, "High Freq Dump", DampFrequency, 17},
    {reverb::Reverb, 3, 3, "Feedback", Plain, 127},
    {reverb::SrvRoom, 0, 0, "Pre Delay", DelayTime, 125},
    {reverb::SrvRoom, 1, 1, "Reverb Time", Plain, 127},
    {reverb::SrvRoom, 2, 2, "Simulated Size", PlusOne, 7},
    {reverb::SrvRoom, 3, 3, "High Freq Cut", HighCut, 20},
    {reverb::SrvRoom, 4, 4, "Reverb Density", Plain, 127},
    {reverb::SrvRoom, 5, 5, "Diffusion", Plain, 127},
    {reverb::SrvRoom, 6, 6, "Low Freq Damp", LowFreqDamp, 19},
    {reverb::SrvRoom, 7, 7, "LF Damp Gain", DampGain, 36},
    {reverb::SrvRoom, 8, 8, "High Freq Damp", HighFreqDamp, 5},
    {reverb::SrvRoom, 9, 9, "HF Damp Gain", DampGain, 36},
};

// One row per type (Off, Chorus, Delay) and one column per slot. For Chorus, slot 0 (Chorus Rate)
// is 72, slot 2 (Pre Delay) 65, slot 5 (Cutoff) 7 and slot 6 (Phase) 90; Off is all zero.
constexpr int ChorusDefaultSlots[3][ChorusSlots] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {72, 20, 65, 0, 0, 7, 90, 0, 0, 0, 0, 0},
    {1015, 1012, 1012, 39, 17, 127, 127, 104, 0, 0, 0, 0},
};

// Relies on every type's entries being contiguous in the array. The first search finds the type's
// first entry and the second finds the first later entry of another type. A type with no entries
// gives first == end and so an empty span. For example, chorus::Delay yields the last eight
// ChorusParams.
std::span<const FxParam> OfType(std::span<const FxParam> params, int type) {
    const auto first = std::find_if(params.begin(), params.end(), [&](const FxParam& p) { return p.type == type; });
    const auto last = std::find_if(first, params.end(), [&](const FxParam& p) { return p.type != type; });
    return {first, last};
}

}  // namespace

// Each kind pairs a row table with the full block size; a common kind and a slot kind of the same
// effect share that size.
const BlockKind MfxCommonKind{"mfx-common", MfxCommonRows, MfxBlockSize};
const BlockKind ChorusCommonKind{"chorus-common", ChorusCommonRows, ChorusBlockSize};
const BlockKind ReverbCommonKind{"reverb-common", ReverbCommonRows, ReverbBlockSize};
const BlockKind MfxSlotKind{"mfx-param", MfxSlotRows, MfxBlockSize};
const BlockKind ChorusSlotKind{"chorus-param", ChorusSlotRows, ChorusBlockSize};
const BlockKind ReverbSlotKind{"reverb-param", ReverbSlotRows, ReverbBlockSize};

std::span<const FxParam> ChorusTypeParams(int type) { return OfType(ChorusParams, type); }

std::span<const FxParam> ReverbTypeParams(int type) {
    // Types 2..4 are all mapped to SrvRoom's entries, so a SrvHall or SrvPlate lookup reads the
    // SrvRoom rows; Off has no entries and gets an empty span.
    return OfType(ReverbParams, type >= reverb::SrvRoom && type <= reverb::SrvPlate ? reverb::SrvRoom : type);
}

// The search runs only over the type's own run, so a control the type does not list, such as
// control 7 of Chorus (controls 0..6), gives nullptr.
const FxParam* FindChorusParam(int type, int control) {
    for (const FxParam& p : ChorusTypeParams(type))
        if (p.control == control) return &p;
    return nullptr;
}

// The range check keeps the index inside ChorusSlotOf. Off's row maps every control to -1.
// Example: Delay control 0 is stored in slot 2.
int ChorusSlot(int type, int control) {
    if (type < 0 || type > chorus::Delay || control < 0 || control >= ChorusControls) return -1;
    return ChorusSlotOf[type][control];
}

// This inverts ChorusSlot by scanning the controls. The slot >= 0 test stops a -1 from matching
// Off's -1 entries. Example: Delay slot 7 is at index 4 of its row, so control 4 is returned.
int ChorusControl(int type, int slot) {
    for (int c = 0; c < ChorusControls; ++c)
        if (slot >= 0 && ChorusSlot(type, c) == slot) return c;
    return -1;
}

// Reverb is matched on the slot field; in ReverbParams control and slot are equal.
const FxParam* FindReverbParam(int type, int slot) {
    for (const FxParam& p : ReverbTypeParams(type))
        if (p.slot == slot) return &p;
    return nullptr;
}

// Slot s fills bytes 4s..4s+3, so 12 slots fill exactly the 48 bytes. An out-of-range type returns
// the zero-initialised array unchanged.
std::array<std::uint8_t, ChorusDefaultBytes> ChorusDefaults(int type) {
    std::array<std::uint8_t, ChorusDefaultBytes> bytes{};
    if (type < 0 || type > chorus::Delay) return bytes;
    for (int s = 0; s < ChorusSlots; ++s) {
        const Encoded e = Encode(Width::FxQuad, ChorusDefaultSlots[type][s]);
        std::copy_n(e.bytes, 4, bytes.begin() + 4 * s);
    }
    return bytes;
}

std::optional<std::vector<std::string>> EffectTypeTexts(std::string_view name, const ValueLists& lists) {
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view effect = name.substr(0, colon), number = name.substr(colon + 1);
    int type = -1;
    // from_chars must consume everything after the colon, so "mfx:" and "mfx:5x" give nullopt.
    // "-1" parses but then fails every range test below.
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), type);
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;

    // A common shape, so the catalogue's MFX entries and the FxParam tables are sorted and printed
    // the same way; index is the slot.
    struct Param {
        int index;
        FxRule rule;
        int hi;
        std::string_view words;
    };
    std::vector<Param> params;
    if (effect == "mfx" && type >= 0 && type < MfxTypes) {
        for (const MfxParam& p : MfxTypeLayout(type)) params.push_back({p.slot, p.rule, p.max(), p.words});
    } else if (effect == "chorus" && type >= chorus::Off && type <= chorus::Delay) {
        for (const FxParam& p : ChorusTypeParams(type)) params.push_back({p.slot, p.rule, p.hi, p.words});
    } else if (effect == "reverb" && type >= reverb::Off && type <= reverb::SrvPlate) {
        for (const FxParam& p : ReverbTypeParams(type)) params.push_back({p.slot, p.rule, p.hi, p.words});
    } else {
        return std::nullopt;
    }
    // Chorus entries are listed in control order, not slot order; for example, Delay's first entry
    // is slot 2.
    std::sort(params.begin(), params.end(), [](const Param& a, const Param& b) { return a.index < b.index; });
    std::vector<std::string> lines;
    for (const Param& p : params)
        for (int v = 0; v <= p.hi; ++v) {
            // MFX texts are looked up by type, slot and value in the catalogue; chorus and reverb
            // texts come from the entry's rule and word list.
            const std::string text = effect == "mfx" ? MfxParamText(type, p.index, v, lists)->text
                                                     : FxRuleText(p.rule, v, p.words, lists);
            lines.push_back(std::to_string(p.index) + "\t" + std::to_string(v) + "\t" + text);
        }
    return lines;
}

}  // namespace melkora
