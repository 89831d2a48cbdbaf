/*
 * Tests three shell helpers: the value cycle used for quick value setting, the model choice and
 * the file-name parts and output-assign list it switches, and the edit-mode switch, which both
 * stores and sends the sound-mode byte.
 */
#include "shell/modes.h"

#include <gtest/gtest.h>

#include "device_link/midi_output.h"
#include "ground/address_map.h"
#include "shell/editor.h"

namespace melkora {
namespace {

// Each range cycles from minimum to rounded-down middle to maximum and back to minimum, and any
// other value jumps to the minimum: in -64..63 the middle is -1, so 0 counts as another value.
TEST(ValueCycle, MinimumMiddleMaximumAndOthers) {
    struct Case {
        int value, minimum, maximum, next;
    };
    const Case cases[] = {
        {0, 0, 127, 63}, {63, 0, 127, 127}, {127, 0, 127, 0}, {40, 0, 127, 0},
        {-64, -64, 63, -1}, {-1, -64, 63, 63}, {0, -64, 63, -64}, {1, 1, 4, 2}, {2, 1, 4, 4}, {4, 1, 4, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetValueCycle(c.value, c.minimum, c.maximum), c.next) << c.value << " in " << c.minimum << ".." << c.maximum;
}

TEST(ModelChoice, FilePartsPerModel) {
    Editor editor;
    EXPECT_EQ(editor.fileParts.bufferExt, "xb8");
    ASSERT_TRUE(ChooseModel(editor, "XV-3080"));
    EXPECT_EQ(editor.ctx.model, "XV-3080");
    EXPECT_EQ(editor.fileParts.performanceBankExt, "xbp");
    EXPECT_EQ(editor.fileParts.singlePerformanceExt, "xvp");
    EXPECT_EQ(editor.fileParts.bufferExt, "xvb");
    EXPECT_EQ(editor.fileParts.allUserSuffix, "_xv");
    EXPECT_EQ(editor.lists.OutputAssignList.size(), 11u);
    // An unknown model string is refused, and the chosen model stays as it was.
    EXPECT_FALSE(ChooseModel(editor, "XV-5080"));
    EXPECT_EQ(editor.ctx.model, "XV-3080");
    ASSERT_TRUE(ChooseModel(editor, "XV-88"));
    EXPECT_EQ(editor.fileParts.performanceBankExt, "88p");
    EXPECT_EQ(editor.fileParts.allUserSuffix, "x88");
    EXPECT_EQ(editor.lists.OutputAssignList.size(), 8u);
}

// Accepts short messages without keeping them and records every system-exclusive message, so a
// test can compare the last one sent.
class SysexCapture : public MidiOutput {
public:
    bool sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return true; }
    bool sendSysex(const std::vector<std::uint8_t>& m) override {
        sent.push_back(m);
        return true;
    }
    std::vector<std::vector<std::uint8_t>> sent;
};

TEST(EditMode, StoresAndSendsSoundMode) {
    Editor editor;
    SysexCapture out;
    editor.link.setOutput(&out);
    // Mode 1 gives sound byte 0 and modes 2 and 3 give 1. The byte lands at buffer offset 0 and
    // goes out as one DT1 at address 0.
    for (int mode : {2, 1, 3}) {
        ApplyEditMode(editor, mode);
        const std::uint8_t sound = mode == 1 ? 0 : 1;
        EXPECT_EQ(editor.ctx.mode, mode);
        EXPECT_EQ(editor.images.BufferImage[0], sound);
        const Bytes data{sound};
        EXPECT_EQ(out.sent.back(), BuildDT1(0x10, Address{0x00, 0x00, 0x00, 0x00}, data));
    }
    const auto before = out.sent.size();
    // Mode 0 is ignored: nothing is sent, and the mode stays 3.
    ApplyEditMode(editor, 0);
    EXPECT_EQ(out.sent.size(), before);
    EXPECT_EQ(editor.ctx.mode, 3);
}

}  // namespace
}  // namespace melkora
