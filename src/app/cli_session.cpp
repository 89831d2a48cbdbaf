/*
 * Parses the options that place a command-line session on the instrument, brings the editor up,
 * and tears it down again. open checks the position options, the MIDI choice, the --virtual-save
 * extension and the faults before StartCliEditor prepares the data folder, so a bad option costs
 * only status 2. It then sets the editing position, loads the virtual memory, records outgoing DT1
 * messages and opens the ports. runUntil drives the editor only once the ports are open. close
 * waits for quiet, prints the recorded messages as hex, saves the virtual memory and shuts down,
 * turning each problem into status 1.
 */
#include "app/cli_session.h"

#include <charconv>
#include <cstdio>
#include <tuple>

#include "memory/bulk_receive.h"
#include "memory/data_folder.h"
#include "memory/file_io.h"
#include "memory/startup.h"

namespace melkora {

std::optional<int> CliNumber(const std::string& text) {
    int v = 0;
    // Overflow and a trailing non-digit both fail: "12x" stops from_chars before the x, so end
    // misses the text's end.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// Only trailing spaces go; leading blanks and tabs stay, so "Piano  " becomes "Piano".
std::string Trimmed(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

const std::vector<std::string>& SessionOptions() {
    // Built once on first call; the returned reference stays valid for the program's life.
    static const std::vector<std::string> options{"--mode",  "--part", "--tone",         "--key",          "--channel",
                                                  "--model", "--port", "--virtual-load", "--virtual-save",
                                                  "--fault"};
    return options;
}

std::string StartCliEditor(Editor& editor, const CliArgs& args, const char* command) {
    const std::string model = args.option("--model");
    // Only an explicitly given --model is checked, before the data folder is touched; without it
    // the empty name goes to StartUp.
    if (args.flag("--model") && model != "XV-88" && model != "XV-3080") return "unknown model '" + model + "'";
    std::string error;
    if (!PrepareDataFolder(args.dataDir, editor.dataFolder, &error)) return error;
    // Start-up problems are printed but do not stop the command.
    for (const std::string& p : StartUp(editor, model)) std::fprintf(stderr, "melkora-cli %s: %s\n", command, p.c_str());
    return {};
}

std::pair<std::string, int> CliSession::open(const CliArgs& args, const char* command, bool midiOptional) {
    const std::string modeName = args.option("--mode", "performance");
    // Any name but the three maps to -1 and ends with status 2.
    const int mode = modeName == "patch" ? PatchMode : modeName == "rhythm" ? RhythmMode : modeName == "performance" ? PerformanceMode : -1;
    if (mode < 0) return {"unknown mode '" + modeName + "'", 2};
    int part = 1, tone = 1, key = 0;
    // Reset here so each open starts from channel 1 when --channel is absent.
    channel = 1;
    for (auto [name, lo, hi, target] : {std::tuple("--part", 1, 32, &part), std::tuple("--tone", 1, 4, &tone),
                                        std::tuple("--key", 0, 87, &key), std::tuple("--channel", 1, 16, &channel)}) {
        // Only given options are checked; "--part 33" returns "--part takes 1..32".
        if (!args.flag(name)) continue;
        const auto n = CliNumber(args.option(name));
        if (!n || *n < lo || *n > hi) return {std::string(name) + " takes " + std::to_string(lo) + ".." + std::to_string(hi), 2};
        *target = *n;
    }
    // The range check above used 1-based numbers; --channel 16 is kept as 15.
    --channel;
    useVirtual = args.flag("--virtual");
    const std::string port = args.option("--port"), load = args.option("--virtual-load");
    save = args.option("--virtual-save");
    // A --port directly followed by another option would otherwise take that option, such as
    // "--virtual", as the port name.
    if (args.flag("--port") && (port.empty() || port.rfind("--", 0) == 0)) return {"--port takes the name of a MIDI port", 2};
    if (useVirtual && !port.empty()) return {"use either --port NAME or --virtual", 2};
    // With midiOptional the session may run with no instrument at all.
    if (!useVirtual && port.empty() && !midiOptional) return {"use either --port NAME or --virtual", 2};
    if (!useVirtual && (!load.empty() || !save.empty())) return {"--virtual-load and --virtual-save need --virtual", 2};
    if (!save.empty()) {
        const auto dot = save.rfind('.');
        // The kind comes from the text after the last dot; a name with no dot has none.
        saveKind = dot == std::string::npos ? std::nullopt : KindForExtension(save.substr(dot + 1));
        if (!saveKind) return {"cannot tell the data file kind of '" + save + "' from its extension", 2};
    }
    if (std::string problem = ApplyFaultOption(args, useVirtual, editor.virtualXV); !problem.empty()) return {problem, 2};

    if (std::string problem = StartCliEditor(editor, args, command); !problem.empty()) return {problem, 2};
    editor.ctx.mode = mode;  // the settings may hold another
    // The 1-based options become the editor's 0-based positions; the key sets both key fields.
    editor.ctx.currentPart = part - 1;
    editor.ctx.currentTone = tone - 1;
    editor.ctx.currentKey = key;
    editor.ctx.currentSKey = key;
    editor.scheduler = &clock;
    if (mode == PerformanceMode) {
        for (int p = 0; p < PerfParts; ++p) editor.perf.ShowPerfPart(p);
        editor.perf.ShowPerfCommon();
    }
    std::string error;
    if (!load.empty()) {
        const auto bytes = ReadFileBytes(load, &error);
        if (!bytes || !editor.virtualXV.LoadDataFile(*bytes, editor.ctx))
            return {"cannot load " + load + (bytes ? " (not a data file)" : ": " + error), 2};
    }
    // Byte 5 is compared with CmdDT1; the size test keeps the index inside the message. The hook
    // captures this, so close clears it.
    editor.link.onSent = [this](const Bytes& m) {
        if (m.size() > 5 && m[5] == CmdDT1) sent.push_back(m);
    };
    // Success without ports: midiOpen stays false, so runUntil does nothing.
    if (!useVirtual && port.empty()) return {};
    if (!useVirtual) editor.midiSystem.addBackend(&hardware, true);
    // A port that fails to open is status 1, not the usage status 2.
    if (!OpenInstrumentPorts(editor, useVirtual ? VirtualInstrument::PortName : port, &error, &clock)) return {error, 1};
    midiOpen = true;
    return {};
}

void CliSession::runUntil(std::chrono::milliseconds silence, const std::function<bool()>& done) {
    if (midiOpen) RunUntilQuiet(editor, useVirtual, silence, &clock, done);
}

int CliSession::close(const char* command) {
    // Half a second of quiet lets the last answers arrive before the list is printed.
    runUntil(std::chrono::milliseconds(500));
    editor.link.onSent = nullptr;
    for (const Bytes& m : sent) std::printf("%s\n", Hex(m).c_str());
    int status = 0;
    const auto fail = [&](const std::string& p) {
        std::fprintf(stderr, "melkora-cli %s: %s\n", command, p.c_str());
        status = 1;
    };
    std::string error;
    // saveKind is only set when --virtual-save was given.
    if (saveKind && !WriteFileAtomic(save, BuildDataFile(editor.virtualXV.memory, editor.ctx, *saveKind), &error))
        fail("cannot write " + save + ": " + error);
    // Every shutdown problem is printed; any of them makes the status 1.
    for (const std::string& p : ShutDown(editor)) fail(p);
    return status;
}

}  // namespace melkora
