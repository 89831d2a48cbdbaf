#include <gtest/gtest.h>

#include "../memory/temp_folder.h"
#include "effects/effect_params.h"
#include "memory/data_file_ops.h"
#include "memory/file_io.h"
#include "patch/patch_params.h"
#include "shell/editor.h"
#include "shell/undo.h"

using namespace melkora;

namespace {

constexpr int Cutoff = 73, Keyfollow = 74;  // tone rows

// The editor in patch mode; every DT1 it sends is kept.
struct Undo : ::testing::Test {
    Editor ed;
    std::vector<Bytes> sent;
    void SetUp() override {
        ed.ctx.mode = PatchMode;
        ed.link.onSent = [this](const Bytes& m) {
            if (m.size() > 12 && m[5] == CmdDT1) sent.push_back(m);
        };
    }
    int tone(int t, int offset) const { return ed.images.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, t, offset); }
    Bytes dt1(int t, int offset, Bytes data) const {
        return BuildDT1(ed.link.deviceId(), BlockAddress({Area::PatchSlot, ModeSlot, block::Tone, t}, offset), data);
    }
};

// A drag is one step whatever number of values it sent; another parameter
// starts a step of its own; undo and redo send the old and new bytes again.
TEST_F(Undo, AGestureIsOneStepAndUndoSendsTheOldBytes) {
    for (int v : {10, 20, 30, 40}) ed.patch.SetToneParam(0, Cutoff, v);  // a drag from 0 to 40
    ed.patch.SetToneParam(0, Keyfollow, 50);
    ASSERT_EQ(ed.journal.steps().size(), 2u);
    EXPECT_EQ(ed.journal.steps()[0].detail, "Tone 1 Cutoff Frequency 0 -> 40");
    EXPECT_EQ(UndoText(ed), "Undo Cutoff Keyfollow (Tone 1)");
    sent.clear();
    ASSERT_TRUE(UndoEdit(ed));
    ASSERT_TRUE(UndoEdit(ed));
    EXPECT_EQ(tone(0, Cutoff), 0);
    EXPECT_EQ(tone(0, Keyfollow), 0);
    EXPECT_EQ(sent, (std::vector<Bytes>{dt1(0, Keyfollow, {0}), dt1(0, Cutoff, {0})}));
    EXPECT_FALSE(UndoEdit(ed));
    sent.clear();
    ASSERT_TRUE(RedoEdit(ed));
    EXPECT_EQ(tone(0, Cutoff), 40);
    EXPECT_EQ(sent, std::vector<Bytes>{dt1(0, Cutoff, {40})});
    // A new edit after an undo drops what could be redone.
    ed.patch.SetToneParam(1, Cutoff, 7);
    EXPECT_EQ(RedoText(ed), "Redo");
    EXPECT_FALSE(RedoEdit(ed));
    ASSERT_TRUE(UndoEdit(ed));
    EXPECT_EQ(tone(1, Cutoff), 0);
    EXPECT_EQ(tone(0, Cutoff), 40);
}

// A mode switch and what is shown from received data are no edits; a block received from the
// instrument makes the earlier edits of it history, with a divider; edits of
// other blocks can still be undone.
TEST_F(Undo, AReceivedBlockIsNotUndone) {
    ApplyEditMode(ed, PerformanceMode);  // a mode switch is no edit
    ApplyEditMode(ed, PatchMode);
    EXPECT_TRUE(ed.journal.steps().empty());
    ed.patch.SetToneParam(0, Cutoff, 50);
    ed.patch.SetToneParam(1, Cutoff, 60);
    {
        DisplayGuard shown(ed.ctx);
        ed.patch.SetToneParam(2, Cutoff, 70);
    }
    ASSERT_EQ(ed.journal.steps().size(), 2u);
    Bytes block = ed.images.FetchBlock(Area::PatchSlot, ModeSlot, block::Tone, 0, 0, 137);
    block[Cutoff] = 99;
    ed.onIncomingSysex(dt1(0, 0, block));
    EXPECT_EQ(tone(0, Cutoff), 99);
    ASSERT_TRUE(ed.journal.steps().back().received);
    ASSERT_TRUE(UndoEdit(ed));
    EXPECT_EQ(tone(1, Cutoff), 0);
    EXPECT_FALSE(UndoEdit(ed)) << "the edit of the received block is history";
    EXPECT_EQ(tone(0, Cutoff), 99);
}

// Scoped steps: a gesture's moves (a mixer master drag) join one step;
// other scopes, even of the same name, stay apart, and so does an edit of
// the same parameter that follows a scope.
TEST(EditJournalSteps, GestureScopesJoinOtherScopesDoNot) {
    EditJournal j;
    const BlockRef tone{Area::PatchSlot, ModeSlot, block::Tone, 0};
    for (std::uint8_t v = 1; v <= 3; ++v) {
        EditJournal::Step move(&j, "Mixer Master", true);
        for (int t = 0; t < 4; ++t) j.record({Area::PatchSlot, ModeSlot, block::Tone, t}, 14, {std::uint8_t(v - 1)}, {v}, "Level");
    }
    ASSERT_EQ(j.steps().size(), 1u);
    EXPECT_EQ(j.steps()[0].edits.size(), 12u);
    for (int i = 0; i < 2; ++i) {
        EditJournal::Step paste(&j, "Paste Tone 1");
        j.record(tone, 0, {0}, {std::uint8_t(i + 1)}, "");
    }
    j.record(tone, 0, {2}, {3}, "Wave");
    EXPECT_EQ(j.steps().size(), 4u);
    // Undo of the master drag brings each level back to what it was before the drag.
    while (j.current() > 1) j.undo();
    const auto back = j.undo();
    ASSERT_EQ(back.size(), 12u);
    EXPECT_EQ(back.back().after, Bytes{0});
    EXPECT_EQ(back.back().ref.index, 0);
}

// A type change sends its defaults: type and defaults are one step, and
// undo brings back the old type and every old parameter byte.
TEST_F(Undo, AnEffectTypeChangeIsOneStep) {
    const BlockRef mfx{Area::PatchSlot, ModeSlot, block::Mfx, 0};
    const Bytes before = ed.images.FetchBlock(mfx.area, mfx.selector, mfx.block, 0, 0, MfxBlockSize);
    ASSERT_TRUE(ed.effects.ChangeMfxType(22));
    ASSERT_NE(ed.images.FetchBlock(mfx.area, mfx.selector, mfx.block, 0, 0, MfxBlockSize), before);
    ASSERT_EQ(ed.journal.steps().size(), 1u);
    EXPECT_EQ(UndoText(ed), "Undo MFX Type");
    ASSERT_TRUE(UndoEdit(ed));
    EXPECT_EQ(ed.images.FetchBlock(mfx.area, mfx.selector, mfx.block, 0, 0, MfxBlockSize), before);
}

// A single patch loaded from a file into the buffer is one step; undo
// brings back the patch that was edited before.
TEST_F(Undo, ALoadIntoTheBufferIsUndone) {
    melkora::testing::TempFolder folder;
    const Bytes edited = ed.images.FetchRecord(Area::PatchSlot, ModeSlot);
    Bytes other = edited;
    for (std::size_t i = 0; i < 12; ++i) other[i] = 'L';  // another name
    other[100] = 9;
    MemoryImages source;
    source.StoreRecord(Area::PatchSlot, ModeSlot, other);
    const std::string path = folder.path() + "/other.xvp";
    ASSERT_TRUE(WriteFileAtomic(path, BuildDataFile(source, ed.ctx, FileKind::SinglePatch)));
    ASSERT_TRUE(LoadDataFile(ed, path));
    ASSERT_EQ(ed.images.FetchRecord(Area::PatchSlot, ModeSlot), other);
    EXPECT_EQ(UndoText(ed), "Undo Load other.xvp");
    ASSERT_TRUE(UndoEdit(ed));
    EXPECT_EQ(ed.images.FetchRecord(Area::PatchSlot, ModeSlot), edited);
}

// A whole patch pasted is one step, and undo brings the edited patch back.
TEST_F(Undo, APasteIsOneStep) {
    Bytes patch(PatchRecordSize, 0x20);
    patch[patch_common::Type] = 0;  // four tones
    ed.clipboard.put(RecordKind::Patch, Clipboard::WholeSlot(RecordKind::Patch), patch);
    const Bytes before = ed.images.FetchRecord(Area::PatchSlot, ModeSlot);
    ASSERT_TRUE(PasteBlock(ed, RecordKind::Patch, WholeRecord, 0));
    ASSERT_EQ(ed.journal.steps().size(), 1u);
    EXPECT_EQ(UndoText(ed), "Undo Paste Patch");
    ASSERT_TRUE(UndoEdit(ed));
    EXPECT_EQ(ed.images.FetchRecord(Area::PatchSlot, ModeSlot), before);
}

// The journal lasts: saved and read back it undoes as before; a damaged
// text is refused; the bound drops the oldest steps.
TEST_F(Undo, TheJournalIsSavedReadBackAndBounded) {
    ed.patch.SetToneParam(0, Cutoff, 50);
    ed.patch.SetPatchName("Warm Pad");
    const std::string text = ed.journal.Save();
    Editor next;
    ASSERT_TRUE(next.journal.Load(text));
    next.images = ed.images;
    EXPECT_EQ(UndoText(next), "Undo Patch Name (Common)");
    ASSERT_TRUE(UndoEdit(next));
    ASSERT_TRUE(UndoEdit(next));
    EXPECT_EQ(next.images.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, 0, Cutoff), 0);
    for (const char* damaged : {"", "melkora edit journal 1\ncurrent 5\n", "melkora edit journal 1\ncurrent 0\nedit 2 32 32 0 73 0 00 32\n",
                                "melkora edit journal 1\ncurrent 1\nstep\t0\tx\tx\nedit 2 32 32 0 73 0 00 3\n"}) {
        EXPECT_FALSE(next.journal.Load(damaged)) << damaged;
        EXPECT_TRUE(next.journal.steps().empty());
    }

    EditJournal bounded;
    const BlockRef ref{Area::PatchSlot, ModeSlot, block::Tone, 0};
    for (std::size_t i = 0; i < EditJournal::MaxEdits + 10; ++i) {
        bounded.record(ref, static_cast<int>(i % 100), {0}, {1}, "x");
        bounded.closeGesture();
    }
    EXPECT_EQ(bounded.steps().size(), EditJournal::MaxEdits);
    EXPECT_EQ(bounded.dropped(), 10u);
}

}  // namespace
