/*
 * Tests the performance keyboard block: the text each value list gives, which arpeggio motifs and
 * beats each style allows, and how edits and pastes are checked, stored into keyboard set 64 and
 * sent. Edits go through PerfKeyboardOps, which works on the editor's edits and images. Every
 * outgoing message is captured as hex text so whole messages can be compared. Refused edits and
 * pastes must leave both the image and the sent list untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/display_rules.h"
#include "shell/editor.h"
#include "system_performance/perf_keyboard.h"
#include "../hex_text.h"

using namespace melkora;
using melkora::testing::Hex;

namespace {

// Keyboard set 64 (the temporary performance's) in the keyboard image.
constexpr int KeyboardAt = 64 * KeyboardSetSize;


// Maps list codes to their texts, so a test can compare readable names instead of codes.
std::vector<std::string> Names(const std::vector<int>& codes, const TextList& list) {
    std::vector<std::string> names;
    for (int c : codes) names.push_back(ListText(list, c));
    return names;
}

struct KeyboardEdit : ::testing::Test {
    Editor ed;
    // Built from ed's members, so it must be declared after ed, because members are constructed in
    // declaration order.
    PerfKeyboardOps ops{ed.edits, ed.images};
    std::vector<std::string> sent;
    void SetUp() override {
        // Records each message the link sends as hex text, in the order it was sent.
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(Hex(m)); };
    }
    // Reads one byte of the block; at() throws instead of reading past the image.
    int stored(int offset) const { return ed.images.KeyboardImage.at(KeyboardAt + offset); }
    std::string text(int offset, int value) const {
        // Text for a value on the keyboard row at this offset, using the editor's own list source.
        return RowText(*PerfKeyboardKind.row(offset), value, ed.listSource);
    }
};

}  // namespace

TEST(PerfKeyboardLists, TextsOfEveryList) {
    ValueLists lists;
    const struct {
        int offset, value;
        const char* text;
    } cases[] = {
        {0, 1, "SINGLE"},        {1, 7, "Z:7"},           {2, 18, "RYTHM GTR A"},  {2, 37, "BOSSA NOVA"},
        {2, 44, "LIMITLESS"},    {3, 15, "BASS CHORD 1"}, {3, 21, "BASS+UP 2"},    {3, 37, "BASS+UP+TOP"},
        {4, 10, "PORTA-A 01"},   {4, 35, "PORTA-B 15"},   {4, 61, "MUTE 01"},      {4, 70, "MUTE 10"},
        {4, 97, "BOSA NOVA"},    {4, 114, "HOUSE 2"},     {5, 100, "100 %"},       {6, 50, "50 %"},
        {7, 0, "REAL"},          {7, 1, "1"},             {7, 127, "127"},         {8, 61, "-3"},
        {8, 64, "0"},            {8, 67, "+3"},           {9, 0, "OFF"},           {9, 31, "CC# 31"},
        {9, 32, "CC# 33"},       {9, 94, "CC# 95"},       {9, 95, "PITCH BEND"},   {9, 100, "OCTAVE-DN"},
        {10, 3, "BOTH"},         {11, 1, "REVERSE"},      {12, 0, "0"},            {13, 127, "127"},
    };
    // Row 9 value 32 shows "CC# 33", so from code 32 onward the shown number is one above the
    // code.
    for (const auto& c : cases)
        EXPECT_EQ(RowText(*PerfKeyboardKind.row(c.offset), c.value, lists), c.text) << c.offset << " " << c.value;
    // Every list entry exists up to the row's end, and nothing past it.
    for (const Row& row : PerfKeyboardKind.rows) {
        // Only list rows have entries to check; the other rows are skipped.
        if (row.rule != Rule::List) continue;
        // row.hi is the highest value the row takes, so its entry must exist.
        EXPECT_FALSE(RowText(row, row.hi, lists).empty()) << row.caption;
    }
    // One past each list row's hi has no text: 45 for row 2, 38 for row 3, 115 for row 4 and 101
    // for row 9.
    EXPECT_EQ(RowText(*PerfKeyboardKind.row(2), 45, lists), "");
    EXPECT_EQ(RowText(*PerfKeyboardKind.row(3), 38, lists), "");
    EXPECT_EQ(RowText(*PerfKeyboardKind.row(4), 115, lists), "");
    EXPECT_EQ(RowText(*PerfKeyboardKind.row(9), 101, lists), "");
}

TEST(PerfKeyboardLists, WhatEachStyleAllows) {
    ValueLists lists;
    const TextList& motifs = lists.list(ListId::ArpMotif);
    const TextList& beats = lists.list(ListId::ArpBeat);
    EXPECT_EQ(Names(AllowedArp(14).motifs, motifs), std::vector<std::string>{"BASS+UP 2"});
    EXPECT_EQ(Names(AllowedArp(14).beats, beats), (std::vector<std::string>{"SEQ-A 1", "SEQ-C 1"}));
    const struct {
        int style;
        std::vector<int> motifs, beats;
    } cases[] = {
        {2, {}, {2}},
        {5, {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}, {7, 8, 9}},
        {21, {14}, {69, 70, 71, 76}},
        {33, {0, 1, 2, 13}, {94}},
        {36, {3, 7, 28, 29, 30}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 96}},
    };
    for (const auto& c : cases) {
        // An empty motif list in a case means the motifs are not checked there; the loop below
        // still requires every style to allow some.
        if (!c.motifs.empty()) {
            EXPECT_EQ(AllowedArp(c.style).motifs, c.motifs) << c.style;
        }
        EXPECT_EQ(AllowedArp(c.style).beats, c.beats) << c.style;
    }
    // The counts are one more than the highest codes of rows 3 and 4, which are 37 and 114.
    EXPECT_EQ(AllowedArp(0).motifs.size(), 38u);
    EXPECT_EQ(AllowedArp(44).beats.size(), 115u);
    // Every style allows something, and only codes its lists hold.
    for (int s = 0; s < perf_keyboard::Styles; ++s) {
        // ASSERT stops at the first empty style, so the per-code checks never run on an empty
        // list.
        ASSERT_FALSE(AllowedArp(s).motifs.empty() || AllowedArp(s).beats.empty()) << s;
        for (int m : AllowedArp(s).motifs) EXPECT_FALSE(ListText(motifs, m).empty()) << s;
        for (int b : AllowedArp(s).beats) EXPECT_FALSE(ListText(beats, b).empty()) << s;
    }
    // Outside 0 to Styles - 1 both lists come back empty, with no failure.
    EXPECT_TRUE(AllowedArp(45).motifs.empty());
    EXPECT_TRUE(AllowedArp(-1).beats.empty());
}

TEST_F(KeyboardEdit, AStyleStoresAndSendsStyleMotifAndBeatAsOneMessage) {
    // Setting the style also sets motif and beat: style 14 allows only motif 21, "BASS+UP 2", and
    // beat 36 is stored with it.
    ASSERT_TRUE(ops.Apply(perf_keyboard::Style, 14));
    EXPECT_EQ(stored(2), 14);
    EXPECT_EQ(stored(3), 21);
    EXPECT_EQ(stored(4), 36);
    // Offsets 2 to 4 go out in one message with data 0E 15 24, which is 14, 21, 36. The byte
    // before F7 makes address plus data a multiple of 128: 10+00+40+02+0E+15+24 is 153, and 153 +
    // 0x67 (103) is 256.
    EXPECT_EQ(sent, std::vector<std::string>{"F0 41 10 00 10 12 10 00 40 02 0E 15 24 67 F7"});
    EXPECT_EQ(text(2, stored(2)), "SYNTH BASS");
}

TEST_F(KeyboardEdit, EveryOtherFieldIsOneByteAtItsOffset) {
    const struct {
        int offset, value;
        const char* message;
    } cases[] = {
        {0, 1, "F0 41 10 00 10 12 10 00 40 00 01 2F F7"},
        {8, 67, "F0 41 10 00 10 12 10 00 40 08 43 65 F7"},
        {13, 100, "F0 41 10 00 10 12 10 00 40 0D 64 3F F7"},
    };
    // Each of these fields goes out alone, with its offset as the last address byte, for example
    // offset 13 as 0D with value 100 as 64.
    for (const auto& c : cases) {
        sent.clear();
        ASSERT_TRUE(ops.Apply(c.offset, c.value));
        EXPECT_EQ(stored(c.offset), c.value);
        EXPECT_EQ(sent, std::vector<std::string>{c.message});
    }
}

TEST_F(KeyboardEdit, RefusedEditsChangeNothing) {
    const auto before = ops.stored();
    EXPECT_FALSE(ops.Apply(perf_keyboard::Style, 45));  // no such style
    // Block offsets run from 0 to 13, so offset 14 is past the block.
    EXPECT_FALSE(ops.Apply(14, 0));                     // past the block
    EXPECT_FALSE(ops.Apply(5, 128));                    // not a byte
    // stored() copies the whole block, so comparing the two copies shows that no byte changed.
    EXPECT_EQ(ops.stored(), before);
    EXPECT_TRUE(sent.empty());
}

TEST_F(KeyboardEdit, APasteIsOneMessageOfTheWholeBlock) {
    // Fourteen bytes for offsets 0 to 13; bytes 2 to 4 are style 14 with its motif and beat.
    KeyboardBlock copy{1, 2, 14, 21, 36, 50, 60, 1, 62, 95, 3, 1, 70, 90};
    ASSERT_TRUE(ops.Paste(copy));
    EXPECT_EQ(ops.stored(), copy);
    ASSERT_EQ(sent.size(), 1u);
    // 38 characters are the first 13 bytes of hex text with spaces between them: the header,
    // address 10 00 40 00 and the first three data bytes.
    EXPECT_EQ(sent[0].substr(0, 38), "F0 41 10 00 10 12 10 00 40 00 01 02 0E");
    // 0x80 is out of range for a byte of the block, so the whole paste is refused and nothing is
    // sent.
    copy[3] = 0x80;
    sent.clear();
    EXPECT_FALSE(ops.Paste(copy));
    EXPECT_TRUE(sent.empty());
}
