/*
 * Tests for the library operations that send patch, rhythm tone and Mfx entries to the instrument,
 * and that fetch the current record back into a library. An Editor is wired to a Responder
 * standing in for the instrument, and every data-set message the editor sends is kept. Each test
 * checks the outcome, the number and addresses of the messages, and the bytes stored in the
 * editor's images. Tests that add entries also check the library and clipboard contents. A last
 * test checks how block codes map to clipboard slots.
 */
#include <gtest/gtest.h>

#include "library/library_ops.h"
#include "shell/editor.h"
#include "../memory/responder.h"

using namespace melkora;
using melkora::testing::Responder;

namespace {

// The editor with its images filled and every message sent kept.
struct LibraryOps : ::testing::Test {
    Editor ed;
    Responder inst{ed};
    std::vector<Bytes> sent;
    void SetUp() override {
        melkora::testing::FillInstrument(ed.images, 5);
        melkora::testing::FillInstrument(inst.memory, 9);
        // Only messages whose byte 5 is CmdDT1 are kept, so `sent` counts data-set messages and
        // nothing else.
        ed.link.onSent = [this](const Bytes& m) {
            if (m.size() > 5 && m[5] == CmdDT1) sent.push_back(m);
        };
    }
    static Bytes PatchEntry(int structure) {
        Bytes e(PatchEntrySize);
        // Every byte is below 100, so these entries never trip the high-bit check. Only the
        // structure byte is set on purpose.
        for (std::size_t i = 0; i < e.size(); ++i) e[i] = static_cast<std::uint8_t>(i % 100);
        e[PatchEntryStructure] = static_cast<std::uint8_t>(structure);
        return e;
    }
    // The four address bytes of a kept message, which follow the command byte.
    static Address At(const Bytes& m) { return {m[6], m[7], m[8], m[9]}; }
};

TEST_F(LibraryOps, PatchSendsGoToTheCurrentPatchBlockByBlock) {
    // Per case: the mode, the patch structure, what to send and the from/to range, plus the
    // expected message count and first address.
    const struct {
        int mode, structure;
        PatchSend what;
        int from, to;
        std::size_t messages;
        Address first;
    } cases[] = {
        {PatchMode, 0, PatchSend::Whole, 1, 1, 9, {0x1F, 0x00, 0x00, 0x00}},
        {PatchMode, 1, PatchSend::Whole, 1, 1, 92, {0x1F, 0x00, 0x00, 0x00}},
        {PatchMode, 5, PatchSend::Whole, 1, 1, 4, {0x1F, 0x00, 0x00, 0x00}},
        {PatchMode, 0, PatchSend::Tone, 2, 4, 1, {0x1F, 0x00, 0x26, 0x00}},
        {PatchMode, 1, PatchSend::SplitKeys, 1, 1, 88, {0x1F, 0x00, 0x30, 0x00}},
        {PatchMode, 0, PatchSend::Reverb, 1, 1, 1, {0x1F, 0x00, 0x06, 0x00}},
        {PerformanceMode, 0, PatchSend::Tmt, 1, 1, 1, {0x12, 0x20, 0x10, 0x00}},
    };
    for (const auto& c : cases) {
        // Cleared each round so every count covers only its own case.
        sent.clear();
        ed.ctx.mode = c.mode;
        ed.ctx.currentPart = 5;
        const Bytes entry = PatchEntry(c.structure);
        ASSERT_EQ(SendPatchEntry(ed, entry, c.what, c.from, c.to), LibOutcome::Done);
        ASSERT_EQ(sent.size(), c.messages) << static_cast<int>(c.what);
        EXPECT_EQ(At(sent[0]), c.first);
    }
    // Whole patch, structure 0: the buffer's patch equals the entry in every block sent.
    ed.ctx.mode = PatchMode;
    const Bytes entry = PatchEntry(0);
    SendPatchEntry(ed, entry, PatchSend::Whole);
    // After a whole-patch send with structure 0, the editor's patch record must match the entry
    // over its first 948 bytes.
    const Bytes record = ed.images.FetchRecord(Area::PatchSlot, ModeSlot);
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 948), Bytes(entry.begin(), entry.begin() + 948));
}

TEST_F(LibraryOps, SendsWithoutTargetOrWithABadEntrySendNothing) {
    Bytes high = PatchEntry(0);
    // 0x90 has its top bit set, which makes the entry BadEntry before anything is sent.
    high[100] = 0x90;
    ed.ctx.mode = RhythmMode;
    EXPECT_EQ(SendPatchEntry(ed, PatchEntry(0), PatchSend::Whole), LibOutcome::NoTarget);
    ed.ctx.mode = PatchMode;
    EXPECT_EQ(SendPatchEntry(ed, high, PatchSend::Whole), LibOutcome::BadEntry);
    // An entry one byte short is refused as well.
    EXPECT_EQ(SendPatchEntry(ed, Bytes(PatchEntrySize - 1), PatchSend::Common), LibOutcome::BadEntry);
    // Still in patch mode, so a rhythm tone has nowhere to go, and adding the current rhythm tone
    // fails the same way.
    EXPECT_EQ(SendRhythmToneEntry(ed, Bytes(RhythmToneEntrySize)), LibOutcome::NoTarget);
    EXPECT_EQ(StartAddCurrent(ed, LibKind::RhythmTone), LibOutcome::NoTarget);
    Bytes fx(MfxEntrySize, 0);
    // This type value is refused, so the Mfx entry is BadEntry.
    fx[MfxEntryType] = 91;
    EXPECT_EQ(ApplyMfxEntry(ed, fx), LibOutcome::BadEntry);
    // Before a mode is chosen no library has a target.
    ed.ctx.mode = NoMode;
    EXPECT_EQ(SendPatchEntry(ed, PatchEntry(0), PatchSend::Whole), LibOutcome::NoTarget);
    EXPECT_EQ(ApplyMfxEntry(ed, Bytes(MfxEntrySize, 0)), LibOutcome::NoTarget);
    EXPECT_EQ(StartAddCurrent(ed, LibKind::Patch), LibOutcome::NoTarget);
    // None of the refused calls sent a message or started a sequence.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ed.sequenceState, SeqIdle);
}

TEST_F(LibraryOps, RhythmToneGoesToTheCurrentKey) {
    ed.ctx.mode = RhythmMode;
    ed.ctx.currentKey = 39;  // C4: note 60
    const Bytes tone(RhythmToneEntrySize, 0x33);
    ASSERT_EQ(SendRhythmToneEntry(ed, tone), LibOutcome::Done);
    ASSERT_EQ(sent.size(), 1u);
    // One message is sent, and the whole tone is stored in the editor's image as key 39's block.
    EXPECT_EQ(ed.images.FetchBlock(Area::RhythmSlot, ModeSlot, block::Key, 39, 0, RhythmToneEntrySize), tone);
    // The caption names the key through NoteNameList.
    EXPECT_EQ(RhythmSendCaption(ed), "&Send to " + ListText(ed.lists.NoteNameList, 61) + " Tone Key");
}

TEST_F(LibraryOps, MfxEntryLandsInTheEditedMultiEffect) {
    ed.ctx.mode = PatchMode;
    Bytes fx(MfxEntrySize, ' ');
    fx[MfxEntryType] = 24;
    for (int i = 0; i < MfxEntryParamBytes; ++i) fx[static_cast<std::size_t>(MfxEntryParams + i)] = static_cast<std::uint8_t>(i);
    ASSERT_EQ(ApplyMfxEntry(ed, fx), LibOutcome::Done);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(At(sent[0]), (Address{0x1F, 0x00, 0x02, 0x00}));
    // Two messages go to the same Mfx block at different offsets.
    EXPECT_EQ(At(sent[1]), (Address{0x1F, 0x00, 0x02, 0x11}));
    const Bytes block = ed.images.FetchBlock(Area::PatchSlot, ModeSlot, block::Mfx, 0, 0, 145);
    EXPECT_EQ(block[0], 24);
    // In the stored block the type is byte 0 and the entry's parameters start at byte 17.
    EXPECT_EQ(Bytes(block.begin() + 17, block.end()), Bytes(fx.begin() + MfxEntryParams, fx.end()));
    // Reading the current Mfx back gives an entry equal to the applied one from the type byte on.
    // Its name begins with the type number.
    const Bytes again = CurrentMfxEntry(ed);
    EXPECT_EQ(Bytes(again.begin() + MfxEntryType, again.end()), Bytes(fx.begin() + MfxEntryType, fx.end()));
    EXPECT_EQ(EntryName(LibKind::Mfx, again).substr(0, 9), "24 REVERB");
}

TEST_F(LibraryOps, AddCurrentPastesWhatTheInstrumentSent) {
    for (int structure : {0, 1}) {
        // The instrument's patch gets structure 0 and then 1, which changes which blocks are asked
        // for.
        melkora::testing::SetPatchStructure(inst.memory, Area::PatchSlot, ModeSlot, structure);
        ed.ctx.mode = PatchMode;
        Librarian& lib = ed.libraries.patch;
        lib.New();
        int added = -1;
        // onAdded reports the first row the answer was pasted into.
        lib.onAdded = [&](int first, int) { added = first; };
        // The editor's own record before the request; StartAddCurrent puts this on the clipboard.
        const Bytes before = ed.images.FetchRecord(Area::PatchSlot, ModeSlot);
        ASSERT_EQ(StartAddCurrent(ed, LibKind::Patch), LibOutcome::Done);
        EXPECT_EQ(ed.sequenceState, SeqAddToLibrary);
        EXPECT_EQ(ed.clipboard.whole(RecordKind::Patch), EntryList{before});
        // pump lets the Responder answer the requests. The answer ends the sequence and pastes the
        // instrument's record into the library.
        inst.pump();
        EXPECT_EQ(ed.sequenceState, SeqIdle);
        const Bytes theirs = inst.memory.FetchRecord(Area::PatchSlot, ModeSlot);
        ASSERT_EQ(lib.entries().size(), 1u);
        EXPECT_EQ(added, 0);
        const std::size_t end = structure == 0 ? 948 : PatchEntrySize;  // the blocks that were asked
        // Only the blocks that were asked for are compared: bytes 0 to 359 in both cases, then 359
        // to 948 for structure 0, or 948 to the entry's end for structure 1.
        EXPECT_EQ(Bytes(lib.entries()[0].begin(), lib.entries()[0].begin() + 359),
                  Bytes(theirs.begin(), theirs.begin() + 359));
        EXPECT_EQ(Bytes(lib.entries()[0].begin() + (structure == 0 ? 359 : 948), lib.entries()[0].begin() + end),
                  Bytes(theirs.begin() + (structure == 0 ? 359 : 948), theirs.begin() + end));
    }

    ed.ctx.mode = PerformanceMode;
    ed.ctx.currentPart = 2;
    ed.ctx.currentKey = 10;
    melkora::testing::SetPartBank(ed.images, 2, 86);
    Librarian& tones = ed.libraries.rhythmTone;
    tones.New();
    // The editor's own key block. It should land in the clipboard's rhythm tone slot, while the
    // library gets the instrument's version.
    const Bytes copied = ed.images.FetchBlock(Area::RhythmSlot, 2, block::Key, 10, 0, RhythmToneEntrySize);
    ASSERT_EQ(StartAddCurrent(ed, LibKind::RhythmTone), LibOutcome::Done);
    inst.pump();
    const Bytes theirs = inst.memory.FetchBlock(Area::RhythmSlot, 2, block::Key, 10, 0, RhythmToneEntrySize);
    EXPECT_EQ(tones.entries(), EntryList{theirs});
    EXPECT_EQ(ed.clipboard.slot(RecordKind::Rhythm, Clipboard::RhythmToneSlot), EntryList{copied});
    EXPECT_EQ(ed.sequenceState, SeqIdle);
}

TEST(Clipboard, SlotsByBlockCode) {
    const struct {
        RecordKind kind;
        int code;
        std::optional<int> slot;
    } cases[] = {
        {RecordKind::Performance, 0, 0}, {RecordKind::Patch, 2, 1},      {RecordKind::Rhythm, 6, 3},
        {RecordKind::Rhythm, 16, 4},     {RecordKind::Performance, 32, 5}, {RecordKind::Rhythm, 32, std::nullopt},
        {RecordKind::Patch, 48, 6},      {RecordKind::Performance, 48, std::nullopt}, {RecordKind::Patch, 8, std::nullopt},
    };
    // A block code maps to a slot only within its record kind. nullopt means that kind has no slot
    // for the code.
    for (const auto& c : cases) EXPECT_EQ(Clipboard::SlotOfBlock(c.kind, c.code), c.slot) << c.code;
    Clipboard clip;
    // A 129-byte effect put on the clipboard shows in the Mfx library slot as one entry of full
    // MfxEntrySize. The effect entry itself keeps its 129 bytes.
    clip.effects.put(EffectKind::Mfx, "02 OVERDRIVE", Bytes(129, 7));
    ASSERT_EQ(clip.slotOf(LibKind::Mfx).size(), 1u);
    EXPECT_EQ(clip.slotOf(LibKind::Mfx)[0].size(), std::size_t(MfxEntrySize));
    EXPECT_EQ(clip.effects.entry(EffectKind::Mfx)->bytes, Bytes(129, 7));
    clip.put(RecordKind::Patch, 7, Bytes{1});
    // Comparing addresses shows slotOf returns the very list: the patch slot is the whole patch
    // list, and the rhythm tone slot is rhythm slot 4.
    EXPECT_EQ(&clip.slotOf(LibKind::Patch), &clip.whole(RecordKind::Patch));
    EXPECT_EQ(&clip.slotOf(LibKind::RhythmTone), &clip.slot(RecordKind::Rhythm, 4));
}

}  // namespace
