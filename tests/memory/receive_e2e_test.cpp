// Receiving from the virtual instrument through the editor's MIDI ports, as
// the receive window does it: the instrument answers through the UI-thread
// queue, the test runs that queue until the chain ends.
#include <gtest/gtest.h>

#include <random>

#include "device_link/sysex.h"
#include "memory/bulk_receive.h"
#include "memory/data_files.h"
#include "shell/editor.h"

using namespace melkora;

namespace {

struct Receive : ::testing::Test {
    Editor ed;
    std::vector<BlockRef> asked;

    // Connects to the virtual instrument (the only port) and lets the
    // identity exchange and the system block that follows it settle.
    void connect(const std::string& model) {
        ed.ctx.model = model;
        ed.link.onSent = [this](const Bytes& m) {
            if (m.size() < 16 || m[5] != CmdRQ1) return;
            if (const auto where = DecodeAddress({m[6], m[7], m[8], m[9]})) asked.push_back(where->ref);
        };
        ed.midi.Load();
        ASSERT_TRUE(ed.midi.MidiOutX.isOpen());
        run();
        ASSERT_EQ(ed.midi.title().rfind("MIDI OK - ", 0), 0u) << ed.midi.title();
        asked.clear();
    }
    void run() {
        while (ed.uiQueue.runPending() > 0) {
        }
    }
    void start(int choice) {
        ed.sequencer.ReceiveOpenFromMenu();
        ed.sequencer.ReceiveLoad();
        ed.sequencer.ReceiveActivate();
        ed.sequencer.ReceiveCheck(choice);
        ed.sequencer.ReceiveStart();
        run();
    }
    // The first asked block whose bytes differ between editor and instrument.
    std::optional<BlockRef> firstMismatch() const {
        for (const BlockRef& r : asked) {
            const int size = RequestSize(r);
            if (ed.images.FetchBlock(r.area, r.selector, r.block, r.index, 0, size) !=
                ed.virtualXV.memory.FetchBlock(r.area, r.selector, r.block, r.index, 0, size))
                return r;
        }
        return std::nullopt;
    }
    // Loads the instrument from an all-user data file of random content with
    // patches of both structures.
    void loadInstrument(unsigned seed) {
        MemoryImages source;
        std::mt19937 rng(seed);
        for (Bytes* img : {&source.UserImage, &source.KeyboardImage})
            for (auto& b : *img) b = static_cast<std::uint8_t>(rng() % 128);
        for (int n = 0; n < UserPatches; ++n) {
            const std::uint8_t s = n % 3 == 1;
            source.StoreBlock(Area::UserPatch, n, block::Common, 0, 13, std::span<const std::uint8_t>(&s, 1));
        }
        EditContext xv88;
        const Bytes file = BuildDataFile(source, xv88, FileKind::AllUserData);
        ASSERT_EQ(file.size(), 442057u);
        ASSERT_TRUE(ed.virtualXV.LoadDataFile(file, xv88));
    }
};

using Chain = std::vector<BlockRef>;

void Blocks(Chain& c, Area a, int sel, int b, int first, int last) {
    for (int i = first; i <= last; ++i) c.push_back({a, sel, b, i});
}

Chain PerformanceChain(Area area, int n, bool xv88) {
    Chain c;
    for (int b : {block::Common, block::Mfx, block::Chorus, block::Reverb}) c.push_back({area, n, b, 0});
    if (xv88) {
        const int set = area == Area::TempPerformance ? TempKeyboardSet : n;
        c.push_back({Area::KeyboardSet, set, block::Keyboard, 0});
        Blocks(c, Area::KeyboardSet, set, block::Zone, 0, 15);
    }
    Blocks(c, area, n, block::Midi, 0, 15);
    return c;
}

Chain PatchChain(Area area, int n, int structure) {
    Chain c;
    for (int b : {block::Common, block::Mfx, block::Chorus, block::Reverb}) c.push_back({area, n, b, 0});
    if (structure == 0) {
        c.push_back({area, n, block::Tmt, 0});
        Blocks(c, area, n, block::Tone, 0, 3);
    } else {
        Blocks(c, area, n, block::SKey, 0, 87);
    }
    return c;
}

}  // namespace

TEST_F(Receive, AllUserDataFromTheXV88) {
    loadInstrument(11);
    connect("XV-88");
    start(ReceiveAllUser);

    Chain expected;
    for (int n = 0; n < UserPerformances; ++n) {
        const Chain p = PerformanceChain(Area::UserPerformance, n, true);
        expected.insert(expected.end(), p.begin(), p.end());
        Blocks(expected, Area::UserPerformance, n, block::Part, 0, 15);
    }
    for (int n = 0; n < UserPatches; ++n) {
        const Chain p = PatchChain(Area::UserPatch, n, n % 3 == 1);
        expected.insert(expected.end(), p.begin(), p.end());
    }
    for (int n = 0; n < UserRhythmSets; ++n) {
        for (int b : {block::Common, block::Mfx, block::Chorus, block::Reverb}) expected.push_back({Area::UserRhythm, n, b, 0});
        Blocks(expected, Area::UserRhythm, n, block::Key, 0, 87);
    }
    EXPECT_EQ(asked.size(), expected.size());
    EXPECT_TRUE(asked == expected);
    EXPECT_EQ(ed.sequencer.receive.statusLine, "Received!");
    EXPECT_EQ(ed.sequencer.receive.secondButton, "EXIT");
    EXPECT_EQ(ed.sequenceState, SeqIdle);
    EXPECT_FALSE(firstMismatch());
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [](const BlockRef& r) { return r.area == Area::KeyboardSet; }),
              64 * 17);
}

TEST_F(Receive, TheXV3080NeverAsksForKeyboardOrZoneBlocks) {
    loadInstrument(12);
    connect("XV-3080");
    start(ReceivePerformanceBank);
    EXPECT_EQ(ed.sequencer.receive.statusLine, "Received!");
    EXPECT_EQ(asked.size(), 64u * (4 + 16 + 16));
    ed.sequencer.ReceiveClose();
    asked.clear();
    start(ReceivePerformanceBuffer);
    EXPECT_FALSE(asked.empty());
    for (const BlockRef& r : asked) ASSERT_NE(r.area, Area::KeyboardSet);
    EXPECT_FALSE(firstMismatch());
}

// The performance buffer follows each part to the patch or rhythm set its
// bank select names.
TEST_F(Receive, PerformanceBufferFollowsEveryPart) {
    connect("XV-88");
    const std::uint8_t rhythm[] = {88, 0, 0}, patch[] = {89, 0, 0};
    for (int p = 0; p < 32; ++p)
        ed.virtualXV.memory.StoreBlock(Area::TempPerformance, 0, block::Part, p, 4, p % 4 == 1 ? std::span(rhythm) : std::span(patch));
    ed.virtualXV.memory.StoreBlock(Area::PatchSlot, 6, block::Common, 0, 13, Bytes{1});
    start(ReceivePerformanceBuffer);

    Chain expected = PerformanceChain(Area::TempPerformance, 0, true);
    for (int p = 0; p < 32; ++p) {
        expected.push_back({Area::TempPerformance, 0, block::Part, p});
        if (p % 4 == 1) {
            expected.push_back({Area::RhythmSlot, p, block::Common, 0});
            Blocks(expected, Area::RhythmSlot, p, block::Key, 0, 87);
        } else {
            const Chain c = PatchChain(Area::PatchSlot, p, p == 6);
            expected.insert(expected.end(), c.begin(), c.end());
        }
    }
    EXPECT_TRUE(asked == expected) << asked.size() << " asked, " << expected.size() << " expected";
    EXPECT_EQ(ed.sequencer.receive.progress, 31);
    EXPECT_EQ(ed.sequencer.receive.secondButton, "STOP");
    EXPECT_FALSE(firstMismatch());
}

// The command-line receive: each choice runs to its end and its data file
// kind has the kind's length; an instrument that stops answering leaves the
// receive incomplete.
TEST_F(Receive, BulkReceiveOfEveryChoice) {
    loadInstrument(13);
    connect("XV-88");
    const struct {
        int choice;
        std::size_t length;
        std::vector<int> counter;
    } cases[] = {
        {ReceiveRhythmBank, 69128, {0, 1, 2, 3, 4}},
        {ReceivePatchBank, 256512, {}},
        {ReceivePerformanceBank, 116416, {}},
        {ReceiveAllUser, 442057, {}},
        {ReceivePerformanceBuffer, 638705, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        asked.clear();
        std::vector<int> counter;
        const BulkReceiveResult r =
            RunBulkReceive(ed, c.choice, true, std::chrono::milliseconds(100), [&](int v, int) { counter.push_back(v); });
        EXPECT_TRUE(r.complete);
        if (!c.counter.empty()) {
            EXPECT_EQ(counter, c.counter);
        }
        EXPECT_EQ(ed.sequenceState, SeqIdle);
        EXPECT_FALSE(ed.sequencer.transferWindowOpen);
        EXPECT_FALSE(firstMismatch());
        EXPECT_EQ(BuildDataFile(ed.images, ed.ctx, FileKindOfChoice(c.choice)).size(), c.length);
    }
    ed.virtualXV.deviceId = 0x11;  // no longer answers our requests
    const BulkReceiveResult r = RunBulkReceive(ed, ReceivePatchBank, true, std::chrono::milliseconds(100));
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(ed.sequenceState, SeqIdle);
}

namespace {

// The virtual instrument's wire on the steady clock, run by the wait loop:
// a chain takes at least the modelled wire time, latency included, and
// arrives whole.
TEST_F(Receive, TheWireRunsInRealTime) {
    SteadyScheduler clock;
    ed.scheduler = &clock;  // the instrument takes it when the ports open
    loadInstrument(21);
    connect("XV-88");
    ed.virtualXV.wire.enabled = true;
    ed.virtualXV.wire.latencyMicros = 20000;
    const long before = ed.virtualXV.wireMicros();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ed.sequencer.RunProgressJob("RARMB", 0));  // mode rhythm common and effects
    EXPECT_TRUE(ed.uiQueue.runPending() == 0 && clock.NextDue() && asked.size() == 1u) << "the first request is on the wire";
    RunUntilQuiet(ed, true, std::chrono::milliseconds(1000), &clock);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ed.sequenceState, SeqIdle);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_FALSE(firstMismatch());
    // Requests of 16 bytes, answers of 12 + 18, 145, 52 and 83 bytes.
    const long wire = (4 * 16 + 4 * 12 + 18 + 145 + 52 + 83) * 320L + 4 * 20000L;
    EXPECT_EQ(ed.virtualXV.wireMicros() - before, wire);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count(), wire);
}

}  // namespace
