#include <gtest/gtest.h>

#include "shell/editor.h"
#include "shell/param_families.h"

using namespace melkora;

// Every wave-name row of every table reads its group type from a group-type
// row of the same block.
TEST(WaveNameRows, NameAGroupTypeRow) {
    int waveRows = 0;
    for (const ParamFamily& f : ParamFamilies())
        for (const Row& row : f.kind->rows) {
            if (row.rule != Rule::WaveName) {
                EXPECT_EQ(row.groupTypeOffset, -1) << f.kind->cli << " " << row.offset;
                continue;
            }
            ++waveRows;
            const Row* group = f.kind->row(row.groupTypeOffset);
            ASSERT_NE(group, nullptr) << f.kind->cli << " " << row.offset;
            EXPECT_EQ(group->list, ListId::WaveGroupType) << f.kind->cli << " " << row.offset;
            EXPECT_LT(group->offset, row.offset);
        }
    EXPECT_GT(waveRows, 0);
}

// The editor's list source answers each group type from its own list.
TEST(EditorLists, WaveListByGroupType) {
    Editor ed;
    ed.catalogues.SrjvWaveList = WaveList{{"", "Jv"}, 1};
    ed.catalogues.SrxWaveList = WaveList{{"", "Srx"}, 1};
    ed.catalogues.SampleWaveList = WaveList{{"", "Smp"}, 1};
    const struct {
        int groupType;
        const char* name;
    } cases[] = {{0, "0001 StGrand pA L"}, {1, "Jv"}, {2, "Srx"}, {3, "Smp"}, {4, ""}, {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(ed.listSource.waveName(c.groupType, 1), c.name) << c.groupType;
    // The value lists alone know only the internal waves.
    EXPECT_EQ(ed.lists.waveName(0, 1083), "1083 REV Metro");
    EXPECT_EQ(ed.lists.waveName(2, 1), "");
}
