// melkora-cli receive: runs a receive of the receive window against an
// instrument (a MIDI port or the built-in virtual instrument) and writes the
// received data as the data file of that kind.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/cli.h"
#include "device_link/rtmidi_backend.h"
#include "memory/data_file_ops.h"
#include "memory/file_io.h"
#include "shell/editor.h"

namespace melkora {
namespace {

// A chain has no timeout of its own; the tool gives up after this long without an answer.
constexpr auto Silence = std::chrono::milliseconds(3000);

struct What {
    const char* name;
    int choice;
    FileKind kind;
};
constexpr What Choices[] = {
    {"all-user", ReceiveAllUser, FileKind::AllUserData},
    {"performance-bank", ReceivePerformanceBank, FileKind::PerformanceBank},
    {"patch-bank", ReceivePatchBank, FileKind::PatchBank},
    {"rhythm-bank", ReceiveRhythmBank, FileKind::RhythmBank},
    {"buffer", ReceivePerformanceBuffer, FileKind::Buffer},
};

int FindPort(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

int Fail(const char* text) {
    std::fprintf(stderr, "melkora-cli receive: %s\n", text);
    return 1;
}

int Receive(const CliArgs& args) {
    const std::string whatName = args.option("--what");
    const What* what = nullptr;
    for (const What& w : Choices)
        if (whatName == w.name) what = &w;
    const std::string model = args.option("--model", "XV-88");
    const std::string out = args.option("-o");
    const bool useVirtual = args.flag("--virtual");
    const std::string portName = args.option("--port");
    const std::string load = args.option("--virtual-load");
    if (!what || out.empty() || (model != "XV-88" && model != "XV-3080") || (useVirtual && !portName.empty()) ||
        (!useVirtual && portName.empty()) || (!load.empty() && !useVirtual)) {
        std::fprintf(stderr,
                     "usage: melkora-cli receive --what all-user|performance-bank|patch-bank|rhythm-bank|buffer\n"
                     "         [--model XV-88|XV-3080] [--port NAME | --virtual [--virtual-load FILE]] -o FILE\n");
        return 2;
    }

    RtMidiBackend hardware;
    Editor editor;
    editor.ctx.model = model;
    if (useVirtual) {
        if (!load.empty()) {
            std::string error;
            const auto bytes = ReadFileBytes(load, &error);
            if (!bytes) return Fail(("cannot read " + load + ": " + error).c_str());
            if (!editor.virtualXV.LoadDataFile(*bytes, editor.ctx))
                return Fail((load + " is not a data file (" + std::to_string(bytes->size()) + " bytes)").c_str());
        }
    } else {
        editor.midiSystem.addBackend(&hardware, true);
    }
    const std::string name = useVirtual ? VirtualInstrument::PortName : portName;
    const int in = FindPort(editor.midiSystem.inputNames(), name);
    const int outPort = FindPort(editor.midiSystem.outputNames(), name);
    if (in < 0 || outPort < 0) return Fail(("no MIDI port named '" + name + "' both ways (see melkora-cli ports)").c_str());
    editor.ports.inputPort = in;
    editor.ports.outputPort = outPort;
    editor.ports.keyboardActivate = false;

    // Prints the receive window's counter whenever it moves.
    struct Progress : ViewListener {
        Editor& ed;
        bool started = false;
        int shown = -1;
        explicit Progress(Editor& e) : ed(e) {}
        void receiveWindowChanged() override {
            const ReceiveWindowModel& r = ed.sequencer.receive;
            if (!started || r.progress == shown) return;
            shown = r.progress;
            std::printf("receiving %d/%d\n", shown, r.maximum);
            std::fflush(stdout);
        }
        void message(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    } progress(editor);
    editor.events.add(&progress);

    // Runs the UI-thread work until the instrument has been silent for `quiet`.
    auto runUntilQuiet = [&](std::chrono::milliseconds quiet) {
        auto last = std::chrono::steady_clock::now();
        for (;;) {
            if (editor.uiQueue.runPending() > 0) {
                last = std::chrono::steady_clock::now();
                continue;
            }
            if (useVirtual && editor.virtualXV.answersWaiting() == 0) return;
            if (std::chrono::steady_clock::now() - last > quiet) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };

    // Open the ports: the identity exchange and the system block it asks for.
    editor.midi.Load();
    if (!editor.midi.MidiOutX.isOpen() || !editor.midi.MidiInX.isOpen()) {
        editor.events.remove(&progress);
        return Fail("the MIDI ports could not be opened");
    }
    runUntilQuiet(std::chrono::milliseconds(1500));
    if (editor.midi.title().rfind("MIDI OK - ", 0) != 0) {
        editor.events.remove(&progress);
        return Fail(("no answer to the identity request on '" + name + "'").c_str());
    }
    std::printf("%s\n", editor.midi.title().c_str());

    Sequencer& s = editor.sequencer;
    s.ReceiveOpenFromMenu();
    s.ReceiveLoad();
    s.ReceiveActivate();
    s.ReceiveCheck(what->choice);
    progress.started = true;
    s.ReceiveStart();
    runUntilQuiet(Silence);
    editor.events.remove(&progress);

    // The buffer chain ends with the last part's object at 31 of 32; the banks end with "Received!".
    const bool complete = what->choice == ReceivePerformanceBuffer
                              ? s.receive.progress == 31 && s.receive.secondButton == "STOP"
                              : s.receive.statusLine == "Received!";
    if (!complete) {
        std::fprintf(stderr, "melkora-cli receive: the instrument stopped answering (last: %s)\n",
                     editor.dispatcher.StatusText().c_str());
        return 1;
    }
    if (what->choice == ReceivePerformanceBuffer) s.ReceiveSecondButton();  // STOP
    std::printf("%s\n", s.receive.statusLine == "Received!" ? "Received!" : editor.dispatcher.StatusText().c_str());
    s.ReceiveClose();

    std::string error;
    if (WriteDataFile(editor, what->kind, out, &error) != SaveOutcome::Written)
        return Fail(("cannot write " + out + ": " + error).c_str());
    std::printf("wrote %s (%zu bytes)\n", out.c_str(), LayoutLength(LayoutForKind(what->kind, editor.ctx)));
    return 0;
}

const CliCommand receiveCommand(
    "receive",
    "--what all-user|performance-bank|patch-bank|rhythm-bank|buffer [--model XV-88|XV-3080]\n"
    "             [--port NAME | --virtual [--virtual-load FILE]] -o FILE  receive data into a data file",
    &Receive);

}  // namespace
}  // namespace melkora
