// melkora-cli receive: runs a receive of the receive window against an
// instrument (a MIDI port or the built-in virtual instrument) and writes the
// received data as the data file of that kind.
#include <chrono>
#include <cstdio>

#include "app/cli.h"
#include "device_link/rtmidi_backend.h"
#include "memory/bulk_receive.h"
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
};
constexpr What Choices[] = {
    {"all-user", ReceiveAllUser},
    {"performance-bank", ReceivePerformanceBank},
    {"patch-bank", ReceivePatchBank},
    {"rhythm-bank", ReceiveRhythmBank},
    {"buffer", ReceivePerformanceBuffer},
};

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

    struct Messages : ViewListener {
        void message(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    } messages;
    editor.events.add(&messages);
    // Open the ports: the identity exchange and the system block it asks for.
    editor.midi.Load();
    editor.events.remove(&messages);
    if (!editor.midi.MidiOutX.isOpen() || !editor.midi.MidiInX.isOpen()) return Fail("the MIDI ports could not be opened");
    RunUntilQuiet(editor, useVirtual, std::chrono::milliseconds(1500));
    if (editor.midi.title().rfind("MIDI OK - ", 0) != 0)
        return Fail(("no answer to the identity request on '" + name + "'").c_str());
    std::printf("%s\n", editor.midi.title().c_str());

    const BulkReceiveResult r = RunBulkReceive(editor, what->choice, useVirtual, Silence, [](int value, int maximum) {
        std::printf("receiving %d/%d\n", value, maximum);
        std::fflush(stdout);
    });
    if (!r.complete) {
        std::fprintf(stderr, "melkora-cli receive: the instrument stopped answering (last: %s)\n", r.lastStatus.c_str());
        return 1;
    }
    std::printf("%s\n", r.lastStatus.c_str());

    std::string error;
    if (WriteDataFile(editor, FileKindOfChoice(what->choice), out, &error) != SaveOutcome::Written)
        return Fail(("cannot write " + out + ": " + error).c_str());
    std::printf("wrote %s (%zu bytes)\n", out.c_str(), LayoutLength(LayoutForKind(FileKindOfChoice(what->choice), editor.ctx)));
    return 0;
}

const CliCommand receiveCommand(
    "receive",
    "--what all-user|performance-bank|patch-bank|rhythm-bank|buffer [--model XV-88|XV-3080]\n"
    "             [--port NAME | --virtual [--virtual-load FILE]] -o FILE  receive data into a data file",
    &Receive);

}  // namespace
}  // namespace melkora
