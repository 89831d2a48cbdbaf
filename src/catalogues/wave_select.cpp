/*
 * Holds the wave selection's rules apart from its window: the category jump tables, the stored
 * layout of a wave choice, the list line texts, the caption and the column count. A stored choice
 * is one group type byte followed by Nibble4 fields for group ID, wave L and wave R, which
 * ReadWaveChoice reads at offsets 1, 5 and 9 and WaveChoiceBytes writes in the same order.
 */
#include "catalogues/wave_select.h"

#include <algorithm>

#include "ground/display_rules.h"
#include "ground/edit_context.h"
#include "ground/param_table.h"

namespace melkora {

namespace {

// Each entry's number is the internal wave the list jumps to when that menu entry is picked.
constexpr WaveJump Piano[] = {{"&A. Piano", 0}, {"&Rhodes", 28}, {"&Wurly", 43}, {"&E. Piano", 49}};
constexpr WaveJump Keyboard[] = {{"&Clav", 70}, {"&Harpsi", 84}};
constexpr WaveJump Organ[] = {{"&Jazz", 87}, {"&Full", 97}, {"&Rock", 99}, {"R&otary", 119}};
constexpr WaveJump Guitar[] = {{"&Nylon", 122}, {"&Steel", 132},       {"&Jazz", 150},
                               {"&Clean", 176}, {"&Drive", 179},       {"&Harp", 203},
                               {"Sita&r", 214}, {"Sham - &Koto", 223}, {"&Guitar Noise", 606}};
constexpr WaveJump BrassWind[] = {{"&Flute", 281}, {"&Shahuhachi", 295},    {"&Clarinet-Oboe", 298}, {"Sa&x", 0},
                                  {"&Brass Section", 351}, {"&Trumpet", 376}, {"&Horn", 398}};
constexpr WaveJump Strings[] = {{"&Violin", 397}, {"&Cello", 403}, {"&Pizz", 410}, {"&Strings", 411}};
constexpr WaveJump Voice[] = {{"&Voice Ah-Oh", 446}, {"&Choir", 459}};
constexpr WaveJump Synth[] = {{"&Wave", 506}, {"&Synth Saw", 528}, {"S&quare", 547}, {"&Noise", 572}};
constexpr WaveJump Drums[] = {{"&Snare", 562},         {"&Kick", 721},         {"&Tom", 745},
                              {"&Open Hat", 792},      {"&Hi Hat", 775},       {"C&laps", 813},
                              {"&Cymbals", 813},       {"Co&wbell", 839},      {"&Loop", 864},
                              {"Reverse Snare", 888},  {"Reverse Tom", 980},   {"Reverse Hat", 1008}};
constexpr WaveJump SoundFx[] = {{"&Bells", 0}};

// Appends the e.count bytes of the Width::Nibble4 encoding to the end of `bytes`; the caller's
// call order sets the field order.
void PutQuad(Bytes& bytes, int value) {
    const Encoded e = Encode(Width::Nibble4, value);
    bytes.insert(bytes.end(), e.bytes, e.bytes + e.count);
}

}  // namespace

// A category with an empty span, here Bass, shows no menu and jumps straight to its own wave, 232;
// the others carry 0 there and use their entries.
const std::array<WaveCategory, 11> WaveCategories = {{
    {"Piano", Piano, 0},
    {"Keyboard", Keyboard, 0},
    {"Organ", Organ, 0},
    {"Guitar", Guitar, 0},
    {"Bass", {}, 232},
    {"Brass-Wd", BrassWind, 0},
    {"Strings", Strings, 0},
    {"Voice", Voice, 0},
    {"Synth", Synth, 0},
    {"Drums", Drums, 0},
    {"Sound FX", SoundFx, 0},
}};

WaveChoice ReadWaveChoice(std::span<const std::uint8_t> bytes) {
    // An offset at or past the end decodes as 0, so a short or empty span gives zeros instead of
    // reading past it.
    auto quad = [&](std::size_t at) { return at < bytes.size() ? Decode(Width::Nibble4, bytes.subspan(at)) : 0; };
    WaveChoice c;
    c.groupType = bytes.empty() ? 0 : bytes[0];
    c.groupId = quad(1);
    c.wave[0] = quad(5);
    c.wave[1] = quad(9);
    return c;
}

Bytes WaveChoiceBytes(const WaveChoice& choice, bool withR) {
    // Masking to seven bits keeps the type below 0x80, e.g. 0x85 is stored as 0x05.
    Bytes bytes{static_cast<std::uint8_t>(choice.groupType & 0x7F)};
    PutQuad(bytes, choice.groupId);
    PutQuad(bytes, choice.wave[0]);
    // Without R the bytes stop after wave L: 1 + 4 + 4 = 9; with it 13.
    if (withR) PutQuad(bytes, choice.wave[1]);
    return bytes;
}

std::string WaveLineText(int groupType, const WaveList& list, int number) {
    // Group 0 is the internal list, whose entries already start with their number; other groups
    // get it prepended, e.g. wave 12 named "Pad" gives "12 Pad".
    if (groupType == 0) return list.name(number);
    return std::to_string(number) + " " + list.name(number);
}

std::string WaveSelectCaption(WaveSelectType type, int mode, int part, int tone, int key, int waveSlot, int splitKey) {
    // Only performance mode edits a part's patch or rhythm set.
    const bool inPerformance = mode == PerformanceMode;
    const std::string inPart = " [Part " + std::to_string(part + 1) + "]";
    switch (type) {
        case WaveSelectType::Tone:
            // Outside performance mode a blank stands in the part's place, so tone 0 reads "Patch
            // Tone: 1  Wave Select" with two blanks; the other two captions add nothing there.
            return "Patch Tone: " + std::to_string(tone + 1) + (inPerformance ? inPart : " ") + " Wave Select";
        case WaveSelectType::Rhythm:
            return "Rhythm Tone: " + NoteName(key + 21) + " Wave: " + std::to_string(waveSlot + 1) +
                   (inPerformance ? inPart : "") + " Wave Select";
        case WaveSelectType::Sample:
            return "Partial Split Key: " + std::to_string(splitKey + 1) + (inPerformance ? inPart : "") +
                   " Sample Select";
    }
    return {};
}

// Division rounds down: 5000 twips gives 2 columns, and 1799 or less gives 0, which the max lifts
// to 1.
int WaveListColumns(int windowWidthTwips) { return std::max(1, windowWidthTwips / 1800); }

}  // namespace melkora
