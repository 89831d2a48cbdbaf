// The editor and the virtual instrument over real MIDI ports: a JACK server
// of the tests' own, the instrument on its virtual ports run on a thread of
// its own as `melkora-cli instrument` runs it, the editor on the hardware
// backend. Skipped where JACK cannot start, unless CI is set.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <random>
#include <thread>

#include "../jack_server.h"
#include "device_link/instrument_ports.h"
#include "device_link/rtmidi_backend.h"
#include "device_link/sysex.h"
#include "memory/bulk_receive.h"
#include "shell/editor.h"

namespace melkora {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Silence = std::chrono::milliseconds(3000);

// The instrument on virtual ports called `name`, on its own thread. What the
// test wants of the instrument runs on that thread: `prepare` before the
// ports open, `finish` after they closed.
class InstrumentThread {
public:
    InstrumentThread(std::string name, std::function<void(VirtualInstrument&)> prepare = {})
        : name_(std::move(name)) {
        std::promise<std::string> opened;
        auto result = opened.get_future();
        thread_ = std::thread([this, prepare = std::move(prepare), opened = std::move(opened)]() mutable {
            VirtualInstrument xv;
            if (prepare) prepare(xv);
            InstrumentPorts ports(xv);
            std::string error;
            const bool ok = ports.open(name_, &error);
            opened.set_value(ok ? std::string() : "the instrument's ports did not open: " + error);
            if (!ok) return;
            while (!stop_.load()) ports.runUntil(Clock::now() + std::chrono::milliseconds(5));
            ports.close();
            if (finish_) finish_(xv);
        });
        error_ = result.get();
    }
    ~InstrumentThread() { stop(); }

    const std::string& error() const { return error_; }
    // Closes the instrument's ports; `finish` then sees the instrument.
    void stop(std::function<void(VirtualInstrument&)> finish = {}) {
        if (!thread_.joinable()) return;
        finish_ = std::move(finish);
        stop_.store(true);
        thread_.join();
    }

private:
    std::string name_;
    std::string error_;
    std::atomic<bool> stop_{false};
    std::function<void(VirtualInstrument&)> finish_;
    std::thread thread_;
};

// Patch tones of every slot with random bytes: content the receive must carry unchanged.
void RandomTones(VirtualInstrument& xv, unsigned seed) {
    std::mt19937 rng(seed);
    for (int slot = 0; slot < PatchSlots; ++slot)
        for (int tone = 0; tone < 4; ++tone) {
            const BlockRef ref{Area::PatchSlot, slot, block::Tone, tone};
            Bytes bytes(static_cast<std::size_t>(RequestSize(ref)));
            for (auto& b : bytes) b = static_cast<std::uint8_t>(rng() % 128);
            xv.memory.StoreBlock(ref.area, ref.selector, ref.block, ref.index, 0, bytes);
        }
}

class RealPorts : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        server_ = new testing::JackServer;
        if (!server_->start(&why_)) {
            delete server_;
            server_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

protected:
    void SetUp() override {
        if (server_) return;
        if (testing::RealPortsRequired()) FAIL() << "CI needs a JACK server for the real-port tests: " << why_;
        GTEST_SKIP() << "no JACK server here (" << why_ << "); real-port tests skipped";
    }

    // A port name of this test's own.
    static std::string PortName() {
        static int serial = 0;
        return "XV Test " + std::to_string(++serial);
    }

    // The editor on the hardware backend, its ports opened on `name` as the
    // command-line tool opens them, after the identity exchange.
    void connect(Editor& ed, const std::string& name) {
        ed.midiSystem.addBackend(&hardware_, true);
        ed.ports.inputPort = FindPort(ed.midiSystem.inputNames(), name);
        ed.ports.outputPort = FindPort(ed.midiSystem.outputNames(), name);
        ASSERT_GE(ed.ports.inputPort, 0) << "no input for " << name;
        ASSERT_GE(ed.ports.outputPort, 0) << "no output for " << name;
        ed.midi.Load();
        ASSERT_TRUE(ed.midi.MidiInX.isOpen() && ed.midi.MidiOutX.isOpen());
        // The identity answer, then the system block it asks for.
        ASSERT_TRUE(runUntil(ed, [&] { return ed.midi.title().rfind("MIDI OK - ", 0) == 0; })) << ed.midi.title();
        RunUntilQuiet(ed, false, std::chrono::milliseconds(300));
    }
    // Runs the editor's UI-thread work until `done` or `limit` has passed.
    static bool runUntil(Editor& ed, const std::function<bool()>& done, std::chrono::milliseconds limit = Silence) {
        const auto until = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > until) return false;
            if (ed.uiQueue.runPending() == 0) ed.uiQueue.waitUntil(Clock::now() + std::chrono::milliseconds(5));
        }
        return true;
    }

    RtMidiBackend hardware_;
    static testing::JackServer* server_;
    static std::string why_;
};

testing::JackServer* RealPorts::server_ = nullptr;
std::string RealPorts::why_;

TEST_F(RealPorts, IdentityAnswerComesBackWithTheInstrumentsDeviceId) {
    struct Case {
        std::uint8_t device;
        const char* title;
    };
    for (const Case c : {Case{0x10, "MIDI OK - Roland XV-5080, Soft Ver.01.00 *** Dev. ID: 17"},
                         Case{0x1F, "MIDI OK - Roland XV-5080, Soft Ver.01.00 *** Dev. ID: 32"}}) {
        const std::string name = PortName();
        InstrumentThread xv(name, [&](VirtualInstrument& v) { v.deviceId = c.device; });
        ASSERT_EQ(xv.error(), "");
        Editor ed;
        connect(ed, name);
        EXPECT_EQ(ed.midi.title(), c.title);
        EXPECT_EQ(ed.link.deviceId(), c.device);
    }
}

TEST_F(RealPorts, BufferReceiveEqualsTheInProcessReceive) {
    for (const char* model : {"XV-88", "XV-3080"}) {
        SCOPED_TRACE(model);
        const std::string name = PortName();
        InstrumentThread xv(name, [](VirtualInstrument& v) { RandomTones(v, 11); });
        ASSERT_EQ(xv.error(), "");
        Editor overPorts;
        overPorts.ctx.model = model;
        connect(overPorts, name);
        const BulkReceiveResult r = RunBulkReceive(overPorts, ReceivePerformanceBuffer, false, Silence);
        ASSERT_TRUE(r.complete) << r.lastStatus;

        Editor inProcess;
        inProcess.ctx.model = model;
        RandomTones(inProcess.virtualXV, 11);
        inProcess.midi.Load();
        RunUntilQuiet(inProcess, true, Silence);
        ASSERT_TRUE(RunBulkReceive(inProcess, ReceivePerformanceBuffer, true, Silence).complete);

        const Bytes a = BuildDataFile(overPorts.images, overPorts.ctx, FileKind::Buffer);
        const Bytes b = BuildDataFile(inProcess.images, inProcess.ctx, FileKind::Buffer);
        EXPECT_TRUE(a == b) << "the received buffers differ";
    }
}

// Notes to the instrument interleaved with requests, in bursts; the answers
// of 157 bytes come back whole and in the order asked, the notes arrive in
// the order played.
TEST_F(RealPorts, NoteBurstsInterleavedWithAnswersKeepEveryMessageWholeAndInOrder) {
    const std::string name = PortName();
    InstrumentThread xv(name);
    ASSERT_EQ(xv.error(), "");
    Editor ed;
    connect(ed, name);
    std::vector<Bytes> answers;
    ed.onIncomingSysex = [&](const Bytes& m) { answers.push_back(m); };
    VirtualInstrument reference;  // the same start content

    constexpr int Notes = 2000, NotesPerRequest = 10, RequestsPerBurst = 10, AnswerSize = 145;
    std::vector<PlayedMessage> played;
    std::vector<Bytes> expected;
    int request = 0;
    for (int note = 0; note < Notes;) {
        for (int r = 0; r < RequestsPerBurst && note < Notes; ++r, ++request) {
            for (int n = 0; n < NotesPerRequest; ++n, ++note) {
                const PlayedMessage m{static_cast<std::uint8_t>((note % 2 ? 0x80 : 0x90) | (note % 16)),
                                      static_cast<std::uint8_t>(note % 128), static_cast<std::uint8_t>(note % 127 + 1)};
                ASSERT_TRUE(ed.midi.MidiOutX.sendShort(m.status, m.data1, m.data2));
                played.push_back(m);
            }
            const Address at = BlockAddress({Area::UserPatch, request % UserPatches, block::Common, 0});
            ASSERT_TRUE(ed.midi.MidiOutX.sendSysex(BuildRQ1(0x10, at, SizeBytes(AnswerSize))));
            expected.push_back(BuildDT1(0x10, at, *reference.read(at, AnswerSize)));
        }
        ASSERT_TRUE(runUntil(ed, [&] { return answers.size() == expected.size(); }))
            << answers.size() << " of " << expected.size() << " answers";
    }
    ASSERT_EQ(answers.size(), expected.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        ASSERT_EQ(answers[i].size(), 157u) << "answer " << i;
        ASSERT_TRUE(answers[i] == expected[i]) << "answer " << i << " is not the one asked for";
    }
    std::vector<PlayedMessage> heard;
    xv.stop([&](VirtualInstrument& v) { heard.assign(v.played().begin(), v.played().end()); });
    EXPECT_EQ(heard.size(), played.size());
    EXPECT_TRUE(heard == played) << "the notes arrived changed or out of order";
}

// The input closes and opens again while answers are on their way: nothing
// reaches the closed input, and the reopened one works.
TEST_F(RealPorts, ClosingTheInputWhileTheInstrumentSendsDeliversNothingToIt) {
    const std::string name = PortName();
    InstrumentThread xv(name);
    ASSERT_EQ(xv.error(), "");
    Editor ed;
    connect(ed, name);
    int delivered = 0;
    ed.onIncomingSysex = [&](const Bytes&) { ++delivered; };
    const int in = ed.ports.inputPort;
    auto request = [&](int patch) {
        const Address a = BlockAddress({Area::UserPatch, patch, block::Common, 0});
        ed.link.RequestBlock(a[0], a[1], a[2], a[3], 0x00, 0x00, 0x00, 0x4F);
    };
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        for (int n = 0; n < 40; ++n) request(n);
        // Let some answers arrive, then close with more on the way.
        ed.uiQueue.waitUntil(Clock::now() + std::chrono::milliseconds(2 * round));
        ed.midi.MidiInX.close();
        const int atClose = delivered;
        runUntil(ed, [] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(delivered, atClose) << "an answer reached the closed input";
        EXPECT_EQ(ed.midi.MidiInX.count(), 0u);
        ASSERT_TRUE(ed.midi.MDINopen(ed.midi.MidiInX, in));
        delivered = 0;
        request(0);
        // The requests of the round leave at cable speed, so answers to some
        // of them may still come, after the reopening, before this one.
        EXPECT_TRUE(runUntil(ed, [&] { return delivered >= 1; })) << "the reopened input heard nothing";
        runUntil(ed, [] { return false; }, std::chrono::milliseconds(20));
        delivered = 0;
    }
}

// The instrument goes away in the middle of a receive: the chain stops, the
// receive reports it, and the editor goes on working.
TEST_F(RealPorts, InstrumentGoneMidTransferEndsTheChainAndTheEditorGoesOn) {
    const std::string name = PortName();
    auto xv = std::make_unique<InstrumentThread>(name);
    ASSERT_EQ(xv->error(), "");
    Editor ed;
    connect(ed, name);
    int progress = 0;
    std::thread stopper;
    const BulkReceiveResult r =
        RunBulkReceive(ed, ReceiveAllUser, false, std::chrono::milliseconds(500), [&](int value, int) {
            progress = value;
            if (value == 3 && !stopper.joinable()) stopper = std::thread([&] { xv.reset(); });
        });
    if (stopper.joinable()) stopper.join();
    EXPECT_FALSE(r.complete);
    EXPECT_GE(progress, 3);
    EXPECT_NE(r.lastStatus, "Received!");
    // The editor still sends and handles its input.
    ed.midi.TestClicked();
    EXPECT_TRUE(ed.midi.MidiOutX.isOpen());
    EXPECT_FALSE(runUntil(ed, [&] { return ed.midi.title().rfind("MIDI OK - ", 0) == 0; },
                          std::chrono::milliseconds(300)));
    EXPECT_EQ(ed.midi.title(), "Midi Setup");
}

}  // namespace
}  // namespace melkora
