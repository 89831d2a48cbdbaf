/*
 * Checks how a bank button and list row turn into bank-select MSB and LSB, a program, a group and
 * index, and the label and three-digit number shown. It also covers which rows a bank refuses and
 * the names of the bank buttons. The zone-geometry tests map a pointer's x position to a note and
 * to a key-range marker.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "catalogues/value_lists.h"
#include "system_performance/patch_banks.h"
#include "system_performance/zone_geometry.h"

using namespace melkora;

namespace {

// One ValueLists object is built on first use and shared by every test here.
const ValueLists& Lists() {
    static const ValueLists lists;
    return lists;
}

struct Case {
    bool rhythm;
    PatchBank bank;
    int item, row;
    int msb, lsb, program, group, index;
    const char* label;
    const char* number;
};

}  // namespace

// The number is always the row plus one, zero-padded to three digits. For GM-2, row 127 gives
// index 255, which is 128 + 127, and number "256".
TEST(PatchBanks, RowsSelectTheirBankAndName) {
    ExpansionBoards boards;
    // Slot B holds a board here, so expansion items 10 and 11 resolve while item 8 stays empty.
    boards.choose(BoardKind::Srjv, 1, 3);  // SR-JV80 board 3 in slot B
    const Case cases[] = {
        {false, PatchBank::User, 0, 5, 87, 0, 5, 0, 5, "USER", "006"},
        {false, PatchBank::Preset, 1, 9, 87, 65, 9, 2, 9, "PR-B", "010"},
        {false, PatchBank::Preset, 5, 127, 87, 69, 127, 6, 127, "PR-F", "128"},
        {false, PatchBank::Gm, 0, 42, 121, 2, 17, 8, 42, "GM-1", "043"},   // sound 42: program 17, variation 2
        {false, PatchBank::Gm, 1, 127, 121, 3, 127, 9, 255, "GM-2", "256"},
        {false, PatchBank::Gm, 1, 2, 121, 0, 61, 9, 130, "GM-2", "131"},
        {false, PatchBank::Card, 7, 0, 87, 39, 0, 17, 0, "CD-H", "001"},
        {false, PatchBank::Exp, 10, 4, 89, 4, 4, 28, 4, "SR-C", "005"},   // slot B, first bank
        {false, PatchBank::Exp, 11, 4, 89, 5, 4, 29, 4, "SR-D", "005"},   // slot B, second bank
        {true, PatchBank::User, 0, 3, 86, 0, 3, 0, 3, "USER", "004"},
        {true, PatchBank::Preset, 0, 13, 86, 70, 1, 7, 1, "PR-G", "002"},
        {true, PatchBank::Gm, 0, 4, 120, 0, 25, 8, 4, "GM-R", "005"},
        {true, PatchBank::Gm, 0, 8, 120, 0, 56, 8, 8, "GM-R", "009"},
        {true, PatchBank::Card, 2, 100, 86, 34, 100, 12, 100, "CD-C", "101"},
        {true, PatchBank::Exp, 10, 0, 88, 4, 0, 28, 0, "SR-C", "001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " row " + std::to_string(c.row));
        const auto e = PatchBankEntry(c.rhythm, c.bank, c.item, c.row, boards, Lists());
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(std::tie(e->msb, e->lsb, e->program, e->group, e->index),
                  std::tie(c.msb, c.lsb, c.program, c.group, c.index));
        EXPECT_EQ(e->label, c.label);
        EXPECT_EQ(e->number, c.number);
    }
}

// Each refused request yields an empty result. User rhythm rows stop at 3, preset patch items stop
// at 6 and user patch rows stop at 127. An expansion item whose slot holds an SRX board or no
// board is refused. The File bank never selects anything and has zero rows.
TEST(PatchBanks, WhatABankDoesNotOfferSelectsNothing) {
    ExpansionBoards boards;
    boards.choose(BoardKind::Srx, 0, 2);  // an SRX board has no bank select numbers here
    EXPECT_FALSE(PatchBankEntry(true, PatchBank::User, 0, 4, boards, Lists()));      // four user rhythm sets
    EXPECT_FALSE(PatchBankEntry(true, PatchBank::Preset, 0, 14, boards, Lists()));
    EXPECT_FALSE(PatchBankEntry(true, PatchBank::Gm, 0, 9, boards, Lists()));
    EXPECT_FALSE(PatchBankEntry(false, PatchBank::Preset, 7, 0, boards, Lists()));   // PR-A .. PR-G only
    EXPECT_FALSE(PatchBankEntry(false, PatchBank::User, 0, 128, boards, Lists()));
    EXPECT_FALSE(PatchBankEntry(false, PatchBank::Exp, 0, 0, boards, Lists()));     // the SRX board
    EXPECT_FALSE(PatchBankEntry(false, PatchBank::Exp, 8, 0, boards, Lists()));     // an empty SR-JV80 slot
    EXPECT_FALSE(PatchBankEntry(false, PatchBank::File, 0, 0, boards, Lists()));
    EXPECT_EQ(PatchBankRows(false, PatchBank::File), 0);
}

// Rhythm sets offer no preset bank buttons, yet their expansion list has 16 items, from "XP-A" to
// "SR-H".
TEST(PatchBanks, ListsOfTheBankButtons) {
    using Items = std::vector<std::string>;
    EXPECT_EQ(PatchBankItems(false, PatchBank::Preset, Lists()), (Items{"PR-A", "PR-B", "PR-C", "PR-D", "PR-E", "PR-F", "PR-G"}));
    EXPECT_EQ(PatchBankItems(false, PatchBank::Gm, Lists()), (Items{"GM-1", "GM-2"}));
    EXPECT_TRUE(PatchBankItems(true, PatchBank::Preset, Lists()).empty());
    const Items exp = PatchBankItems(true, PatchBank::Exp, Lists());
    ASSERT_EQ(exp.size(), 16u);
    EXPECT_EQ(exp.front(), "XP-A");
    EXPECT_EQ(exp.back(), "SR-H");
    EXPECT_EQ(PatchBankItems(false, PatchBank::Card, Lists()).back(), "CD-H");
}

// With white-key width 10, positions below 0 clamp to note 0 and those past the strip clamp to
// 127. A black key starts 0.7 width into its white key, so 7.0 is note 1. An octave spans 70, so
// 70 is note 12. The strip is 75 white keys, or 750, and note 61 starts at 5 × 70 + 7 = 357.
TEST(ZoneGeometry, NoteUnderThePointer) {
    constexpr double W = 10.0;
    const std::pair<double, int> cases[] = {
        {-5.0, 0},  {0.0, 0},  {6.9, 0},  {7.0, 1},  {9.9, 1},   {10.0, 2},    {29.9, 4},
        {30.0, 5},  {70.0, 12}, {739.9, 126}, {740.0, 127}, {749.9, 127}, {5000.0, 127},
    };
    for (auto [x, note] : cases) EXPECT_EQ(zones::NoteAt(x, W), note) << "x " << x;
    EXPECT_DOUBLE_EQ(zones::StripWidth(W), 750.0);
    EXPECT_DOUBLE_EQ(zones::KeyLeft(61, W), 357.0);  // C#4
}

// The boolean picks which half of the strip the pointer is in. Positions near a marker on the
// matching side select it, and others select nothing. With equal limits, only the half decides.
TEST(ZoneGeometry, MarkersAndLimits) {
    using zones::Marker;
    constexpr double W = 10.0, M = 4.0;
    // Lower C0 (12) at x 70, upper C1 (24) at x 140.
    EXPECT_EQ(zones::MarkerAt(71, true, 12, 24, W, M), Marker::Lower);
    EXPECT_EQ(zones::MarkerAt(143.9, true, 12, 24, W, M), Marker::Upper);
    EXPECT_EQ(zones::MarkerAt(74, false, 12, 24, W, M), Marker::None);
    EXPECT_EQ(zones::MarkerAt(100, false, 12, 24, W, M), Marker::None);
    // Equal limits: the half of the strip decides.
    EXPECT_EQ(zones::MarkerAt(70, true, 12, 12, W, M), Marker::Lower);
    EXPECT_EQ(zones::MarkerAt(70, false, 12, 12, W, M), Marker::Upper);

    // A lower limit may rise to the upper one but not past it, and an upper limit may fall to the
    // lower one. No marker accepts no value.
    EXPECT_TRUE(zones::AcceptsLimit(Marker::Lower, 24, 12, 24));
    EXPECT_FALSE(zones::AcceptsLimit(Marker::Lower, 25, 12, 24));
    EXPECT_TRUE(zones::AcceptsLimit(Marker::Upper, 12, 12, 24));
    EXPECT_FALSE(zones::AcceptsLimit(Marker::Upper, 11, 12, 24));
    EXPECT_FALSE(zones::AcceptsLimit(Marker::None, 20, 12, 24));
}
