/*
 * Exercises the MIDI port layer against loopback backends held in memory. A MidiSystem joins the
 * port lists of its backends into one index range, and MidiInput and MidiOutputPort open ports by
 * that index. Incoming messages and port errors are handed on through the system's post hook, so a
 * test sees them only after it runs the PostQueue. Inputs keep a queue of the messages their
 * status filters let through, and outputs cut each short message to the length its status byte
 * calls for. FindPort and the RtMidi backend are checked on their own.
 */
#include <gtest/gtest.h>

#include "device_link/loopback_backend.h"
#include "device_link/midi_port.h"
#include "device_link/rtmidi_backend.h"

namespace melkora {
namespace {

// Each test starts with the loopback's two ports at indexes 0 and 1. Posted work waits in the
// queue until runPending is called.
struct PortFixture : ::testing::Test {
    PortFixture() {
        system.addBackend(&loop);
        system.post = queue.poster();
    }
    PostQueue queue;
    LoopbackBackend loop{{"Port A", "Port B"}};
    MidiSystem system;
};

// Data bytes below 0x80, the variable-length System Exclusive start and end, and the undefined
// 0xF4 give 0. Channel messages give 3, except program change and channel pressure (0xC0 to 0xDF),
// which give 2.
TEST(ShortMessage, LengthFollowsTheStatusByte) {
    const struct {
        std::uint8_t status;
        int length;
    } cases[] = {{0x00, 0}, {0x7F, 0}, {0x80, 3}, {0x9F, 3}, {0xB3, 3}, {0xC0, 2}, {0xDF, 2}, {0xE5, 3},
                 {0xF0, 0}, {0xF1, 2}, {0xF2, 3}, {0xF3, 2}, {0xF4, 0}, {0xF6, 1}, {0xF7, 0}, {0xF8, 1}, {0xFE, 1}};
    for (const auto& c : cases) EXPECT_EQ(ShortMessageLength(c.status), c.length) << int(c.status);
}

// Passing true to addBackend puts the backend ahead of the others. Its port takes index 0, and the
// loopback's ports shift to 1 and 2, so output(2) resolves to index 1 within the loopback.
TEST_F(PortFixture, ListsJoinBackendsInOrder) {
    LoopbackBackend front{{"Hardware"}};
    system.addBackend(&front, true);
    EXPECT_EQ(system.inputNames(), (std::vector<std::string>{"Hardware", "Port A", "Port B"}));
    EXPECT_EQ(system.output(2)->backend, &loop);
    EXPECT_EQ(system.output(2)->index, 1);
    // Indexes past the joined list, and negative ones, give no port.
    EXPECT_FALSE(system.input(3));
    EXPECT_FALSE(system.input(-1));
    system.removeBackend(&front);
    EXPECT_EQ(system.outputNames(), (std::vector<std::string>{"Port A", "Port B"}));
}

TEST_F(PortFixture, MessagesArriveThroughThePostHookAndPassTheFilters) {
    MidiInput in(system, "in");
    int events = 0;
    in.onMessageArrived = [&] { ++events; };  // leaves the queue alone
    // Filter is indexed by status byte, and a true entry drops that status; here that is program
    // change on channel 1.
    in.Filter[0xC0] = true;
    in.Filter[0xF0] = true;  // System Exclusive passes anyway
    ASSERT_TRUE(in.open(1));
    EXPECT_EQ(loop.openInputs(1), 1);

    loop.inject(1, {0x90, 60, 100});
    EXPECT_EQ(in.count(), 0u) << "nothing arrives before the UI thread runs";
    loop.inject(1, {0xC0, 5});
    loop.inject(1, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
    loop.inject(1, {0x3C, 0x40});  // no status byte
    loop.inject(1, {});
    loop.inject(0, {0x90, 61, 100});  // another port
    queue.runPending();
    // Only the note-on and the System Exclusive message are kept. Program change is filtered, a
    // message that starts with a data byte or is empty is dropped, and port 0 is not the open
    // port.
    ASSERT_EQ(in.count(), 2u);
    EXPECT_EQ(in.current(), (Bytes{0x90, 60, 100}));
    in.advance();
    EXPECT_EQ(in.current()[0], 0xF0);
    in.advance();
    // current() on an empty queue gives an empty message instead of failing.
    EXPECT_TRUE(in.current().empty());
    // The callback ran once for each kept message, even though it never advanced the queue.
    EXPECT_EQ(events, 2);
}

TEST_F(PortFixture, EventsOffQueueMessagesUntilSwitchedOn) {
    MidiInput in(system, "in");
    std::vector<Bytes> seen;
    in.onMessageArrived = [&] {
        // This callback drains the queue itself, so seen collects each message once.
        while (in.count()) {
            seen.push_back(in.current());
            in.advance();
        }
    };
    ASSERT_TRUE(in.open(0));
    in.setEventsOn(false);
    loop.inject(0, {0xB0, 7, 1});
    loop.inject(0, {0xB0, 7, 2});
    queue.runPending();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(in.count(), 2u);
    // Switching events back on fires the callback for the waiting backlog at once, without another
    // runPending.
    in.setEventsOn(true);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PortFixture, CloseDropsQueueFiltersAndMessagesStillOnTheWay) {
    MidiInput in(system, "in");
    in.Filter[0x90] = true;
    ASSERT_TRUE(in.open(0));
    loop.inject(0, {0xB0, 1, 2});
    queue.runPending();
    loop.inject(0, {0xB0, 1, 3});  // posted, not yet run
    // Closing also discards the message that was posted but not yet run, so the runPending after
    // it adds nothing.
    in.close();
    queue.runPending();
    EXPECT_EQ(in.count(), 0u);
    // close() clears the filter table too, so a reopened input starts unfiltered.
    EXPECT_FALSE(in.Filter[0x90]);
    EXPECT_FALSE(in.isOpen());
    EXPECT_EQ(loop.openInputs(0), 0);
}

TEST_F(PortFixture, OutputSendsTheLengthOfEachStatus) {
    MidiOutputPort out(system, "out");
    EXPECT_FALSE(out.sendShort(0x90, 60, 100)) << "closed";
    ASSERT_TRUE(out.open(1));
    EXPECT_TRUE(out.sendShort(0x90, 60, 100));
    // 0xC3 is program change, so only two bytes go out and 99 is dropped. 0xF8 goes out as one
    // byte.
    EXPECT_TRUE(out.sendShort(0xC3, 5, 99));
    EXPECT_TRUE(out.sendShort(0xF8, 0, 0));
    // A status whose length is 0, such as 0xF0, is refused by sendShort; System Exclusive goes
    // through sendSysex.
    EXPECT_FALSE(out.sendShort(0xF0, 1, 2));
    EXPECT_TRUE(out.sendSysex({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    EXPECT_EQ(loop.sent(1), (std::vector<Bytes>{{0x90, 60, 100}, {0xC3, 5}, {0xF8}, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}}));
    // lastSysex keeps the last message sent through sendSysex.
    EXPECT_EQ(out.lastSysex(), (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
}

TEST_F(PortFixture, FailedOpensAndErrorsAreReported) {
    // refuse makes every open of loopback port 1 fail.
    loop.refuse[1] = true;
    MidiInput in(system, "in");
    MidiOutputPort out(system, "out");
    std::string error;
    EXPECT_FALSE(in.open(1, &error));
    EXPECT_FALSE(error.empty());
    // Index 7 lies past the two ports, so the output open fails.
    EXPECT_FALSE(out.open(7, &error));
    EXPECT_FALSE(out.isOpen());

    std::vector<std::string> errors;
    in.onError = [&](const std::string& t) { errors.push_back("in:" + t); };
    out.onError = [&](const std::string& t) { errors.push_back("out:" + t); };
    ASSERT_TRUE(in.open(0));
    ASSERT_TRUE(out.open(0));
    // One error on loopback port 0 reaches both the input and the output open on it, the input
    // first.
    loop.raiseError(0, "buffer overflow");
    EXPECT_TRUE(errors.empty()) << "errors reach the UI thread through the post hook";
    queue.runPending();
    EXPECT_EQ(errors, (std::vector<std::string>{"in:buffer overflow", "out:buffer overflow"}));
}

TEST(FindPort, OneNameFindsThePortUnderEachSystemsFullName) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::string name;
        int index;
    };
    // The cases set the order of preference. A whole name beats a port part, and a port part beats
    // a client part, even when the weaker match comes earlier. A client name matches only when
    // nothing follows it, or a dash and digits follow it. A port part sheds trailing ALSA client
    // and port numbers such as " 128:0" only when they really are numbers.
    const Case cases[] = {
        {"a whole name", {"Melkora Virtual XV", "T"}, "T", 1},
        {"JACK: the port of the first client", {"system:midi_capture_1", "T:T"}, "T", 1},
        {"JACK: the port of the second client", {"Melkora-01:Melkora In", "T-01:T"}, "T", 1},
        {"ALSA: client, port and their numbers", {"Midi Through:Midi Through Port-0 14:0", "XV:XV Port 128:0"},
         "XV Port", 1},
        {"a whole name before an earlier port name", {"X:T", "T"}, "T", 1},
        {"a port name before an earlier client name", {"T:other", "U:T"}, "T", 1},
        {"a numbered second client", {"Studio-02:MIDI 1"}, "Studio", 0},
        {"a client named with a dash", {"Studio-A:MIDI 1"}, "Studio", -1},
        {"a name that only begins a name", {"TT:TT", "T2"}, "T", -1},
        {"a whole name with a colon", {"a:b"}, "a:b", 0},
        {"a port name whose end is not numbers", {"Synth:Port x:y"}, "Port x:y", 0},
        {"no name at all", {"", ":"}, "", -1},
        {"no ports", {}, "T", -1},
    };
    // FindPort gives -1 when nothing matches, including for an empty name or an empty list.
    for (const Case& c : cases) EXPECT_EQ(FindPort(c.names, c.name), c.index) << c.what;
}

// An index equal to the list's length is one past its end, so both opens return null whatever
// ports the system has. The output's failure leaves text in error.
TEST(RtMidiPorts, WithoutAMidiSystemListsAreEmptyAndOpensFail) {
    RtMidiBackend rt;
    const auto ins = rt.inputNames();
    const auto outs = rt.outputNames();
    std::string error;
    auto in = rt.openInput(static_cast<int>(ins.size()), [](Bytes) {}, nullptr, error);
    EXPECT_EQ(in, nullptr);
    auto out = rt.openOutput(static_cast<int>(outs.size()), nullptr, error);
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace melkora
