// melkora-cli transmit / write: a transmit of the transmit window with a data
// file's content, and the write job of the write window, against an
// instrument (a MIDI port or the built-in virtual instrument). With --wire
// the virtual instrument models the MIDI wire, and the transmit waits for it
// as it would for the instrument.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "app/cli.h"
#include "device_link/rtmidi_backend.h"
#include "memory/bulk_receive.h"
#include "memory/data_files.h"
#include "memory/data_folder.h"
#include "memory/file_io.h"
#include "memory/startup.h"
#include "memory/write_journal.h"
#include "patch/patch_selection.h"
#include "shell/editor.h"
#include "shell/record_differences.h"

namespace melkora {
namespace {

// The longest a step may wait: a rhythm set's 17 kB on the wire take under 6 s.
constexpr auto StepSilence = std::chrono::milliseconds(30000);
// Three seconds without traffic end the wait for a write's answers, far shorter than a transmit
// step's wait.
constexpr auto AnswerSilence = std::chrono::milliseconds(3000);

// Ties a --what name to the sequencer job Write runs, the mode the editor is put in, and the user
// area whose selector count bounds --to.
struct WriteWhat {
    const char* name;
    const char* job;
    int mode;
    Area user;
};
constexpr WriteWhat Writes[] = {
    {"patch", "WR_PT_XV", PatchMode, Area::UserPatch},
    {"rhythm", "WR_RM_XV", RhythmMode, Area::UserRhythm},
    {"performance", "WR_PF_XV", PerformanceMode, Area::UserPerformance},
};

// Returns the status so callers can end with return Fail(...); where a usage text follows, the
// result is ignored and the usage decides the status.
int Fail(const char* command, const std::string& text, int status = 1) {
    std::string line = text;  // one line, however many the message has
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "melkora-cli %s: %s\n", command, line.c_str());
    return status;
}

// The instrument options shared by both commands.
struct Instrument {
    // Filled by read from the options; prepare, open and close then use them in that order.
    bool useVirtual = false;
    std::string portName, load, save;
    std::optional<FileKind> saveKind;
    bool wire = false;

    // Empty when the options are consistent, else the problem.
    std::string read(const CliArgs& args) {
        useVirtual = args.flag("--virtual");
        portName = args.option("--port");
        load = args.option("--virtual-load");
        save = args.option("--virtual-save");
        wire = args.flag("--wire");
        // True both when --virtual and --port are given and when neither is.
        if (useVirtual == !portName.empty()) return "use either --port NAME or --virtual";
        if (!useVirtual && (!load.empty() || !save.empty() || wire))
            return "--virtual-load, --virtual-save and --wire need --virtual";
        if (!save.empty()) {
            // The kind comes from the text after the last dot; a name with no dot has none and is
            // refused.
            const auto dot = save.rfind('.');
            saveKind = dot == std::string::npos ? std::nullopt : KindForExtension(save.substr(dot + 1));
            if (!saveKind) return "cannot tell the data file kind of '" + save + "' from its extension";
        }
        return {};
    }

    // The virtual instrument's wire and faults, the waits for answers and
    // the pause between a transmit's messages; empty when the options are
    // good, else the problem.
    std::string prepare(const CliArgs& args, Editor& editor) const {
        // Set even without --virtual; read has already refused --wire without it.
        editor.virtualXV.wire.enabled = wire;
        int gapMs = 0;
        // The answer options give the gap in milliseconds; the transmitter takes microseconds, so
        // --gap-ms 5 becomes 5000.
        if (std::string problem = ApplyAnswerOptions(args, editor.sequencer, &gapMs); !problem.empty()) return problem;
        editor.transmit.gapMicros = gapMs * 1000;
        return ApplyFaultOption(args, useVirtual, editor.virtualXV);
    }

    // Loads the virtual instrument's memory and opens the ports.
    std::string open(Editor& editor, RtMidiBackend& hardware, SteadyScheduler& clock) {
        // Set before the ports open, which are passed the same clock.
        editor.scheduler = &clock;
        if (!load.empty()) {
            std::string error;
            const auto bytes = ReadFileBytes(load, &error);
            if (!bytes) return "cannot read " + load + ": " + error;
            if (!editor.virtualXV.LoadDataFile(*bytes, editor.ctx))
                return load + " is not a data file (" + std::to_string(bytes->size()) + " bytes)";
        }
        // Only a real port needs the hardware backend; the virtual instrument is reached by its
        // port name.
        if (!useVirtual) editor.midiSystem.addBackend(&hardware, true);
        std::string error;
        if (!OpenInstrumentPorts(editor, useVirtual ? VirtualInstrument::PortName : portName, &error, &clock)) return error;
        return {};
    }

    // Lets the last messages arrive, then writes the virtual instrument's memory.
    std::string close(Editor& editor, SteadyScheduler& clock) {
        // Half a second of quiet lets the last messages land before the memory is built, whether
        // or not it is saved.
        RunUntilQuiet(editor, useVirtual, std::chrono::milliseconds(500), &clock);
        if (!saveKind) return {};
        const Bytes content = BuildDataFile(editor.virtualXV.memory, editor.ctx, *saveKind);
        std::string error;
        // The whole file is written at once; on failure the problem names the file.
        if (!WriteFileAtomic(save, std::span<const std::uint8_t>(content), &error)) return "cannot write " + save + ": " + error;
        return {};
    }
};

// Runs a verified write that `start` begins, until it ends, and reports
// it: 0 written and verified, 3 written but the instrument holds other data,
// 4 no answer (nothing written, or written but not read back).
int RunWrite(Editor& editor, SteadyScheduler& clock, const char* cmd, const std::function<void()>& start) {
    // Missed answers are asked again; each repeat is one line.
    struct Notices : ViewListener {
        const char* cmd;
        std::string last;
        explicit Notices(const char* c) : cmd(c) {}
        // Each repeated request is printed at once; ordinary messages are only kept, the last one
        // winning, for the no-answer report.
        void answerMissing(const std::string& text) override { std::fprintf(stderr, "melkora-cli %s: %s\n", cmd, text.c_str()); }
        void message(const std::string& text) override { last = text; }
    } notices(cmd);
    editor.events.add(&notices);
    // Cleared so the outcome read after the wait belongs to this write.
    editor.transmit.lastWrite = {};
    start();
    // Ends when the sequencer is idle again, or after three seconds with no traffic.
    RunUntilQuiet(editor, false, AnswerSilence, &clock, [&] { return editor.sequenceState == SeqIdle; });
    editor.events.remove(&notices);
    using R = Transmitter::WriteResult;
    const Transmitter::WriteOutcome& outcome = editor.transmit.lastWrite;
    if (outcome.result == R::Verified) {
        // The outcome text up to its first space: "A B" prints "A: written and verified".
        std::printf("%s: written and verified\n", outcome.text.substr(0, outcome.text.find(' ')).c_str());
        return 0;
    }
    // NotStored and Differs exit 3; any other result exits 4, with the last message when there was
    // one.
    if (outcome.result == R::NotStored || outcome.result == R::Differs) return Fail(cmd, outcome.text, ExitNotVerified);
    return Fail(cmd, notices.last.empty() ? "the instrument did not answer; nothing was written" : notices.last, ExitNoAnswer);
}

// Checks the options and the file's length, puts the file into the editor's images, then runs the
// transmit window's steps Load, Activate, Check and Start in that order and waits until it stops
// sending.
int Transmit(const CliArgs& args) {
    const char* cmd = "transmit";
    const std::string whatName = args.option("--what");
    const std::optional<int> what = TransferChoice(whatName);
    const std::string model = args.option("--model", "XV-88");
    const std::string in = args.option("-i");
    Instrument inst;
    const std::string problem = inst.read(args);
    if (!what || in.empty() || (model != "XV-88" && model != "XV-3080") || !problem.empty()) {
        if (!problem.empty()) Fail(cmd, problem, 2);
        std::fprintf(stderr,
                     "usage: melkora-cli transmit --what all-user|performance-bank|patch-bank|rhythm-bank|buffer -i FILE\n"
                     "         [--model XV-88|XV-3080] [--port NAME | --virtual [--virtual-load FILE]\n"
                     "         [--virtual-save FILE] [--wire] [--fault FAULTS]] [--verify] [--gap-ms N]\n"
                     "         [--retries N] [--timeout-ms N]\n");
        return 2;
    }

    RtMidiBackend hardware;
    Editor editor;
    // prepare runs before the model is set and before the file is read.
    if (const std::string e = inst.prepare(args, editor); !e.empty()) return Fail(cmd, e, 2);
    editor.ctx.model = model;
    editor.ctx.mode = PerformanceMode;
    std::string error;
    const auto bytes = ReadFileBytes(in, &error);
    if (!bytes) return Fail(cmd, "cannot read " + in + ": " + error, 2);
    const FileKind kind = FileKindOfChoice(*what);
    // The file must be exactly the layout's length for its kind and the chosen model; any other
    // size is status 2.
    const std::size_t length = LayoutLength(LayoutForKind(kind, editor.ctx));
    if (bytes->size() != length)
        return Fail(cmd, in + " holds " + std::to_string(bytes->size()) + " bytes, not the " + std::to_string(length) +
                             " of a " + std::string(KindDescription(kind)) + " file for the " + model, 2);
    // The transmit steps below take their data from these images.
    StoreDataFile(editor.images, editor.ctx, *bytes);

    SteadyScheduler clock;
    if (const std::string e = inst.open(editor, hardware, clock); !e.empty()) return Fail(cmd, e);
    std::printf("%s\n", editor.midi.title().c_str());

    Transmitter& t = editor.transmit;
    t.verify = args.flag("--verify");
    // Starts at -1 so the first progress prints; afterwards only a changed progress prints.
    int shown = -1;
    t.onChanged = [&] {
        if (t.window.progress == shown) return;
        shown = t.window.progress;
        std::printf("transmitting %d/%d\n", t.window.progress, t.window.maximum);
        std::fflush(stdout);
    };
    const auto start = std::chrono::steady_clock::now();
    t.Load();
    t.Activate();
    t.Check(*what);
    t.Start();
    // Each step may wait thirty seconds; the loop also ends as soon as sending stops.
    RunUntilQuiet(editor, false, StepSilence, &clock, [&] { return !t.sending; });
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool complete = !t.sending;
    // Cleared before Close because the callback captures locals of this function.
    t.onChanged = nullptr;
    t.Close();
    if (!complete) return Fail(cmd, "the transmit did not come to its end");
    if (t.verified == false) return Fail(cmd, t.window.statusLine, ExitNotVerified);
    const double wire = static_cast<double>(t.bytesSent) * VirtualInstrument::MicrosPerByte * 1e-6;
    std::printf("sent %ld blocks, %ld bytes", t.blocksSent, t.bytesSent);
    // The comparison with the wire time is printed only when the transmitter reports a positive
    // time per byte.
    if (t.microsPerByte > 0) std::printf(" in %.3f s, pure wire %.3f s: %.4f of the wire time", elapsed, wire, elapsed / wire);
    std::printf("\n");
    if (t.verified) std::printf("verified\n");
    // The memory is saved only after the report, so a failed save still leaves the transfer
    // printed.
    if (const std::string e = inst.close(editor, clock); !e.empty()) return Fail(cmd, e);
    return 0;
}

// Starts the editor from the data folder, selects the mode of --what and runs its write job for
// the chosen user slot through RunWrite.
int Write(const CliArgs& args) {
    const char* cmd = "write";
    const std::string whatName = args.option("--what");
    const WriteWhat* what = nullptr;
    for (const WriteWhat& w : Writes)
        if (whatName == w.name) what = &w;
    const std::string toText = args.option("--to");
    char* end = nullptr;
    // strtol with end checked: "12a", an empty text and 0 are refused.
    const long to = std::strtol(toText.c_str(), &end, 10);
    Instrument inst;
    const std::string problem = inst.read(args);
    // Zero when --what is unknown, so every --to fails the range test.
    const int locations = what ? LayoutOf(what->user).selectors : 0;
    if (!what || toText.empty() || *end != '\0' || to < 1 || to > locations || !problem.empty()) {
        if (!problem.empty()) Fail(cmd, problem, 2);
        std::fprintf(stderr,
                     "usage: melkora-cli write --what patch|rhythm|performance --to N (1..128, 1..4, 1..64)\n"
                     "         [--port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE] [--wire]\n"
                     "         [--fault FAULTS]] [--retries N] [--timeout-ms N]\n");
        return 2;
    }

    RtMidiBackend hardware;
    Editor editor;
    if (const std::string e = inst.prepare(args, editor); !e.empty()) return Fail(cmd, e, 2);
    std::string error;
    if (!PrepareDataFolder(args.dataDir, editor.dataFolder, &error)) return Fail(cmd, error, 2);
    // Start-up problems are printed without stopping the write.
    for (const std::string& p : StartUp(editor)) Fail(cmd, p);
    // Set after StartUp, so the mode of the settings is replaced.
    editor.ctx.mode = what->mode;
    SteadyScheduler clock;
    if (const std::string e = inst.open(editor, hardware, clock); !e.empty()) return Fail(cmd, e);
    std::printf("%s\n", editor.midi.title().c_str());

    // The job takes a 0-based slot: --to 9 becomes 8.
    int status = RunWrite(editor, clock, cmd, [&] { editor.sequencer.RunProgressJob(what->job, static_cast<int>(to - 1)); });
    // A later problem replaces even a 3 or 4 with status 1.
    if (const std::string e = inst.close(editor, clock); !e.empty()) status = Fail(cmd, e);
    for (const std::string& p : ShutDown(editor)) status = Fail(cmd, p);
    return status;
}

// The journal's slot text: "USER:009".
std::string SlotText(int slot) { return SelectionNumberText({SelectionKind::Patch, "USER", 0, slot}); }

// The parameters of two journaled records that differ, one line each:
// "Tone 2<TAB>Cutoff Frequency<TAB>64 -> 90".
void PrintDifferences(const JournalEntry& e, const ListSource& lists) {
    for (const ParamDifference& d : RecordDifferences(e.kind, e.before, e.after, lists))
        std::printf("%s\t%s\t%s -> %s\n", d.block.c_str(), d.parameter.c_str(), d.before.c_str(), d.after.c_str());
}

int JournalCommand(const CliArgs& args) {
    const char* cmd = "writes";
    // Positional words are found while skipping the values of these options.
    const auto pos =
        args.positional({"--port", "--virtual-load", "--virtual-save", "--model", "--fault", "--retries", "--timeout-ms"});
    const std::string sub = pos.empty() ? "" : pos[0];
    char* end = nullptr;
    const long number = pos.size() > 1 ? std::strtol(pos[1].c_str(), &end, 10) : 0;
    const bool numbered = sub == "show" || sub == "restore";
    Instrument inst;
    // Instrument options are only read for restore; list and show need no instrument.
    const std::string problem = sub == "restore" ? inst.read(args) : std::string();
    // list takes one word, show and restore two, with N a whole number of at least 1; end is only
    // read when strtol set it.
    if ((sub != "list" && !numbered) || pos.size() != (numbered ? 2u : 1u) || (numbered && (*end != '\0' || number < 1)) ||
        !problem.empty()) {
        if (!problem.empty()) Fail(cmd, problem, 2);
        std::fprintf(stderr, "usage: melkora-cli writes list | show N | restore N [--port NAME | --virtual ...]\n");
        return 2;
    }
    std::string folder, error;
    if (!PrepareDataFolder(args.dataDir, folder, &error)) return Fail(cmd, error, 2);
    // The journal is read from the data folder; list and show need no editor.
    const WriteJournal journal(folder);
    if (sub == "list") {
        const std::vector<JournalEntry> entries = journal.read();
        // Printed in the reverse of read's order.
        for (auto e = entries.rbegin(); e != entries.rend(); ++e)
            std::printf("%d\t%s\t%s\t%s\t%s\t%s\n", e->number, e->time.c_str(), JournalKindName(e->kind).c_str(),
                        SlotText(e->slot).c_str(), JournalName(e->before).c_str(), JournalName(e->after).c_str());
        return 0;
    }
    const auto entry = journal.find(static_cast<int>(number));
    // An unknown number is status 2, like a usage error.
    if (!entry) return Fail(cmd, "the journal has no write " + std::to_string(number), 2);
    if (sub == "show") {
        std::printf("%d\t%s\t%s\t%s\t%s\t%s\n", entry->number, entry->time.c_str(), JournalKindName(entry->kind).c_str(),
                    SlotText(entry->slot).c_str(), JournalName(entry->before).c_str(), JournalName(entry->after).c_str());
        Editor editor;  // the value lists and wave names of the tables
        editor.dataFolder = folder;
        for (const std::string& p : StartUp(editor)) Fail(cmd, p);
        PrintDifferences(*entry, editor.listSource);
        return 0;
    }
    // restore: the old record written back, verified and journaled itself.
    RtMidiBackend hardware;
    Editor editor;
    editor.dataFolder = folder;
    for (const std::string& p : StartUp(editor)) Fail(cmd, p);
    // A performance whose old bytes run past the record size puts the editor on the XV-88 model
    // before prepare and the ports.
    if (entry->kind == RecordKind::Performance && entry->before.size() > static_cast<std::size_t>(RecordSize(entry->kind)))
        editor.ctx.model = "XV-88";
    if (const std::string e = inst.prepare(args, editor); !e.empty()) return Fail(cmd, e, 2);
    SteadyScheduler clock;
    if (const std::string e = inst.open(editor, hardware, clock); !e.empty()) return Fail(cmd, e);
    std::printf("%s\n", editor.midi.title().c_str());
    // A view of the journal entry, which lives until the function ends and so outlasts the write.
    const std::span<const std::uint8_t> old(entry->before);
    const auto size = static_cast<std::size_t>(RecordSize(entry->kind));
    int status = RunWrite(editor, clock, cmd,
                          [&] { editor.transmit.WriteVerified(entry->kind, entry->slot, old.first(size), old.subspan(size)); });
    if (const std::string e = inst.close(editor, clock); !e.empty()) status = Fail(cmd, e);
    for (const std::string& p : ShutDown(editor)) status = Fail(cmd, p);
    return status;
}

const CliCommand transmitCommand(
    "transmit",
    "--what all-user|performance-bank|patch-bank|rhythm-bank|buffer -i FILE [--model XV-88|XV-3080]\n"
    "             [--port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE] [--wire]\n"
    "             [--fault FAULTS]] [--verify] [--gap-ms N] [--retries N] [--timeout-ms N]\n"
    "             send a data file's content to the instrument as the transmit window does;\n"
    "             --verify reads every record back and compares (exit 3: not verified),\n"
    "             --gap-ms pauses after each message",
    &Transmit);
const CliCommand writeCommand(
    "write",
    "--what patch|rhythm|performance --to N [--port NAME | --virtual [--virtual-load FILE]\n"
    "             [--virtual-save FILE] [--wire] [--fault FAULTS]] [--retries N] [--timeout-ms N]\n"
    "             write the record being edited to user location N, read it back and compare.\n"
    "             Exit 3: not verified, 4: no answer",
    &Write);
const CliCommand writesCommand(
    "writes",
    "list | show N | restore N [--port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE] [--wire]\n"
    "             [--fault FAULTS]] [--retries N] [--timeout-ms N]\n"
    "             the write journal: every write to a user slot, newest first; one write's changed\n"
    "             bytes; the slot's earlier content written back (verified). Exit 3: not verified,\n"
    "             4: no answer",
    &JournalCommand);

}  // namespace
}  // namespace melkora
