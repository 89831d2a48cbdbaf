/*
 * Tests the effect operations of an Editor: which block an MFX, chorus or reverb edit goes to, the
 * DT1 messages each edit sends, the bytes kept in the editor's block images and the texts reported
 * to listeners. The fixture registers a recording listener on the editor's events and captures
 * each outgoing message through link.onSent. Each case calls clear(), runs one operation and
 * checks the capture, the image and the displays. Receiver tests feed blocks as if they came from
 * the instrument and check that they are stored, shown only while the effect window is loaded, and
 * never sent back. The last test checks the shipped MFX preset file against the parameter tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "device_link/sysex.h"
#include "effects/effect_ops.h"
#include "shell/editor.h"

using namespace melkora;

namespace {

// Records the parameter displays and messages that the editor's events deliver, in arrival order,
// so a test can inspect the latest one.
struct Seen : ViewListener {
    struct Shown {
        BlockRef ref;
        int offset, value;
        std::string text;
        bool displaying;
    };
    std::vector<Shown> shown;
    std::vector<std::string> messages;
    void parameterShown(const ParamShown& s) override {
        shown.push_back({s.ref, s.offset, s.value, std::string(s.text), s.displaying});
    }
    void message(const std::string& text) override { messages.push_back(text); }
    // The last text shown at an offset of a block.
    std::optional<std::string> text(const BlockRef& ref, int offset) const {
        // Searching from the back returns the newest entry, so a value shown again after an edit
        // wins over earlier ones. A nullopt means nothing was ever shown at that offset, which
        // tests use to prove that a slot stayed hidden.
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->ref == ref && it->offset == offset) return it->text;
        return std::nullopt;
    }
};

// A preset file whose record t holds the value t + 1 in every slot.
std::filesystem::path WritePresets(const std::string& name, int records) {
    // Overwrites any file of the same name in the temp directory; each caller removes it when
    // done.
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream out(path, std::ios::binary);
    for (int t = 0; t < records; ++t) {
        // Each record is one zero byte followed by MfxSlots four-byte quads, the same 1 + 4 × slot
        // layout that the shipped-file test reads.
        out.put(0);
        // Record t encodes t + 1, so decoding any slot tells which type's record was sent; for
        // example, type 45 sends 46.
        const Encoded e = Encode(Width::FxQuad, t + 1);
        for (int s = 0; s < MfxSlots; ++s) out.write(reinterpret_cast<const char*>(e.bytes), 4);
    }
    return path;
}

struct EffectEdit : ::testing::Test {
    Editor ed;
    Seen seen;
    std::vector<Bytes> sent;
    void SetUp() override {
        ed.events.add(&seen);
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
        ed.ctx.mode = PatchMode;
    }
    void TearDown() override { ed.events.remove(&seen); }
    void clear() {
        sent.clear();
        // Assigning a fresh Seen keeps the same object, so the pointer registered in SetUp stays
        // valid and keeps receiving.
        seen = Seen();
    }
    void load(EffectKind kind) { ed.windows.set(EffectWindowName(kind), WindowLoaded); }
    // A DT1 message carries its four address bytes at positions 6..9, and AddressText prints them
    // as hex, like "1F 00 02 11".
    std::string sentAddress(std::size_t i) const { return AddressText({sent[i][6], sent[i][7], sent[i][8], sent[i][9]}); }
    // The data runs from byte 10 up to the two trailing bytes, which are left out.
    Bytes sentData(std::size_t i) const { return Bytes(sent[i].begin() + 10, sent[i].end() - 2); }
    Bytes held(const BlockRef& ref, int offset, int length) const {
        // Reads what the editor's image holds, apart from what was sent, so tests can check the
        // stored and the sent bytes separately.
        return ed.images.FetchBlock(ref.area, ref.selector, ref.block, ref.index, offset, length);
    }
    // Evaluated on each call, because the MFX target follows the current mode and the
    // performance's sources.
    BlockRef mfx() const { return ed.effects.target(EffectKind::Mfx); }
};

}  // namespace

// The block each effect edit goes to, by mode and by the performance's sources.
TEST_F(EffectEdit, TargetByModeAndSource) {
    ed.perf.ApplyPartPatch(2, 86, 64, 0);  // part 3 plays a rhythm set
    ed.perf.ApplyPartPatch(4, 87, 64, 0);  // part 5 a patch
    const struct {
        int mode;
        int sourceOffset, source;  // performance common offset 48..52 and its value
        EffectKind kind;
        BlockRef target;
        const char* address;  // of the effect's level or send at offset 1
    } cases[] = {
        {PatchMode, 48, 0, EffectKind::Mfx, {Area::PatchSlot, ModeSlot, block::Mfx, 0}, "1F 00 02 01"},
        {RhythmMode, 48, 0, EffectKind::Chorus, {Area::RhythmSlot, ModeSlot, block::Chorus, 0}, "1F 10 04 01"},
        {PerformanceMode, 52, 0, EffectKind::Reverb, {Area::TempPerformance, 0, block::Reverb, 0}, "10 00 06 01"},
        {PerformanceMode, 52, 3, EffectKind::Reverb, {Area::RhythmSlot, 2, block::Reverb, 0}, "11 50 06 01"},
        {PerformanceMode, 51, 5, EffectKind::Chorus, {Area::PatchSlot, 4, block::Chorus, 0}, "12 00 04 01"},
        {PerformanceMode, 48, 5, EffectKind::Mfx, {Area::PatchSlot, 4, block::Mfx, 0}, "12 00 02 01"},
        {PerformanceMode, 49, 3, EffectKind::Mfx, {Area::TempPerformance, 0, block::Mfx, 0}, "10 00 02 01"},  // unit 2's source
    };
    for (const auto& c : cases) {
        // Resets all five source offsets to 0 before setting the one under test, so the previous
        // case's source cannot carry over.
        for (int offset = 48; offset <= 52; ++offset) ed.perf.ApplyPerfCommon(offset, 0);
        ed.perf.ApplyPerfCommon(c.sourceOffset, c.source);
        ed.ctx.mode = c.mode;
        clear();
        // Source values count parts from 1: value 3 selects part index 2 (its rhythm set, "11 50
        // ...") and value 5 selects index 4 (its patch, "12 00 ..."). Value 0 keeps the temporary
        // performance. Setting offset 49 leaves the MFX target unchanged.
        EXPECT_EQ(ed.effects.target(c.kind), c.target) << c.address;
        // All three operations write offset 1 of their target, so one set of checks covers every
        // kind.
        const bool applied = c.kind == EffectKind::Mfx      ? ed.effects.ApplyMfxByte(1, 99)
                             : c.kind == EffectKind::Chorus ? ed.effects.ApplyChorusLevel(99)
                                                            : ed.effects.ApplyReverbLevel(99);
        ASSERT_TRUE(applied);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sentAddress(0), c.address);
        EXPECT_EQ(sentData(0), Bytes{99});
        EXPECT_EQ(held(c.target, 1, 1), Bytes{99}) << c.address;
        EXPECT_EQ(seen.text(c.target, 1), "99");
    }
}

// The MFX bytes 0..16 and parameter slots: text, message, stored bytes.
TEST_F(EffectEdit, MfxBytesAndParameters) {
    load(EffectKind::Mfx);
    // Sets type 46 as the type whose parameter list formats the texts checked below.
    ed.effects.ShowMfxType(46);
    // Byte cases write one byte at offset index. Parameter cases write four bytes at
    // mfx::Slot(index): an 8, then the value's nibbles, so 900 = 3×256 + 8×16 + 4 gives {8, 3, 8,
    // 4}. Slot 0 sits at offset 17 (0x11) and slot 31 at 141, which the address writes as "03 0D"
    // because each address byte holds seven bits (141 = 128 + 13).
    const struct {
        bool param;
        int index, value;
        const char* text;
        const char* address;
        Bytes data;
    } cases[] = {
        {false, 4, 1, "B", "1F 00 02 04", {1}},
        {false, 9, 97, "Aftertouch", "1F 00 02 09", {97}},
        {false, 10, 1, "-63", "1F 00 02 0A", {1}},
        {false, 13, 1, "DELAY1 FBK ", "1F 00 02 0D", {1}},
        {false, 16, 0, "OFF", "1F 00 02 10", {0}},
        {true, 0, 127, "127", "1F 00 02 11", {8, 0, 7, 15}},
        {true, 1, 900, "900 mS", "1F 00 02 15", {8, 3, 8, 4}},
        {true, 31, 5, "", "1F 00 03 0D", {8, 0, 0, 5}},  // offsets 141..144; type 46 lists no slot 31
    };
    for (const auto& c : cases) {
        clear();
        ASSERT_TRUE(c.param ? ed.effects.ApplyMfxParam(c.index, c.value) : ed.effects.ApplyMfxByte(c.index, c.value));
        const int offset = c.param ? mfx::Slot(c.index) : c.index;
        ASSERT_EQ(sent.size(), 1u) << c.address;
        EXPECT_EQ(sentAddress(0), c.address);
        EXPECT_EQ(sentData(0), c.data) << c.address;
        EXPECT_EQ(held(mfx(), offset, static_cast<int>(c.data.size())), c.data) << c.address;
        // An empty expected text means the type lists no parameter in that slot, so the value is
        // stored and sent but not shown.
        if (*c.text) {
            EXPECT_EQ(seen.text(mfx(), offset), c.text);
        } else {
            EXPECT_FALSE(seen.text(mfx(), offset));
        }
    }
    // The parameter slots start at offset 17, so ApplyMfxByte takes 0..16 only. Slot 32 lies past
    // the last slot, and 4096 = 16³ would need a fourth value nibble.
    EXPECT_FALSE(ed.effects.ApplyMfxByte(17, 0));
    EXPECT_FALSE(ed.effects.ApplyMfxParam(32, 0));
    EXPECT_FALSE(ed.effects.ApplyMfxParam(0, 4096));
}

// Under "sync rate from 1" a 0 is stored as 1; under "sync rate" it stays 0.
TEST_F(EffectEdit, RulesFromOneStoreOne) {
    load(EffectKind::Mfx);
    // Type 89 slot 1 follows the from-1 rule and type 60 slot 3 does not; both show a text for 0,
    // but only the first stores and sends 1.
    for (auto [type, slot, text, kept] : {std::tuple{89, 1, "0.05 Hz", 1}, {60, 3, "0 Hz", 0}}) {
        ed.effects.ShowMfxType(type);
        clear();
        ASSERT_TRUE(ed.effects.ApplyMfxParam(slot, 0));
        EXPECT_EQ(seen.text(mfx(), mfx::Slot(slot)), text);
        // The image and the outgoing data are both checked, proving that the rule applies before
        // the value is stored or sent.
        EXPECT_EQ(Decode(Width::FxQuad, held(mfx(), mfx::Slot(slot), 4)), kept) << type;
        EXPECT_EQ(Decode(Width::FxQuad, sentData(0)), kept) << type;
    }
}

// The parameter operations work while their window is loaded only.
TEST_F(EffectEdit, ParametersNeedTheirWindow) {
    // No window is loaded yet, so all three calls are refused and nothing is sent.
    EXPECT_FALSE(ed.effects.ApplyMfxParam(0, 1));
    EXPECT_FALSE(ed.effects.ApplyChorusParam(chorus::Chorus, 0, 1));
    EXPECT_FALSE(ed.effects.ApplyReverbParam(reverb::SrvRoom, 0, 1));
    EXPECT_TRUE(sent.empty());
    for (EffectKind k : {EffectKind::Mfx, EffectKind::Chorus, EffectKind::Reverb}) load(k);
    EXPECT_TRUE(ed.effects.ApplyMfxParam(0, 1));
    EXPECT_TRUE(ed.effects.ApplyChorusParam(chorus::Chorus, 0, 1));
    EXPECT_TRUE(ed.effects.ApplyReverbParam(reverb::SrvRoom, 0, 1));
    // Control 8 of chorus and control 10 of reverb are refused without sending, so the count stays
    // at the three earlier sends.
    EXPECT_FALSE(ed.effects.ApplyChorusParam(chorus::Chorus, 8, 1));
    EXPECT_FALSE(ed.effects.ApplyReverbParam(reverb::SrvRoom, 10, 1));
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(EffectEdit, ChorusAndReverbParameters) {
    load(EffectKind::Chorus);
    load(EffectKind::Reverb);
    // Both targets are taken once, in PatchMode, so they are the mode patch's blocks, "1F 00 04
    // ..." and "1F 00 06 ...".
    const BlockRef chorusBlock = ed.effects.target(EffectKind::Chorus), reverbBlock = ed.effects.target(EffectKind::Reverb);
    const struct {
        bool chorus;
        int type, control, value;
        const char* text;
        const char* address;
    } cases[] = {
        {true, chorus::Delay, 0, 1005, "n5", "1F 00 04 0C"},     // slot 2
        {true, chorus::Delay, 7, 17, "BYPASS", "1F 00 04 14"},   // slot 4
        {true, chorus::Chorus, 4, 45, "90º", "1F 00 04 1C"},     // slot 6
        {false, reverb::SrvHall, 7, 0, "-36dB", "1F 00 06 1F"},  // slot 7
        {false, reverb::Reverb, 0, 4, "HALL 1", "1F 00 06 03"},
    };
    for (const auto& c : cases) {
        clear();
        ASSERT_TRUE(c.chorus ? ed.effects.ApplyChorusParam(c.type, c.control, c.value)
                             : ed.effects.ApplyReverbParam(c.type, c.control, c.value));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sentAddress(0), c.address);
        EXPECT_EQ(Decode(Width::FxQuad, sentData(0)), c.value);
        // Chorus controls map to slots through ChorusSlot, which depends on the type (Delay
        // control 7 is slot 4), and chorus slot s sits at 4 + 4s. Reverb control n is slot n at 3
        // + 4n, so control 7 lands at 31 (0x1F).
        const int offset = c.chorus ? chorus::Slot(ChorusSlot(c.type, c.control)) : reverb::Slot(c.control);
        EXPECT_EQ(seen.text(c.chorus ? chorusBlock : reverbBlock, offset), c.text);
    }
}

// A type change from a window's type list: the type, then the type's
// default parameters, sent and stored.
TEST_F(EffectEdit, TypeChangesSendAndStoreTheDefaults) {
    // Because each record t holds t + 1, the defaults sent for a type show which record was read.
    ed.effects.presetFile = WritePresets("melkora-presetmfx-test.dat", MfxTypes);
    load(EffectKind::Mfx);
    ASSERT_TRUE(ed.effects.ChangeMfxType(45));
    // The type byte goes to offset 0 first, then all 128 bytes of the 32 slots go from offset 17
    // in one message.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sentAddress(0), "1F 00 02 00");
    EXPECT_EQ(sentData(0), Bytes{45});
    EXPECT_EQ(sentAddress(1), "1F 00 02 11");
    const Bytes defaults45 = sentData(1);
    ASSERT_EQ(defaults45.size(), 128u);
    // The last quad (bytes 124..127, slot 31) decodes to 46, which shows that type 45's record was
    // used.
    EXPECT_EQ(Decode(Width::FxQuad, std::span(defaults45).subspan(124)), 46);
    EXPECT_EQ(held(mfx(), 17, 128), sentData(1));
    EXPECT_EQ(held(mfx(), 0, 1), Bytes{45});
    EXPECT_EQ(ed.effects.mfxType(), 45);
    EXPECT_EQ(seen.text(mfx(), 0), "45 MULTI TAP DELAY");
    EXPECT_EQ(seen.text(mfx(), mfx::Slot(0)), "46 mS");  // the window shows the defaults
    EXPECT_TRUE(seen.messages.empty());
    // Type 91 is one past the last of the 91 types, so the change is refused.
    EXPECT_FALSE(ed.effects.ChangeMfxType(91));

    clear();
    // Chorus defaults come from ChorusDefaults, not the file: 48 bytes, sent from offset 4 after
    // the type byte.
    ASSERT_TRUE(ed.effects.ChangeChorusType(chorus::Delay));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sentAddress(0), "1F 00 04 00");
    EXPECT_EQ(sentAddress(1), "1F 00 04 04");
    const auto defaults = ChorusDefaults(chorus::Delay);
    EXPECT_EQ(sentData(1), Bytes(defaults.begin(), defaults.end()));
    EXPECT_EQ(held(ed.effects.target(EffectKind::Chorus), 4, 48), sentData(1));
    EXPECT_EQ(ed.effects.chorusType(), chorus::Delay);
    std::filesystem::remove(ed.effects.presetFile);
}

// Without the file, or with a short one, type changes still work: the
// missing records send zeros, and the user is told once.
TEST_F(EffectEdit, MissingOrShortPresetFile) {
    const struct {
        const char* name;
        int records;
        const char* said;
        int lastType;  // the last type whose record the file holds
    } cases[] = {{"melkora-no-such-presetmfx.dat", -1, "Not Found!", -1},
                 {"melkora-short-presetmfx.dat", 10, "Holds 10 of the 91 MFX types", 9}};
    for (const auto& c : cases) {
        Editor editor;
        Seen heard;
        editor.events.add(&heard);
        std::vector<Bytes> out;
        editor.link.onSent = [&](const Bytes& m) { out.push_back(m); };
        editor.ctx.mode = PatchMode;
        // A negative record count stands for a missing file: the path is built but never written.
        editor.effects.presetFile = c.records < 0 ? std::filesystem::temp_directory_path() / c.name : WritePresets(c.name, c.records);
        // The first change asks for the type just past the file's last record (type 0 with no
        // file, type 10 with ten records), so its defaults come out as 128 zeros. The second
        // change asks for the last type the file holds.
        ASSERT_TRUE(editor.effects.ChangeMfxType(c.lastType + 1));
        ASSERT_TRUE(editor.effects.ChangeMfxType(std::max(c.lastType, 0)));
        ASSERT_EQ(out.size(), 4u);
        EXPECT_EQ(Bytes(out[1].begin() + 10, out[1].end() - 2), Bytes(128, 0)) << c.name;
        // Byte 13 is the fourth data byte of the second change's defaults. Type 9's record holds
        // 10, so the byte is 10, and it is 0 with no file.
        EXPECT_EQ(out[3][13], c.lastType + 1);  // slot 0's last nibble, 0 without a record
        // Both changes go through the preset file, yet exactly one message reaches the listener.
        ASSERT_EQ(heard.messages.size(), 1u);
        EXPECT_EQ(heard.messages[0], "File: " + editor.effects.presetFile.string() + "\n" + c.said);
        editor.events.remove(&heard);
        if (c.records >= 0) std::filesystem::remove(editor.effects.presetFile);
    }
}

// The receivers: without the window the bytes are only stored; with it
// every value is stored and shown, and nothing is sent.
TEST_F(EffectEdit, MfxReceiverLoadedAndNot) {
    // Every slot in the four-nibble form, as the instrument sends them.
    Bytes block(MfxBlockSize, 0);
    // Every slot gets its leading 8, even where the value is zero.
    for (int s = 0; s < MfxSlots; ++s) block[mfx::Slot(s)] = 8;
    block[0] = 45;
    block[1] = 100;
    block[4] = 1;
    block[13] = 2;
    const Encoded e = Encode(Width::FxQuad, 1801);
    // Slot 0 holds 1801, which type 45 shows as "64th Tr" below.
    std::copy_n(e.bytes, 4, block.begin() + mfx::Slot(0));

    // The window is not loaded yet, so the block is stored and nothing is displayed.
    ed.effects.ShowMfxSection(0, block);
    EXPECT_EQ(held(mfx(), 0, MfxBlockSize), block);
    EXPECT_TRUE(seen.shown.empty());

    load(EffectKind::Mfx);
    // Zeroing the image first proves that the second receive stores the block again.
    ed.images.StoreBlock(mfx().area, mfx().selector, mfx().block, 0, 0, Bytes(MfxBlockSize, 0));
    clear();
    ed.effects.ShowMfxSection(0, block);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(held(mfx(), 0, MfxBlockSize), block);
    EXPECT_EQ(ed.effects.mfxType(), 45);
    EXPECT_EQ(seen.text(mfx(), 0), "45 MULTI TAP DELAY");
    EXPECT_EQ(seen.text(mfx(), 1), "100");
    EXPECT_EQ(seen.text(mfx(), 4), "B");
    EXPECT_EQ(seen.text(mfx(), 13), "BALANCE");
    EXPECT_EQ(seen.text(mfx(), mfx::Slot(0)), "64th Tr");
    // Every display caused by a receive carries the displaying flag.
    for (const auto& s : seen.shown) EXPECT_TRUE(s.displaying);

    // One parameter from the instrument (slot 1 at offset 21) is stored and shown too.
    clear();
    const Bytes slot1 = {8, 0, 3, 2};
    // Offset 21 is slot 1, and {8, 0, 3, 2} carries 3×16 + 2 = 50, which type 45 shows as "50 mS".
    ed.effects.ShowMfxSection(mfx::Slot(1), slot1);
    EXPECT_EQ(held(mfx(), mfx::Slot(1), 4), slot1);
    EXPECT_EQ(seen.text(mfx(), mfx::Slot(1)), "50 mS");
    EXPECT_TRUE(sent.empty());
    // Bytes past the block are dropped.
    ed.effects.ShowMfxSection(MfxBlockSize - 1, Bytes{1, 2, 3});
    // Only the byte at offset MfxBlockSize - 1 fits; the other two are dropped.
    EXPECT_EQ(held(mfx(), MfxBlockSize - 1, 1), Bytes{1});
    // The chorus block of the same target stays zero, so the extra bytes did not spill into the
    // next block.
    EXPECT_EQ(ed.images.FetchByte(mfx().area, mfx().selector, block::Chorus, 0, 0), 0);
}

TEST_F(EffectEdit, ChorusAndReverbReceivers) {
    Bytes chorusBlock(ChorusBlockSize, 0);
    chorusBlock[0] = chorus::Delay;
    chorusBlock[3] = 2;
    const auto defaults = ChorusDefaults(chorus::Delay);
    std::copy(defaults.begin(), defaults.end(), chorusBlock.begin() + 4);
    // Offset 51 is the last byte of slot 11 (4 + 4×11 = 48..51). It must be stored even though no
    // control displays it.
    chorusBlock[51] = 9;  // slot 11, which no control shows
    const BlockRef chorusRef = ed.effects.target(EffectKind::Chorus);

    load(EffectKind::Chorus);
    ed.effects.ShowChorusSection(0, chorusBlock);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(held(chorusRef, 0, ChorusBlockSize), chorusBlock);
    EXPECT_EQ(ed.effects.chorusType(), chorus::Delay);
    EXPECT_EQ(seen.text(chorusRef, 0), "DELAY");
    EXPECT_EQ(seen.text(chorusRef, 3), "MAIN+RB");
    EXPECT_EQ(seen.text(chorusRef, chorus::Slot(0)), "n15");    // Delay LEFT 1015
    EXPECT_EQ(seen.text(chorusRef, chorus::Slot(2)), "n12");    // Delay CENTER 1012
    EXPECT_EQ(seen.text(chorusRef, chorus::Slot(3)), "-20 %");  // feedback 39

    Bytes reverbBlock(ReverbBlockSize, 0);
    reverbBlock[0] = reverb::SrvPlate;
    const Encoded gain = Encode(Width::FxQuad, 36);
    // Reverb slot 9 starts at 3 + 4×9 = 39.
    std::copy_n(gain.bytes, 4, reverbBlock.begin() + reverb::Slot(9));
    const BlockRef reverbRef = ed.effects.target(EffectKind::Reverb);
    ed.effects.ShowReverbSection(0, reverbBlock);  // window not loaded: stored only
    EXPECT_EQ(held(reverbRef, 0, ReverbBlockSize), reverbBlock);
    EXPECT_FALSE(seen.text(reverbRef, 0));
    load(EffectKind::Reverb);
    // Shows what the image already holds, now that the window is loaded, without sending anything.
    ed.effects.ShowEffectTarget(EffectKind::Reverb);
    EXPECT_EQ(seen.text(reverbRef, 0), "SRV PLATE");
    EXPECT_EQ(seen.text(reverbRef, reverb::Slot(9)), "0dB");
    EXPECT_TRUE(sent.empty());
}

// While an effect window waits for its block, the dispatcher hands the
// arriving block to the receiver, but only when it is the effect target.
TEST_F(EffectEdit, DispatcherHandsTheTargetBlockToTheReceiver) {
    load(EffectKind::Mfx);
    // Marks the editor as waiting for the MFX block, the state in which the dispatcher hands a
    // matching block to the receiver.
    ed.sequenceState = SeqMfxLoad;
    Bytes data(MfxBlockSize, 0);
    data[0] = 89;
    auto message = [&](std::uint8_t a1, std::uint8_t a2) {
        // The same payload is built for two addresses; in PatchMode only "1F 00 02 00" is the MFX
        // target.
        return BuildDT1(ed.link.deviceId(), Address{a1, a2, 0x02, 0x00}, data);
    };
    ed.dispatcher.DispatchIncoming(message(0x11, 0x20));  // part 2's patch: not the target
    // The type is still 0, so the part's block was not passed to the MFX receiver.
    EXPECT_EQ(ed.effects.mfxType(), 0);
    EXPECT_FALSE(seen.text(mfx(), 0));
    ed.dispatcher.DispatchIncoming(message(0x1F, 0x00));  // the mode patch
    EXPECT_EQ(ed.effects.mfxType(), 89);
    EXPECT_EQ(seen.text(mfx(), 0), "89 3D AUTO SPIN");
    EXPECT_EQ(seen.text(mfx(), mfx::Slot(0)), "L180");
    EXPECT_TRUE(sent.empty());
}

// The shipped defaults: a record for every type, each listed parameter
// inside its range with a text, every other slot 0.
TEST(ShippedPresetFile, EveryValueInsideItsRange) {
    const auto path = std::filesystem::path(MELKORA_SOURCE_RESOURCES) / MfxPresetFileName;
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file must be exactly MfxTypes records of MfxPresetRecordSize bytes each.
    ASSERT_EQ(file.size(), static_cast<std::size_t>(MfxTypes * MfxPresetRecordSize));
    const ValueLists lists;
    for (int type = 0; type < MfxTypes; ++type)
        for (int slot = 0; slot < MfxSlots; ++slot) {
            SCOPED_TRACE(std::to_string(type) + " " + std::to_string(slot));
            // Skips the record's leading byte; slot s starts at 1 + 4s within the record.
            const auto quad = std::span(file).subspan(type * MfxPresetRecordSize + 1 + 4 * slot, 4);
            EXPECT_EQ(quad[0], 8);
            const int v = Decode(Width::FxQuad, quad);
            const MfxParam* p = FindMfxParam(type, slot);
            if (!p) {
                EXPECT_EQ(v, 0);
                continue;
            }
            // Only the upper bound is checked here; the lower one is covered by the text's value
            // check below.
            EXPECT_LE(v, p->max());
            const auto shown = MfxParamText(type, slot, v, lists);
            EXPECT_FALSE(shown->text.empty());
            EXPECT_EQ(shown->value, v);  // never a 0 that a rule would turn into 1
        }
}
