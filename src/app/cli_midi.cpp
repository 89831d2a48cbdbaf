// melkora-cli identify / ports: the MIDI ports and the identity inquiry.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/cli.h"
#include "device_link/rtmidi_backend.h"
#include "memory/bulk_receive.h"
#include "memory/data_folder.h"
#include "memory/settings.h"
#include "shell/editor.h"

namespace melkora {

namespace {
constexpr auto AnswerWait = std::chrono::milliseconds(2000);
}  // namespace

// Both directions must carry the same name. The ports are opened by the editor's MIDI load, and
// then the editor runs until quiet. An answer counts only if the title then starts with "MIDI OK -
// ". On failure the reason goes to *error, which must not be null, and false is returned.
bool OpenInstrumentPorts(Editor& editor, const std::string& name, std::string* error, SteadyScheduler* wireClock) {
    const int in = FindPort(editor.midiSystem.inputNames(), name);
    const int out = FindPort(editor.midiSystem.outputNames(), name);
    if (in < 0 || out < 0) {
        const std::string reasons = editor.midiSystem.unavailableReasons();
        *error = "no MIDI port named '" + name + "' both ways (" + (reasons.empty() ? "see melkora-cli ports" : reasons) + ")";
        return false;
    }
    editor.ports.inputPort = in;
    editor.ports.outputPort = out;
    editor.ports.keyboardActivate = false;
    // Load's messages go to stderr while it runs; the listener is a local, so it is removed before
    // it leaves scope.
    struct Messages : ViewListener {
        void message(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    } messages;
    editor.events.add(&messages);
    editor.midi.Load();
    editor.events.remove(&messages);
    if (!editor.midi.MidiOutX.isOpen() || !editor.midi.MidiInX.isOpen()) {
        *error = "the MIDI ports could not be opened";
        return false;
    }
    // The second argument is true only when the name is the virtual instrument's port; the answer
    // wait is AnswerWait.
    RunUntilQuiet(editor, name == VirtualInstrument::PortName, AnswerWait, wireClock);
    if (editor.midi.title().rfind("MIDI OK - ", 0) != 0) {
        *error = "no answer to the identity request on '" + name + "'";
        return false;
    }
    return true;
}

// An empty result means no problem. --fault requires --virtual, and an input-buffer fault also
// needs the virtual wire enabled. The parsed faults reach the instrument only after every check
// passes.
std::string ApplyFaultOption(const CliArgs& args, bool virtualInstrument, VirtualInstrument& xv) {
    if (!args.flag("--fault")) return {};
    if (!virtualInstrument) return "--fault needs --virtual";
    std::string error;
    const auto faults = ParseFaults(args.option("--fault"), &error);
    if (!faults) return error;
    if (faults->inputBufferBytes > 0 && !xv.wire.enabled) return "the input-buffer fault needs --wire";
    xv.faults = *faults;
    return {};
}

// Each option that is present must carry a decimal number within its range; for example,
// "--retries 11" fails because the limit is 10. Checks run in table order and stop at the first
// bad option, so earlier options may already be written. A null gapMs makes --gap-ms ignored.
std::string ApplyAnswerOptions(const CliArgs& args, Sequencer& sequencer, int* gapMs) {
    const struct {
        const char* name;
        int lo, hi;
        int* value;
    } options[] = {{"--retries", 0, 10, &sequencer.retries},
                   {"--timeout-ms", 100, 60000, &sequencer.answerMarginMs},
                   {"--gap-ms", 0, 1000, gapMs}};
    for (const auto& o : options) {
        if (!args.flag(o.name) || !o.value) continue;
        const std::string text = args.option(o.name);
        char* end = nullptr;
        const long v = std::strtol(text.c_str(), &end, 10);
        // strtol stops at the first non-digit, so end must reach the terminator; without the empty
        // check an empty text would pass as 0.
        if (text.empty() || *end != '\0' || v < o.lo || v > o.hi)
            return std::string(o.name) + " takes a number from " + std::to_string(o.lo) + " to " + std::to_string(o.hi);
        *o.value = static_cast<int>(v);
    }
    return {};
}

namespace {

// Exits 2 for bad options, and 1 when a port is missing, the data folder fails, the ports will not
// open or no answer arrives. On success it prints the title and returns 0. Without --port or
// --virtual it uses the ports saved in the data folder.
int Identify(const CliArgs& args) {
    const bool useVirtual = args.flag("--virtual");
    const std::string portName = args.option("--port");
    if (args.flag("--port") && portName.empty()) {
        std::fprintf(stderr, "melkora-cli identify: --port needs a port name\n");
        return 2;
    }
    if (useVirtual && !portName.empty()) {
        std::fprintf(stderr, "melkora-cli identify: use either --port or --virtual\n");
        return 2;
    }

    RtMidiBackend hardware;
    Editor editor;
    SteadyScheduler clock;  // the instrument's answer latency runs on it
    editor.scheduler = &clock;
    // Faults are applied before any backend is added or any port is opened.
    if (const std::string problem = ApplyFaultOption(args, useVirtual, editor.virtualXV); !problem.empty()) {
        std::fprintf(stderr, "melkora-cli identify: %s\n", problem.c_str());
        return 2;
    }
    // With --virtual the hardware backend is not added.
    if (!useVirtual) editor.midiSystem.addBackend(&hardware, true);

    if (useVirtual || !portName.empty()) {
        const std::string name = useVirtual ? VirtualInstrument::PortName : portName;
        const int in = FindPort(editor.midiSystem.inputNames(), name);
        const int out = FindPort(editor.midiSystem.outputNames(), name);
        if (in < 0 || out < 0) {
            std::fprintf(stderr, "melkora-cli identify: no MIDI %s port named '%s' (see melkora-cli ports)\n",
                         in < 0 ? "input" : "output", name.c_str());
            return 1;
        }
        editor.ports.inputPort = in;
        editor.ports.outputPort = out;
    } else {
        // The ports the editor saved in the data folder.
        std::string folder, error;
        if (!PrepareDataFolder(args.dataDir, folder, &error)) {
            std::fprintf(stderr, "melkora-cli identify: %s\n", error.c_str());
            return 1;
        }
        ReadSettings(folder, {editor.settings, editor.ports, editor.boards});
    }
    editor.ports.keyboardActivate = false;

    struct Messages : ViewListener {
        void message(const std::string& text) override {
            // Newlines are flattened, so each message stays a single stderr line.
            for (char c : text) std::fputc(c == '\n' ? ' ' : c, stderr);
            std::fputc('\n', stderr);
        }
    } messages;
    editor.events.add(&messages);
    editor.midi.Load();
    if (!editor.midi.MidiOutX.isOpen() || !editor.midi.MidiInX.isOpen()) {
        // Removed on this early return too, because the listener is a local.
        editor.events.remove(&messages);
        std::fprintf(stderr, "melkora-cli identify: the MIDI ports could not be opened\n");
        return 1;
    }
    // This loop runs pending UI work and due scheduled tasks, sleeping 1 ms only when both did
    // nothing, until the title shows an answer or AnswerWait has passed.
    const auto until = std::chrono::steady_clock::now() + AnswerWait;
    while (editor.midi.title().rfind("MIDI OK - ", 0) != 0 && std::chrono::steady_clock::now() < until) {
        if (editor.uiQueue.runPending() == 0 && clock.RunDue() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    editor.events.remove(&messages);
    if (editor.midi.title().rfind("MIDI OK - ", 0) != 0) {
        std::fprintf(stderr, "melkora-cli identify: no answer to the identity request on '%s'\n",
                     editor.midi.outList.empty() ? "" : editor.midi.outList[editor.midi.cbo].c_str());
        return 1;
    }
    std::printf("%s\n", editor.midi.title().c_str());
    return 0;
}

// Lists the hardware backend's inputs and outputs with their indexes. Unavailable reasons go to
// stderr without changing the exit status of 0.
int Ports(const CliArgs&) {
    RtMidiBackend hardware;
    Editor editor;
    editor.midiSystem.addBackend(&hardware, true);
    auto list = [](const char* heading, const std::vector<std::string>& names) {
        std::printf("%s\n", heading);
        for (std::size_t i = 0; i < names.size(); ++i) std::printf("  %zu  %s\n", i, names[i].c_str());
    };
    list("MIDI In", editor.midiSystem.inputNames());
    list("MIDI Out", editor.midiSystem.outputNames());
    if (const std::string reasons = editor.midiSystem.unavailableReasons(); !reasons.empty())
        std::fprintf(stderr, "melkora-cli ports: %s\n", reasons.c_str());
    return 0;
}

// Registered during static initialisation through the CliCommand constructor; the usage text is
// what help prints after the name.
const CliCommand identifyCommand("identify", "[--port NAME | --virtual [--fault FAULTS]]  ask the instrument who it is",
                                 &Identify);
const CliCommand portsCommand("ports", "list the MIDI input and output ports", &Ports);

}  // namespace
}  // namespace melkora
