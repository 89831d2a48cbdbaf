/*
 * Checks the chains of block requests the editor's sequencer sends and where each chain stops, by
 * playing them against a Responder that records each RQ1 and queues one DT1 answer per request
 * from its own images. Each answer handed back by pump makes the editor ask for the next block, so
 * a single pump usually runs a whole chain. The helpers Add, AddRun, Performance, Patch, Rhythm
 * and Join build the expected request lists, and expectChain compares them with the responder's
 * record. firstMismatch then confirms that every answered block landed unchanged in the editor's
 * images.
 */
#include <gtest/gtest.h>

#include "memory/sequencer.h"
#include "responder.h"

using namespace melkora;
using melkora::testing::Responder;

namespace {

// Counts progressWindowClose calls, so tests can see whether a chain closed the progress window;
// the fixture registers it in SetUp and removes it in TearDown.
struct Closes : ViewListener {
    int closed = 0;
    void progressWindowClose() override { ++closed; }
};

using Chain = std::vector<BlockRef>;

// Appends index 0 of each listed block; AddRun below appends indices first to last inclusive, so
// 0..15 adds 16 refs.
void Add(Chain& c, Area a, int sel, std::initializer_list<int> blocks) {
    for (int b : blocks) c.push_back({a, sel, b, 0});
}
void AddRun(Chain& c, Area a, int sel, int b, int first, int last) {
    for (int i = first; i <= last; ++i) c.push_back({a, sel, b, i});
}

// The blocks of one whole object as the chains ask for them.
Chain Performance(Area area, int n, bool xv88) {
    // A performance is common, MFX, chorus and reverb, then on XV-88 the keyboard block and 16
    // zones of its keyboard set, then 16 MIDI and 16 part blocks: 53 refs on XV-88, 36 otherwise.
    Chain c;
    Add(c, area, n, {block::Common, block::Mfx, block::Chorus, block::Reverb});
    // The temporary performance pairs with TempKeyboardSet, and user performance n pairs with
    // keyboard set n.
    const int set = area == Area::TempPerformance ? TempKeyboardSet : n;
    if (xv88) {
        Add(c, Area::KeyboardSet, set, {block::Keyboard});
        AddRun(c, Area::KeyboardSet, set, block::Zone, 0, 15);
    }
    AddRun(c, area, n, block::Midi, 0, 15);
    AddRun(c, area, n, block::Part, 0, 15);
    return c;
}
// Structure 0 adds the TMT block and four tones (9 refs in all); any other structure adds 88 S-Key
// blocks (92 refs).
Chain Patch(Area area, int n, int structure) {
    Chain c;
    Add(c, area, n, {block::Common, block::Mfx, block::Chorus, block::Reverb});
    if (structure == 0) {
        Add(c, area, n, {block::Tmt});
        AddRun(c, area, n, block::Tone, 0, 3);
    } else {
        AddRun(c, area, n, block::SKey, 0, 87);
    }
    return c;
}
// A rhythm set is the four common and effect blocks plus 88 keys, 92 refs.
Chain Rhythm(Area area, int n) {
    Chain c;
    Add(c, area, n, {block::Common, block::Mfx, block::Chorus, block::Reverb});
    AddRun(c, area, n, block::Key, 0, 87);
    return c;
}
Chain Join(std::initializer_list<Chain> parts) {
    Chain c;
    for (const Chain& p : parts) c.insert(c.end(), p.begin(), p.end());
    return c;
}

// Formats a ref as area/selector/block/index in numbers, e.g. "3/32/16/5". It is used in failure
// messages and in the hook-call strings below.
std::string Text(const BlockRef& r) {
    return std::to_string(static_cast<int>(r.area)) + "/" + std::to_string(r.selector) + "/" + std::to_string(r.block) +
           "/" + std::to_string(r.index);
}

// ed is declared before inst, so the responder binds to a live editor and, being destroyed first,
// unhooks itself from the link before the editor goes.
struct Sequence : ::testing::Test {
    Editor ed;
    Responder inst{ed};
    Closes closes;
    void SetUp() override {
        // A fixed seed keeps the instrument's bytes the same on every run.
        melkora::testing::FillInstrument(inst.memory, 7);
        for (int s = 0; s < PatchSlots; ++s) melkora::testing::SetPatchStructure(inst.memory, Area::PatchSlot, s, 0);
        // The bool n % 5 == 0 becomes structure 1 for patches 0, 5, 10 and so on, and 0 for the
        // rest; the expected chains use the same rule.
        for (int n = 0; n < UserPatches; ++n) melkora::testing::SetPatchStructure(inst.memory, Area::UserPatch, n, n % 5 == 0);
        // MSB 87 sends every part to its patch: the bulk test below ends on a tone of patch slot
        // 31.
        for (int p = 0; p < 32; ++p) melkora::testing::SetPartBank(inst.memory, p, 87);
        ed.events.add(&closes);
    }
    void TearDown() override { ed.events.remove(&closes); }
    // The size is asserted first, so the loop can index both lists, and the first differing
    // request is reported by its Text.
    void expectChain(const Chain& expected) {
        ASSERT_EQ(inst.asked.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(inst.asked[i], expected[i]) << "request " << i << ": " << Text(inst.asked[i]) << " expected " << Text(expected[i]);
    }
};

}  // namespace

// Progress jobs: which blocks each asks for, and where the chain ends.
TEST_F(Sequence, ProgressJobsFollowTheirChain) {
    // Each case gives a progress mode, the model, the exact blocks asked, how often the window
    // closes and the sequence state left behind.
    struct Case {
        std::string mode;
        std::string model;
        Chain chain;
        int closes;
        int endState;
    } cases[] = {
        {"RAPR", "XV-88", [] { Chain c; AddRun(c, Area::TempPerformance, 0, block::Part, 0, 15); return c; }(), 1, SeqIdle},
        {"RWPF", "XV-88", [] { auto c = Performance(Area::TempPerformance, 0, true); c.resize(c.size() - 16); return c; }(), 1, SeqSingle},
        {"RWPF", "XV-3080", [] { auto c = Performance(Area::TempPerformance, 0, false); c.resize(c.size() - 16); return c; }(), 1, SeqSingle},
        {"RWPFCF", "XV-88", [] { Chain c; Add(c, Area::TempPerformance, 0, {0x00, 0x02, 0x04, 0x06}); return c; }(), 1, SeqIdle},
        {"RAPTCM", "XV-88", Patch(Area::PatchSlot, ModeSlot, 0), 1, SeqIdle},
        {"RAPTCMB", "XV-88", [] { Chain c; Add(c, Area::PatchSlot, ModeSlot, {0x00, 0x02, 0x04, 0x06}); return c; }(), 1, SeqIdle},
        {"RARM", "XV-88", Rhythm(Area::RhythmSlot, ModeSlot), 1, SeqIdle},
        {"RARMB", "XV-88", [] { Chain c; Add(c, Area::RhythmSlot, ModeSlot, {0x00, 0x02, 0x04, 0x06}); return c; }(), 1, SeqIdle},
        // The current part's patch (part 5, MULTI-PARTIAL) and rhythm set (common, then the keys).
        {"RAPTCP", "XV-88", Patch(Area::PatchSlot, 4, 1), 1, SeqSingle},
        {"RARMC", "XV-88", [] { Chain c; Add(c, Area::RhythmSlot, 4, {block::Common}); AddRun(c, Area::RhythmSlot, 4, block::Key, 0, 87); return c; }(), 1, SeqSingle},
    };
    // Each case clears the record and the close count and sets part index 4 as current. Patch slot
    // 4 gets structure 1, so RAPTCP expects 92 refs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + " " + c.model);
        inst.asked.clear();
        closes.closed = 0;
        ed.ctx.model = c.model;
        ed.ctx.currentPart = 4;
        melkora::testing::SetPatchStructure(inst.memory, Area::PatchSlot, 4, 1);
        ASSERT_TRUE(ed.sequencer.RunProgressJob(c.mode, 0));
        inst.pump();
        expectChain(c.chain);
        EXPECT_EQ(closes.closed, c.closes);
        EXPECT_EQ(ed.sequenceState, c.endState);
        // The state is put back by hand, because the RWPF, RAPTCP and RARMC cases leave SeqSingle.
        ed.sequenceState = SeqIdle;
    }
    EXPECT_FALSE(ed.sequencer.RunProgressJob("NOPE", 0));
}

TEST_F(Sequence, PatchUserBankFollowsEachPatchStructure) {
    // The window has to be loaded, given a choice and started, in that order, before any request
    // goes out.
    ed.sequencer.ReceiveLoad();
    ed.sequencer.ReceiveCheck(ReceivePatchBank);
    ed.sequencer.ReceiveStart();
    inst.pump();
    Chain expected;
    for (int n = 0; n < UserPatches; ++n) {
        // The structure stored in the instrument decides whether each patch is followed by TMT and
        // tones or by S-Keys.
        const Chain p = Patch(Area::UserPatch, n, n % 5 == 0);  // patches 1, 6, 11 ... are MULTI-PARTIAL
        expected.insert(expected.end(), p.begin(), p.end());
    }
    expectChain(expected);
    // The editor records the structure it received for each patch: 5 % 5 == 0 gives 1, while patch
    // 6 gives 0.
    EXPECT_EQ(ed.structures.get(Area::UserPatch, 5), 1);
    EXPECT_EQ(ed.structures.get(Area::UserPatch, 6), 0);
    EXPECT_EQ(ed.sequencer.receive.statusLine, "Received!");
    EXPECT_EQ(ed.sequencer.receive.secondButton, "EXIT");
    EXPECT_EQ(ed.sequenceState, SeqIdle);
    EXPECT_FALSE(inst.firstMismatch());
}

TEST_F(Sequence, AllUserDataOnBothModels) {
    // Each model gets a fresh editor and responder holding a copy of the fixture's memory, so the
    // fixture's inst stays unused here.
    for (const std::string model : {"XV-88", "XV-3080"}) {
        SCOPED_TRACE(model);
        Editor e;
        Responder r{e};
        r.memory = inst.memory;
        e.ctx.model = model;
        e.sequencer.ReceiveLoad();
        e.sequencer.ReceiveCheck(ReceiveAllUser);
        e.sequencer.ReceiveStart();
        std::vector<int> maxima{e.sequencer.receive.maximum};
        // Delivering one answer at a time lets the loop record every change of the progress
        // maximum as the transfer moves from bank to bank.
        while (r.pump(1)) {
            if (e.sequencer.receive.maximum != maxima.back()) maxima.push_back(e.sequencer.receive.maximum);
        }
        Chain expected;
        for (int n = 0; n < UserPerformances; ++n) expected = Join({expected, Performance(Area::UserPerformance, n, model == "XV-88")});
        for (int n = 0; n < UserPatches; ++n) expected = Join({expected, Patch(Area::UserPatch, n, n % 5 == 0)});
        for (int n = 0; n < UserRhythmSets; ++n) expected = Join({expected, Rhythm(Area::UserRhythm, n)});
        ASSERT_EQ(r.asked.size(), expected.size());
        EXPECT_TRUE(r.asked == expected);
        // One maximum per bank, in the order performances, patches, rhythm sets.
        EXPECT_EQ(maxima, (std::vector<int>{64, 128, 4}));
        EXPECT_EQ(e.sequencer.receive.statusLine, "Received!");
        EXPECT_FALSE(r.firstMismatch());
        // XV-3080 chains never ask for keyboard-set blocks, so the editor's keyboard image still
        // equals a default-constructed one.
        if (model == "XV-3080") {
            EXPECT_EQ(e.images.KeyboardImage, MemoryImages().KeyboardImage);  // never asked, never touched
        }
    }
}

TEST_F(Sequence, SingleBankStopsAtItsEnd) {
    ed.sequencer.ReceiveLoad();
    ed.sequencer.ReceiveCheck(ReceiveRhythmBank);
    ed.sequencer.ReceiveStart();
    inst.pump();
    expectChain(Join({Rhythm(Area::UserRhythm, 0), Rhythm(Area::UserRhythm, 1), Rhythm(Area::UserRhythm, 2), Rhythm(Area::UserRhythm, 3)}));
    EXPECT_EQ(ed.sequencer.receive.statusLine, "Received!");

    // The same open window is reused: only the choice changes before the second start.
    inst.asked.clear();
    ed.sequencer.ReceiveCheck(ReceivePerformanceBank);
    ed.sequencer.ReceiveStart();
    inst.pump();
    // 64 performances of 53 refs each on the default model, ending at part 15 of performance 63.
    EXPECT_EQ(inst.asked.size(), 64u * Performance(Area::UserPerformance, 0, true).size());
    EXPECT_EQ(inst.asked.back(), (BlockRef{Area::UserPerformance, 63, block::Part, 15}));
    EXPECT_EQ(ed.sequenceState, SeqIdle);
}

// The performance buffer follows every part to its patch or rhythm set.
TEST_F(Sequence, PerformanceBufferFollowsPartsToPatchOrRhythm) {
    melkora::testing::SetPartBank(inst.memory, 0, 86);   // rhythm
    melkora::testing::SetPartBank(inst.memory, 1, 121);  // patch
    melkora::testing::SetPartBank(inst.memory, 2, 120);  // rhythm
    melkora::testing::SetPartBank(inst.memory, 3, 0);    // neither: asked as a patch
    melkora::testing::SetPartBank(inst.memory, 31, 90);  // the last part plays a rhythm set
    melkora::testing::SetPatchStructure(inst.memory, Area::PatchSlot, 3, 1);
    ed.sequencer.ReceiveLoad();
    ed.sequencer.ReceiveCheck(ReceivePerformanceBuffer);
    ed.sequencer.ReceiveStart();
    std::vector<int> progress;
    // Each distinct progress value is recorded once, after every single answer.
    while (inst.pump(1))
        if (progress.empty() || progress.back() != ed.sequencer.receive.progress) progress.push_back(ed.sequencer.receive.progress);

    // After the common and effect blocks, keyboard set and MIDI blocks, the 32 parts are asked
    // singly. Each is followed by its rhythm set's common block and keys, or by its whole patch.
    Chain expected = Performance(Area::TempPerformance, 0, true);
    expected.resize(expected.size() - 16);  // parts are asked one at a time, each followed by its object
    for (int p = 0; p < 32; ++p) {
        expected.push_back({Area::TempPerformance, 0, block::Part, p});
        const int msb = inst.memory.FetchBlock(Area::TempPerformance, 0, block::Part, p, 4, 1)[0];
        if (PlaysRhythm(msb)) {
            Add(expected, Area::RhythmSlot, p, {block::Common});
            AddRun(expected, Area::RhythmSlot, p, block::Key, 0, 87);
            // The last part's rhythm set goes on with its effects.
            if (p == 31) Add(expected, Area::RhythmSlot, p, {block::Mfx, block::Chorus, block::Reverb});
        } else {
            expected = Join({expected, Patch(Area::PatchSlot, p, p == 3)});
        }
    }
    expectChain(expected);
    // The chain ends with progress at 31 and the window still showing STOP. Pressing that button
    // returns false, shows EXIT and leaves the state idle.
    EXPECT_EQ(progress.back(), 31);  // 31 of 32: the window waits at "STOP"
    EXPECT_EQ(ed.sequencer.receive.secondButton, "STOP");
    EXPECT_NE(ed.sequencer.receive.statusLine, "Received!");
    EXPECT_FALSE(inst.firstMismatch());
    EXPECT_FALSE(ed.sequencer.ReceiveSecondButton());
    EXPECT_EQ(ed.sequencer.receive.secondButton, "EXIT");
    EXPECT_EQ(ed.sequenceState, SeqIdle);
}

TEST_F(Sequence, StopDuringATransfer) {
    ed.sequencer.ReceiveLoad();
    ed.sequencer.ReceiveCheck(ReceivePatchBank);
    ed.sequencer.ReceiveStart();
    // Twenty answers are delivered; the twentieth makes the editor ask again, which leaves exactly
    // one answer queued.
    inst.pump(20);
    ASSERT_EQ(inst.answers.size(), 1u);  // one answer on its way
    // STOP returns false and resets the window: no choice, start disabled, progress bar 0.
    EXPECT_FALSE(ed.sequencer.ReceiveSecondButton());
    EXPECT_EQ(ed.sequencer.receive.secondButton, "EXIT");
    EXPECT_EQ(ed.sequencer.receive.choice, ReceiveNone);
    EXPECT_FALSE(ed.sequencer.receive.startEnabled);
    EXPECT_EQ(ed.sequencer.receive.progressBar, 0);
    const std::size_t asked = inst.asked.size();
    const BlockRef last = inst.asked.back();
    // The late answer is still stored, and its bytes match the instrument's, but it triggers no
    // new request.
    inst.pump();
    EXPECT_EQ(inst.asked.size(), asked);  // stored and shown, nothing more asked
    EXPECT_EQ(ed.images.FetchBlock(last.area, last.selector, last.block, last.index, 0, RequestSize(last)),
              inst.memory.FetchBlock(last.area, last.selector, last.block, last.index, 0, RequestSize(last)));
    EXPECT_FALSE(ed.sequencer.receive.statusLine.empty());
    EXPECT_TRUE(ed.sequencer.ReceiveSecondButton());  // "EXIT" closes
}

TEST_F(Sequence, SystemChains) {
    // The common block asks for SysBlock2, whose 45-byte answer is queued and never stored: the chain ends.
    ed.sequenceState = SeqSingle;
    // In SeqSingle the system common block leads to SysBlock2. That answer goes to the parameter
    // queue, so its first 33 bytes in the editor's images still differ from the instrument's.
    ed.requests.RequestSystemBlock(block::Common, 0);
    inst.pump();
    expectChain({{Area::System, 0, block::Common, 0}, {Area::System, 0, block::SysBlock2, 0}});
    EXPECT_EQ(ed.dispatcher.parameterQueue.size(), 1u);
    EXPECT_NE(ed.images.FetchBlock(Area::System, 0, block::SysBlock2, 0, 0, 33), inst.memory.FetchBlock(Area::System, 0, block::SysBlock2, 0, 0, 33));

    inst.asked.clear();
    // SeqScaleTunes runs scale tunes 0 to 15 and stops.
    ed.sequenceState = SeqScaleTunes;
    ed.requests.RequestSystemBlock(block::ScaleTune, 0);
    inst.pump();
    Chain tunes;
    AddRun(tunes, Area::System, 0, block::ScaleTune, 0, 15);
    expectChain(tunes);

    inst.asked.clear();
    // In SeqBulk, scale tune 14 leads to 15 and then to the temporary performance's common block.
    // Two answers give three requests.
    ed.sequenceState = SeqBulk;
    ed.requests.RequestSystemBlock(block::ScaleTune, 14);
    inst.pump(2);
    ASSERT_EQ(inst.asked.size(), 3u);
    EXPECT_EQ(inst.asked[2], (BlockRef{Area::TempPerformance, 0, block::Common, 0}));
}

TEST_F(Sequence, NamesOfAUserBank) {
    // Names are asked from the common block of each of the four user rhythm sets, and nothing
    // more.
    ed.sequencer.StartNames(Area::UserRhythm);
    inst.pump();
    Chain expected;
    AddRun(expected, Area::UserRhythm, 0, block::Common, 0, 0);
    for (int n = 1; n < 4; ++n) expected.push_back({Area::UserRhythm, n, block::Common, 0});
    expectChain(expected);
    // Name requests ask for the first 14 bytes.
    EXPECT_EQ(AddressText(inst.askedAt[3]), "40 30 00 00");
    // The catalogue name equals NameText of the instrument's first 12 bytes, while byte 14 of the
    // editor's image stays as it was, since the request stops short of it.
    EXPECT_EQ(ed.catalogues.rhythmNames.at(bank::User, 3), NameText(inst.memory.FetchBlock(Area::UserRhythm, 3, 0, 0, 0, 12)));
    EXPECT_EQ(ed.dispatcher.StatusText(), "");
    EXPECT_EQ(ed.sequenceState, SeqIdle);
    EXPECT_NE(ed.images.FetchBlock(Area::UserRhythm, 3, 0, 0, 14, 1), inst.memory.FetchBlock(Area::UserRhythm, 3, 0, 0, 14, 1));

    // A user name renamed afterwards asks the instrument for nothing.
    inst.asked.clear();
    const std::uint8_t kit[12] = {'K', 'i', 't', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // Sending a renamed user rhythm common block updates the name without starting a request.
    ed.transmit.SendUserRhythmBlock(1, block::Common, 0, 0, kit, true);
    inst.pump();
    EXPECT_TRUE(inst.asked.empty());
}

// End actions that belong to the clipboards, librarians and the write job run through the hooks.
TEST_F(Sequence, EndActionsCallTheirHooks) {
    std::vector<std::string> calls;
    auto& h = ed.sequencer.hooks;
    // Each hook only appends a string, so the calls and their order can be compared per case.
    h.copyBlock = [&](const BlockRef& r) { calls.push_back("block " + Text(r)); };
    h.copyWhole = [&](Area a, int s) { calls.push_back("whole " + std::to_string(int(a)) + "/" + std::to_string(s)); };
    h.addPatchToLibrary = [&] { calls.push_back("patch library"); };
    h.addRhythmToneToLibrary = [&](const BlockRef& r) { calls.push_back("tone library " + Text(r)); };
    // The write hook also records sequenceState at call time; every case expects 0 there.
    h.writeWhole = [&](Area a, int s, int t) {
        calls.push_back("write " + std::to_string(int(a)) + "/" + std::to_string(s) + " to " + std::to_string(t) +
                        " state " + std::to_string(ed.sequenceState));
    };
    // The write target appears in the hook string as "to 17".
    ed.sequencer.writeTarget = 17;
    struct Case {
        int state;
        BlockRef first;
        std::vector<std::string> calls;
        int endState;
        int closes;
    } cases[] = {
        {SeqCopyWhole, {Area::TempPerformance, 0, block::Part, 0}, {"whole 1/0"}, SeqIdle, 1},
        {SeqWriteWhole, {Area::TempPerformance, 0, block::Part, 0}, {"write 1/0 to 17 state 0"}, SeqIdle, 1},
        {SeqCopyWhole, {Area::PatchSlot, ModeSlot, block::Common, 0}, {"whole 2/32"}, SeqIdle, 1},
        {SeqAddToLibrary, {Area::PatchSlot, ModeSlot, block::Common, 0}, {"whole 2/32", "patch library"}, SeqIdle, 1},
        {SeqWriteWhole, {Area::PatchSlot, ModeSlot, block::Common, 0}, {"write 2/32 to 17 state 0"}, SeqIdle, 1},
        {SeqWriteWhole, {Area::RhythmSlot, ModeSlot, block::Common, 0}, {"write 3/32 to 17 state 0"}, SeqIdle, 1},
        {SeqCopyWhole, {Area::UserPerformance, 9, block::Common, 0}, {"whole 4/9"}, SeqIdle, 1},
        {SeqCopyWhole, {Area::UserPatch, 9, block::Common, 0}, {"whole 5/9"}, SeqCopyWhole, 1},
        {SeqCopyWhole, {Area::RhythmSlot, 2, block::Key, 86}, {"whole 3/2"}, SeqIdle, 1},
        {SeqAddToLibrary, {Area::RhythmSlot, ModeSlot, block::Key, 5}, {"tone library 3/32/16/5"}, SeqIdle, 0},
        // A copied block ends the state, except user patch, part patch reverb and S-Key blocks.
        {SeqCopyBlock, {Area::PatchSlot, 2, block::Common, 0}, {"block 2/2/0/0"}, SeqIdle, 0},
        {SeqCopyBlock, {Area::PatchSlot, 2, block::Reverb, 0}, {"block 2/2/6/0"}, SeqCopyBlock, 0},
        {SeqCopyBlock, {Area::PatchSlot, ModeSlot, block::Reverb, 0}, {"block 2/32/6/0"}, SeqIdle, 0},
        {SeqCopyBlock, {Area::PatchSlot, ModeSlot, block::SKey, 3}, {"block 2/32/48/3"}, SeqCopyBlock, 0},
        {SeqCopyBlock, {Area::UserPatch, 1, block::Tone, 0}, {"block 5/1/32/0"}, SeqCopyBlock, 0},
    };
    // Each case starts a chain at its first block and pumps it out. It then checks the hooks
    // called, the state left, and whether the window closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.first) + " state " + std::to_string(c.state));
        calls.clear();
        closes.closed = 0;
        ed.sequencer.StartChain(c.state, c.first);
        inst.pump();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(ed.sequenceState, c.endState);
        EXPECT_EQ(closes.closed, c.closes);
    }
    // User rhythm sets have no copy handling: state 77 goes on with the chain.
    inst.asked.clear();
    calls.clear();
    // A user rhythm key in SeqCopyBlock calls no hook; the chain goes on from key 86 to key 87, so
    // one answer gives two requests.
    ed.sequenceState = SeqCopyBlock;
    ed.requests.Request({Area::UserRhythm, 3, block::Key, 86});
    inst.pump(1);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(inst.asked.size(), 2u);
    EXPECT_EQ(inst.asked[1], (BlockRef{Area::UserRhythm, 3, block::Key, 87}));
}

TEST_F(Sequence, IdleAndEffectLoadStatesAskForNothingMore) {
    // In these states an answer leads to no further request, so the two explicit requests are the
    // only ones asked.
    for (int state : {SeqIdle, SeqMfxLoad, SeqChorusLoad, SeqReverbLoad}) {
        inst.asked.clear();
        ed.sequenceState = state;
        ed.requests.Request({Area::PatchSlot, 3, state == SeqIdle ? block::Common : block::Mfx, 0});
        ed.requests.Request({Area::TempPerformance, 0, block::Reverb, 0});
        inst.pump();
        EXPECT_EQ(inst.asked.size(), 2u) << state;
    }
}

TEST(ReceiveWindowModel, ChoicesAndButtons) {
    // No responder is bound here, so only the window model and state changes are checked.
    Editor ed;
    auto& s = ed.sequencer;
    ed.ctx.displayInProgress = true;
    // Opening from the menu clears displayInProgress.
    s.ReceiveOpenFromMenu();
    EXPECT_FALSE(ed.ctx.displayInProgress);
    ed.ctx.mode = PatchMode;
    s.ReceiveLoad();
    EXPECT_TRUE(s.transferWindowOpen);
    EXPECT_FALSE(s.receive.bufferChoiceEnabled);
    EXPECT_FALSE(s.receive.startEnabled);
    // In PatchMode the buffer choice is disabled, so checking it leaves the choice at ReceiveNone.
    s.ReceiveCheck(ReceivePerformanceBuffer);  // disabled outside performance mode
    EXPECT_EQ(s.receive.choice, ReceiveNone);
    s.ReceiveCheck(ReceivePatchBank);
    EXPECT_TRUE(s.receive.startEnabled);
    EXPECT_EQ(s.receive.secondButton, "CANCEL");
    ed.ctx.displayInProgress = true;
    // While displayInProgress is set, start is ignored and the state stays SeqIdle.
    s.ReceiveStart();  // ignored while the display flag is set
    EXPECT_EQ(ed.sequenceState, SeqIdle);
    ed.ctx.displayInProgress = false;
    s.ReceiveStart();
    EXPECT_EQ(ed.sequenceState, SeqBulk);
    EXPECT_EQ(s.receive.secondButton, "STOP");
    EXPECT_EQ(s.receive.maximum, 128);
    s.ReceiveClose();
    EXPECT_EQ(ed.sequenceState, SeqIdle);
    EXPECT_FALSE(s.transferWindowOpen);

    // Activating re-checks the last choice; the menu forgets it.
    s.ReceiveLoad();
    // Activating re-checks the last choice and clears the status line, but after
    // ReceiveOpenFromMenu there is no last choice to restore.
    s.receive.statusLine = "x";
    s.ReceiveActivate();
    EXPECT_EQ(s.receive.choice, ReceivePatchBank);
    EXPECT_EQ(s.receive.statusLine, "");
    s.ReceiveClose();
    s.ReceiveOpenFromMenu();
    s.ReceiveLoad();
    s.ReceiveActivate();
    EXPECT_EQ(s.receive.choice, ReceiveNone);
    ed.ctx.mode = PerformanceMode;
    s.ReceiveLoad();
    EXPECT_TRUE(s.receive.bufferChoiceEnabled);
    // Even in performance mode the buffer choice stays disabled while performanceSelectShown is
    // false.
    s.performanceSelectShown = false;
    s.ReceiveLoad();
    EXPECT_FALSE(s.receive.bufferChoiceEnabled);
}

// The counter belongs to the receive window: a bulk chain started elsewhere
// (here after the scale tunes) runs through every part without it.
TEST_F(Sequence, BulkChainWithoutTheReceiveWindow) {
    // Starting from the last scale tune, the bulk chain goes straight to the performance common
    // block. It reaches part 31 and ends on tone 3 of patch slot 31, still in SeqBulk.
    ed.sequenceState = SeqBulk;
    ed.requests.RequestSystemBlock(block::ScaleTune, 15);
    inst.pump();
    ASSERT_GE(inst.asked.size(), 2u);
    EXPECT_EQ(inst.asked[1], (BlockRef{Area::TempPerformance, 0, block::Common, 0}));
    EXPECT_NE(std::find(inst.asked.begin(), inst.asked.end(), BlockRef{Area::TempPerformance, 0, block::Part, 31}),
              inst.asked.end());
    EXPECT_EQ(inst.asked.back(), (BlockRef{Area::PatchSlot, 31, block::Tone, 3}));
    EXPECT_EQ(ed.sequenceState, SeqBulk);
    EXPECT_FALSE(inst.firstMismatch());
}
