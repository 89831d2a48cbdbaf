/*
 * Turns a stored parameter value into the text the display shows. RuleText dispatches on the row's
 * rule to small formatters: arithmetic offsets, fixed words for special values, a list lookup
 * through ListText, or the pan, note and master tune formatters. Values with no text give an empty
 * string.
 */
#include "ground/display_rules.h"

#include <algorithm>
#include <cstdio>

namespace melkora {

namespace {
// ListText returns by reference, so the text for a missing entry must outlive every call.
const std::string Empty;
std::string Num(int v) { return std::to_string(v); }
}  // namespace

std::string PanText(int v) {
    // Centre is 64: 0 gives "L64", 63 "L1", 65 "R1", 127 "R63".
    if (v < 64) return "L" + Num(64 - v);
    if (v == 64) return "CNT";
    return "R" + Num(v - 64);
}

std::string NoteName(int note) {
    static constexpr const char* Letters[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (note < 0 || note > MaxNoteName) return "";
    // Octaves start at C and note 0 lies in octave -1: 60 gives Letters[0] and 60/12-1 = 4, that
    // is "C4".
    return Letters[note % 12] + Num(note / 12 - 1);
}

std::string MasterTuneText(int v) {
    // Each stretch of values has its own step; the instrument's tuning is not linear.
    struct Stretch { int last; double base; int from; double step; };
    static constexpr Stretch Stretches[] = {
        {594, 415.3, 24, 4.1},     {790, 415.3, 24, 4.08},    {949, 415.3, 24, 4.06},   {1020, 415.3, 24, 4.05},
        {1109, 415.3, 24, 4.037},  {1204, 442.3, 1110, 4.05}, {1301, 444.7, 1205, 4},   {1386, 447.2, 1302, 4},
        {1486, 449.4, 1386, 4},    {1570, 452, 1486, 4},      {1646, 454.2, 1570, 4},   {1906, 456.2, 1647, 3.8},
        {2999, 463.1, 1907, 3.7},
    };
    // The first stretch whose last value is at or above v applies, adding 0.1 Hz per `step` values
    // past `from` to `base`: v=24 gives 415.3 + 0, shown "415.3 Hz".
    for (const Stretch& s : Stretches) {
        if (v > s.last) continue;
        const float hz = static_cast<float>(s.base + (v - s.from) / s.step * 0.1);
        char text[32];
        // The text is cut to five characters, so further digits are truncated rather than rounded.
        std::snprintf(text, sizeof text, "%.7g", static_cast<double>(hz));
        return std::string(text).substr(0, 5) + " Hz";
    }
    return "";
}

const std::string& ListText(const TextList& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return Empty;
    return list[index];
}

std::string RuleText(Rule rule, int v, const TextList& list) {
    switch (rule) {
        case Rule::Number: return Num(v);
        case Rule::Centred: return Num(v - 64);
        case Rule::Keyfollow: return Num((v - 64) * 10);
        case Rule::Negated: return Num(-v);
        case Rule::PlusOne: return Num(v + 1);
        // Three ranges with growing steps: 0..9 as is, 10..19 in tens (19 gives 100), 20 and up in
        // hundreds (20 gives 200).
        case Rule::RandomPitch: return Num(v <= 9 ? v : v <= 19 ? v * 10 - 90 : v * 100 - 1800);
        case Rule::Pan: return PanText(v);
        case Rule::Note: return NoteName(v);
        case Rule::FixOrNumber: return v == 0 ? "FIX" : Num(v);
        case Rule::OffOrNumber: return v == 0 ? "OFF" : Num(v);
        case Rule::OnIfOne: return v == 1 ? "ON" : "OFF";
        case Rule::UprOrNumber: return v == 127 ? "UPR" : Num(v);
        case Rule::LwrOrNumber: return v == 1 ? "LWR" : Num(v);
        // Values above 127 index the list by the value itself.
        case Rule::Rate: return v <= 127 ? Num(v) : ListText(list, v);
        case Rule::LfoOffset: return v >= 0 && v <= 4 ? Num(v * 50 - 100) : "";
        case Rule::List: return ListText(list, v);
        case Rule::ListPlusOne: return ListText(list, v + 1);
        // Any nonzero value shows entry 0; zero shows entry 1.
        case Rule::ListReversed: return ListText(list, v != 0 ? 0 : 1);
        case Rule::Switch: return v != 0 ? "[on]" : "[off]";
        case Rule::Name: return "";
        case Rule::WaveName: return Num(v);  // without the wave lists: the number (RowText names it)
        case Rule::ChannelOrOff: return v > 15 ? "OFF" : Num(v + 1);
        case Rule::VoicesOrFull: return v == 64 ? "FULL" : Num(v);
        case Rule::EffectSource: return v == 0 ? " PERFORM" : " PART " + Num(v);
        case Rule::BlankOrNumber: return v == 0 ? "_" : Num(v);
        case Rule::BendOrPatch: return v == 25 ? "PTCH" : Num(v);
        case Rule::TimeOrPatch: return v == 128 ? "PTCH" : Num(v);
        case Rule::ListOrPatch: return v == 13 ? "PTCH" : ListText(list, v);
        case Rule::MfxNumber: return "MFX" + Num(v + 1);
        case Rule::MasterTune: return MasterTuneText(v);
        case Rule::SystemControlSource:
            // Negative values and those above 97 give an empty text.
            return v == 0 ? "OFF" : v == 96 ? "BEND" : v == 97 ? "AFT" : v > 0 && v < 96 ? "CC " + Num(v) : "";
    }
    return "";
}

}  // namespace melkora
