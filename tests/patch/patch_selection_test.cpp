/*
 * Checks bank-select decoding and patch selection. DecodeBankSelect turns MSB, LSB and program
 * into a selection kind, a bank-and-number text with the program counted from one, and a group
 * index. SelectPatch then stores the three bytes in the system block, sends them as one DT1 unless
 * displaying, switches the view to patch mode and shows the selection's number and name.
 */
#include <gtest/gtest.h>

#include "device_link/sysex.h"
#include "patch/patch_selection.h"
#include "shell/editor.h"

using namespace melkora;

// MSB 87 selects patches and 86 rhythms, with the LSB choosing the bank, while 121 and 120 are the
// GM banks. An unknown MSB such as 89 keeps no bank text, and 50 yields no selection. Program 127
// shows as 128.
TEST(BankSelect, DecodesBanksAndNumbers) {
    struct Case {
        int msb, lsb, program;
        SelectionKind kind;
        const char* number;
        int group;
    } cases[] = {
        {87, 65, 4, SelectionKind::Patch, "PR-B:005", 2},     {87, 0, 127, SelectionKind::Patch, "USER:128", 0},
        {87, 39, 0, SelectionKind::Patch, "CD-H:001", 17},    {86, 70, 1, SelectionKind::Rhythm, "PR-G:002", 7},
        {86, 32, 1, SelectionKind::Rhythm, "CD-A:002", 0},    {121, 0, 0, SelectionKind::Patch, "GM-1:001", 8},
        {120, 0, 25, SelectionKind::Rhythm, "GM-R:004", 8},   {89, 4, 9, SelectionKind::Patch, ":010", 0},
        {50, 0, 0, SelectionKind::None, ":001", 0},
    };
    for (const Case& c : cases) {
        const BankSelection s = DecodeBankSelect(c.msb, c.lsb, c.program);
        EXPECT_EQ(s.kind, c.kind) << c.number;
        EXPECT_EQ(SelectionNumberText(s), c.number);
        EXPECT_EQ(s.group, c.group) << c.number;
    }
    // The second GM bank counts on from the first.
    const BankSelection gm2 = DecodeBankSelect(121, 1, 127);
    EXPECT_EQ(gm2.bankText, "GM-2");
    EXPECT_GE(gm2.number, 128);
    EXPECT_EQ(SelectionNumberText(gm2), "GM-2:" + std::to_string(gm2.number + 1));
}

TEST(BankSelect, StoresSendsAndSwitchesMode) {
    Editor ed;
    struct Seen : ViewListener {
        std::vector<int> modes;
        std::vector<SelectionShown> shown;
        void selectMode(int m) override { modes.push_back(m); }
        void selectionShown(const SelectionShown& s) override { shown.push_back(s); }
    } seen;
    ed.events.add(&seen);
    std::vector<Bytes> sent;
    ed.link.onSent = [&](const Bytes& m) { sent.push_back(m); };
    // Group 2, index 4 is the slot that PR-B:005 refers to, so this name must appear in the
    // notification.
    ed.catalogues.patchNames.set(2, 4, "Nice Patch  ");
    ed.selector.SelectPatch(87, 65, 4);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], BuildDT1(DefaultDeviceId, {0, 0, 0, 0x12}, Bytes{87, 65, 4}));
    // The selection bytes are kept at system common offsets 18 to 20, and offset 0 becomes 1.
    EXPECT_EQ(ed.images.FetchBlock(Area::System, 0, block::Common, 0, 18, 3), (Bytes{87, 65, 4}));
    EXPECT_EQ(ed.images.FetchByte(Area::System, 0, block::Common, 0, 0), 1);
    EXPECT_EQ(seen.modes, std::vector<int>{PatchMode});
    ASSERT_EQ(seen.shown.size(), 1u);
    EXPECT_EQ(seen.shown[0].number, "PR-B:005");
    EXPECT_EQ(seen.shown[0].name, "Nice Patch  ");
    // While displaying: shown and stored, not sent.
    {
        DisplayGuard guard(ed.ctx);
        ed.selector.SelectPatch(86, 64, 0);
    }
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(ed.images.FetchBlock(Area::System, 0, block::Common, 0, 18, 3), (Bytes{86, 64, 0}));
    ed.events.remove(&seen);
}
