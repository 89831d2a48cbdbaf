/*
 * Tests VirtualInstrument, which answers System Exclusive messages from its MemoryImages as the
 * real module would. Messages go in through receive(), and answers go to listeners added with
 * addListener. They arrive only when the posted work runs on the PostQueue, or, when a scheduler
 * is set, when their due time comes. Optional wire timing charges each exchange its bytes at
 * MicrosPerByte plus a latency. Faults drop, cut or spoil answers, add delay, and model an input
 * buffer and memory protect. The tests check address mapping byte for byte, selection of user
 * entries, rejection of malformed input, timing to the microsecond, and the parser for the fault
 * text.
 */
#include <gtest/gtest.h>

#include <random>

#include "device_link/sysex.h"
#include "device_link/virtual_instrument.h"
#include "ground/scheduler.h"
#include "ground/view_events.h"

namespace melkora {
namespace {

struct XvFixture : ::testing::Test {
    XvFixture() {
        xv.setPost(queue.poster());
        xv.addListener([this](const Bytes& m) { out.push_back(m); });
    }
    // Sends to the instrument and returns what it answered once the UI thread ran.
    std::vector<Bytes> exchange(const Bytes& message) {
        out.clear();
        xv.receive(message);
        EXPECT_TRUE(out.empty()) << "answers never arrive inside the send";
        queue.runPending();
        return out;
    }
    PostQueue queue;
    VirtualInstrument xv;
    std::vector<Bytes> out;
};

// Each byte is (i*7 + seed) % 128, so all are valid data bytes; size 3 with seed 1 gives 1, 8, 15.
Bytes Pattern(int size, int seed) {
    Bytes b(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + seed) % 128);
    return b;
}

TEST_F(XvFixture, AnswersTheIdentityRequest) {
    const Bytes reply{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x10, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7};
    EXPECT_EQ(exchange(IdentityRequest), std::vector<Bytes>{reply});
    // 0x7F is the broadcast ID. The instrument answers it and its own ID 0x10, and ignores 0x11.
    EXPECT_EQ(exchange({0xF0, 0x7E, 0x10, 0x06, 0x01, 0xF7}), std::vector<Bytes>{reply}) << "addressed to its ID";
    EXPECT_TRUE(exchange({0xF0, 0x7E, 0x11, 0x06, 0x01, 0xF7}).empty()) << "another device";
    // A SysexLink built on its own reads this reply into the same title the editor shows.
    const ViewEvents events;
    SysexLink link{events};
    EXPECT_EQ(link.DeviceInq(reply), "MIDI OK - Roland XV-5080, Soft Ver.01.00 *** Dev. ID: 17");
}

// Every block kind, with the carries of long blocks, split keys and rhythm keys.
TEST_F(XvFixture, AnswersRequestsOfEveryBlockByteExactly) {
    const struct {
        BlockRef ref;
        Address address;  // the block's address as the instrument documents it
    } cases[] = {
        {{Area::System, 0, block::Common, 0}, {0x00, 0x00, 0x00, 0x00}},
        {{Area::System, 0, block::SysBlock2, 0}, {0x00, 0x00, 0x02, 0x00}},
        {{Area::System, 0, block::ScaleTune, 31}, {0x00, 0x00, 0x2F, 0x00}},
        {{Area::TempPerformance, 0, block::Common, 0}, {0x10, 0x00, 0x00, 0x00}},
        {{Area::TempPerformance, 0, block::Mfx, 0}, {0x10, 0x00, 0x02, 0x00}},
        {{Area::TempPerformance, 0, block::Reverb, 0}, {0x10, 0x00, 0x06, 0x00}},
        {{Area::TempPerformance, 0, block::Midi, 15}, {0x10, 0x00, 0x1F, 0x00}},
        {{Area::TempPerformance, 0, block::Part, 31}, {0x10, 0x00, 0x3F, 0x00}},
        {{Area::KeyboardSet, TempKeyboardSet, block::Keyboard, 0}, {0x10, 0x00, 0x40, 0x00}},
        {{Area::KeyboardSet, 9, block::Zone, 5}, {0x20, 0x09, 0x55, 0x00}},
        {{Area::PatchSlot, 5, block::Tone, 1}, {0x12, 0x20, 0x22, 0x00}},
        {{Area::PatchSlot, 31, block::Chorus, 0}, {0x18, 0x60, 0x04, 0x00}},
        {{Area::PatchSlot, ModeSlot, block::Tmt, 0}, {0x1F, 0x00, 0x10, 0x00}},
        {{Area::PatchSlot, ModeSlot, block::Tone, 3}, {0x1F, 0x00, 0x26, 0x00}},
        {{Area::RhythmSlot, 0, block::Key, 55}, {0x11, 0x10, 0x7E, 0x00}},
        {{Area::RhythmSlot, ModeSlot, block::Key, 56}, {0x1F, 0x11, 0x00, 0x00}},
        {{Area::RhythmSlot, ModeSlot, block::Key, 60}, {0x1F, 0x11, 0x08, 0x00}},
        {{Area::UserPerformance, 63, block::Part, 0}, {0x20, 0x3F, 0x20, 0x00}},
        {{Area::UserPatch, 2, block::SKey, 45}, {0x30, 0x02, 0x3B, 0x20}},
        {{Area::UserPatch, 127, block::SKey, 87}, {0x30, 0x7F, 0x45, 0x60}},
        {{Area::UserPatch, 127, block::Mfx, 0}, {0x30, 0x7F, 0x02, 0x00}},
        {{Area::UserRhythm, 3, block::Key, 87}, {0x40, 0x31, 0x3E, 0x00}},
        {{Area::UserRhythm, 3, block::Common, 0}, {0x40, 0x30, 0x00, 0x00}},
    };
    // A new seed for each case, so neighbouring blocks hold different bytes.
    int seed = 1;
    for (const auto& c : cases) {
        const int size = RequestSize(c.ref);
        ASSERT_GT(size, 0);
        const Bytes data = Pattern(size, seed++);
        xv.memory.StoreBlock(c.ref.area, c.ref.selector, c.ref.block, c.ref.index, 0, data);
        // The request asks for the whole block at its documented address. The answer must be a DT1
        // of that address with exactly the stored bytes: 12 framing bytes plus the data.
        const auto answer = exchange(BuildRQ1(0x10, c.address, SizeBytes(size)));
        ASSERT_EQ(answer.size(), 1u) << AddressText(c.address);
        EXPECT_EQ(answer[0], BuildDT1(0x10, c.address, data)) << AddressText(c.address);
        EXPECT_EQ(answer[0].size(), 12u + size);
    }
}

TEST_F(XvFixture, AnswersRangesAndNameRequests) {
    // Bytes 4..6 of part 3 (bank select and program) and a user patch name.
    xv.memory.StoreBlock(Area::TempPerformance, 0, block::Part, 2, 4, Bytes{87, 65, 12});
    // Address byte 0x22 picks part 3 (index 2), and the last byte picks offset 4, so only the
    // three stored bytes come back.
    auto answer = exchange(BuildRQ1(0x10, {0x10, 0x00, 0x22, 0x04}, SizeBytes(3)));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0], BuildDT1(0x10, {0x10, 0x00, 0x22, 0x04}, Bytes{87, 65, 12}));
    answer = exchange(BuildRQ1(0x10, {0x30, 0x7F, 0x00, 0x00}, SizeBytes(NameRequestSize)));
    ASSERT_EQ(answer.size(), 1u);
    // The bytes from index 10 up to size - 2 of a DT1 are its data, between the address and the
    // checksum.
    EXPECT_EQ(Bytes(answer[0].begin() + 10, answer[0].end() - 2),
              xv.memory.FetchBlock(Area::UserPatch, 127, block::Common, 0, 0, NameRequestSize));
}

TEST_F(XvFixture, StoresDataSetsAcrossCarries) {
    const struct {
        Address address;
        BlockRef ref;
        int offset;
        int size;
    } cases[] = {
        {{0x12, 0x20, 0x23, 0x02}, {Area::PatchSlot, 5, block::Tone, 1}, 130, 1},
        {{0x1F, 0x00, 0x27, 0x08}, {Area::PatchSlot, ModeSlot, block::Tone, 3}, 136, 1},
        {{0x40, 0x31, 0x3E, 0x00}, {Area::UserRhythm, 3, block::Key, 87}, 0, 193},
        {{0x10, 0x00, 0x02, 0x00}, {Area::TempPerformance, 0, block::Mfx, 0}, 0, 145},
        {{0x10, 0x00, 0x40, 0x00}, {Area::KeyboardSet, TempKeyboardSet, block::Keyboard, 0}, 0, 14},
    };
    int seed = 3;
    // Offsets past 127 come from carries. Address 0x12 0x20 0x23 0x02 lies one 128-byte step past
    // tone 1's 0x22, so it writes offset 128 + 2 = 130. Likewise 0x27 0x08 above tone 3's 0x26
    // gives 136. The other cases write whole blocks.
    for (const auto& c : cases) {
        const Bytes data = Pattern(c.size, seed++);
        // A DT1 gets no answer, so the store is checked through FetchBlock.
        EXPECT_TRUE(exchange(BuildDT1(0x10, c.address, data)).empty()) << "a data set is not answered";
        EXPECT_EQ(xv.memory.FetchBlock(c.ref.area, c.ref.selector, c.ref.block, c.ref.index, c.offset, c.size), data)
            << AddressText(c.address);
    }
}

// Selecting a user entry through the system block makes it the temporary
// one; preset banks and programs beyond the user entries change nothing.
TEST_F(XvFixture, UserSelectsLoadTheEntryIntoTheTemporaryMemory) {
    // User entries 2 and 3 of each kind get distinct patterns, so a copy cannot be mistaken for
    // its neighbour.
    for (int n : {2, 3}) {
        xv.memory.StoreRecord(Area::UserPatch, n, Pattern(RecordSize(RecordKind::Patch), n));
        xv.memory.StoreRecord(Area::UserRhythm, n, Pattern(RecordSize(RecordKind::Rhythm), 10 + n));
        xv.memory.StoreRecord(Area::UserPerformance, n, Pattern(RecordSize(RecordKind::Performance), 20 + n));
        xv.memory.StoreRecord(Area::KeyboardSet, n, Pattern(KeyboardSetSize, 30 + n));
    }
    const struct {
        std::uint8_t offset;
        Bytes select;
        Area from, to;
        int toSelector;
    } cases[] = {
        {0x12, {87, 0, 2}, Area::UserPatch, Area::PatchSlot, ModeSlot},
        {0x12, {86, 0, 3}, Area::UserRhythm, Area::RhythmSlot, ModeSlot},
        {0x0E, {85, 0, 2}, Area::UserPerformance, Area::TempPerformance, 0},
    };
    for (const auto& c : cases) {
        // 87 and 86 go to system offset 0x12 and select a user patch or rhythm set by the third
        // byte. 85 goes to offset 0x0E and selects a performance.
        exchange(BuildDT1(0x10, {0, 0, 0, c.offset}, c.select));
        EXPECT_EQ(xv.memory.FetchRecord(c.to, c.toSelector), xv.memory.FetchRecord(c.from, c.select[2]))
            << int{c.select[0]};
    }
    // Selecting user performance 2, the last case, also copied keyboard set 2 into the temporary
    // keyboard set.
    EXPECT_EQ(xv.memory.FetchRecord(Area::KeyboardSet, TempKeyboardSet), xv.memory.FetchRecord(Area::KeyboardSet, 2));

    const Bytes modePatch = xv.memory.FetchRecord(Area::PatchSlot, ModeSlot);
    const Bytes modeRhythm = xv.memory.FetchRecord(Area::RhythmSlot, ModeSlot);
    for (const Bytes& select : {Bytes{87, 64, 3}, Bytes{86, 0, 4}, Bytes{86, 1, 2}}) {
        exchange(BuildDT1(0x10, {0, 0, 0, 0x12}, select));
        EXPECT_EQ(xv.memory.FetchRecord(Area::PatchSlot, ModeSlot), modePatch) << int{select[1]};
        EXPECT_EQ(xv.memory.FetchRecord(Area::RhythmSlot, ModeSlot), modeRhythm) << int{select[2]};
    }
}

TEST_F(XvFixture, IgnoresWhatTheInstrumentWouldIgnore) {
    const Address a{0x10, 0x00, 0x00, 0x00};
    const Bytes good = BuildDT1(0x10, a, Bytes{1, 2, 3});
    Bytes badSum = good;
    // Each copy of the valid DT1 spoils one thing: a flipped checksum bit, model byte 4, a second
    // data byte with its top bit set, or a missing end byte.
    badSum[good.size() - 2] ^= 1;
    Bytes otherModel = good;
    otherModel[4] = 0x11;
    Bytes highByte = good;
    highByte[11] = 0x85;
    Bytes noEnd = good;
    noEnd.pop_back();
    // The fixed seed makes the garbage the same on every run.
    std::mt19937 random(5080);
    Bytes garbage(64 * 1024);
    for (auto& b : garbage) b = static_cast<std::uint8_t>(random());
    Bytes framedGarbage = garbage;
    framedGarbage.front() = 0xF0;
    framedGarbage.back() = 0xF7;

    const std::vector<Bytes> cases{
        badSum, otherModel, highByte, noEnd,
        BuildDT1(0x11, a, Bytes{1, 2, 3}),                         // another device ID
        BuildDT1(0x10, {0x50, 0x00, 0x00, 0x00}, Bytes{1}),        // unknown area
        BuildDT1(0x10, {0x00, 0x00, 0x7F, 0x00}, Bytes{1}),        // no block there
        BuildRQ1(0x10, {0x60, 0x00, 0x00, 0x00}, SizeBytes(14)),   // unknown area
        BuildRQ1(0x10, a, SizeBytes(0)),                           // nothing asked
        BuildRQ1(0x10, a, {0x7F, 0x7F, 0x7F, 0x7F}),               // more than the instrument sends
        {0xF0}, {0xF0, 0xF7}, {0xF0, 0x41, 0xF7}, {0xF7}, {0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0xF7},
        garbage, framedGarbage,
    };
    const MemoryImages before = xv.memory;
    for (const Bytes& m : cases) EXPECT_TRUE(exchange(m).empty()) << ByteText(m).substr(0, 60);
    EXPECT_EQ(xv.memory.BufferImage, before.BufferImage);
    EXPECT_EQ(xv.memory.UserImage, before.UserImage);
    EXPECT_EQ(xv.memory.KeyboardImage, before.KeyboardImage);
    // The valid message still stores afterwards, so the bad ones left behind no state that blocks
    // the next message.
    EXPECT_EQ(exchange(good).size(), 0u);
    EXPECT_EQ(xv.memory.FetchBlock(Area::TempPerformance, 0, block::Common, 0, 0, 3), (Bytes{1, 2, 3}));
}

TEST_F(XvFixture, PanelEditStoresAndSendsOneDataSet) {
    const Address cutoff{0x1F, 0x00, 0x22, 0x02};
    // The edit is stored in the mode slot's tone 1 at offset 2, and its DT1 goes out only when the
    // posted queue runs.
    EXPECT_TRUE(xv.PanelEdit(cutoff, Bytes{0x55}));
    EXPECT_TRUE(out.empty());
    queue.runPending();
    EXPECT_EQ(out, std::vector<Bytes>{BuildDT1(0x10, cutoff, Bytes{0x55})});
    EXPECT_EQ(xv.memory.FetchBlock(Area::PatchSlot, ModeSlot, block::Tone, 1, 2, 1), Bytes{0x55});
    // An address in no known area is refused.
    EXPECT_FALSE(xv.PanelEdit({0x70, 0, 0, 0}, Bytes{1}));
}

TEST_F(XvFixture, RemembersWhatItWasPlayed) {
    for (const Bytes& m : std::vector<Bytes>{{0x90, 60, 100}, {0x80, 60, 0}, {0xB3, 7, 90}, {0xFE}, {0xC0, 4}})
        xv.receive(m);
    // Active sensing (0xFE) is not kept, and a two-byte program change is kept with a third byte
    // of 0.
    EXPECT_EQ(xv.played(), (std::deque<PlayedMessage>{{0x90, 60, 100}, {0x80, 60, 0}, {0xB3, 7, 90}, {0xC0, 4, 0}}));
}

TEST_F(XvFixture, ModelsTheWireWhenAsked) {
    ManualScheduler clock;
    xv.setScheduler(&clock);
    xv.wire.enabled = true;
    xv.wire.latencyMicros = 5000;
    // 16 bytes in, 149 out at 320 us a byte, plus 5 ms: due at 57.8 ms.
    xv.receive(BuildRQ1(0x10, {0x30, 0x00, 0x20, 0x00}, SizeBytes(137)));
    xv.receive(IdentityRequest);  // 6 in, 15 out, + 5 ms: due 11.72 ms after the first, at 69.52 ms
    queue.runPending();
    // At 57 ms the first answer is still 0.8 ms short; one more ms delivers it.
    clock.advance(57);
    EXPECT_TRUE(out.empty());
    clock.advance(1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 149u);
    // At 69 ms the second answer, due at 69.52, still waits.
    clock.advance(11);
    EXPECT_EQ(out.size(), 1u);
    clock.advance(1);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(xv.answersWaiting(), 0u);
    // The sum of both exchanges: (16 + 149) * 320 + 5000 = 57800, and (6 + 15) * 320 + 5000 =
    // 11720.
    EXPECT_EQ(xv.wireMicros(), 57800 + 11720);
}

// The wire is modelled to the microsecond: a long serial transfer takes on
// the modelled clock exactly the sum of its exchanges, with no rounding per
// answer.
TEST_F(XvFixture, WireTimeAddsUpToTheMicrosecond) {
    ManualScheduler clock;
    xv.setScheduler(&clock);
    xv.wire.enabled = true;
    xv.wire.latencyMicros = 1234;
    long expected = 0;
    std::size_t answers = 0;
    // Each request goes out when the previous answer has arrived, as the chains send them.
    for (int key = 0; key < 88; ++key) {
        // Each key block has 193 data bytes, so each answer is 205 bytes.
        const Bytes request = BuildRQ1(0x10, BlockAddress({Area::UserRhythm, 2, block::Key, key}), SizeBytes(193));
        xv.receive(request);
        queue.runPending();
        // runNext fires the one answer that is due and moves the clock to its time.
        ASSERT_TRUE(clock.runNext());
        ASSERT_EQ(out.size(), ++answers);
        // Each key costs (16 + 205) * 320 + 1234 = 71954 us, so the 88 keys total 6331952 us with
        // nothing lost to rounding.
        expected += static_cast<long>(request.size() + out.back().size()) * VirtualInstrument::MicrosPerByte + 1234;
        EXPECT_EQ(clock.nowMicros(), expected) << key;
    }
    EXPECT_EQ(out.back().size(), 205u);
    EXPECT_EQ(expected, 88L * ((16 + 205) * 320 + 1234));
    EXPECT_EQ(xv.wireMicros(), expected);
}

TEST_F(XvFixture, StartsWithPlausibleContent) {
    auto name = [&](Area area, int n) {
        // The first 12 bytes of a common block are read as a name.
        const Bytes b = xv.memory.FetchBlock(area, n, block::Common, 0, 0, 12);
        return std::string(b.begin(), b.end());
    };
    EXPECT_EQ(name(Area::PatchSlot, 0), "128voicePno ");
    EXPECT_EQ(name(Area::UserPerformance, 62), "S&H / Pad   ");
    int multiPartial = 0;
    for (int n = 0; n < UserPatches; ++n) {
        // Byte 13 of each user patch's common block is 0 or 1, and the built-in set holds both
        // values.
        const int type = xv.memory.FetchBlock(Area::UserPatch, n, block::Common, 0, 13, 1)[0];
        EXPECT_LE(type, 1);
        multiPartial += type;
        EXPECT_NE(name(Area::UserPatch, n), std::string(12, ' '));
    }
    EXPECT_GT(multiPartial, 0);
    EXPECT_LT(multiPartial, UserPatches);
    // Parts select patches (MSB 87) and part 10 a rhythm set (MSB 86).
    EXPECT_EQ(xv.memory.FetchBlock(Area::TempPerformance, 0, block::Part, 0, 4, 3), (Bytes{87, 64, 0}));
    EXPECT_EQ(xv.memory.FetchBlock(Area::TempPerformance, 0, block::Part, 9, 4, 1), Bytes{86});
    // Every buffer byte is a valid 7-bit data byte.
    for (std::uint8_t b : xv.memory.BufferImage) ASSERT_LT(b, 128);
}

TEST_F(XvFixture, LoadsDataFilesByLength) {
    Bytes patchBank(256512);
    // Taking i % 127 keeps every byte below 128.
    for (std::size_t i = 0; i < patchBank.size(); ++i) patchBank[i] = static_cast<std::uint8_t>(i % 127);
    ASSERT_TRUE(xv.LoadDataFile(patchBank));
    // User patch 2's name now answers from the file's bytes.
    const auto answer = exchange(BuildRQ1(0x10, {0x30, 0x02, 0x00, 0x00}, SizeBytes(NameRequestSize)));
    ASSERT_EQ(answer.size(), 1u);
    // Patch 2 starts 2 * PatchRecordSize bytes into the file, and its name is the first
    // NameRequestSize bytes there.
    EXPECT_EQ(Bytes(answer[0].begin() + 10, answer[0].end() - 2),
              Bytes(patchBank.begin() + 2 * PatchRecordSize, patchBank.begin() + 2 * PatchRecordSize + NameRequestSize));
    const MemoryImages before = xv.memory;
    // A length it does not recognise is refused and leaves the user memory as it was.
    EXPECT_FALSE(xv.LoadDataFile(Bytes(1000, 1)));
    EXPECT_EQ(xv.memory.UserImage, before.UserImage);
}

// What each fault does to a run of answers: an identity request, then five
// data requests, each answered before the next. 'A' an intact answer, '-'
// none, 'C' a wrong checksum, 'H' the first half only.
TEST(VirtualInstrumentFaults, SpoilTheAnswersTheyName) {
    using Faults = VirtualInstrument::Faults;
    const struct {
        Faults faults;
        const char* answers;
    } cases[] = {
        {{}, "AAAAAA"},
        {{.dropNth = 2}, "A-AAAA"},
        {{.dropEvery = 2}, "A-A-A-"},
        {{.badChecksumNth = 3}, "AACAAA"},
        {{.badChecksumNth = 1}, "AAAAAA"},  // an identity reply has no checksum
        {{.cutNth = 1}, "HAAAAA"},
        {{.cutNth = 4}, "AAAHAA"},
        {{.stallAfter = 3}, "AAA---"},
        {{.dropNth = 2, .cutNth = 4}, "A-AHAA"},
        {{.protect = true}, "AAAAAA"},
    };
    // Six requests in all. The identity request's answer counts as the first, so dropNth 2 hits
    // the first name request.
    std::vector<Bytes> requests{IdentityRequest};
    for (int n = 0; n < 5; ++n)
        requests.push_back(BuildRQ1(0x10, BlockAddress({Area::UserPatch, n, block::Common, 0}), SizeBytes(NameRequestSize)));
    // Without a post hook answers are held until delivered.
    auto answer = [](VirtualInstrument& xv, const Bytes& request) {
        std::vector<Bytes> got;
        // The listener is removed again, so no later answer writes into a vector that no longer
        // exists.
        const int id = xv.addListener([&](const Bytes& m) { got.push_back(m); });
        xv.receive(request);
        xv.deliverHeld();
        xv.removeListener(id);
        return got;
    };
    // The checksum covers address and data, from byte 6 to the byte before the checksum.
    auto checksumOk = [](const Bytes& m) { return Checksum(std::span(m).subspan(6, m.size() - 8)) == m[m.size() - 2]; };
    // Each case is compared with an intact instrument fed the same requests, so any difference
    // comes from the faults.
    for (const auto& c : cases) {
        VirtualInstrument intact, faulty;
        faulty.faults = c.faults;
        std::string seen;
        for (const Bytes& request : requests) {
            const std::vector<Bytes> good = answer(intact, request), got = answer(faulty, request);
            ASSERT_EQ(good.size(), 1u);
            const Bytes& g = good[0];
            // Answers are graded against the intact one. 'H' is the first g.size()/2 bytes, 7 of a
            // 15-byte identity reply. 'C' keeps every byte but carries a checksum that no longer
            // fits. '?' covers extra answers and any other damage.
            if (got.empty()) seen += '-';
            else if (got.size() > 1) seen += '?';
            else if (got[0] == g) seen += 'A';
            else if (got[0] == Bytes(g.begin(), g.begin() + static_cast<long>(g.size() / 2))) seen += 'H';
            else if (got[0].size() == g.size() && std::equal(g.begin(), g.end() - 2, got[0].begin()) && !checksumOk(got[0]))
                seen += 'C';
            else seen += '?';
        }
        EXPECT_EQ(seen, c.answers) << "expected " << c.answers;
    }
}

// Answers wait for the added latency on the scheduler, with and without the
// wire; with no scheduler there is nothing to wait on and they go at once.
TEST_F(XvFixture, LatencyDelaysEveryAnswer) {
    xv.faults.latencyMicros = 7000;
    // With no scheduler the added latency has nothing to wait on.
    EXPECT_EQ(exchange(IdentityRequest).size(), 1u);
    ManualScheduler clock;
    xv.setScheduler(&clock);
    EXPECT_TRUE(exchange(IdentityRequest).empty());
    clock.advanceMicros(6999);
    EXPECT_TRUE(out.empty());
    clock.advanceMicros(1);
    EXPECT_EQ(out.size(), 1u);

    xv.wire.enabled = true;
    xv.wire.latencyMicros = 1000;
    // 6 bytes in, 15 out at 320 us, 1 ms of turnaround and the 7 ms added.
    EXPECT_TRUE(exchange(IdentityRequest).empty());
    // 6720 + 1000 + 7000 = 14720 us; this advance stops one microsecond short.
    clock.advanceMicros(21 * 320 + 1000 + 7000 - 1);
    EXPECT_TRUE(out.empty());
    clock.advanceMicros(1);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(xv.wireMicros(), 21 * 320 + 1000) << "the added latency is no wire time";
}

// With the wire and an input buffer the instrument reads at wire speed:
// a flood loses what no longer fits, messages paced at wire speed all arrive,
// and a request is answered as soon as without the buffer.
TEST_F(XvFixture, InputBufferLosesAFloodButNotPacedMessages) {
    ManualScheduler clock;
    xv.setScheduler(&clock);
    xv.wire.enabled = true;
    xv.faults.inputBufferBytes = 64;
    auto name = [](int n) { return Bytes(12, static_cast<std::uint8_t>('A' + n)); };
    auto nameSet = [&](int n) { return BuildDT1(0x10, BlockAddress({Area::UserPatch, n, block::Common, 0}), name(n)); };
    auto stored = [&](int n) { return xv.memory.FetchBlock(Area::UserPatch, n, block::Common, 0, 0, 12) == name(n); };
    ASSERT_EQ(nameSet(0).size(), 24u);

    for (int n = 0; n < 10; ++n) xv.receive(nameSet(n));  // 24 bytes each: two fit in 64
    // Two messages, 48 bytes, fit the 64-byte buffer. Each later one would need 72, so 8 are lost.
    EXPECT_EQ(xv.lostCount(), 8);
    EXPECT_FALSE(stored(0)) << "nothing is read before its bytes have crossed the wire";
    // Two messages' wire time, 15360 us, lets both be read.
    clock.advanceMicros(2 * 24 * 320);
    for (int n = 0; n < 10; ++n) EXPECT_EQ(stored(n), n < 2) << n;

    for (int n = 10; n < 40; ++n) {
        xv.receive(nameSet(n));
        // Advancing 7680 us, one message's wire time, empties the buffer before the next message
        // arrives.
        clock.advanceMicros(24 * 320);
    }
    EXPECT_EQ(xv.lostCount(), 8);
    for (int n = 10; n < 40; ++n) EXPECT_TRUE(stored(n)) << n;

    const Bytes request = BuildRQ1(0x10, BlockAddress({Area::UserPatch, 3, block::Common, 0}), SizeBytes(12));
    xv.receive(request);
    queue.runPending();
    // The 12-byte name comes back in a 24-byte answer, so it is due after (16 + 24) * 320 us plus
    // DefaultLatencyMicros, the same as without a buffer.
    clock.advanceMicros(static_cast<long>(request.size() + 24) * 320 + VirtualInstrument::DefaultLatencyMicros - 1);
    EXPECT_TRUE(out.empty());
    clock.advanceMicros(1);
    EXPECT_EQ(out.size(), 1u);
}

// The instrument's own output port is the editor's cable: with the wire
// model it carries a flood at wire speed, so nothing is lost however small
// the input buffer, and a request's answer takes one exchange's time.
TEST_F(XvFixture, ItsPortCarriesAFloodAtWireSpeed) {
    ManualScheduler clock;
    xv.setScheduler(&clock);
    xv.wire.enabled = true;
    xv.faults.inputBufferBytes = 64;
    std::string error;
    // Messages sent through the instrument's own backend port cross the modelled cable one after
    // another.
    auto port = xv.backend().openOutput(0, nullptr, error);
    ASSERT_TRUE(port) << error;
    auto name = [](int n) { return Bytes(12, static_cast<std::uint8_t>('A' + n)); };
    for (int n = 0; n < 10; ++n)
        port->send(BuildDT1(0x10, BlockAddress({Area::UserPatch, n, block::Common, 0}), name(n)));
    // Ten 24-byte messages take 76800 us. One microsecond short of that, the last is not yet
    // stored.
    clock.advanceMicros(10 * 24 * 320 - 1);
    EXPECT_NE(xv.memory.FetchBlock(Area::UserPatch, 9, block::Common, 0, 0, 12), name(9)) << "faster than the wire";
    clock.advanceMicros(1);
    // The port paced them, so the 64-byte buffer never overflowed.
    EXPECT_EQ(xv.lostCount(), 0);
    for (int n = 0; n < 10; ++n) EXPECT_EQ(xv.memory.FetchBlock(Area::UserPatch, n, block::Common, 0, 0, 12), name(n)) << n;

    xv.faults.inputBufferBytes = 0;  // the cable alone
    const Bytes request = BuildRQ1(0x10, BlockAddress({Area::UserPatch, 3, block::Common, 0}), SizeBytes(12));
    out.clear();
    port->send(request);
    clock.advanceMicros(static_cast<long>(request.size() + 24) * 320 + VirtualInstrument::DefaultLatencyMicros - 1);
    EXPECT_TRUE(out.empty());
    clock.advanceMicros(1);
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(XvFixture, MemoryProtectKeepsTheUserMemory) {
    xv.faults.protect = true;
    const MemoryImages before = xv.memory;
    // With protect on, the user patch write is ignored, while the temporary performance still
    // accepts its write.
    exchange(BuildDT1(0x10, BlockAddress({Area::UserPatch, 5, block::Common, 0}), Bytes(12, 'X')));
    exchange(BuildDT1(0x10, BlockAddress({Area::TempPerformance, 0, block::Common, 0}), Bytes(12, 'Y')));
    EXPECT_EQ(xv.memory.UserImage, before.UserImage);
    EXPECT_EQ(xv.memory.FetchBlock(Area::TempPerformance, 0, block::Common, 0, 0, 12), Bytes(12, 'Y'));
}

TEST(VirtualInstrumentFaults, ParseTheCommandLineForm) {
    using Faults = VirtualInstrument::Faults;
    std::string error;
    // Keys are lower-case and separated by commas. Each fault with a count takes a number, and
    // protect takes no value.
    const auto all = ParseFaults(
        "drop:3,drop-every:5,bad-checksum:2,cut:4,stall-after:9,latency-us:1500,protect,input-buffer:256", &error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(*all, (Faults{.protect = true, .dropNth = 3, .dropEvery = 5, .badChecksumNth = 2, .cutNth = 4,
                            .stallAfter = 9, .latencyMicros = 1500, .inputBufferBytes = 256}));
    // latency-us:0 is accepted and equals no faults at all.
    EXPECT_EQ(ParseFaults("latency-us:0", &error), Faults{});
    EXPECT_EQ(ParseFaults("cut:1,cut:7", &error), Faults{.cutNth = 7}) << "the last one counts";

    // Bad text and the piece the message names.
    const std::pair<const char*, const char*> bad[] = {
        {"", "''"},
        {"drop", "'drop'"},
        {"drop:", "'drop:'"},
        {"drop:0", "'drop:0'"},
        {"drop:-2", "'drop:-2'"},
        {"drop:3x", "'drop:3x'"},
        {"stall-after:99999999999", "'stall-after:99999999999'"},
        {"latency-us:-1", "'latency-us:-1'"},
        {"input-buffer:0", "'input-buffer:0'"},
        {"protect:1", "'protect:1'"},
        {"cut:2,jam:1", "'jam:1'"},
        {"cut:2,", "''"},
        {"Drop:2", "'Drop:2'"},
    };
    // Each rejection quotes the piece that failed. Empty text gives '', and so does the empty
    // piece a trailing comma leaves. Zero counts, negative numbers, trailing letters, numbers too
    // large, a value on protect, unknown keys and upper-case keys are all rejected.
    for (const auto& [faults, piece] : bad) {
        error.clear();
        EXPECT_FALSE(ParseFaults(faults, &error)) << faults;
        EXPECT_NE(error.find(piece), std::string::npos) << faults << ": " << error;
    }
}

}  // namespace
}  // namespace melkora
