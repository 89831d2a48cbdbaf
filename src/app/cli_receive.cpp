// melkora-cli receive: runs a receive of the receive window against an
// instrument (a MIDI port or the built-in virtual instrument) and writes the
// received data as the data file of that kind. With --wire the virtual
// instrument models the MIDI wire in real time, so the transfer takes as long
// as it would with the instrument.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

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

int Fail(const char* text) {
    std::fprintf(stderr, "melkora-cli receive: %s\n", text);
    return 1;
}

}  // namespace

std::optional<int> TransferChoice(const std::string& name) {
    static constexpr std::pair<const char*, int> Choices[] = {
        {"all-user", ReceiveAllUser},
        {"performance-bank", ReceivePerformanceBank},
        {"patch-bank", ReceivePatchBank},
        {"rhythm-bank", ReceiveRhythmBank},
        {"buffer", ReceivePerformanceBuffer},
    };
    for (const auto& [text, choice] : Choices)
        if (name == text) return choice;
    return std::nullopt;
}

namespace {

int Receive(const CliArgs& args) {
    const std::string whatName = args.option("--what");
    const std::optional<int> what = TransferChoice(whatName);
    const std::string model = args.option("--model", "XV-88");
    const std::string out = args.option("-o");
    const bool useVirtual = args.flag("--virtual");
    const std::string portName = args.option("--port");
    const std::string load = args.option("--virtual-load");
    const bool wire = args.flag("--wire");
    const std::string latencyText = args.option("--latency-us", std::to_string(VirtualInstrument::DefaultLatencyMicros));
    char* latencyEnd = nullptr;
    const long latency = std::strtol(latencyText.c_str(), &latencyEnd, 10);
    const bool latencyOk = !latencyText.empty() && *latencyEnd == '\0' && latency >= 0 && latency <= 1000000;
    if (!what || out.empty() || (model != "XV-88" && model != "XV-3080") || (useVirtual && !portName.empty()) ||
        (!useVirtual && portName.empty()) || (!load.empty() && !useVirtual) || (wire && !useVirtual) || !latencyOk) {
        std::fprintf(stderr,
                     "usage: melkora-cli receive --what all-user|performance-bank|patch-bank|rhythm-bank|buffer\n"
                     "         [--model XV-88|XV-3080] [--port NAME | --virtual [--virtual-load FILE]\n"
                     "         [--wire [--latency-us N]] [--fault FAULTS]] [--retries N] [--timeout-ms N] -o FILE\n");
        return 2;
    }

    RtMidiBackend hardware;
    Editor editor;
    editor.ctx.model = model;
    // The editor's timers (the wire's among them) run on the steady clock;
    // the wait loops below run them.
    SteadyScheduler clock;
    editor.scheduler = &clock;
    if (wire) {
        editor.virtualXV.wire.enabled = true;
        editor.virtualXV.wire.latencyMicros = static_cast<int>(latency);
    }
    if (std::string problem = ApplyAnswerOptions(args, editor.sequencer); !problem.empty() ||
        !(problem = ApplyFaultOption(args, useVirtual, editor.virtualXV)).empty()) {
        std::fprintf(stderr, "melkora-cli receive: %s\n", problem.c_str());
        return 2;
    }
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
    std::string error;
    // Open the ports: the identity exchange and the system block it asks for.
    if (!OpenInstrumentPorts(editor, name, &error, &clock)) return Fail(error.c_str());
    std::printf("%s\n", editor.midi.title().c_str());

    const long wireBefore = editor.virtualXV.wireMicros();
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    auto wireSeconds = [&] { return static_cast<double>(editor.virtualXV.wireMicros() - wireBefore) * 1e-6; };
    // What the chain tells the user (a missing answer) goes to stderr.
    struct Messages : ViewListener {
        void message(const std::string& text) override {
            std::string line = text;  // one line, however many the message has
            std::replace(line.begin(), line.end(), '\n', ' ');
            std::fprintf(stderr, "melkora-cli receive: %s\n", line.c_str());
        }
    } messages;
    editor.events.add(&messages);
    const BulkReceiveResult r = RunBulkReceive(
        editor, *what, useVirtual, Silence,
        [&](int value, int maximum) {
            if (wire) std::printf("receiving %d/%d  %.1f s (wire %.1f s)\n", value, maximum, elapsed(), wireSeconds());
            else std::printf("receiving %d/%d\n", value, maximum);
            std::fflush(stdout);
        },
        &clock, [](const std::string& text) { std::fprintf(stderr, "melkora-cli receive: %s\n", text.c_str()); });
    editor.events.remove(&messages);
    if (wire && wireSeconds() > 0)
        std::printf("elapsed %.3f s, pure wire %.3f s (%ld us latency an answer): %.4f of the wire time\n", elapsed(),
                    wireSeconds(), latency, elapsed() / wireSeconds());
    if (!r.complete) {
        std::fprintf(stderr, "melkora-cli receive: the instrument stopped answering (last: %s)\n", r.lastStatus.c_str());
        return ExitNoAnswer;
    }
    std::printf("%s\n", r.lastStatus.c_str());

    if (WriteDataFile(editor, FileKindOfChoice(*what), out, &error) != SaveOutcome::Written)
        return Fail(("cannot write " + out + ": " + error).c_str());
    std::printf("wrote %s (%zu bytes)\n", out.c_str(), LayoutLength(LayoutForKind(FileKindOfChoice(*what), editor.ctx)));
    return 0;
}

const CliCommand receiveCommand(
    "receive",
    "--what all-user|performance-bank|patch-bank|rhythm-bank|buffer [--model XV-88|XV-3080]\n"
    "             [--port NAME | --virtual [--virtual-load FILE] [--wire [--latency-us N]]\n"
    "             [--fault FAULTS]] [--retries N] [--timeout-ms N] -o FILE\n"
    "             receive data into a data file; --wire runs the virtual instrument's MIDI wire\n"
    "             (31,250 baud and its answer latency) in real time; a missed answer is asked\n"
    "             again N times (2), each waiting its cable time and --timeout-ms (1500) more.\n"
    "             Exit 4: no answer",
    &Receive);

}  // namespace
}  // namespace melkora
