/*
 * Describes the performance keyboard block: a row table of offsets, widths, ranges, display rules
 * and captions that makes up PerfKeyboardKind, the text lists its list rows use, and the motifs
 * and beat patterns each arpeggio style allows. Each text list is built on its first request and
 * kept for later calls. PerfKeyboardOps writes through the edit path; a style change also writes
 * the first allowed motif and beat pattern, so the three bytes always agree. stored reads the
 * block back from the memory images and Paste writes it whole.
 */
#include "system_performance/perf_keyboard.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

namespace melkora {

namespace {

using W = Width;
using R = Rule;
using L = ListId;

// One entry per value: text(0), text(1), ... text(count - 1).
template <class F>
TextList Generated(int count, F text) {
    // Calls text for 0, 1, ..., count - 1 in that order, so entry v always holds the text for
    // value v.
    TextList l;
    for (int v = 0; v < count; ++v) l.push_back(text(v));
    return l;
}

// offset, width, range, display rule, list, caption
constexpr Row KeyboardRows[] = {
    {  0, W::Byte,  0, 1,   R::List,   L::KeyboardMode,    "Keyboard Mode"},
    {  1, W::Byte,  0, 15,  R::List,   L::KeyboardZone,    "Arp Zone No."},
    {  2, W::Byte,  0, 44,  R::List,   L::ArpStyle,        "Style"},
    {  3, W::Byte,  0, 37,  R::List,   L::ArpMotif,        "Motif"},
    {  4, W::Byte,  0, 114, R::List,   L::ArpBeat,         "Beat Pattern"},
    {  5, W::Byte,  0, 100, R::List,   L::ArpPercent,      "Accent Rate"},
    {  6, W::Byte,  50, 90, R::List,   L::ArpPercent,      "Shuffle Rate"},
    {  7, W::Byte,  0, 127, R::List,   L::ArpKeyVelocity,  "Key Velocity"},
    {  8, W::Byte,  61, 67, R::List,   L::ArpOctave,       "Octave Rng"},
    {  9, W::Byte,  0, 100, R::List,   L::BeamAssign,      "Beam Assign"},
    { 10, W::Byte,  0, 3,   R::List,   L::BeamOutput,      "Output Mode"},
    { 11, W::Byte,  0, 1,   R::List,   L::BeamPolarity,    "Polarity"},
    { 12, W::Byte,  50, 90, R::Number, L::None,            "Range Lower"},
    { 13, W::Byte,  0, 127, R::Number, L::None,            "Range Upper"},
};

// Which motifs and beat patterns each style allows (codes, in list order).
struct AllowedRow {
    // Both strings use the range syntax that Codes reads.
    std::string_view motifs, beats;
};
// Indexed by style code 0..44, the same order as StyleTexts; style 44 allows every motif and every
// beat pattern.
constexpr AllowedRow AllowedTable[perf_keyboard::Styles] = {
    /*  0 */ {"0-37", "0"},           /*  1 */ {"0-37", "1"},
    /*  2 */ {"0-37", "2"},           /*  3 */ {"0-37", "3"},
    /*  4 */ {"0-37", "4-6"},         /*  5 */ {"0-7,12,13,20-36", "7-9"},
    /*  6 */ {"0-37", "10-20"},       /*  7 */ {"0-37", "21-35"},
    /*  8 */ {"13", "4-9"},           /*  9 */ {"0-37", "36-42"},
    /* 10 */ {"0-37", "43-47"},       /* 11 */ {"0-7,12,13,20-36", "48,49"},
    /* 12 */ {"0-37", "50-57"},       /* 13 */ {"0-7,12", "58-60"},
    /* 14 */ {"21", "36,48"},         /* 15 */ {"24,35", "62,63"},
    /* 16 */ {"24,35", "62,63"},      /* 17 */ {"0-3,12,13", "87,93"},
    /* 18 */ {"0-7,12,20-36", "61,64"}, /* 19 */ {"14", "67,73,74"},
    /* 20 */ {"14", "68,72,75"},      /* 21 */ {"14", "69-71,76"},
    /* 22 */ {"0,1", "77-82"},        /* 23 */ {"37", "42"},
    /* 24 */ {"0", "83,84"},          /* 25 */ {"1", "83,84"},
    /* 26 */ {"2", "83,84"},          /* 27 */ {"14", "72,88"},
    /* 28 */ {"18,19", "65,66"},      /* 29 */ {"16,21,29,32", "1,3"},
    /* 30 */ {"16,21,29,32", "4-6"},  /* 31 */ {"14,15", "85,86"},
    /* 32 */ {"0-7,12,20-36", "89-92"}, /* 33 */ {"0-2,13", "94"},
    /* 34 */ {"34-36", "37"},         /* 35 */ {"0-7,12,13", "95"},
    /* 36 */ {"3,7,28-30", "0-9,96"}, /* 37 */ {"0-37", "97"},
    /* 38 */ {"0-37", "98-101"},      /* 39 */ {"0-37", "102,103"},
    /* 40 */ {"0-7,12,13", "104-107"}, /* 41 */ {"0-37", "108"},
    /* 42 */ {"0-37", "109-112"},     /* 43 */ {"0-37", "113,114"},
    /* 44 */ {"0-37", "0-114"},
};

// "0-7,12,20-36" -> 0, 1, ..., 7, 12, 20, ..., 36.
std::vector<int> Codes(std::string_view ranges) {
    // An empty string gives no codes; items come out in the order written, each range expanded in
    // ascending order.
    std::vector<int> codes;
    while (!ranges.empty()) {
        const std::size_t comma = ranges.find(',');
        const std::string_view item = ranges.substr(0, comma);
        // The last item, which has no comma after it, takes the rest of the string and empties it,
        // ending the loop.
        ranges = comma == std::string_view::npos ? std::string_view{} : ranges.substr(comma + 1);
        const std::size_t dash = item.find('-');
        int first = 0, last = 0;
        // from_chars stops at the dash, so "20-36" gives first = 20 here and last = 36 from the
        // text after the dash.
        std::from_chars(item.data(), item.data() + item.size(), first);
        last = first;
        if (dash != std::string_view::npos) std::from_chars(item.data() + dash + 1, item.data() + item.size(), last);
        for (int c = first; c <= last; ++c) codes.push_back(c);
    }
    return codes;
}

// Entries "prefix 1".."prefix n" (or two digits "prefix 01").
void Numbered(TextList& list, const std::string& prefix, int count, bool twoDigits = false) {
    // With twoDigits, 1..9 get a leading zero: "PORTA-A 01" .. "PORTA-A 11".
    for (int i = 1; i <= count; ++i)
        list.push_back(prefix + (twoDigits && i < 10 ? "0" : "") + std::to_string(i));
}

// Forty-five styles, codes 0..44, matching the Style row's range.
TextList StyleTexts() {
    return {"1/4", "1/6", "1/8", "1/12", "1/16", "1/32", "PORTAMENTO A", "PORTAMENTO B", "GLISSANDO",
            "SEQUENCE A", "SEQUENCE B", "SEQUENCE C", "SEQUENCE D", "ECHO", "SYNTH BASS", "HEAVY SLAP",
            "LIGHT SLAP", "WALK BASS", "RYTHM GTR A", "RYTHM GTR B", "RYTHM GTR C", "RYTHM GTR D", "RYTHM GTR E",
            "3 FINGER GTR", "STRUM GTR UP", "STRUM GTR DN", "STRUM GTR U-D", "PIANO BACKING", "CLAVI CHORD",
            "WALTZ", "SWING WALTZ", "REGGAE", "PERCUSSION", "HARP", "SHAMISEN", "BOUND BALL", "RANDOM",
            "BOSSA NOVA", "SALSA", "MAMBO", "LATIN PERC", "SAMBA", "TANGO", "HOUSE", "LIMITLESS"};
}

// 15 named entries plus 5, 8, 3 and 6 numbered ones and one more give 38 motifs, codes 0..37.
TextList MotifTexts() {
    TextList l{"SINGLE UP", "SINGLE DN", "SINGLE UP-DN", "SINGLE RAND", "DUAL UP", "DUAL DOWN", "DUAL UP-DN",
               "DUAL RANDOM", "TRIPLE UP", "TRIPLE DOWN", "TRIPLE UP-DN", "TRIPLE RANDOM", "NOTE ORDER",
               "GLISSANDO", "CHORD"};
    Numbered(l, "BASS CHORD ", 5);
    Numbered(l, "BASS+UP ", 8);
    Numbered(l, "BASS+RAND ", 3);
    Numbered(l, "TOP+UP ", 6);
    l.push_back("BASS+UP+TOP");
    return l;
}

// The groups add up to 115 patterns, codes 0..114, matching the Beat Pattern row's range.
TextList BeatTexts() {
    TextList l{"1/4", "1/6", "1/8", "1/12"};
    Numbered(l, "1/16 ", 3);
    Numbered(l, "1/32 ", 3);
    Numbered(l, "PORTA-A ", 11, true);
    Numbered(l, "PORTA-B ", 15, true);
    Numbered(l, "SEQ-A ", 7);
    Numbered(l, "SEQ-B ", 5);
    Numbered(l, "SEQ-C ", 2);
    Numbered(l, "SEQ-D ", 8);
    Numbered(l, "ECHO ", 3);
    Numbered(l, "MUTE ", 16, true);
    Numbered(l, "STRUM ", 8);
    Numbered(l, "REGGAE ", 2);
    Numbered(l, "REFRAIN ", 2);
    Numbered(l, "PERC ", 4);
    for (const char* t : {"WALKBS", "HARP", "BOUND", "RANDOM", "BOSA NOVA"}) l.push_back(t);
    Numbered(l, "SALSA ", 4);
    Numbered(l, "MAMBO ", 2);
    for (const char* t : {"CLAVE", "REV CLAVE", "GUIRO", "AGOGO", "SAMBA"}) l.push_back(t);
    Numbered(l, "TANGO ", 4);
    Numbered(l, "HOUSE ", 2);
    return l;
}

// 0 "OFF", 1..31 "CC# 1".."CC# 31", 32..94 "CC# 33".."CC# 95", then the named sources.
TextList BeamAssignTexts() {
    // Skipping CC 32 shifts the codes: code 31 is "CC# 31", code 32 is "CC# 33", code 94 "CC# 95"
    // and code 95 "PITCH BEND", for 101 entries, codes 0..100.
    TextList l{"OFF"};
    for (int cc = 1; cc <= 95; ++cc)
        if (cc != 32) l.push_back("CC# " + std::to_string(cc));
    for (const char* t : {"PITCH BEND", "AFTERTOUCH", "PROGRAM-UP", "PROGRAM-DN", "OCTAVE-UP", "OCTAVE-DN"}) l.push_back(t);
    return l;
}

}  // namespace

const BlockKind PerfKeyboardKind{"perf-keyboard", KeyboardRows, PerfKeyboardSize};

// Each list is built once, on its first request, and the returned pointer stays valid for the life
// of the program; unknown ids give nullptr.
const TextList* KeyboardList(ListId id) {
    switch (id) {
        case L::KeyboardMode: {
            static const TextList mode{"LAYER", "SINGLE"};
            return &mode;
        }
        case L::KeyboardZone: {
            static const TextList zone = Generated(16, [](int v) { return "Z:" + std::to_string(v); });
            return &zone;
        }
        case L::ArpStyle: {
            static const TextList style = StyleTexts();
            return &style;
        }
        case L::ArpMotif: {
            static const TextList motif = MotifTexts();
            return &motif;
        }
        case L::ArpBeat: {
            static const TextList beat = BeatTexts();
            return &beat;
        }
        case L::ArpPercent: {
            static const TextList percent = Generated(101, [](int v) { return std::to_string(v) + " %"; });
            return &percent;
        }
        case L::ArpKeyVelocity: {
            // Value 0 shows "REAL"; 1..127 show the number itself.
            static const TextList velocity = Generated(128, [](int v) { return v == 0 ? std::string("REAL") : std::to_string(v); });
            return &velocity;
        }
        case L::ArpOctave: {
            // 64 is no shift: the row's range 61..67 shows -3 .. "+3".
            static const TextList octave = Generated(128, [](int v) { return (v > 64 ? "+" : "") + std::to_string(v - 64); });
            return &octave;
        }
        case L::BeamAssign: {
            static const TextList beam = BeamAssignTexts();
            return &beam;
        }
        case L::BeamOutput: {
            static const TextList output{"OFF", "INT", "MIDI", "BOTH"};
            return &output;
        }
        case L::BeamPolarity: {
            static const TextList polarity{"STANDARD", "REVERSE"};
            return &polarity;
        }
        default: return nullptr;
    }
}

// The table is expanded from AllowedTable on the first call; a style outside 0..44 gets an empty
// choice set.
const ArpChoices& AllowedArp(int style) {
    static const std::vector<ArpChoices> table = [] {
        std::vector<ArpChoices> t;
        for (const AllowedRow& r : AllowedTable) t.push_back({Codes(r.motifs), Codes(r.beats)});
        return t;
    }();
    static const ArpChoices None;
    return style >= 0 && style < perf_keyboard::Styles ? table[style] : None;
}

bool PerfKeyboardOps::Apply(int offset, int value, const void* source) {
    using namespace perf_keyboard;
    // Every offset other than Style is written as a single value.
    if (offset != Style) return path_.apply(PerfKeyboardKind, block(), offset, value, source);
    const ArpChoices& allowed = AllowedArp(value);
    // Every row of the table allows at least one motif and one beat, so only a style outside the
    // table is refused here, with nothing written.
    if (allowed.motifs.empty() || allowed.beats.empty()) return false;
    // Style, motif and beat lie at consecutive offsets, so one write sets all three; style 8 gives
    // the bytes 8, 13, 4.
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(allowed.motifs.front()),
                                  static_cast<std::uint8_t>(allowed.beats.front())};
    return path_.applyBytes(PerfKeyboardKind, block(), Style, bytes);
}

KeyboardBlock PerfKeyboardOps::stored() const {
    const BlockRef ref = block();
    const Bytes bytes = images_.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, PerfKeyboardSize);
    KeyboardBlock out{};
    // Only the bytes that came back are copied; `out{}` leaves any remaining bytes at zero.
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), out.size()), out.begin());
    return out;
}

bool PerfKeyboardOps::Paste(const KeyboardBlock& bytes) {
    // The whole block is written from offset 0 as given, without the style check Apply makes.
    return path_.applyBytes(PerfKeyboardKind, block(), 0, bytes);
}

}  // namespace melkora
