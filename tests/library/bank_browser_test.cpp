// The bank windows' rows: what each bank button and list item offers, what
// choosing a row sends, and renaming a user entry.
#include <gtest/gtest.h>

#include "device_link/sysex.h"
#include "library/bank_browser.h"
#include "shell/editor.h"
#include "../hex_text.h"

using namespace melkora;
using melkora::testing::Hex;

namespace {

// Fixture: an editor whose catalogues are loaded with no resource folder, with every message the
// link sends recorded as hex text so cases can compare whole messages as strings.
struct BankBrowser : ::testing::Test {
    Editor ed;
    std::vector<std::string> sent;
    BankBrowser() {
        ed.catalogues.LoadCatalogues(ed.images, ed.boards, "");
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(Hex(m)); };
    }
    // Fetches row n of a bank window's list for a kind, bank and list item; EXPECT_LT reports the
    // bad row before rows.at throws on it.
    BankEntry row(BankKind kind, PatchBank bank, int item, int n) {
        const auto rows = BankRows(kind, bank, item, ed.boards, ed.lists);
        EXPECT_LT(n, static_cast<int>(rows.size()));
        return rows.at(n);
    }
};

}  // namespace

// Each case checks the bank select bytes, group and index a row carries, and its label and shown
// number. The number is index plus one, three digits wide; the rhythm window pads to two (index 3
// shows 04), yet card index 127 shows 128. Performance presets split the index over lists of 32:
// index 31 stays at lsb 64 with program 31, while index 35 moves to lsb 65 with program 35 − 32 =
// 3.
TEST_F(BankBrowser, RowsOfEveryKind) {
    struct Case {
        BankKind kind;
        PatchBank bank;
        int item, row;
        int msb, lsb, program, group, index;
        const char* label;
        const char* number;
    } cases[] = {
        {BankKind::Patch, PatchBank::User, 0, 5, 87, 0, 5, 0, 5, "USER", "006"},
        {BankKind::Patch, PatchBank::Preset, 6, 0, 87, 70, 0, 7, 0, "PR-G", "001"},
        {BankKind::Patch, PatchBank::Gm, 1, 0, 121, 0, 60, 9, 128, "GM-2", "129"},  // GM2 sound 128
        {BankKind::Patch, PatchBank::Card, 2, 3, 87, 34, 3, 12, 3, "CD-C", "004"},
        // Performances by index: cell row 3 of the third pair is 35.
        {BankKind::Performance, PatchBank::User, 0, PerfIndexOfCell(3, 5), 85, 0, 35, 0, 35, "USER", "036"},
        {BankKind::Performance, PatchBank::Preset, 0, 31, 85, 64, 31, 1, 31, "PR-A", "032"},
        {BankKind::Performance, PatchBank::Preset, 0, PerfIndexOfCell(3, 5), 85, 65, 3, 1, 35, "PR-B", "036"},
        {BankKind::Performance, PatchBank::Card, 1, 63, 85, 33, 63, 3, 63, "CD-B", "064"},
        // The rhythm window's short banks: two-digit numbers, the GM sets labelled "GM".
        {BankKind::Rhythm, PatchBank::User, 0, 3, 86, 0, 3, 0, 3, "USER", "04"},
        {BankKind::Rhythm, PatchBank::Preset, 0, 5, 86, 66, 1, 3, 1, "PR-C", "02"},
        {BankKind::Rhythm, PatchBank::Gm, 0, 4, 120, 0, 25, 8, 4, "GM", "05"},
        {BankKind::Rhythm, PatchBank::Card, 7, 127, 86, 39, 127, 17, 127, "CD-H", "128"},
    };
    // SCOPED_TRACE tags any failure with the row's label and row number.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.row));
        const BankEntry e = row(c.kind, c.bank, c.item, c.row);
        // std::tie compares the five fields at once, so a failure prints both tuples.
        EXPECT_EQ(std::tie(e.msb, e.lsb, e.program, e.group, e.index),
                  std::tie(c.msb, c.lsb, c.program, c.group, c.index));
        EXPECT_EQ(e.label, c.label);
        EXPECT_EQ(e.number, c.number);
    }
    EXPECT_EQ(PerfIndexOfCell(3, 5), 35);
}

// An unchosen list item (-1), the file bank and an expansion bank with no board all give empty
// lists rather than an error. A user patch bank has 128 rows and the rhythm user bank four.
TEST_F(BankBrowser, RowCountsAndLists) {
    struct Case {
        BankKind kind;
        PatchBank bank;
        int item;
        std::size_t rows;
    } cases[] = {
        {BankKind::Patch, PatchBank::User, 0, 128},      {BankKind::Patch, PatchBank::Preset, -1, 0},  // no item chosen yet
        {BankKind::Patch, PatchBank::File, 0, 0},        {BankKind::Performance, PatchBank::Preset, 0, 64},
        {BankKind::Rhythm, PatchBank::User, 0, 4},       {BankKind::Rhythm, PatchBank::Preset, 0, 14},
        {BankKind::Rhythm, PatchBank::Gm, 0, 9},         {BankKind::Rhythm, PatchBank::Exp, 0, 0},      // no board
    };
    for (const Case& c : cases) EXPECT_EQ(BankRows(c.kind, c.bank, c.item, ed.boards, ed.lists).size(), c.rows);

    using Items = std::vector<std::string>;
    // Patch presets end with PR-G and performance cards start at CD-A. Performance presets and
    // rhythm GM have no item list, and rhythm expansion lists sixteen items.
    EXPECT_EQ(BankListItems(BankKind::Patch, PatchBank::Preset, ed.lists).back(), "PR-G");
    EXPECT_EQ(BankListItems(BankKind::Performance, PatchBank::Card, ed.lists).front(), "CD-A");
    EXPECT_EQ(BankListItems(BankKind::Performance, PatchBank::Preset, ed.lists), Items{});
    EXPECT_EQ(BankListItems(BankKind::Rhythm, PatchBank::Gm, ed.lists), Items{});
    EXPECT_EQ(BankListItems(BankKind::Rhythm, PatchBank::Exp, ed.lists).size(), 16u);
}

// Buttons come in strip order, and captions and tips are compared character for character, spacing
// included, so any change to that text fails here.
TEST_F(BankBrowser, ButtonsInStripOrderWithTheirTips) {
    std::vector<std::string> captions, tips;
    for (const BankButton& b : BankButtons(BankKind::Rhythm)) captions.push_back(b.caption), tips.push_back(b.tip);
    EXPECT_EQ(captions, (std::vector<std::string>{"USER", "PSET", "GM", "CARD", "EXP", "FILE"}));
    EXPECT_EQ(tips, (std::vector<std::string>{"Rythm  User Bank", "Rhythm Preset Banks", "Rythm GM Bank", "Rythm Card Banks",
                                              "Rythm Exp Cards Banks", ""}));
    ASSERT_EQ(BankButtons(BankKind::Performance).size(), 4u);
    EXPECT_STREQ(BankButtons(BankKind::Performance)[2].caption, "CARD");
    EXPECT_STREQ(BankButtons(BankKind::Patch)[2].tip, "Pats GM Bank");
}

// Whether a label is known depends on the window kind: PSET is found for rhythm but not for
// patches, PR-A is not found for rhythm, and FILE is not found for performances.
TEST_F(BankBrowser, BanksByTheirLabel) {
    struct Case {
        BankKind kind;
        const char* label;
        bool found;
        PatchBank bank;
        int item;
    } cases[] = {
        {BankKind::Patch, "USER", true, PatchBank::User, 0},      {BankKind::Patch, "GM-2", true, PatchBank::Gm, 1},
        {BankKind::Patch, "PR-G", true, PatchBank::Preset, 6},    {BankKind::Patch, "SR-H", true, PatchBank::Exp, 15},
        {BankKind::Patch, "PSET", false, PatchBank::User, 0},     {BankKind::Rhythm, "PSET", true, PatchBank::Preset, 0},
        {BankKind::Rhythm, "GM", true, PatchBank::Gm, 0},         {BankKind::Rhythm, "PR-A", false, PatchBank::User, 0},
        {BankKind::Performance, "CD-B", true, PatchBank::Card, 1}, {BankKind::Performance, "FILE", false, PatchBank::User, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto choice = BankByLabel(c.kind, c.label, ed.lists);
        // ASSERT ends the whole test on a mismatch, so no later case runs and a missing choice is
        // never dereferenced.
        ASSERT_EQ(choice.has_value(), c.found);
        if (choice) {
            EXPECT_EQ(std::pair(choice->bank, choice->item), std::pair(c.bank, c.item));
        }
    }
}

// Choosing a row sends one DT1 message whose three data bytes are the row's msb, lsb and program.
// For GM-2 row 0, 79 00 3C is 121, 0, 60; the checksum 39 is 128 minus (12+79+3C) mod 128, that is
// 128 − 71 = 57.
TEST_F(BankBrowser, ChoosingARowSendsItsBankSelect) {
    struct Case {
        BankKind kind;
        PatchBank bank;
        int item, row;
        const char* message;
    } cases[] = {
        {BankKind::Patch, PatchBank::Gm, 1, 0, "F0 41 10 00 10 12 00 00 00 12 79 00 3C 39 F7"},
        {BankKind::Performance, PatchBank::Preset, 0, 35, "F0 41 10 00 10 12 00 00 00 0E 55 41 03 59 F7"},
        {BankKind::Rhythm, PatchBank::Gm, 0, 4, "F0 41 10 00 10 12 00 00 00 12 78 00 19 5D F7"},
    };
    for (const Case& c : cases) {
        // Cleared per case so each case sees only its own message.
        sent.clear();
        EXPECT_TRUE(SelectBankRow(ed, c.kind, row(c.kind, c.bank, c.item, c.row)));
        EXPECT_EQ(sent, std::vector<std::string>{c.message});
    }
    // A row whose msb is zero is refused: SelectBankRow returns false and sends nothing.
    BankEntry none = row(BankKind::Patch, PatchBank::User, 0, 0);
    none.msb = 0;
    sent.clear();
    EXPECT_FALSE(SelectBankRow(ed, BankKind::Patch, none));
    EXPECT_TRUE(sent.empty());
}

// Renaming sends one message holding the entry's name address and twelve name bytes, and the
// catalogue then reports the stored name for that row.
TEST_F(BankBrowser, RenamingAUserEntrySendsTwelveBytesAndTheCatalogueFollows) {
    struct Case {
        BankKind kind;
        int n;
        const char* text;
        const char* stored;
        const char* address;
    } cases[] = {
        {BankKind::Patch, 5, "Pad", "Pad         ", "30 05 00 00"},
        {BankKind::Performance, 35, "A long performance", "A long perfo", "20 23 00 00"},
        {BankKind::Rhythm, 3, "Kit", "Kit         ", "40 30 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sent.clear();
        const auto name = RenameUserEntry(ed, c.kind, c.n, c.text);
        ASSERT_TRUE(name);
        EXPECT_EQ(*name, c.stored);
        ASSERT_EQ(sent.size(), 1u);
        // Each byte takes three characters of hex text, so characters 18 to 28 are the four
        // address bytes after the six header bytes; performance entry 35 gives 23 in the second
        // address byte.
        EXPECT_EQ(sent[0].substr(18, 11), c.address);
        // The expected length is 29 characters for header and address, three for each of the
        // twelve name bytes, and six for the checksum and F7.
        EXPECT_EQ(sent[0].size(), std::string("F0 41 10 00 10 12 aa aa aa aa").size() + 3 * 12 + 6);
        const BankEntry e = row(c.kind, PatchBank::User, 0, c.n);
        // BankRowName reads the catalogue, so this shows the catalogue already holds the new name.
        EXPECT_EQ(BankRowName(ed.catalogues, c.kind, e), c.stored);
    }
    sent.clear();
    // Both refusals happen before anything is sent, so sent stays empty.
    EXPECT_FALSE(RenameUserEntry(ed, BankKind::Patch, 5, "P\xE2\x99\xAA" "d"));  // no plain form: refused
    EXPECT_FALSE(RenameUserEntry(ed, BankKind::Rhythm, 4, "Kit"));       // four user rhythm sets
    EXPECT_TRUE(sent.empty());
}
