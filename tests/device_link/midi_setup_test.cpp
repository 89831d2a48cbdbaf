/*
 * Drives the MIDI setup of a whole Editor over loopback ports placed ahead of its built-in virtual
 * instrument. MidiSetup::Load reads the saved choices in editor.ports, opens the instrument input
 * MidiInX, the output MidiOutX and the keyboard input MIDIkbd, and sends an identity request.
 * Replies, status texts and port errors reach the Recorder only after the editor's UI queue runs.
 * Identity replies set the link's title and device ID. Instrument input is shown on status field
 * 2, and keyboard input is forwarded to the output and shown on field 3 by a timer. Bulk requests
 * chain through the editor's incoming-sysex dispatcher.
 */
#include <gtest/gtest.h>

#include "device_link/loopback_backend.h"
#include "device_link/midi_setup.h"
#include "shell/editor.h"

namespace melkora {
namespace {

// Keeps every message and status text in order. field() picks out the history of one status field,
// so a test can check each text that field showed.
struct Recorder : ViewListener {
    std::vector<std::string> messages;
    std::vector<std::pair<int, std::string>> fields;
    std::string title;
    void message(const std::string& t) override { messages.push_back(t); }
    void statusField(int f, const std::string& t) override { fields.emplace_back(f, t); }
    void setupTitle(const std::string& t) override { title = t; }
    std::vector<std::string> field(int f) const {
        std::vector<std::string> out;
        for (const auto& [n, t] : fields)
            if (n == f) out.push_back(t);
        return out;
    }
};

// Loopback ports ahead of the virtual instrument: 0 "Instrument", 1 "Keyboard", 2 the virtual instrument.
struct SetupFixture : ::testing::Test {
    // rec is declared after editor, so it is destroyed first. Removing it in the destructor body
    // keeps the editor from holding a listener that no longer exists.
    SetupFixture() {
        editor.midiSystem.addBackend(&loop, true);
        editor.events.add(&rec);
    }
    ~SetupFixture() override { editor.events.remove(&rec); }
    // Drains only posted work; timer work needs editor.manualScheduler.
    void run() { editor.uiQueue.runPending(); }

    LoopbackBackend loop{{"Instrument", "Keyboard"}};
    Editor editor;
    Recorder rec;
    MidiSetup& midi = editor.midi;
};

TEST_F(SetupFixture, LoadFallsBackToTheFirstEntries) {
    // As these tests use the fields: input 7, output 9, keyboard 5, with Activate and Thru on.
    // With only three ports, every saved index is out of range.
    editor.ports = {7, 9, 5, true, true};
    midi.Load();
    EXPECT_EQ(midi.inList, (std::vector<std::string>{"Instrument", "Keyboard", VirtualInstrument::PortName}));
    EXPECT_EQ(midi.outList, midi.inList);
    EXPECT_EQ(midi.kbdList, midi.inList);
    EXPECT_EQ(rec.messages, (std::vector<std::string>{"MIDI IN - Sysex\nMidi IN Interface not set! Default to Instrument",
                                                       "MIDI OUT -  Sysex\nMidi OUT Interface not set! Default to Instrument"}))
        << "a missing keyboard port only unchecks Activate";
    // Both indexes fall back to 0 and are written back into editor.ports.
    EXPECT_EQ(editor.ports.inputPort, 0);
    EXPECT_EQ(editor.ports.outputPort, 0);
    EXPECT_EQ(midi.cbi, 0);
    EXPECT_EQ(midi.cbo, 0);
    EXPECT_FALSE(midi.ChKbd);
    EXPECT_TRUE(midi.CheckThru);
    EXPECT_TRUE(midi.MidiInX.isOpen());
    EXPECT_FALSE(midi.MIDIkbd.isOpen());
    EXPECT_TRUE(midi.MidiOutX.isOpen());
    // Only the identity request went out, on output port 0.
    EXPECT_EQ(loop.sent(0), std::vector<Bytes>{IdentityRequest});
    // The identity request sets field 1 to OFF-LINE until a reply comes.
    EXPECT_EQ(rec.field(1), std::vector<std::string>{"OFF-LINE"});
}

TEST_F(SetupFixture, SavedIndexesAreKeptAndPortsThatFailAreReported) {
    // Input 1 is the keyboard port, while the keyboard and the output both sit on port 0. Port 0
    // refuses, so each of those two reports "could not be set" under its own tag.
    editor.ports = {1, 0, 0, true, false};
    loop.refuse[0] = true;
    midi.Load();
    EXPECT_EQ(midi.cbi, 1);
    EXPECT_EQ(midi.cbk, 0);
    // ChKbd stays checked although the keyboard port failed to open; only a missing port unchecks
    // it.
    EXPECT_TRUE(midi.ChKbd);
    EXPECT_EQ(rec.messages, (std::vector<std::string>{"MIDI IN - Keyboard Controller\nInterface could not be set!",
                                                       "MIDI OUT -  Sysex\nInterface could not be set!"}));
    EXPECT_TRUE(midi.MidiInX.isOpen()) << "the other ports still open";
}

TEST_F(SetupFixture, StartingWithTheVirtualInstrumentGoesOnline) {
    // Without the loopback, the virtual instrument is the only port, index 0 for both input and
    // output, and it answers the identity request.
    editor.midiSystem.removeBackend(&loop);
    std::vector<Bytes> incoming;
    editor.onIncomingSysex = [&](const Bytes& m) { incoming.push_back(m); };
    midi.Load();
    // The reply is posted, so before run() the link is still off-line.
    EXPECT_EQ(rec.field(1), std::vector<std::string>{"OFF-LINE"});
    run();
    EXPECT_EQ(rec.field(1), (std::vector<std::string>{"OFF-LINE", "ON-LINE"}));
    EXPECT_EQ(rec.title, "MIDI OK - Roland XV-5080, Soft Ver.01.00 *** Dev. ID: 17");
    EXPECT_EQ(midi.title(), rec.title);
    // DeviceInq asked for the system common block; its answer went to the dispatcher.
    ASSERT_EQ(incoming.size(), 1u);
    // 12 framing bytes plus the 30 data bytes of the system common block.
    EXPECT_EQ(incoming[0].size(), 12u + 30);
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(SetupFixture, TheFirstAnswerReachesTheImages) {
    editor.midiSystem.removeBackend(&loop);
    Bytes common(30);
    for (int i = 0; i < 30; ++i) common[i] = static_cast<std::uint8_t>(i + 1);
    editor.virtualXV.memory.StoreBlock(Area::System, 0, block::Common, 0, 0, common);
    midi.Load();
    run();
    // The answer lands in the editor's own images, so it passed through the dispatcher.
    EXPECT_EQ(editor.images.FetchBlock(Area::System, 0, block::Common, 0, 0, 30), common);
}

TEST_F(SetupFixture, ReplyDeviceIdHeadsLaterMessages) {
    // Input and output 0 are the loopback, so the test plays the instrument's part by injecting
    // the reply on input 0.
    editor.ports = {0, 0, 1, false, false};
    midi.Load();
    // The reply carries device ID 0x11 at byte 2. The title shows the ID one-based, as 18, and the
    // version bytes 00 02 00 03 as 02.03.
    loop.inject(0, {0xF0, 0x7E, 0x11, 0x06, 0x02, 0x41, 0x10, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x03, 0xF7});
    run();
    EXPECT_EQ(rec.title, "MIDI OK - Roland XV-5080, Soft Ver.02.03 *** Dev. ID: 18");
    editor.link.SendDT1({0x10, 0x00, 0x00, 0x0C}, Bytes{5});
    // The first five bytes of a DT1 hold the start byte, the maker, the device ID and two model
    // bytes, so byte 2 shows the ID now in use.
    EXPECT_EQ(Bytes(loop.sent(0).back().begin(), loop.sent(0).back().begin() + 5), (Bytes{0xF0, 0x41, 0x11, 0x00, 0x10}));
    // Another maker's reply still marks the link on-line and keeps the device ID.
    rec.fields.clear();
    loop.inject(0, {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x43, 0x10, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7});
    run();
    EXPECT_EQ(rec.field(1), std::vector<std::string>{"ON-LINE"});
    EXPECT_EQ(rec.title, "MIDI OK - ");
    EXPECT_EQ(editor.link.deviceId(), 0x11);
}

TEST_F(SetupFixture, ShortMessageBacklogKeepsTheLatestThree) {
    midi.Load();
    run();
    rec.fields.clear();  // the identity request came back through the loop
    const std::vector<Bytes> waiting{{0x90, 60, 100}, {0xB0, 7, 100}, {0x91, 62, 90}, {0xB2, 10, 64}, {0x9F, 127, 1}};
    midi.MidiInX.setEventsOn(false);
    for (const Bytes& m : waiting) loop.inject(0, m);
    run();
    midi.MidiInX.setEventsOn(true);
    // Of five waiting short messages only the last three are shown, with channels one-based. Note
    // 62 on channel 2 shows as D4, controller 10 with value 64 shows as "CNT: 10:64", and note 127
    // on channel 16 shows as G9.
    EXPECT_EQ(rec.field(2), (std::vector<std::string>{"KBD Ch:2:D4", "CNT: 10:64", "KBD Ch:16:G9"}));
    // The dropped messages leave the queue too, so nothing is left to read.
    EXPECT_EQ(midi.MidiInX.count(), 0u);
}

TEST_F(SetupFixture, BacklogNeverDropsSystemExclusive) {
    midi.Load();
    run();
    rec.fields.clear();
    std::vector<Bytes> incoming;
    editor.onIncomingSysex = [&](const Bytes& m) { incoming.push_back(m); };
    // 53 data bytes make a 65-byte DT1, placed in the middle of the backlog.
    const Bytes block = BuildDT1(0x10, {0x10, 0x00, 0x00, 0x00}, Bytes(53, 1));
    midi.MidiInX.setEventsOn(false);
    for (const Bytes& m : std::vector<Bytes>{{0xB0, 1, 1}, {0xB0, 1, 2}, block, {0xB0, 1, 3}, {0xB0, 1, 4}, {0xB0, 1, 5}})
        loop.inject(0, m);
    run();
    midi.MidiInX.setEventsOn(true);
    // The System Exclusive message reaches the dispatcher even though it came before the latest
    // three.
    EXPECT_EQ(incoming, std::vector<Bytes>{block});
    // The two short messages ahead of it were a backlog and went unread.
    EXPECT_EQ(rec.field(2), (std::vector<std::string>{"CNT: 1:3", "CNT: 1:4", "CNT: 1:5"}));
}

TEST_F(SetupFixture, InstrumentInputShowsEachKindAndFilters) {
    midi.Load();
    run();
    rec.fields.clear();
    // Note off, program change and clock are filtered out; a short System
    // Exclusive message is read like a short message.
    for (const Bytes& m : std::vector<Bytes>{{0x93, 0, 1}, {0x83, 60, 0}, {0xC0, 5}, {0xF8}, {0xF0, 0x41, 0xF7}, {0xF0}})
        loop.inject(0, m);
    run();
    // A note-on with velocity 1 on channel 4 shows note 0 as C-1.
    EXPECT_EQ(rec.field(2), (std::vector<std::string>{"KBD Ch:4:C-1", "247", "0"}));
}

// The keyboard controller's notes reach the instrument on the play channel
// unless "Midi Channel Thru" keeps their own.
TEST_F(SetupFixture, KeyboardThruRemapsChannels) {
    // Without Thru, the low nibble of a channel message becomes the play channel, so 0xB4 with
    // play channel 15 leaves as 0xBF. A system message such as 0xF2 passes unchanged. The display
    // shows the keyboard's own channel one-based and the first data byte as a note name, so
    // controller 7 shows as G-1.
    const struct {
        bool thru;
        int playChannel;
        Bytes in;
        Bytes out;
        std::string shown;
    } cases[] = {
        {false, 0, {0x94, 60, 100}, {0x90, 60, 100}, " Ext-Kbd Chn: 1 Note: C4"},
        {true, 0, {0x94, 60, 100}, {0x94, 60, 100}, " Ext-Kbd Chn: 5 Note: C4"},
        {false, 15, {0xB4, 7, 90}, {0xBF, 7, 90}, " Ext-Kbd Chn: 16 Note: G-1"},
        {false, 2, {0xC4, 9}, {0xC2, 9}, " Ext-Kbd Chn: 3 Note: A-1"},
        {false, 2, {0xF2, 1, 2}, {0xF2, 1, 2}, " Ext-Kbd Chn: 3 Note: C#-1"},
    };
    // Keyboard input is on loopback port 1, and the output is on port 0, where the forwarded
    // messages are read back.
    editor.ports = {0, 0, 1, true, false};
    midi.Load();
    ASSERT_TRUE(midi.MIDIkbd.isOpen());
    for (const auto& c : cases) {
        // Each case sets Thru and the play channel and clears the sent list and the field history,
        // so the cases do not depend on one another.
        midi.ThruClicked(c.thru);
        editor.ctx.playChannel = c.playChannel;
        loop.clearSent();
        rec.fields.clear();
        loop.inject(1, c.in);
        run();
        EXPECT_EQ(loop.sent(0), std::vector<Bytes>{c.out});
        EXPECT_TRUE(rec.field(3).empty()) << "shown by the note-display timer";
        // Advancing the scheduler by one step lets the note-display timer fire.
        editor.manualScheduler.advance(1);
        EXPECT_EQ(rec.field(3), std::vector<std::string>{c.shown});
    }
    // Clock and System Exclusive from the keyboard are not passed on.
    loop.clearSent();
    loop.inject(1, {0xF8});
    loop.inject(1, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
    run();
    EXPECT_TRUE(loop.sent(0).empty());
}

TEST_F(SetupFixture, ActivateRefusesTheInstrumentsOwnPort) {
    int writes = 0;
    editor.writeSettings = [&] { ++writes; };
    midi.Load();
    // Pointing the keyboard at the instrument input's own index is refused before anything opens
    // or is saved.
    midi.cbk = midi.cbi;
    midi.ActivateClicked(true);
    EXPECT_EQ(rec.messages, std::vector<std::string>{"Setting Keyboard Controller and Midi In XV to the same port is not allowed!"});
    EXPECT_FALSE(midi.ChKbd);
    EXPECT_FALSE(editor.ports.keyboardActivate);
    EXPECT_FALSE(midi.MIDIkbd.isOpen());
    EXPECT_EQ(writes, 0);

    // Port 1 differs from the instrument input, port 0.
    midi.cbk = 1;
    loop.clearSent();
    midi.ActivateClicked(true);
    EXPECT_TRUE(midi.MIDIkbd.isOpen());
    EXPECT_TRUE(editor.ports.keyboardActivate);
    EXPECT_EQ(editor.ports.keyboardPort, 1);
    EXPECT_EQ(writes, 1);
    // All notes off on the 16 channels, then the identity request of "Enable ".
    ASSERT_EQ(loop.sent(0).size(), 17u);
    // Index 15 is the last all-notes-off: controller 0x7B with status 0xBF, channel 16.
    EXPECT_EQ(loop.sent(0)[15], (Bytes{0xBF, 0x7B, 0x00}));
    EXPECT_EQ(loop.sent(0)[16], IdentityRequest);
}

TEST_F(SetupFixture, EnableAndDisableTakeTheListChoices) {
    int writes = 0;
    editor.writeSettings = [&] { ++writes; };
    midi.Load();
    // Index 2 is the virtual instrument in both lists.
    midi.cbi = 2;
    midi.cbo = 2;
    EXPECT_EQ(editor.ports.inputPort, 0) << "choosing an entry alone changes nothing";
    // Enable opens the chosen ports, saves them once and sends the identity request, which the
    // virtual instrument answers after run().
    midi.EnableClicked();
    EXPECT_FALSE(midi.enableOn);
    EXPECT_TRUE(midi.disableOn);
    EXPECT_EQ(editor.ports.inputPort, 2);
    EXPECT_EQ(editor.ports.outputPort, 2);
    EXPECT_EQ(writes, 1);
    run();
    EXPECT_EQ(rec.field(1).back(), "ON-LINE") << "the virtual instrument answered";

    midi.DisableClicked();
    EXPECT_TRUE(midi.enableOn);
    EXPECT_FALSE(midi.disableOn);
    EXPECT_FALSE(midi.MidiInX.isOpen());
    EXPECT_FALSE(midi.MidiOutX.isOpen());
    run();
    EXPECT_EQ(rec.field(1).back(), "OFF-LINE");
    // Disable saves nothing, so writes stays at 1.
    EXPECT_EQ(writes, 1);
}

TEST_F(SetupFixture, PortErrorsShowTheTag) {
    editor.ports = {0, 0, 1, true, false};
    midi.Load();
    // Port 1 is the keyboard input, so the error carries the keyboard's tag.
    loop.raiseError(1, "Buffer overflow");
    run();
    EXPECT_EQ(rec.messages, std::vector<std::string>{"MIDI IN - Keyboard Controller\nBuffer overflow"});
}

// A bulk receive requests the next block from inside the receive handler.
// The chain must run as a loop, never as nested calls.
TEST_F(SetupFixture, RequestChainsThroughTheVirtualInstrumentDoNotNest) {
    editor.midiSystem.removeBackend(&loop);
    midi.Load();
    run();
    int received = 0, depth = 0, deepest = 0;
    // Each name answer asks for the next patch's name from inside the handler. depth counts how
    // many handler calls are active at the same moment.
    editor.onIncomingSysex = [&](const Bytes& m) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (m.size() == 12 + NameRequestSize && ++received < UserPatches)
            editor.link.RequestBlock(0x30, received, 0, 0, 0, 0, 0, NameRequestSize);
        --depth;
    };
    editor.link.RequestBlock(0x30, 0, 0, 0, 0, 0, 0, NameRequestSize);
    run();
    EXPECT_EQ(received, UserPatches);
    // A deepest of 1 shows that each answer arrived through the UI queue after the previous
    // handler had returned.
    EXPECT_EQ(deepest, 1);
}

TEST_F(SetupFixture, MalformedInputFromAnyPortIsHarmless) {
    // Output 2 is the virtual instrument, so anything the keyboard path forwards reaches its
    // memory, which is compared below.
    editor.ports = {0, 2, 1, true, false};
    midi.Load();
    run();
    std::vector<Bytes> incoming;
    editor.onIncomingSysex = [&](const Bytes& m) { incoming.push_back(m); };
    Bytes garbage(64 * 1024);
    // A fixed pattern, i*131+7 cut to eight bits, with many high bytes. A copy that starts with
    // 0xF0 is read as System Exclusive.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
    Bytes sysexGarbage = garbage;
    sysexGarbage[0] = 0xF0;
    // Truncated System Exclusive messages: a bare start byte, a DT1 cut inside its address, an
    // empty universal message and an identity reply cut after the model byte.
    const std::vector<Bytes> bad{{0xF0}, {0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x10, 0x00, 0x00}, {0xF0, 0x7E, 0xF7},
                                 garbage, sysexGarbage, {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x10, 0xF7}};
    const MemoryImages before = editor.virtualXV.memory;
    for (int port : {0, 1})
        for (const Bytes& m : bad) loop.inject(port, m);
    run();
    // runAll also fires pending timers such as the note display, so delayed handling is covered
    // too.
    editor.manualScheduler.runAll();
    EXPECT_EQ(editor.virtualXV.memory.BufferImage, before.BufferImage);
    EXPECT_EQ(editor.virtualXV.memory.UserImage, before.UserImage);
    EXPECT_EQ(midi.MidiInX.count(), 0u);
    EXPECT_EQ(midi.MIDIkbd.count(), 0u);
}

TEST(NoteNames, OctavesFromMinusOne) {
    // Octaves count from -1, so note 60 is C4 (60/12 - 1 = 4). Notes outside 0 to 131 give an
    // empty name.
    const std::pair<int, const char*> cases[] = {{0, "C-1"}, {1, "C#-1"}, {60, "C4"}, {69, "A4"}, {127, "G9"}, {131, "B9"}, {132, ""}, {-1, ""}};
    for (const auto& [n, name] : cases) EXPECT_EQ(NoteName(n), name) << n;
}

}  // namespace
}  // namespace melkora
