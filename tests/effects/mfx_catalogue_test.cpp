/*
 * Tests the multi-effect catalogue: the flat list from MfxParams, its per-type slices from
 * MfxTypeLayout and FindMfxParam, and MfxDestinations. The consistency test walks each type's
 * layout in order and recomputes the column and row each param must have. It then compares those
 * against the stored positions and the column and heading limits. Other tests pin exact labels and
 * headings, the ranges of labels that recur across types, the word lists as rendered by
 * MfxParamText, and the destination names.
 */
#include <gtest/gtest.h>

#include <set>

#include "catalogues/value_lists.h"
#include "effects/mfx_catalogue.h"

using namespace melkora;

// Every type's table: slots once each, the columns' limits, positions that
// follow from the order, ranges inside their rules, word lists whole.
TEST(MfxCatalogue, EveryTypeIsConsistent) {
    // The flat list must be sorted by type, so each type's params form one unbroken run.
    int previousType = 0;
    for (const MfxParam& p : MfxParams()) {
        EXPECT_GE(p.type, previousType) << "types out of order at " << p.type;
        previousType = p.type;
    }
    // Type 0 is left out here and must have an empty layout, as checked after the loop.
    for (int type = 1; type < MfxTypes; ++type) {
        SCOPED_TRACE(type);
        const auto params = MfxTypeLayout(type);
        ASSERT_FALSE(params.empty());
        std::set<int> slots;
        // Index 0 is the left column and index 1 the right. row starts at -1, so the first param
        // lands at position 1 whether or not it has a heading. A later heading skips a row: a
        // heading, then a plain param, then another heading gives positions 1, 2 and 4.
        int count[2] = {}, headings[2] = {}, row[2] = {-1, -1};
        bool right = false;
        for (const MfxParam& p : params) {
            EXPECT_TRUE(slots.insert(p.slot).second) << "slot " << p.slot << " twice";
            EXPECT_GE(p.slot, 0);
            EXPECT_LT(p.slot, MfxSlots);
            // c is 1 for the right column and 0 for the left, and it indexes the counters above.
            const int c = p.column == MfxColumn::Right;
            // Every left-column param must come before any right-column one in layout order.
            EXPECT_FALSE(right && c == 0) << "left after right at slot " << p.slot;
            right = right || c == 1;
            ++count[c];
            // A heading takes the row above its group; a column without one
            // at the top leaves its first row empty.
            if (!p.heading.empty()) ++headings[c], ++row[c];
            else if (row[c] < 0) row[c] = 0;
            EXPECT_EQ(p.position, ++row[c]) << "slot " << p.slot;
            EXPECT_FALSE(p.label.empty()) << "slot " << p.slot;
            EXPECT_GE(p.max(), 1) << "slot " << p.slot;
            // The largest value must be at least 1 and within what the rule allows for this word
            // list.
            EXPECT_LE(p.max(), FxRuleLimit(p.rule, p.words)) << "slot " << p.slot;
            // For a word rule, the largest value is the list's last index and every word up to it
            // must be non-empty. Any other rule must carry no words.
            if (p.rule == FxRule::Words) {
                EXPECT_EQ(p.max(), WordCount(p.words) - 1) << "slot " << p.slot;
                for (int i = 0; i <= p.max(); ++i) EXPECT_FALSE(WordAt(p.words, i).empty()) << "slot " << p.slot;
            } else {
                EXPECT_TRUE(p.words.empty()) << "slot " << p.slot;
            }
        }
        EXPECT_LE(count[0], MfxLeftParams);
        EXPECT_LE(count[1], MfxRightParams);
        EXPECT_LE(headings[0], MfxLeftHeadings);
        EXPECT_LE(headings[1], MfxRightHeadings);
        // The right column is used exactly when the type has more params than the left column
        // holds.
        EXPECT_EQ(count[1] > 0, count[0] + count[1] > MfxLeftParams);
    }
    EXPECT_TRUE(MfxTypeLayout(0).empty());
    EXPECT_TRUE(MfxTypeLayout(MfxTypes).empty());
}

// Types 2 and 3, 53 and 54, 79 and 80 differ only in their first heading.
TEST(MfxCatalogue, PairsDifferOnlyInTheFirstHeading) {
    // Each pair must match in slot, label, rule, range, words and position.
    for (auto [a, b] : {std::pair{2, 3}, {53, 54}, {79, 80}}) {
        const auto pa = MfxTypeLayout(a), pb = MfxTypeLayout(b);
        ASSERT_EQ(pa.size(), pb.size()) << a;
        for (std::size_t i = 0; i < pa.size(); ++i) {
            EXPECT_EQ(pa[i].slot, pb[i].slot) << a << " " << i;
            EXPECT_EQ(pa[i].label, pb[i].label) << a << " " << i;
            EXPECT_EQ(pa[i].rule, pb[i].rule) << a << " " << i;
            EXPECT_EQ(pa[i].max(), pb[i].max()) << a << " " << i;
            EXPECT_EQ(pa[i].words, pb[i].words) << a << " " << i;
            EXPECT_EQ(pa[i].position, pb[i].position) << a << " " << i;
            // Read as a condition, the headings must differ at index 0 and be equal at every later
            // index.
            EXPECT_EQ(pa[i].heading == pb[i].heading, i > 0) << a << " " << i;
        }
    }
}

TEST(MfxCatalogue, RangesOfTheRecurringLabels) {
    for (const MfxParam& p : MfxParams()) {
        SCOPED_TRACE(std::to_string(p.type) + " " + std::to_string(p.slot));
        // The checks are keyed on label text, so renaming a label would drop its param from the
        // check without any failure.
        if (p.label == "HF Damp") {
            EXPECT_EQ(p.max(), 17);
        } else if (p.label == "Balance") {
            EXPECT_EQ(p.max(), 100);
        } else if (p.label == "Cutoff") {
            // Cutoff reaches 14 in type 85 and 127 in type 87, and 16 in every other type. It uses
            // the Plain rule only in type 87.
            EXPECT_EQ(p.max(), p.type == 85 ? 14 : p.type == 87 ? 127 : 16);
            EXPECT_EQ(p.rule == FxRule::Plain, p.type == 87);
        }
    }
}

// Labels and headings as the window shows them, blanks and spellings kept.
TEST(MfxCatalogue, LabelsAndHeadingsKeptExactly) {
    // Comparisons are exact, so trailing blanks and the spellings given, such as "Treshold" and
    // "HF Dump", must be kept. A label and its heading may differ, as in type 8 slot 9.
    const struct {
        int type, slot;
        const char* label;
        const char* heading;
    } cases[] = {
        {84, 8, "Mid ", ""}, {68, 0, "Treshold", "Treshold"}, {43, 7, "Thresold", ""}, {49, 0, "Mode", "Mode "},
        {49, 16, "Level 1", "Level "}, {49, 13, "Pan 1", "Pan "}, {8, 9, "Separation", "Seperation"},
        {41, 7, "X - Feedback", ""}, {84, 14, "HF Dump", ""}, {68, 7, "HF Damp 1", "HF Dump"}, {72, 23, "Seperation", ""},
        {44, 1, "Modulat Sour", ""}, {1, 0, "Low Freq", "EQ Low"}, {90, 1, "Out", "Output"},
    };
    for (const auto& c : cases) {
        const MfxParam* p = FindMfxParam(c.type, c.slot);
        ASSERT_NE(p, nullptr) << c.type << " " << c.slot;
        EXPECT_EQ(p->label, c.label) << c.type << " " << c.slot;
        EXPECT_EQ(p->heading, c.heading) << c.type << " " << c.slot;
    }
    // These are the same type and slot pairs for which MfxParamText gives no result.
    EXPECT_EQ(FindMfxParam(14, 6), nullptr);
    EXPECT_EQ(FindMfxParam(75, 0), nullptr);
}

// Where parameters stand: type 45 fills its left column and puts two groups
// on the right; type 73's right column starts without a heading.
TEST(MfxCatalogue, LayoutByColumnAndPosition) {
    // Positions follow the row rule of the consistency test. For example, type 45 slot 17 is at
    // right position 3 because a heading takes row 2 above it.
    const struct {
        int type, slot;
        MfxColumn column;
        int position;
    } cases[] = {
        {45, 0, MfxColumn::Left, 1},   {45, 8, MfxColumn::Left, 8},    {45, 15, MfxColumn::Left, 19},
        {45, 16, MfxColumn::Right, 1}, {45, 17, MfxColumn::Right, 3},  {73, 14, MfxColumn::Right, 1},
        {73, 17, MfxColumn::Right, 4}, {69, 0, MfxColumn::Left, 1},    {69, 11, MfxColumn::Left, 12},
        {46, 0, MfxColumn::Left, 17},  {58, 16, MfxColumn::Right, 1},  {1, 10, MfxColumn::Left, 15},
    };
    for (const auto& c : cases) {
        const MfxParam* p = FindMfxParam(c.type, c.slot);
        ASSERT_NE(p, nullptr) << c.type << " " << c.slot;
        EXPECT_EQ(p->column, c.column) << c.type << " " << c.slot;
        EXPECT_EQ(p->position, c.position) << c.type << " " << c.slot;
    }
}

TEST(MfxCatalogue, WordListsOfTheAmplifierTypes) {
    const ValueLists lists;
    // Each value from 0 to the slot's largest is rendered, and the result is dereferenced
    // unchecked. Every value in range must therefore give a text.
    auto words = [&](int type, int slot) {
        std::vector<std::string> w;
        const MfxParam* p = FindMfxParam(type, slot);
        for (int v = 0; v <= p->max(); ++v) w.push_back(MfxParamText(type, slot, v, lists)->text);
        return w;
    };
    const auto amps = words(78, 1);
    ASSERT_EQ(amps.size(), 14u);
    EXPECT_EQ(amps.front(), "JC-120");
    EXPECT_EQ(amps.back(), "F U Z Z");
    // The two speaker lists have the same length but different spellings, with spaces in type 52
    // and hyphens in type 78.
    const auto speakers52 = words(52, 0), speakers78 = words(78, 11);
    ASSERT_EQ(speakers52.size(), 16u);
    ASSERT_EQ(speakers78.size(), 16u);
    EXPECT_EQ(std::vector(speakers52.end() - 2, speakers52.end()), (std::vector<std::string>{"2 STACK", "3 STACK"}));
    EXPECT_EQ(std::vector(speakers78.end() - 2, speakers78.end()), (std::vector<std::string>{"2-STACK", "3-STACK"}));
}

// Each list begins with "OFF", and type 0 and type 91 have nothing else. Trailing blanks such as
// in "DELAY1 FBK " are part of the expected names.
TEST(MfxCatalogue, Destinations) {
    const struct {
        int type;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"OFF"}},
        {1, {"OFF", "LEVEL"}},
        {46, {"OFF", "DELAY1 FBK ", "DELAY4 FBK", "BALANCE"}},
        {68, {"OFF", "DELAY1 FBK ", "DELAY4 FBK", "BALANCE"}},
        {73, {"OFF", "RM FREQ", "RM BALANCE", "PS PITCH", "PS FEEDBACK", "PH MANUAL", "PH RATE", "DRY BALANCE"}},
        {90, {"OFF", "AZIMUTH"}},
        {91, {"OFF"}},
    };
    for (const auto& c : cases) EXPECT_EQ(MfxDestinations(c.type), c.names) << c.type;
    for (int type = 1; type < MfxTypes; ++type) {
        // Each valid type has at least one destination besides "OFF".
        const auto names = MfxDestinations(type);
        EXPECT_GE(names.size(), 2u) << type;
        EXPECT_LE(names.size(), 8u) << type;  // the destination bytes' range 0..7
        for (const std::string& n : names) EXPECT_FALSE(n.empty()) << type;
    }
}
