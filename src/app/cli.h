// The command-line tool's commands. Each cli_*.cpp file registers its
// commands with a static CliCommand object.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace melkora {

struct CliArgs {
    std::string command;
    std::vector<std::string> args;  // everything after the command, --data-dir removed
    std::string dataDir;            // --data-dir DIR, empty for the default data folder

    // Value of "--name VALUE", or fallback.
    std::string option(const std::string& name, const std::string& fallback = "") const;
    bool flag(const std::string& name) const;
    // Arguments that are neither options nor option values.
    std::vector<std::string> positional(const std::vector<std::string>& optionsWithValue) const;
};

// Exit codes of the commands that write to the instrument's memory or wait
// for its answers (0 done, 2 bad arguments).
constexpr int ExitNotVerified = 3;  // written, but the instrument holds other data
constexpr int ExitNoAnswer = 4;     // no answer after the retries: nothing written, no output file

struct CliCommand {
    using Run = int (*)(const CliArgs&);
    CliCommand(const char* name, const char* usage, Run run);
    const char* name;
    const char* usage;
    Run run;
};

const std::vector<const CliCommand*>& CliCommands();

// The receive or transmit choice --what names (all-user, performance-bank,
// patch-bank, rhythm-bank, buffer); nothing for another name.
std::optional<int> TransferChoice(const std::string& name);

// Bytes in hexadecimal, two digits each, `gap` between them: how the commands
// print the messages they send.
std::string Hex(std::span<const std::uint8_t> bytes, const char* gap = " ");

class Editor;

// Opens the MIDI input and output called `name` and waits for the identity
// answer. False with the reason in `error` when there is no such port both
// ways, it cannot be opened or nothing answers.
// `wireClock` runs the instrument's modelled wire while it waits.
bool OpenInstrumentPorts(Editor& editor, const std::string& name, std::string* error,
                         class SteadyScheduler* wireClock = nullptr);

class VirtualInstrument;

// Gives the virtual instrument the faults of --fault FAULT[,FAULT...], once
// its wire is set. Empty without --fault or when they are given, else the
// problem, for exit status 2: a bad FAULT, --fault without the virtual
// instrument, an input buffer without the wire.
std::string ApplyFaultOption(const CliArgs& args, bool virtualInstrument, VirtualInstrument& xv);

class Sequencer;

// --retries N (0..10) and --timeout-ms N (100..60000: the margin each answer
// has beyond its time on the cable) for the commands that wait for answers,
// and with `gapMs` --gap-ms N (0..1000: the pause after each message of a
// transmit). Empty when absent or good, else the problem, for exit status 2.
std::string ApplyAnswerOptions(const CliArgs& args, Sequencer& sequencer, int* gapMs = nullptr);

}  // namespace melkora
