#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "memory/transmit.h"
#include "memory/write_journal.h"
#include "responder.h"
#include "temp_folder.h"

using namespace melkora;
using melkora::testing::Responder;

namespace {

using Chain = std::vector<BlockRef>;

void Add(Chain& c, Area a, int sel, std::initializer_list<int> blocks) {
    for (int b : blocks) c.push_back({a, sel, b, 0});
}
void AddRun(Chain& c, Area a, int sel, int b, int count) {
    for (int i = 0; i < count; ++i) c.push_back({a, sel, b, i});
}
Chain Patch(Area area, int n, int structure) {
    Chain c;
    Add(c, area, n, {block::Common, block::Mfx, block::Chorus, block::Reverb});
    if (structure == 0) {
        Add(c, area, n, {block::Tmt});
        AddRun(c, area, n, block::Tone, 4);
    } else {
        AddRun(c, area, n, block::SKey, 88);
    }
    return c;
}
Chain Rhythm(Area area, int n) {
    Chain c;
    Add(c, area, n, {block::Common, block::Mfx, block::Chorus, block::Reverb});
    AddRun(c, area, n, block::Key, 88);
    return c;
}
void Append(Chain& c, const Chain& more) { c.insert(c.end(), more.begin(), more.end()); }

std::string Text(const BlockRef& r) {
    return std::to_string(static_cast<int>(r.area)) + "/" + std::to_string(r.selector) + "/" + std::to_string(r.block) +
           "/" + std::to_string(r.index);
}

// The editor with its images filled; every DT1 sent is kept with the block it addresses.
struct Transmit : ::testing::Test {
    Editor ed;
    Responder inst{ed};
    std::vector<BlockLocation> sentTo;
    std::vector<Bytes> sentData;
    void SetUp() override {
        melkora::testing::FillInstrument(ed.images, 11);
        ed.link.onSent = [this](const Bytes& m) {
            if (m.size() < 12 || m[5] != CmdDT1) return;
            const auto where = DecodeAddress({m[6], m[7], m[8], m[9]});
            ASSERT_TRUE(where);
            sentTo.push_back(*where);
            sentData.emplace_back(m.begin() + 10, m.end() - 2);
        };
    }
    void run(int choice) {
        Transmitter& t = ed.transmit;
        t.Load();
        t.Activate();
        t.Check(choice);
        t.Start();
        ed.manualScheduler.runAll();
    }
    // The blocks sent that belong to `area` / `selector` (-1: any), in order.
    Chain sentBlocks(Area area, int selector = -1) const {
        Chain c;
        for (const BlockLocation& l : sentTo)
            if (l.ref.area == area && (selector < 0 || l.ref.selector == selector)) c.push_back(l.ref);
        return c;
    }
    void expectChain(const Chain& got, const Chain& expected) {
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(Text(got[i]), Text(expected[i])) << "block " << i;
    }
};

TEST_F(Transmit, BlockSendersStoreAddressAndLoopBackWhenAsked) {
    const Bytes bytes{1, 2, 3};
    using Call = std::function<void(Transmitter&, bool)>;
    const struct {
        int mode;
        Call send;
        BlockRef stored;
        std::uint8_t a1, a2;  // first address bytes
    } cases[] = {
        {PerformanceMode, [&](Transmitter& t, bool l) { t.SendTempPerformanceBlock(block::Part, 3, 4, bytes, l); },
         {Area::TempPerformance, 0, block::Part, 3}, 0x10, 0x00},
        {PerformanceMode, [&](Transmitter& t, bool l) { t.SendTempPerformanceBlock(block::Zone, 2, 0, bytes, l); },
         {Area::KeyboardSet, TempKeyboardSet, block::Zone, 2}, 0x10, 0x00},
        {PatchMode, [&](Transmitter& t, bool l) { t.SendPatchBlock(5, block::Tone, 1, 2, bytes, l); },
         {Area::PatchSlot, ModeSlot, block::Tone, 1}, 0x1F, 0x00},
        {PerformanceMode, [&](Transmitter& t, bool l) { t.SendPatchBlock(5, block::Tone, 1, 2, bytes, l); },
         {Area::PatchSlot, 5, block::Tone, 1}, BlockAddress({Area::PatchSlot, 5})[0], BlockAddress({Area::PatchSlot, 5})[1]},
        {RhythmMode, [&](Transmitter& t, bool l) { t.SendRhythmBlock(5, block::Key, 3, 0, bytes, l); },
         {Area::RhythmSlot, ModeSlot, block::Key, 3}, 0x1F, 0x10},
        {PerformanceMode, [&](Transmitter& t, bool l) { t.SendUserPerformanceBlock(9, block::Keyboard, 0, 0, bytes, l); },
         {Area::KeyboardSet, 9, block::Keyboard, 0}, 0x20, 9},
        {PerformanceMode, [&](Transmitter& t, bool l) { t.SendUserPatchParam(17, block::SKey, 80, 0, bytes, l); },
         {Area::UserPatch, 17, block::SKey, 80}, 0x30, 17},
        {PerformanceMode, [&](Transmitter& t, bool l) { t.SendUserRhythmBlock(2, block::Key, 3, 0, bytes, l); },
         {Area::UserRhythm, 2, block::Key, 3}, 0x40, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.stored));
        ed.ctx.mode = c.mode;
        for (const bool loopBack : {false, true}) {
            ed.dispatcher.setStatusText("before");
            ed.dispatcher.parameterQueue.clear();
            c.send(ed.transmit, loopBack);
            ASSERT_FALSE(sentTo.empty());
            EXPECT_EQ(Text(sentTo.back().ref), Text(c.stored));
            const Address a = BlockAddress(c.stored, sentTo.back().offset);
            EXPECT_EQ(a[0], c.a1);
            EXPECT_EQ(a[1], c.a2);
            EXPECT_EQ(ed.images.FetchBlock(c.stored.area, c.stored.selector, c.stored.block, c.stored.index,
                                           sentTo.back().offset, 3), bytes);
            // Looped back, the dispatcher takes it in, and the status tells it as sent.
            const std::string sentText = SentText(c.stored, bytes);
            EXPECT_TRUE(sentText.ends_with(" Sent")) << sentText;
            EXPECT_EQ(ed.dispatcher.StatusText(), loopBack ? sentText : std::string("before"));
        }
    }
}

TEST_F(Transmit, PatchBankSendsTheBlocksTheStructureByteNames) {
    melkora::testing::SetPatchStructure(ed.images, Area::UserPatch, 5, 1);
    melkora::testing::SetPatchStructure(ed.images, Area::UserPatch, 6, 0);
    run(ReceivePatchBank);
    expectChain(sentBlocks(Area::UserPatch, 5), Patch(Area::UserPatch, 5, 1));
    expectChain(sentBlocks(Area::UserPatch, 6), Patch(Area::UserPatch, 6, 0));
    // Every block goes out with the bytes the user image holds.
    for (std::size_t i = 0; i < sentTo.size(); ++i) {
        const BlockRef& r = sentTo[i].ref;
        EXPECT_EQ(sentData[i], ed.images.FetchBlock(r.area, r.selector, r.block, r.index, 0, RequestSize(r)));
    }
    EXPECT_EQ(ed.transmit.window.progressBar, 127);
    EXPECT_FALSE(ed.transmit.sending);
    // The end: the window says so, its button closes it, nothing more can start.
    EXPECT_EQ(ed.transmit.window.statusLine, "Transmitted!");
    EXPECT_EQ(ed.transmit.window.secondButton, "EXIT");
    EXPECT_FALSE(ed.transmit.window.startEnabled);
    EXPECT_TRUE(ed.transmit.SecondButton());
}

// While records go out, the status line names the last one sent, never a receive.
TEST_F(Transmit, StatusLineTellsWhatWasSent) {
    const struct {
        int choice;
        const char* record;  // the first record's texts start so
    } cases[] = {
        {ReceivePatchBank, " Patch: 1 "},
        {ReceiveRhythmBank, " Rhythm: 1 "},
        {ReceivePerformanceBank, " Performance: 1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        ed.transmit.Load();
        ed.transmit.Activate();
        ed.transmit.Check(c.choice);
        ed.transmit.Start();
        ed.manualScheduler.runNext();
        // The window: the record's last block; elsewhere: its common block, looped back.
        const std::string& line = ed.transmit.window.statusLine;
        EXPECT_TRUE(line.starts_with(c.record) && line.ends_with(" Sent")) << line;
        EXPECT_EQ(ed.dispatcher.StatusText(), c.record + std::string("Comm Sent"));
        ed.manualScheduler.runAll();
        EXPECT_EQ(ed.transmit.window.statusLine, "Transmitted!");
        ed.transmit.SecondButton();
        ed.transmit.Close();
    }
}

TEST_F(Transmit, PerformanceBufferSendsSixteenPartsAndWhatTheirBankSelectsNames) {
    // Parts 1..4 play a patch, a rhythm set, nothing and a patch; the rest nothing.
    const int msb[32] = {87, 86, 0, 121};
    for (int p = 0; p < 32; ++p) melkora::testing::SetPartBank(ed.images, p, msb[p]);
    melkora::testing::SetPatchStructure(ed.images, Area::PatchSlot, 0, 0);
    melkora::testing::SetPatchStructure(ed.images, Area::PatchSlot, 3, 1);
    for (const bool xv88 : {true, false}) {
        SCOPED_TRACE(xv88);
        sentTo.clear();
        ed.ctx.model = xv88 ? "XV-88" : "XV-3080";
        run(ReceivePerformanceBuffer);
        Chain expected;
        Add(expected, Area::TempPerformance, 0, {block::Common, block::Mfx, block::Chorus, block::Reverb});
        AddRun(expected, Area::TempPerformance, 0, block::Midi, 16);
        for (int p = 0; p < 16; ++p) {
            expected.push_back({Area::TempPerformance, 0, block::Part, p});
            if (p == 0) Append(expected, Patch(Area::PatchSlot, 0, 0));
            if (p == 1) Append(expected, Rhythm(Area::RhythmSlot, 1));
            if (p == 3) Append(expected, Patch(Area::PatchSlot, 3, 1));
        }
        if (xv88) {
            Add(expected, Area::KeyboardSet, TempKeyboardSet, {block::Keyboard});
            AddRun(expected, Area::KeyboardSet, TempKeyboardSet, block::Zone, 16);
        }
        Chain got;
        for (const BlockLocation& l : sentTo) got.push_back(l.ref);
        expectChain(got, expected);
        ed.transmit.SecondButton();
        ed.transmit.Close();
    }
}

TEST_F(Transmit, PerformanceBankWritesKeyboardSetNToUserPerformanceNOnTheXV88) {
    for (const bool xv88 : {true, false}) {
        SCOPED_TRACE(xv88);
        sentTo.clear();
        sentData.clear();
        ed.ctx.model = xv88 ? "XV-88" : "XV-3080";
        run(ReceivePerformanceBank);
        int keyboardBlocks = 0;
        for (std::size_t i = 0; i < sentTo.size(); ++i) {
            const BlockRef& r = sentTo[i].ref;
            if (r.area != Area::KeyboardSet) continue;
            ++keyboardBlocks;
            // 20 n 40 00 and 20 n 5z 00: user performance n, keyboard set n's bytes.
            const Address a = BlockAddress(r);
            EXPECT_EQ(a[0], 0x20);
            EXPECT_EQ(a[1], r.selector);
            EXPECT_EQ(sentData[i], ed.images.FetchBlock(r.area, r.selector, r.block, r.index, 0, 14));
        }
        EXPECT_EQ(keyboardBlocks, xv88 ? 64 * 17 : 0);
        EXPECT_EQ(sentBlocks(Area::UserPerformance).size(), 64u * (4 + 16 + 16));
        ed.transmit.SecondButton();
        ed.transmit.Close();
    }
}

TEST_F(Transmit, StopEndsTheLoopAfterTheRecordUnderWay) {
    ed.transmit.Load();
    ed.transmit.Check(ReceiveAllUser);
    ed.transmit.Start();
    for (int i = 0; i < 3; ++i) ed.manualScheduler.runNext();
    // Three records went out, one a step; progress shows the third's number.
    EXPECT_EQ(ed.transmit.window.progress, 2);
    EXPECT_EQ(sentBlocks(Area::UserPerformance).size(), 3u * (4 + 16 + 16));
    const std::size_t sent = sentTo.size();
    EXPECT_FALSE(ed.transmit.SecondButton());
    ed.manualScheduler.runAll();
    EXPECT_EQ(sentTo.size(), sent);
    EXPECT_EQ(ed.transmit.window.secondButton, "EXIT");
    EXPECT_FALSE(ed.transmit.window.startEnabled);
    EXPECT_TRUE(ed.transmit.SecondButton());  // EXIT closes
}

// A write whose record never comes back ends after its retries, says so and
// writes nothing; what the user does next (fetching the patch again) writes
// nothing either.
TEST_F(Transmit, AWriteWithoutAnswerEndsAndWritesNothing) {
    struct Messages : ViewListener {
        std::vector<std::string> texts;
        void message(const std::string& t) override { texts.push_back(t); }
    } messages;
    ed.events.add(&messages);
    ed.ctx.mode = PatchMode;
    const Bytes userBefore = ed.images.UserImage;
    ASSERT_TRUE(ed.sequencer.RunProgressJob("WR_PT_XV", 16));
    EXPECT_EQ(ed.sequenceState, SeqWriteWhole);
    EXPECT_EQ(ed.images.UserImage, userBefore);  // nothing before the instrument has answered
    inst.answers.clear();                        // the instrument is off
    ed.manualScheduler.runAll();
    EXPECT_EQ(inst.asked.size(), 3u);            // the request and two retries
    inst.answers.clear();
    EXPECT_EQ(ed.sequenceState, SeqIdle);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("No answer for the patch (address 1F 00 00 00) after 3 requests", 0), 0u)
        << messages.texts[0];
    inst.asked.clear();
    ed.sequencer.RunProgressJob("RAPTCM", 0);  // the instrument is on again
    inst.pump();
    EXPECT_GT(inst.asked.size(), 4u);
    EXPECT_EQ(ed.images.UserImage, userBefore);
    EXPECT_TRUE(sentTo.empty());
    ed.events.remove(&messages);
}

// After the last retry the user may go on: the chain asks again for the block
// that did not come and completes; the answers to the earlier requests, late
// rather than lost, move nothing twice.
TEST_F(Transmit, AStalledChainGoesOnFromTheMissingBlockWhenTheUserAsks) {
    ed.ctx.mode = PatchMode;
    melkora::testing::FillInstrument(inst.memory, 5);
    melkora::testing::SetPatchStructure(inst.memory, Area::PatchSlot, ModeSlot, 0);
    std::vector<std::string> questions;
    ed.ask = [&](const std::string& q) { return questions.push_back(q), true; };
    ASSERT_TRUE(ed.sequencer.RunProgressJob("WR_PT_XV", 3));
    inst.pump(2);
    const BlockRef missing = inst.asked.back();
    inst.answers.clear();               // the instrument falls silent
    ed.manualScheduler.advance(6000);   // two retries, then the question
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("Ask the instrument again and go on from there?"), std::string::npos) << questions[0];
    // The two retries and the request after the question: all for the missing block.
    ASSERT_GE(inst.asked.size(), 3u);
    for (std::size_t i = inst.asked.size() - 3; i < inst.asked.size(); ++i) EXPECT_EQ(Text(inst.asked[i]), Text(missing));
    inst.pump();  // three answers to the same request, then the rest of the chain
    EXPECT_EQ(ed.sequenceState, SeqIdle);
    EXPECT_EQ(ed.transmit.lastWrite.result, Transmitter::WriteResult::Verified);
    // Each block of the record was asked once for the write's read-back.
    std::map<std::string, int> readBack;
    for (const BlockRef& r : inst.asked)
        if (r.area == Area::UserPatch) ++readBack[Text(r)];
    for (const auto& [block, times] : readBack) EXPECT_EQ(times, 2) << block;  // before and after the write
    ed.ask = nullptr;
}

// The identity exchange (MIDI setup's test) clears a state left armed, but
// a chain waiting for its answer goes on.
TEST_F(Transmit, AnIdentityAnswerLeavesAWaitingChainAlone) {
    ed.ctx.mode = PatchMode;
    ASSERT_TRUE(ed.sequencer.RunProgressJob("WR_PT_XV", 3));
    ed.link.onSequenceIdle();
    EXPECT_EQ(ed.sequenceState, SeqWriteWhole);
    ed.sequencer.EndChain();
    ed.sequenceState = SeqSingle;  // armed, waiting for nothing
    ed.link.onSequenceIdle();
    EXPECT_EQ(ed.sequenceState, SeqIdle);
}

// An armed job finishes its own record only: a write of the performance that
// got no answer is not done when a patch the user fetches arrives meanwhile,
// nor is a copy or an addition to the librarian.
TEST_F(Transmit, AnArmedJobFinishesOnlyItsOwnRecord) {
    for (const int state : {int(SeqWriteWhole), int(SeqCopyWhole), int(SeqAddToLibrary)}) {
        SCOPED_TRACE(state);
        int ends = 0;
        ed.sequencer.hooks.writeWhole = [&](Area, int, int) { ++ends; };
        ed.sequencer.hooks.copyWhole = [&](Area, int) { ++ends; };
        ed.sequencer.StartChain(state, {Area::TempPerformance, 0, block::Common, 0});
        inst.answers.clear();  // no answer for the job's record
        ed.requests.Request({Area::PatchSlot, ModeSlot, block::Common, 0});
        inst.pump();
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(sentTo.empty());
        ed.sequencer.EndChain();
    }
}

TEST_F(Transmit, WriteJobWritesTheRecordTheInstrumentSentBack) {
    struct Case {
        const char* job;
        int mode;
        int target;
        Area user;
    } cases[] = {
        {"WR_PT_XV", PatchMode, 16, Area::UserPatch},
        {"WR_RM_XV", RhythmMode, 2, Area::UserRhythm},
        {"WR_PF_XV", PerformanceMode, 40, Area::UserPerformance},
    };
    melkora::testing::FillInstrument(inst.memory, 5);
    melkora::testing::SetPatchStructure(inst.memory, Area::PatchSlot, ModeSlot, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        sentTo.clear();
        sentData.clear();
        ed.ctx.mode = c.mode;
        ed.sequencer.RunProgressJob(c.job, c.target);
        inst.pump();
        EXPECT_EQ(ed.sequenceState, SeqIdle);
        const Chain written = sentBlocks(c.user, c.target);
        ASSERT_FALSE(written.empty());
        for (std::size_t i = 0; i < sentTo.size(); ++i) {
            const BlockRef& r = sentTo[i].ref;
            ASSERT_TRUE(r.area == c.user || r.area == Area::KeyboardSet) << Text(r);
            // What goes out is the instrument's own record, now in the user image too.
            const Area from = r.area == Area::UserPatch ? Area::PatchSlot : r.area == Area::UserRhythm ? Area::RhythmSlot
                              : r.area == Area::KeyboardSet ? Area::KeyboardSet : Area::TempPerformance;
            const int fromSel = from == Area::KeyboardSet ? TempKeyboardSet : from == Area::TempPerformance ? 0 : ModeSlot;
            EXPECT_EQ(sentData[i], inst.memory.FetchBlock(from, fromSel, r.block, r.index, 0, RequestSize(r))) << Text(r);
            EXPECT_EQ(sentData[i], ed.images.FetchBlock(r.area, r.selector, r.block, r.index, 0, RequestSize(r)));
        }
    }
    EXPECT_EQ(sentBlocks(Area::KeyboardSet, 40).size(), 17u);  // the XV-88's keyboard set with the performance
    EXPECT_EQ(ed.transmit.lastWrite.result, Transmitter::WriteResult::Verified);
    EXPECT_EQ(ed.transmit.lastWrite.text, "USER:041 written and verified");
}

// A write reads the slot first, then writes and reads it back: the user
// image takes what the instrument holds, the user hears whether that is what
// was sent (also when the instrument kept its old data or stopped answering
// half way), and the journal keeps what each write sent replaced.
TEST_F(Transmit, AWriteIsReadBackReportedAsTheInstrumentHoldsItAndJournaled) {
    struct Messages : ViewListener {
        std::vector<std::string> boxes, lines;
        void message(const std::string& t) override { boxes.push_back(t); }
        void messageLine(const std::string& t) override { lines.push_back(t); }
    } messages;
    ed.events.add(&messages);
    melkora::testing::TempFolder data;
    ed.dataFolder = data.path();
    ed.ctx.mode = PatchMode;
    melkora::testing::FillInstrument(inst.memory, 5);
    melkora::testing::SetPatchStructure(inst.memory, Area::PatchSlot, ModeSlot, 0);
    // A four-tone patch: its blocks up to the split keys are what a write sends.
    auto used = [](Bytes record) { return record.resize(948), record; };
    auto userSlot = [&](const MemoryImages& m) { return used(m.FetchRecord(Area::UserPatch, 8)); };
    const Bytes oldSlot = inst.memory.FetchRecord(Area::UserPatch, 8);
    const Bytes edited = inst.memory.FetchRecord(Area::PatchSlot, ModeSlot);
    ASSERT_NE(used(oldSlot), used(edited));
    using R = Transmitter::WriteResult;
    const struct {
        bool protect;
        int silentPhase;  // -1: the instrument answers everything; 0: silent while the slot is read first; 1: during the read-back
        R result;
        bool written;
        const char* text;
    } cases[] = {
        {false, -1, R::Verified, true, "USER:009 written and verified"},
        {true, -1, R::NotStored, false, "USER:009 was not written: the instrument kept the old data; is its memory protect on?"},
        {false, 0, R::Pending, false, "USER:009 was not written: reading what it holds found no answer for Patch 9"},
        {false, 1, R::Pending, true, "USER:009 was sent, but reading it back found no answer for Patch 9"},
    };
    std::size_t journaled = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        inst.memory.StoreRecord(Area::UserPatch, 8, oldSlot);
        inst.protect = c.protect;
        messages.boxes.clear();
        // The edited patch arrives and goes to USER:009.
        ASSERT_TRUE(ed.sequencer.RunProgressJob("WR_PT_XV", 8));
        if (c.silentPhase < 0) {
            inst.pump();
        } else {
            const char* phase = c.silentPhase == 0 ? "reading what it holds..." : "reading it back...";
            while (!(ed.sequenceState == SeqReadBack && ed.transmit.lastWrite.text.ends_with(phase)))
                ASSERT_EQ(inst.pump(1), 1);
            inst.pump(3);
            inst.answers.clear();  // silence from the fourth block on
            ed.manualScheduler.runAll();
            inst.answers.clear();
        }
        EXPECT_EQ(ed.sequenceState, SeqIdle);
        EXPECT_EQ(ed.transmit.lastWrite.result, c.result);
        const std::string& told = c.result == R::Verified ? messages.lines.back() : messages.boxes.at(0);
        EXPECT_EQ(told.rfind(c.text, 0), 0u) << told;
        EXPECT_EQ(userSlot(inst.memory) == used(edited), c.written);
        // The user image holds what the instrument holds, whatever was sent.
        if (c.result != R::Pending) {
            EXPECT_EQ(userSlot(ed.images), userSlot(inst.memory));
        }
        if (c.silentPhase != 0) ++journaled;  // every write that went out
        const std::vector<JournalEntry> journal = WriteJournal(data.path()).read();
        ASSERT_EQ(journal.size(), journaled);
        if (c.result == R::Verified) {
            EXPECT_EQ(journal.back().kind, RecordKind::Patch);
            EXPECT_EQ(journal.back().slot, 8);
            EXPECT_EQ(used(journal.back().before), used(oldSlot));
            EXPECT_EQ(used(journal.back().after), used(edited));
        }
    }
    ed.events.remove(&messages);
}

}  // namespace

namespace {

// A write's read-back is not given up by what the user does meanwhile: a
// mode switch (EndChain) leaves it running, and a receive the user starts
// waits until the write is verified, then runs.
TEST_F(Transmit, AWritesReadBackOutlivesWhatTheUserDoesMeanwhile) {
    ed.ctx.mode = PatchMode;
    melkora::testing::FillInstrument(inst.memory, 5);
    melkora::testing::SetPatchStructure(inst.memory, Area::PatchSlot, ModeSlot, 0);
    const Bytes record = inst.memory.FetchRecord(Area::PatchSlot, ModeSlot);
    ed.transmit.WriteVerified(RecordKind::Patch, 20, record);
    inst.pump(2);  // the slot is being read
    ASSERT_TRUE(ed.sequencer.readingBack());
    ed.sequencer.EndChain();                   // the user switches mode
    ed.sequencer.RunProgressJob("RAPTCM", 0);  // and asks for the mode's patch
    EXPECT_TRUE(ed.sequencer.readingBack());
    const std::size_t askedBefore = inst.asked.size();
    inst.pump();
    EXPECT_EQ(ed.transmit.lastWrite.result, Transmitter::WriteResult::Verified);
    auto written = [](Bytes record) { return record.resize(948), record; };  // up to the split keys
    EXPECT_EQ(written(ed.images.FetchRecord(Area::UserPatch, 20)), written(record));
    EXPECT_EQ(written(inst.memory.FetchRecord(Area::UserPatch, 20)), written(record));
    // The patch asked for while the write was checked came afterwards.
    ASSERT_GT(inst.asked.size(), askedBefore);
    EXPECT_EQ(inst.asked.back().area, Area::PatchSlot);
    EXPECT_FALSE(inst.firstMismatch());
    EXPECT_EQ(ed.sequenceState, SeqIdle);
}

// A bank transmit with verification reads every record back: it says so when
// the instrument holds what was sent, and names the records it does not hold.
TEST_F(Transmit, AVerifiedBankTransmitNamesTheRecordsTheInstrumentDidNotKeep) {
    struct Messages : ViewListener {
        std::vector<std::string> texts;
        void message(const std::string& t) override { texts.push_back(t); }
    } messages;
    ed.events.add(&messages);
    const struct {
        bool protect;
        int keep;  // a slot whose data set the instrument drops, -1: none
        bool verified;
        const char* status;
    } cases[] = {
        {false, -1, true, "Transmitted and verified"},
        {false, 2, false, "Transmitted, but 1 record differs: Rhythm Set 3"},
        {true, -1, false, "Transmitted, but 4 records differ: Rhythm Set 1, Rhythm Set 2, Rhythm Set 3, Rhythm Set 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        inst.memory.Reset();
        inst.protect = c.protect;
        messages.texts.clear();
        Transmitter& t = ed.transmit;
        t.verify = true;
        t.Load();
        t.Activate();
        t.Check(ReceiveRhythmBank);
        t.Start();
        for (int guard = 0; t.sending && guard < 1000; ++guard) {
            ed.manualScheduler.runNext();
            if (c.keep >= 0)  // the instrument lost that slot's common block
                inst.memory.StoreBlock(Area::UserRhythm, c.keep, block::Common, 0, 0, Bytes(12, 'x'));
            inst.pump();
        }
        ASSERT_FALSE(t.sending);
        EXPECT_EQ(t.verified, c.verified);
        EXPECT_EQ(t.window.statusLine, c.status);
        EXPECT_EQ(t.window.secondButton, "EXIT");
        EXPECT_EQ(messages.texts.size(), c.verified ? 0u : 1u);
        // The user image holds what the instrument holds.
        for (int n = 0; n < UserRhythmSets; ++n)
            EXPECT_EQ(ed.images.FetchRecord(Area::UserRhythm, n), inst.memory.FetchRecord(Area::UserRhythm, n)) << n;
        t.verify = false;
        t.Close();
    }
    ed.events.remove(&messages);
}

// With a gap, a transmit's messages leave one at a time, each after its
// pause; STOP sends the rest of the record under way and no more.
TEST_F(Transmit, AGapPacesTheMessagesAndStopDropsTheRest) {
    ed.transmit.gapMicros = 200000;  // far longer than a step takes
    ed.transmit.Load();
    ed.transmit.Check(ReceiveRhythmBank);
    ed.transmit.Start();
    ed.manualScheduler.runNext();  // the first record is built; its first message leaves
    EXPECT_EQ(sentTo.size(), 1u);
    ed.manualScheduler.runNext();
    EXPECT_LE(sentTo.size(), 2u);
    EXPECT_FALSE(ed.transmit.SecondButton());
    ed.manualScheduler.runAll();
    expectChain(sentTo.size() == Rhythm(Area::UserRhythm, 0).size() ? sentBlocks(Area::UserRhythm) : Chain{},
                Rhythm(Area::UserRhythm, 0));
    EXPECT_EQ(ed.transmit.window.secondButton, "EXIT");
}

}  // namespace
