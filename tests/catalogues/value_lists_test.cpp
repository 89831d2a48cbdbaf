/*
 * Tests ValueLists: rule-built entries checked by index, the sizes and ends of the frequency
 * tables, the output assignment list rebuilt for each model, the internal wave names by number,
 * and the numbered fallback when the resource folder holds no wave file. Tests that only read
 * share one lazily built instance, while tests that rebuild a list or need another folder build
 * their own.
 */
#include <gtest/gtest.h>

#include "catalogues/value_lists.h"

using namespace melkora;

namespace {

// Built once on first use and shared by the read-only tests.
const ValueLists& Lists() {
    static const ValueLists lists;
    return lists;
}

struct EntryCase {
    // A pointer to member lets one table of cases cover many different lists.
    const TextList ValueLists::*list;
    int index;
    const char* text;
};

}  // namespace

// Out-of-range indices give an empty string (0 and 133 for note names, 96 for control sources), as
// do gaps inside a list, such as entry 32 of the control sources.
TEST(ValueLists, EntriesBuiltByRule) {
    const EntryCase cases[] = {
        {&ValueLists::NoteNameList, 1, "C-1"},
        {&ValueLists::NoteNameList, 2, "C#-1"},
        {&ValueLists::NoteNameList, 61, "C4"},
        {&ValueLists::NoteNameList, 128, "G9"},
        {&ValueLists::NoteNameList, 132, "B9"},
        {&ValueLists::NoteNameList, 0, ""},
        {&ValueLists::NoteNameList, 133, ""},
        {&ValueLists::ControlSourceList, 0, "OFF"},
        {&ValueLists::ControlSourceList, 1, "CC 01"},
        {&ValueLists::ControlSourceList, 9, "CC 09"},
        {&ValueLists::ControlSourceList, 31, "CC 31"},
        {&ValueLists::ControlSourceList, 32, ""},
        {&ValueLists::ControlSourceList, 33, "CC 33"},
        {&ValueLists::ControlSourceList, 95, "CC 95"},
        {&ValueLists::ControlSourceList, 96, ""},
        {&ValueLists::PanTextList, 0, "L64"},
        {&ValueLists::PanTextList, 63, "L1"},
        {&ValueLists::PanTextList, 64, "CNT"},
        {&ValueLists::PanTextList, 127, "R63"},
        {&ValueLists::ProgramNumberList, 0, "001"},
        {&ValueLists::ProgramNumberList, 127, "128"},
        {&ValueLists::TempoNoteList, 127, ""},
        {&ValueLists::TempoNoteList, 128, "64th Tr"},
        {&ValueLists::TempoNoteList, 130, "32nd Tr "},
        {&ValueLists::TempoNoteList, 149, "Dbl N"},
        {&ValueLists::MfxTypeList, 0, "   THROUGH"},
        {&ValueLists::MfxTypeList, 1, "01 STEREO-EQ"},
        {&ValueLists::MfxTypeList, 49, "49 3VOICE PITCH SHIFTER"},
        {&ValueLists::MfxTypeList, 90, "90 3D MANUAL"},
        {&ValueLists::MfxTypeList, 91, ""},
        {&ValueLists::BankNameList, 9, "GM-2"},
        {&ValueLists::BankNameList, 10, "CD-A"},
        {&ValueLists::BankNameList, 25, "XP-H"},
        {&ValueLists::BankNameList, 33, "SR-H"},
        {&ValueLists::BankNameList, 34, ""},
        {&ValueLists::PatchCategoryList, 0, ""},
        {&ValueLists::PatchCategoryList, 38, "Combination"},
        {&ValueLists::RateNoteList, 22, "n23"},
        {&ValueLists::LfoFadeModeList, 1, "OM-OUT"},
    };
    for (const EntryCase& c : cases)
        EXPECT_EQ(ListText(Lists().*c.list, c.index), c.text) << c.index << " " << c.text;
}

TEST(ValueLists, FrequencyTablesEndAsListed) {
    EXPECT_EQ(Lists().DampFreqList.size(), 18u);
    EXPECT_EQ(Lists().DampFreqList.back(), 0);
    EXPECT_EQ(Lists().HighDampFreqList.size(), 21u);
    EXPECT_EQ(Lists().HighDampFreqList[19], 12500);
    EXPECT_EQ(Lists().LowFreqList.size(), 20u);
}

TEST(ValueLists, OutputAssignListFollowsTheModel) {
    struct Case {
        const char* model;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"XV-5080", {"MFX", "A", "B", "C", "D", "OUT 1", "OUT 2", "OUT 3", "OUT 4", "OUT 5", "OUT 6", "OUT 7",
                     "OUT 8", "TONE"}},
        {"XV-3080", {"MFX", "A", "B", "C", "OUT 1", "OUT 2", "OUT 3", "OUT 4", "OUT 5", "OUT 6", "TONE"}},
        {"XV-88", {"MFX", "A", "B", "OUT 1", "OUT 2", "OUT 3", "OUT 4", "TONE"}},
        {"", {"MFX", "A", "B", "OUT 1", "OUT 2", "OUT 3", "OUT 4", "TONE"}},
    };
    // A separate instance, because rebuildOutputAssignList changes the list it is called on.
    ValueLists lists;
    // From the longest list to the shortest, so nothing of a longer list may linger.
    for (const Case& c : cases) {
        lists.rebuildOutputAssignList(c.model);
        // An empty model name gives the same list as XV-88.
        EXPECT_EQ(lists.OutputAssignList, c.entries) << c.model;
    }
}

TEST(ValueLists, InternalWavesByNumber) {
    // Stops here if the wave file failed to load, since every name check below would then fail.
    ASSERT_TRUE(Lists().missingFiles.empty());
    const struct {
        int number;
        const char* name;
    } cases[] = {{0, "--------------"}, {1, "0001 StGrand pA L"}, {28, "0028 SA Rhodes 1A"},
                 {232, "0232 Pick Bass A"}, {721, "0721 Dry Kick"}, {1008, "1008 REV RkCIH1 p"},
                 {1083, "1083 REV Metro"}, {1084, ""}};
    // Number 0 is the placeholder line, and 1084, one past the count, gives an empty string.
    for (const auto& c : cases) EXPECT_EQ(Lists().IntWaveList.name(c.number), c.name) << c.number;
    EXPECT_EQ(Lists().IntWaveList.count, 1083);
}

TEST(ValueLists, MissingWaveFileLeavesNumberedEntries) {
    // With no resource file present, exactly one missing file is recorded; the count stays 1083,
    // each entry keeps only its number prefix, and rule-built lists such as the note names stay
    // unaffected.
    ValueLists lists("/nonexistent-melkora-resources");
    ASSERT_EQ(lists.missingFiles.size(), 1u);
    EXPECT_EQ(lists.IntWaveList.count, 1083);
    EXPECT_EQ(lists.IntWaveList.name(28), "0028 ");
    EXPECT_EQ(lists.NoteNameList[61], "C4");
}
