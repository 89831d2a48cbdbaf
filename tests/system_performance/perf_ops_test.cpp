/*
 * Tests the editor's performance operations: applying part, common, voice reserve, MIDI switch and
 * part patch values, receiving values from the instrument, and showing performance numbers. Each
 * edit is checked three ways: the text given to a ViewListener, the bytes written into the buffer
 * image at the temporary performance, and the single message the link sends, split into address
 * and data. Received values must be stored and shown but never sent back. While a DisplayGuard is
 * alive, a call stores its value but sends nothing. The helpers at the top give the buffer
 * positions of the common, MIDI and part bytes.
 */
#include <gtest/gtest.h>

#include <optional>

#include "device_link/sysex.h"
#include "shell/editor.h"
#include "system_performance/perf_ops.h"

using namespace melkora;

namespace {

// Where the temporary performance lies in the buffer image.
constexpr int PerfAt = 447;
// Common bytes start at PerfAt itself, so CommonAt(13) is 460.
constexpr int CommonAt(int offset) { return PerfAt + offset; }
// MIDI switches start 333 bytes in, 12 per channel, so index 23 (channel 1, switch 11) is at 447 +
// 333 + 23 = 803.
constexpr int MidiAt(int index) { return PerfAt + 333 + index; }
// Parts start 525 bytes in, 33 bytes each: part 2 offset 15 is at 447 + 525 + 66 + 15 = 1053.
constexpr int PartAt(int part, int offset) { return PerfAt + 525 + 33 * part + offset; }

// Records every listener callback in order, so tests can check what was shown and when.
struct Seen : ViewListener {
    struct Shown {
        BlockRef ref;
        int offset, value;
        std::string text;
        // Copied from the callback; ReceivedPartBlockShowsTheRow expects it to be true for
        // everything shown from a received block.
        bool displaying;
    };
    std::vector<Shown> shown;
    std::vector<PartPatchShown> patches;
    std::vector<std::pair<std::string, std::string>> numbers;
    std::vector<int> rests;
    std::vector<std::pair<EffectKind, std::string>> types;
    void parameterShown(const ParamShown& s) override {
        shown.push_back({s.ref, s.offset, s.value, std::string(s.text), s.displaying});
    }
    void partPatchShown(const PartPatchShown& s) override { patches.push_back(s); }
    void perfNumberShown(const std::string& n, const std::string& name) override { numbers.emplace_back(n, name); }
    void voiceReserveRest(int rest) override { rests.push_back(rest); }
    void perfEffectType(EffectKind k, const std::string& t) override { types.emplace_back(k, t); }
    // The last text shown for a block and offset.
    std::optional<std::string> text(int blockNumber, int index, int offset) const {
        // Searches from the newest entry backward, so a later showing of the same field wins over
        // an earlier one.
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->ref.area == Area::TempPerformance && it->ref.block == blockNumber && it->ref.index == index &&
                it->offset == offset)
                return it->text;
        // With nullopt, a comparison against expected text fails when nothing was shown, instead
        // of matching an empty string.
        return std::nullopt;
    }
    // Resets every recorded list by assigning a fresh Seen.
    void clear() { *this = Seen(); }
};

struct PerfEdit : ::testing::Test {
    Editor ed;
    Seen seen;
    std::vector<Bytes> sent;
    void SetUp() override {
        // Removed again in TearDown; seen is destroyed before ed, so ed's event list must not keep
        // pointing at it.
        ed.events.add(&seen);
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    void TearDown() override { ed.events.remove(&seen); }
    void clear() {
        sent.clear();
        seen.clear();
    }
    // Bytes 6 to 9 of a sent message are the four address bytes, given as text such as "10 00 22
    // 0F".
    std::string sentAddress(std::size_t i) const { return AddressText({sent[i][6], sent[i][7], sent[i][8], sent[i][9]}); }
    // Data runs from byte 10 up to, but not including, the last two bytes: the checksum and F7.
    Bytes sentData(std::size_t i) const { return Bytes(sent[i].begin() + 10, sent[i].end() - 2); }
    int bufferByte(int at) const { return ed.images.byteAt(ImageId::Buffer, at); }
    // Writes the given bytes one after another, starting at at.
    void setBuffer(int at, std::initializer_list<int> bytes) {
        for (int b : bytes) ed.images.setByte(ImageId::Buffer, at++, static_cast<std::uint8_t>(b));
    }
};

}  // namespace

// Each kind of part parameter: its text, where it goes and what is stored.
TEST_F(PerfEdit, PartParametersShowStoreAndSend) {
    // Part p's address section is 0x20 + p (part 2 is 22, part 31 is 3F) and the last address byte
    // is the offset. Offset 15 holds two bytes, high nibble then low: 128 is 8, 0 and shows PTCH,
    // and 127 is 7, 15.
    struct Case {
        int part, offset, value;
        const char* text;
        const char* address;
        Bytes data;
    } cases[] = {
        {2, 15, 128, "PTCH", "10 00 22 0F", {8, 0}},
        {2, 15, 127, "127", "10 00 22 0F", {7, 15}},
        {2, 15, 16, "16", "10 00 22 0F", {1, 0}},
        {0, 0, 15, "16", "10 00 20 00", {15}},
        {0, 1, 1, "ON", "10 00 20 01", {1}},
        {1, 8, 64, "CNT", "10 00 21 08", {64}},
        {1, 9, 16, "-48", "10 00 21 09", {16}},
        {3, 11, 1, "MON", "10 00 23 0B", {1}},
        {3, 12, 2, "PTCH", "10 00 23 0C", {2}},
        {3, 13, 24, "24", "10 00 23 0D", {24}},
        {3, 13, 25, "PTCH", "10 00 23 0D", {25}},
        {3, 14, 0, "OFF", "10 00 23 0E", {0}},
        {15, 21, 61, "-3", "10 00 2F 15", {61}},
        {15, 22, 1, "-63", "10 00 2F 16", {1}},
        {15, 27, 1, "MUTE", "10 00 2F 1B", {1}},
        {16, 31, 3, "OUT 1", "10 00 30 1F", {3}},
        {31, 31, 13, "PTCH", "10 00 3F 1F", {13}},
        {31, 32, 0, "MFX1", "10 00 3F 20", {0}},
    };
    for (const Case& c : cases) {
        clear();
        // Every apply must show, store and send exactly one message.
        ASSERT_TRUE(ed.perf.ApplyPerfPart(c.part, c.offset, c.value)) << c.address;
        EXPECT_EQ(seen.text(block::Part, c.part, c.offset), c.text) << c.address;
        ASSERT_EQ(sent.size(), 1u) << c.address;
        EXPECT_EQ(sentAddress(0), c.address);
        EXPECT_EQ(sentData(0), c.data) << c.address;
        // Checks each data byte, so a two-byte value must fill offsets 15 and 16.
        for (std::size_t i = 0; i < c.data.size(); ++i)
            EXPECT_EQ(bufferByte(PartAt(c.part, c.offset) + static_cast<int>(i)), c.data[i]) << c.address;
    }
}

TEST_F(PerfEdit, PartOperationsRefuseWhatNoParameterTakes) {
    // Offsets 4 to 6 hold the part patch, which ApplyPartPatch sets, and 16 is the second byte of
    // offset 15. 33 lies past the 33-byte part, parts 32 and -1 do not exist, and 256 and 128 are
    // above the highest values of offsets 15 and 7.
    const std::tuple<int, int, int> refused[] = {
        {0, 4, 87}, {0, 5, 0}, {0, 6, 0}, {0, 16, 0}, {0, 33, 0}, {32, 7, 100}, {-1, 7, 100}, {0, 15, 256}, {0, 7, 128},
    };
    for (const auto& [part, offset, value] : refused)
        EXPECT_FALSE(ed.perf.ApplyPerfPart(part, offset, value)) << part << " " << offset << " " << value;
    // Part 32 and bank MSB 128 are both refused by the patch operation as well.
    EXPECT_FALSE(ed.perf.ApplyPartPatch(32, 87, 0, 0));
    EXPECT_FALSE(ed.perf.ApplyPartPatch(0, 128, 0, 0));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(seen.shown.empty());
}

// The lower key limit never passes the upper one, nor the upper the lower.
TEST_F(PerfEdit, KeyRangeEditsThatCrossAreDropped) {
    // The upper limit is set to 60 before the lower is set to 40, so neither of these edits
    // crosses.
    ASSERT_TRUE(ed.perf.ApplyPerfPart(4, 24, 60));
    ASSERT_TRUE(ed.perf.ApplyPerfPart(4, 23, 40));
    clear();
    // A lower limit of 61 would pass the upper 60, and an upper limit of 39 would fall below the
    // lower 40.
    EXPECT_FALSE(ed.perf.ApplyPerfPart(4, 23, 61));
    EXPECT_FALSE(ed.perf.ApplyPerfPart(4, 24, 39));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(seen.shown.empty());
    EXPECT_EQ(bufferByte(PartAt(4, 23)), 40);
    EXPECT_EQ(bufferByte(PartAt(4, 24)), 60);
    // part(4) keeps the limits as state beside the buffer, and both must stay unchanged.
    EXPECT_EQ(ed.perf.part(4).lower, 40);
    EXPECT_EQ(ed.perf.part(4).upper, 60);
    // Meeting limits are a range of one key.
    EXPECT_TRUE(ed.perf.ApplyPerfPart(4, 23, 60));
    EXPECT_TRUE(ed.perf.ApplyPerfPart(4, 24, 60));
    EXPECT_EQ(ed.perf.part(4).lower, 60);
    EXPECT_EQ(seen.text(block::Part, 4, 23), "C4");
}

// What the instrument reports is shown and stored by section and offset, never sent back.
TEST_F(PerfEdit, ReceivedParametersGoToTheirOperation) {
    struct Case {
        int section, offset;
        Bytes data;
        int block, index, shownOffset;
        const char* text;
        int storedAt;
        Bytes stored;
    } cases[] = {
        {0x22, 15, {8, 0}, block::Part, 2, 15, "PTCH", PartAt(2, 15), {8, 0}},
        {0x20, 7, {100}, block::Part, 0, 7, "100", PartAt(0, 7), {100}},
        {0x3F, 0, {9}, block::Part, 31, 0, "10", PartAt(31, 0), {9}},
        {0x00, 13, {16}, block::Common, 0, 13, "OFF", CommonAt(13), {16}},
        {0x00, 17, {64}, block::Common, 0, 17, "FULL", CommonAt(17), {64}},
        {0x00, 47, {5}, block::Common, 0, 47, "5", CommonAt(47), {5}},
        {0x00, 2, {'x'}, block::Common, 0, 0, "  x         ", CommonAt(2), {'x'}},
        {0x11, 11, {0}, block::Midi, 1, 11, "_", MidiAt(23), {0}},
        {0x1F, 0, {1}, block::Midi, 15, 0, "[on]", MidiAt(180), {1}},
    };
    // Blanks the name so that receiving 'x' at offset 2 shows the whole name at offset 0, with
    // spaces around the x.
    setBuffer(CommonAt(0), {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
    for (const Case& c : cases) {
        clear();
        // Section 0x00 is common, 0x10 to 0x1F are MIDI channels of 12 switches (0x11 offset 11 is
        // index 23), and 0x20 to 0x3F are parts.
        ASSERT_TRUE(ed.perf.ReceivePerfParam(c.section, c.offset, c.data)) << c.text;
        EXPECT_EQ(seen.text(c.block, c.index, c.shownOffset), c.text);
        for (std::size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_EQ(bufferByte(c.storedAt + static_cast<int>(i)), c.stored[i]) << c.text;
        EXPECT_TRUE(sent.empty()) << c.text;
        // Receiving sets the display flag while it shows values and must clear it again before
        // returning.
        EXPECT_FALSE(ed.ctx.displayInProgress);
    }
    clear();
    // Section 0x25 offset 4 is part 5's patch: MSB, LSB and program are stored together and shown
    // as one patch with bank PR-B.
    ASSERT_TRUE(ed.perf.ReceivePerfParam(0x25, 4, Bytes{87, 65, 9}));
    ASSERT_EQ(seen.patches.size(), 1u);
    EXPECT_EQ(seen.patches[0].part, 5);
    EXPECT_EQ(seen.patches[0].bank, "PR-B");
    EXPECT_EQ(ed.images.FetchBlock(Area::TempPerformance, 0, block::Part, 5, 4, 3), (Bytes{87, 65, 9}));
    // The effect sections have receivers of their own; short data is not a value.
    EXPECT_FALSE(ed.perf.ReceivePerfParam(0x04, 0, Bytes{1}));
    // Offset 15 needs two bytes and offset 4 needs three, so shorter data is refused.
    EXPECT_FALSE(ed.perf.ReceivePerfParam(0x22, 15, Bytes{8}));
    EXPECT_FALSE(ed.perf.ReceivePerfParam(0x22, 4, Bytes{87, 0}));
    EXPECT_TRUE(sent.empty());
}

TEST_F(PerfEdit, CommonValuesAndTheirAddresses) {
    struct Case {
        int offset, value;
        const char* text;
        const char* address;
    } cases[] = {
        {13, 16, "OFF", "10 00 00 0D"},      {13, 0, "1", "10 00 00 0D"},      {13, 15, "16", "10 00 00 0D"},
        {12, 0, "OFF", "10 00 00 0C"},       {12, 32, "32", "10 00 00 0C"},    {14, 1, "[on]", "10 00 00 0E"},
        {48, 0, " PERFORM", "10 00 00 30"},  {48, 3, " PART 3", "10 00 00 30"}, {52, 16, " PART 16", "10 00 00 34"},
    };
    for (const Case& c : cases) {
        clear();
        // Common values go to section 00, one data byte each, with the offset as the last address
        // byte.
        ASSERT_TRUE(ed.perf.ApplyPerfCommon(c.offset, c.value)) << c.address;
        EXPECT_EQ(seen.text(block::Common, 0, c.offset), c.text);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sentAddress(0), c.address);
        EXPECT_EQ(sentData(0), Bytes{static_cast<std::uint8_t>(c.value)});
        EXPECT_EQ(bufferByte(CommonAt(c.offset)), c.value);
    }
    // Sources live at common offsets 48 and up: source 0 is offset 48 (set to 3) and source 4 is
    // offset 52 (set to 16).
    EXPECT_EQ(ed.perf.source(0), 3);
    EXPECT_EQ(ed.perf.source(4), 16);
    clear();
    // Offset 16 is a voice reserve byte, set through ApplyVoiceReserve; 53 lies past the 53 common
    // bytes received further below.
    for (int offset : {16, 47, 53, -1}) EXPECT_FALSE(ed.perf.ApplyPerfCommon(offset, 1)) << offset;
    EXPECT_FALSE(ed.perf.ApplyPerfCommon(3, 128));  // not a character
    // Offset 13 shows values 0 to 16, so 128 is refused.
    EXPECT_FALSE(ed.perf.ApplyPerfCommon(13, 128));
    EXPECT_TRUE(sent.empty());
}

// A name character is one byte at its own offset; the label shows the whole name.
TEST_F(PerfEdit, NameCharactersAndRenaming) {
    // The name is padded with spaces to 12 characters and sent as one message starting at offset
    // 00.
    ed.perf.RenamePerformance("Strings");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sentAddress(0), "10 00 00 00");
    const std::string padded = "Strings     ";
    EXPECT_EQ(sentData(0), Bytes(padded.begin(), padded.end()));
    EXPECT_EQ(ed.images.FetchBlock(Area::TempPerformance, 0, block::Common, 0, 0, 12), Bytes(padded.begin(), padded.end()));
    EXPECT_EQ(seen.text(block::Common, 0, 0), padded);

    clear();
    // Offset 11 is the last name character: it is sent alone, but the label at offset 0 shows the
    // whole name.
    ASSERT_TRUE(ed.perf.ApplyPerfCommon(11, '!'));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sentAddress(0), "10 00 00 0B");
    EXPECT_EQ(sentData(0), Bytes{'!'});
    EXPECT_EQ(seen.text(block::Common, 0, 0), "Strings    !");

    clear();
    ed.perf.RenamePerformance("A much longer name");
    // Longer names keep only their first 12 characters.
    EXPECT_EQ(sentData(0), Bytes({'A', ' ', 'm', 'u', 'c', 'h', ' ', 'l', 'o', 'n', 'g', 'e'}));
}

TEST_F(PerfEdit, VoiceReserveShowsFullAndTellsTheRest) {
    struct Case {
        // Parts 1 to 16 share 64 voices and the rest is 64 minus their sum, so 10 + 20 + 30 leaves
        // 4.
        std::vector<int> reserves;  // parts 1, 2, ...
        int rest;
    } cases[] = {
        {{}, 64},
        {{32, 32}, 0},
        {{10, 20, 30}, 4},
        {{64}, 0},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8}, 56},
        // Part 17 onward takes voices of its own.
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40}, 64},
    };
    for (const Case& c : cases) {
        // Clears every part's reserve byte at common offset 16 + p, so no case inherits another's
        // values.
        for (int p = 0; p < PerfParts; ++p) ed.images.setByte(ImageId::Buffer, CommonAt(16 + p), 0);
        clear();
        for (std::size_t p = 0; p < c.reserves.size(); ++p)
            ASSERT_TRUE(ed.perf.ApplyVoiceReserve(static_cast<int>(p), c.reserves[p]));
        EXPECT_EQ(ed.perf.VoiceReserveRest(), c.rest);
        // The rest is told only after an apply, so the case with no reserves checks only the
        // value.
        if (!c.reserves.empty()) {
            ASSERT_FALSE(seen.rests.empty());
            EXPECT_EQ(seen.rests.back(), c.rest);
        }
        EXPECT_EQ(VoiceReserveCaption(ed.perf.VoiceReserveRest()), "Voice Reserve  - rest: " + std::to_string(c.rest));
    }
    clear();
    // One part taking all 64 shows FULL and is sent to offset 0x11, which is 16 + 1.
    ASSERT_TRUE(ed.perf.ApplyVoiceReserve(1, 64));
    EXPECT_EQ(seen.text(block::Common, 0, 17), "FULL");
    EXPECT_EQ(sentAddress(0), "10 00 00 11");
    EXPECT_FALSE(ed.perf.ApplyVoiceReserve(32, 1));
}

TEST_F(PerfEdit, MidiSwitches) {
    struct Case {
        int index, value;
        const char* text;
        const char* address;
    } cases[] = {
        {23, 0, "_", "10 00 11 0B"},
        {23, 4, "4", "10 00 11 0B"},
        {22, 1, "[on]", "10 00 11 0A"},
        {0, 0, "[off]", "10 00 10 00"},
        {191, 1, "1", "10 00 1F 0B"},
    };
    for (const Case& c : cases) {
        clear();
        // Index i is switch i % 12 of channel i / 12, sent to section 0x10 + channel: 191 is
        // channel 15, switch 11, so the address is 1F 0B.
        ASSERT_TRUE(ed.perf.ApplyMidiSwitch(c.index, c.value));
        EXPECT_EQ(seen.text(block::Midi, c.index / 12, c.index % 12), c.text);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sentAddress(0), c.address);
        EXPECT_EQ(bufferByte(MidiAt(c.index)), c.value);
        EXPECT_EQ(ed.perf.midiSwitch(c.index), c.value);
    }
    // Indices run from 0 to 191, 16 channels of 12.
    EXPECT_FALSE(ed.perf.ApplyMidiSwitch(192, 1));

    // Loading a channel shows its stored switches and sends nothing.
    clear();
    // Channel 5's twelve switches start at index 60.
    setBuffer(MidiAt(12 * 5), {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 3});
    // Loading shows all 12 stored switches and fills midiSwitch, with nothing sent.
    ed.perf.LoadMidiChannel(5);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(seen.shown.size(), 12u);
    EXPECT_EQ(seen.text(block::Midi, 5, 10), "[on]");
    EXPECT_EQ(seen.text(block::Midi, 5, 11), "3");
    EXPECT_EQ(ed.perf.midiSwitch(12 * 5 + 2), 1);
    EXPECT_FALSE(ed.ctx.displayInProgress);
}

// The chorus and reverb type labels follow the section the source points at.
TEST_F(PerfEdit, EffectSourceTypes) {
    const auto section = [&](Area area, int slot, int blockNumber) {
        // Position of byte 0 of that section in the buffer.
        return MemoryImages::ImageOffset(area, slot, blockNumber, 0);
    };
    // Places chorus and reverb types where the source values point: the temporary performance's
    // own section, and slot 2 for part 3.
    ed.images.setByte(ImageId::Buffer, section(Area::TempPerformance, 0, block::Chorus), 2);
    ed.images.setByte(ImageId::Buffer, section(Area::PatchSlot, 2, block::Chorus), 1);
    ed.images.setByte(ImageId::Buffer, section(Area::RhythmSlot, 2, block::Chorus), 0);
    ed.images.setByte(ImageId::Buffer, section(Area::PatchSlot, 2, block::Reverb), 4);
    ed.images.setByte(ImageId::Buffer, section(Area::TempPerformance, 0, block::Reverb), 3);
    struct Case {
        int offset, value;
        EffectKind kind;
        const char* type;
    } cases[] = {
        {51, 0, EffectKind::Chorus, "DELAY"},
        {51, 3, EffectKind::Chorus, "CHORUS"},
        {52, 3, EffectKind::Reverb, "SRV PLATE"},
        {52, 0, EffectKind::Reverb, "SRV HALL"},
    };
    for (const Case& c : cases) {
        clear();
        // Source 0 reads the performance's own section and source 3 reads part 3's slot 2, so one
        // edit tells exactly one type.
        ASSERT_TRUE(ed.perf.ApplyPerfCommon(c.offset, c.value));
        ASSERT_EQ(seen.types.size(), 1u);
        EXPECT_EQ(seen.types[0].first, c.kind);
        EXPECT_EQ(seen.types[0].second, c.type);
    }
    // Part 3 playing a rhythm set: its rhythm slot's chorus.
    ed.perf.ApplyPartPatch(2, 86, 64, 0);
    clear();
    ed.perf.ApplyPerfCommon(51, 3);
    ASSERT_EQ(seen.types.size(), 1u);
    EXPECT_EQ(seen.types[0].second, "OFF");
    // MFX sources have no type label.
    clear();
    // Offset 48 is the first source at 48 and up, and these tests use it for MFX, which has no
    // type to tell.
    ed.perf.ApplyPerfCommon(48, 3);
    EXPECT_TRUE(seen.types.empty());
}

TEST_F(PerfEdit, PartPatchDecodings) {
    // Splits GM2 sound 130 into the variation and program that the case below sends.
    const GM2Sound gm130 = GM2SoundToBank(130);
    ed.catalogues.patchNames.set(2, 9, "PR-B tenth  ");
    // Category 14 for group 2, index 9 shows as "Strings" in the first case.
    ed.catalogues.patchCategories[2][9] = 14;
    ed.catalogues.patchNames.set(9, 2, "GM 131      ");
    ed.catalogues.patchNames.set(0, 5, "User six    ");
    ed.catalogues.rhythmNames.set(11, 1, "Card B two  ");
    ed.catalogues.rhythmNames.set(8, 4, "GM2 ANALOG");
    ed.catalogues.rhythmNames.set(8, 0, "GM2 STANDARD");
    struct Case {
        int msb, lsb, program;
        bool rhythm;
        int group, index;
        const char* tag;
        const char* bank;
        const char* programText;
        const char* name;
        const char* category;
    } cases[] = {
        {87, 65, 9, false, 2, 9, "PT", "PR-B", "010", "PR-B tenth  ", "Strings"},
        {121, gm130.variation, gm130.program, false, 9, 130, "PT", "GM-2", "131", "GM 131      ", ""},
        {120, 0, 25, true, 8, 4, "RM", "GM-R", "005", "GM2 ANALOG", "RHYTHM"},
        {120, 0, 7, true, 8, 0, "RM", "GM-R", "001", "GM2 STANDARD", "RHYTHM"},
        {87, 0, 5, false, 0, 5, "PT", "USER", "006", "User six    ", ""},
        {86, 33, 1, true, 11, 1, "RM", "CD-B", "002", "Card B two  ", "RHYTHM"},
        // Banks without a label keep the group of the patch before and show no name.
        {89, 3, 7, false, 11, 7, "PT", "", "008", "", ""},
        {87, 71, 0, false, 11, 0, "PT", "", "001", "", ""},
        {88, 0, 0, true, 11, 0, "RM", "", "001", "", "RHYTHM"},
    };
    // The cases run in order on the same part, so the unlabelled banks that follow the CD-B case
    // keep its group, 11.
    for (const Case& c : cases) {
        clear();
        // Each apply sends to 10 00 26 04: part 6's section, offset 4, with MSB, LSB and program
        // as its three bytes.
        ASSERT_TRUE(ed.perf.ApplyPartPatch(6, c.msb, c.lsb, c.program)) << c.msb << " " << c.lsb;
        const PartPatch& p = ed.perf.part(6).patch;
        EXPECT_EQ(p.rhythm, c.rhythm) << c.msb;
        EXPECT_EQ(p.group, c.group) << c.msb << " " << c.lsb;
        EXPECT_EQ(p.index, c.index) << c.msb;
        EXPECT_EQ(p.bank, c.bank);
        ASSERT_EQ(seen.patches.size(), 1u);
        const PartPatchShown& shown = seen.patches[0];
        EXPECT_EQ(shown.part, 6);
        EXPECT_EQ(shown.tag, c.tag);
        EXPECT_EQ(shown.bank, c.bank);
        EXPECT_EQ(shown.program, c.programText);
        EXPECT_EQ(shown.name, c.name) << c.msb << " " << c.lsb;
        EXPECT_EQ(shown.category, c.category) << c.msb;
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sentAddress(0), "10 00 26 04");
        const Bytes bytes{static_cast<std::uint8_t>(c.msb), static_cast<std::uint8_t>(c.lsb),
                          static_cast<std::uint8_t>(c.program)};
        EXPECT_EQ(sentData(0), bytes);
        EXPECT_EQ(ed.images.FetchBlock(Area::TempPerformance, 0, block::Part, 6, 4, 3), bytes);
    }
}

TEST_F(PerfEdit, ShowPerfNumberLabelsStoresAndSends) {
    // PR-A and PR-B share group 1, and PR-B starts at index 32: LSB 65 with program 3 reads index
    // 35.
    ed.catalogues.performanceNames.set(1, 35, "Preset 36   ");
    ed.catalogues.performanceNames.set(1, 2, "Preset 3    ");
    ed.catalogues.performanceNames.set(0, 0, "Mine        ");
    struct Case {
        int lsb, program;
        const char* number;
        const char* name;
    } cases[] = {
        {65, 3, "PR-B: 004", "Preset 36   "},
        {64, 2, "PR-A: 003", "Preset 3    "},
        {0, 0, "USER: 001", "Mine        "},
        {32, 1, "CD-A: 002", ""},
        {66, 0, "", ""},
    };
    // LSB 66 has no bank label, so both number and name are empty; CD-A has a number but no name
    // set.
    for (const Case& c : cases) {
        clear();
        // Sets system byte 0 to 1 before each call; afterwards it is expected to be 0.
        ed.images.StoreBlock(Area::System, 0, block::Common, 0, 0, Bytes{1});
        ed.perf.ShowPerfNumber(85, c.lsb, c.program);
        ASSERT_EQ(seen.numbers.size(), 1u);
        EXPECT_EQ(seen.numbers[0].first, c.number);
        EXPECT_EQ(seen.numbers[0].second, c.name);
        const Bytes bytes{85, static_cast<std::uint8_t>(c.lsb), static_cast<std::uint8_t>(c.program)};
        ASSERT_EQ(sent.size(), 1u);
        // Sent to system address 00 00 00 0E, and the same three bytes are stored at system common
        // offset 14.
        EXPECT_EQ(sent[0], BuildDT1(DefaultDeviceId, {0, 0, 0, 0x0E}, bytes));
        EXPECT_EQ(ed.images.FetchBlock(Area::System, 0, block::Common, 0, 14, 3), bytes);
        EXPECT_EQ(ed.images.FetchByte(Area::System, 0, block::Common, 0, 0), 0);
    }
    clear();
    {
        // While the guard is alive the number is stored but not sent; its scope closes before the
        // checks.
        DisplayGuard guard(ed.ctx);
        ed.perf.ShowPerfNumber(85, 64, 9);
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ed.images.FetchBlock(Area::System, 0, block::Common, 0, 14, 3), (Bytes{85, 64, 9}));
}

// A part block from the instrument fills the part's row and derived values without sending.
TEST_F(PerfEdit, ReceivedPartBlockShowsTheRow) {
    ed.catalogues.patchNames.set(3, 7, "Seventh     ");
    // One whole 33-byte part block.
    Bytes part(33, 0);
    part[0] = 4;    // channel 5
    part[1] = 1;
    part[4] = 87, part[5] = 66, part[6] = 7;
    part[7] = 90;
    // 8, 0 is portamento time 128, shown as PTCH.
    part[15] = 8, part[16] = 0;
    part[23] = 36, part[24] = 96;
    part[31] = 13;
    // Section 0x29 is part 9, so the whole block lands in part 9's bytes, and the derived state is
    // filled from them.
    ed.dispatcher.DispatchIncoming(BuildDT1(DefaultDeviceId, {0x10, 0x00, 0x29, 0x00}, part));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ed.images.FetchBlock(Area::TempPerformance, 0, block::Part, 9, 0, 33), part);
    EXPECT_EQ(seen.text(block::Part, 9, 0), "5");
    EXPECT_EQ(seen.text(block::Part, 9, 7), "90");
    EXPECT_EQ(seen.text(block::Part, 9, 15), "PTCH");
    EXPECT_EQ(seen.text(block::Part, 9, 24), "C7");
    EXPECT_EQ(seen.text(block::Part, 9, 31), "PTCH");
    for (const auto& s : seen.shown) EXPECT_TRUE(s.displaying);
    ASSERT_EQ(seen.patches.size(), 1u);
    // MSB 87 with LSB 66 is bank PR-C, group 3, so program 7 reads the name set at 3, 7.
    EXPECT_EQ(seen.patches[0].bank, "PR-C");
    EXPECT_EQ(seen.patches[0].name, "Seventh     ");
    const PerfPartState& state = ed.perf.part(9);
    EXPECT_EQ(state.channel, 4);
    EXPECT_EQ(state.receive, 1);
    EXPECT_EQ(state.lower, 36);
    EXPECT_EQ(state.upper, 96);
    EXPECT_EQ(state.patch.group, 3);
    EXPECT_FALSE(ed.ctx.displayInProgress);
}

TEST_F(PerfEdit, ReceivedCommonAndMidiBlocks) {
    // 53 bytes, covering common offsets 0 to 52.
    Bytes common(53, 0);
    const std::string name = "Big Strings ";
    std::copy(name.begin(), name.end(), common.begin());
    common[13] = 16;
    // Reserves 10, 20 and 30 for parts 1 to 3 leave 4 of 64.
    common[16] = 10, common[17] = 20, common[18] = 30;
    // Offset 51 is source 3; value 2 shows " PART 2".
    common[51] = 2;
    ed.dispatcher.DispatchIncoming(BuildDT1(DefaultDeviceId, {0x10, 0x00, 0x00, 0x00}, common));
    EXPECT_EQ(seen.text(block::Common, 0, 0), name);
    EXPECT_EQ(seen.text(block::Common, 0, 13), "OFF");
    EXPECT_EQ(seen.text(block::Common, 0, 51), " PART 2");
    EXPECT_EQ(seen.text(block::Common, 0, 18), "30");
    ASSERT_FALSE(seen.rests.empty());
    EXPECT_EQ(seen.rests.back(), 4);
    EXPECT_EQ(ed.perf.source(3), 2);

    Bytes midi(12, 1);
    midi[11] = 0;
    // Section 0x1A is MIDI channel 10; its switch 11 is 0 and shows "_", and switch 3 is index
    // 123.
    ed.dispatcher.DispatchIncoming(BuildDT1(DefaultDeviceId, {0x10, 0x00, 0x1A, 0x00}, midi));
    EXPECT_EQ(seen.text(block::Midi, 10, 11), "_");
    EXPECT_EQ(ed.perf.midiSwitch(12 * 10 + 3), 1);
    EXPECT_TRUE(sent.empty());
}

TEST(PerfPartCatalogue, NamesRangesAndTicks) {
    ValueLists xv88, xv3080;
    // Rebuilding the output assign list raises offset 31's highest value from 6 to 9; every other
    // row keeps the same range.
    xv3080.rebuildOutputAssignList("XV-3080");
    struct Case {
        int offset;
        const char* name;
        int lo, hi88, hi3080, ticks;
        const char* heading;
    } cases[] = {
        {0, "Receive Channel", 0, 15, 15, 16, "Chn"},
        {1, "Receive Switch", 0, 1, 1, 2, "R-Sw"},
        {2, "Receive Midi1", 0, 1, 1, 2, "R-M1"},
        {4, "", 0, 127, 127, 13, ""},
        {6, "", 0, 127, 127, 13, ""},
        {7, "Level", 0, 127, 127, 13, "Lev"},
        {10, "Fine Tune", 14, 114, 114, 11, "F-Tn"},
        {11, "Mono / Poly", 0, 2, 2, 3, "Mode"},
        {15, "Portamento Time", 0, 128, 128, 13, "PoTm"},
        {16, "", 0, 127, 127, 13, ""},
        {21, "Octave Shift", 61, 67, 67, 7, "OctS"},
        {22, "Velocity Sens Offset", 1, 127, 127, 13, "VSen"},
        {25, "Keybrd Fade Width LO", 0, 127, 127, 13, "KFdL"},
        {27, "Mute Switch", 0, 1, 1, 2, "MutS"},
        {31, "Output Assign", 0, 6, 9, 14, "OutA"},
        {32, "MFX Select", 0, 0, 0, 3, "OMFX"},
        {33, "", 0, 127, 127, 13, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PartParamName(c.offset), c.name) << c.offset;
        EXPECT_EQ(PartParamMin(c.offset), c.lo) << c.offset;
        EXPECT_EQ(PartParamMax(c.offset, xv88), c.hi88) << c.offset;
        EXPECT_EQ(PartParamMax(c.offset, xv3080), c.hi3080) << c.offset;
        EXPECT_EQ(PartParamTicks(c.offset), c.ticks) << c.offset;
        EXPECT_EQ(PartShortLabel(c.offset), c.heading) << c.offset;
    }
    // The closing "TONE" is never a part's output.
    const Row* out = PerfPartKind.row(31);
    ASSERT_NE(out, nullptr);
    // Each list's highest value is its last output: 6 is OUT 4 in the default lists and 9 is OUT 6
    // in the rebuilt ones.
    EXPECT_EQ(RowText(*out, 6, xv88), "OUT 4");
    EXPECT_EQ(RowText(*out, 9, xv3080), "OUT 6");
}
