/*
 * Tests RuleText, which renders a stored value under a Rule with an optional text list, at each
 * rule's boundary values. It also tests Encode and Decode for the Nibble2 and Nibble4 widths: the
 * byte order they write and how a short input is read.
 */
#include <gtest/gtest.h>

#include "ground/display_rules.h"
#include "ground/images.h"

using namespace melkora;

TEST(DisplayRules, EachRuleWithItsBoundaries) {
    const TextList twoWords{"POLY", "MONO"};
    // Rate shows plain numbers up to 127 and list entries from 128, so 128 empty entries come
    // first. Value 149 is past both list entries and gives "".
    TextList tempoNotes(128, "");
    tempoNotes.insert(tempoNotes.end(), {"64th Tr", "64th"});
    // Cases pair boundaries. Centred and Pan both take 64 as their midpoint, and ChannelOrOff
    // turns to "OFF" from 16 up to 127.
    struct Case {
        Rule rule;
        int value;
        const TextList* list;
        const char* text;
    } cases[] = {
        {Rule::Number, 0, nullptr, "0"},          {Rule::Centred, 1, nullptr, "-63"},
        {Rule::Centred, 64, nullptr, "0"},        {Rule::Centred, 127, nullptr, "63"},
        {Rule::Keyfollow, 54, nullptr, "-100"},   {Rule::Keyfollow, 84, nullptr, "200"},
        {Rule::Negated, 12, nullptr, "-12"},      {Rule::Negated, 0, nullptr, "0"},
        {Rule::PlusOne, 9, nullptr, "10"},        {Rule::RandomPitch, 9, nullptr, "9"},
        {Rule::RandomPitch, 10, nullptr, "10"},   {Rule::RandomPitch, 19, nullptr, "100"},
        {Rule::RandomPitch, 20, nullptr, "200"},  {Rule::RandomPitch, 30, nullptr, "1200"},
        {Rule::Pan, 0, nullptr, "L64"},           {Rule::Pan, 63, nullptr, "L1"},
        {Rule::Pan, 64, nullptr, "CNT"},          {Rule::Pan, 127, nullptr, "R63"},
        {Rule::Note, 0, nullptr, "C-1"},          {Rule::Note, 60, nullptr, "C4"},
        {Rule::Note, 127, nullptr, "G9"},         {Rule::FixOrNumber, 0, nullptr, "FIX"},
        {Rule::FixOrNumber, 7, nullptr, "7"},     {Rule::OffOrNumber, 0, nullptr, "OFF"},
        {Rule::OffOrNumber, 31, nullptr, "31"},   {Rule::Rate, 127, &tempoNotes, "127"},
        {Rule::Rate, 128, &tempoNotes, "64th Tr"}, {Rule::Rate, 149, &tempoNotes, ""},
        {Rule::LfoOffset, 0, nullptr, "-100"},    {Rule::LfoOffset, 4, nullptr, "100"},
        {Rule::LfoOffset, 5, nullptr, ""},        {Rule::List, 1, &twoWords, "MONO"},
        {Rule::List, 2, &twoWords, ""},           {Rule::ListPlusOne, 0, &twoWords, "MONO"},
        {Rule::ListReversed, 0, &twoWords, "MONO"}, {Rule::ListReversed, 1, &twoWords, "POLY"},
        {Rule::Switch, 0, nullptr, "[off]"},      {Rule::Switch, 1, nullptr, "[on]"},
        {Rule::ChannelOrOff, 0, nullptr, "1"},    {Rule::ChannelOrOff, 15, nullptr, "16"},
        {Rule::ChannelOrOff, 16, nullptr, "OFF"}, {Rule::ChannelOrOff, 127, nullptr, "OFF"},
        {Rule::VoicesOrFull, 63, nullptr, "63"},  {Rule::VoicesOrFull, 64, nullptr, "FULL"},
        {Rule::EffectSource, 0, nullptr, " PERFORM"}, {Rule::EffectSource, 3, nullptr, " PART 3"},
        {Rule::EffectSource, 16, nullptr, " PART 16"}, {Rule::BlankOrNumber, 0, nullptr, "_"},
        {Rule::BlankOrNumber, 4, nullptr, "4"},   {Rule::BendOrPatch, 24, nullptr, "24"},
        {Rule::BendOrPatch, 25, nullptr, "PTCH"}, {Rule::TimeOrPatch, 127, nullptr, "127"},
        {Rule::TimeOrPatch, 128, nullptr, "PTCH"}, {Rule::ListOrPatch, 1, &twoWords, "MONO"},
        {Rule::ListOrPatch, 12, &twoWords, ""},   {Rule::ListOrPatch, 13, &twoWords, "PTCH"},
        {Rule::MfxNumber, 0, nullptr, "MFX1"},    {Rule::MfxNumber, 2, nullptr, "MFX3"},
    };
    // Rules that take no list get an empty one.
    const TextList none;
    for (const Case& c : cases)
        EXPECT_EQ(RuleText(c.rule, c.value, c.list ? *c.list : none), c.text)
            << static_cast<int>(c.rule) << " " << c.value;
}

TEST(ParamStorage, NibblesAreMostSignificantFirst) {
    // 120 = 7 * 16 + 8, so the two nibbles are written 7 then 8.
    const Encoded tempo = Encode(Width::Nibble2, 120);
    ASSERT_EQ(tempo.count, 2);
    EXPECT_EQ(tempo.bytes[0], 7);
    EXPECT_EQ(tempo.bytes[1], 8);
    const Encoded wave = Encode(Width::Nibble4, 0x1234);
    EXPECT_EQ(Bytes(wave.span().begin(), wave.span().end()), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Decode(Width::Nibble4, wave.span()), 0x1234);
    EXPECT_EQ(Decode(Width::Nibble2, tempo.span()), 120);
    // A short image reads as if padded with zeros.
    EXPECT_EQ(Decode(Width::Nibble2, std::span<const std::uint8_t>(tempo.bytes, 1)), 0x70);
}
