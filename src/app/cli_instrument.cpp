// melkora-cli instrument: the virtual instrument served on virtual MIDI ports
// of the MIDI system, for any MIDI program to talk to as to the instrument.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/cli.h"
#include "device_link/instrument_ports.h"
#include "device_link/virtual_instrument.h"
#include "memory/data_files.h"
#include "memory/file_io.h"

namespace melkora {
namespace {

// The port name used when --name is absent; it is also the one line printed on stdout once the
// ports are open.
constexpr const char* DefaultName = "Melkora XV Instrument";

// Written only by the signal handler and polled by the serving loop between its 20 ms slices.
std::atomic<bool> stopRequested{false};

// Has C linkage so it can be used as a sigaction handler. It only sets the flag and leaves closing
// the ports and saving to the loop.
extern "C" void RequestStop(int) { stopRequested.store(true); }

// Runtime failures end with status 1; usage and option errors end with 2.
int Fail(const std::string& text) {
    std::fprintf(stderr, "melkora-cli instrument: %s\n", text.c_str());
    return 1;
}

// "F0 41 10 ... F7 (157 bytes)": the first bytes of a message and its length.
std::string Shown(const Bytes& m) {
    // For example, a 20-byte message shows its first 16 bytes in hex, then "... (20 bytes)". hex
    // holds the three characters of "%02X " plus the terminator.
    constexpr std::size_t Shown = 16;
    std::string text;
    char hex[4];
    for (std::size_t i = 0; i < m.size() && i < Shown; ++i) {
        std::snprintf(hex, sizeof hex, "%02X ", m[i]);
        text += hex;
    }
    if (m.size() > Shown) text += "... ";
    return text + "(" + std::to_string(m.size()) + " bytes)";
}

int Instrument(const CliArgs& args) {
    const std::string name = args.option("--name", DefaultName);
    const std::string model = args.option("--model", "XV-88");
    const std::string deviceText = args.option("--device-id", "17");
    const std::string load = args.option("--virtual-load");
    const std::string save = args.option("--virtual-save");
    char* end = nullptr;
    // The device ID must be decimal, use up the whole text and lie in 17..32.
    const long device = std::strtol(deviceText.c_str(), &end, 10);
    const bool deviceOk = !deviceText.empty() && *end == '\0' && device >= 17 && device <= 32;
    // An option given with an empty value counts as not given, so for example --name followed by
    // an empty string gives the usage message.
    const bool valuesGiven = !(args.flag("--name") && name.empty()) && !(args.flag("--virtual-load") && load.empty()) &&
                             !(args.flag("--virtual-save") && save.empty());
    std::optional<FileKind> saveKind;
    // The save kind is taken from the extension now, so a bad --virtual-save name is refused
    // before serving rather than after a whole session.
    if (!save.empty()) {
        const auto dot = save.rfind('.');
        saveKind = dot == std::string::npos ? std::nullopt : KindForExtension(save.substr(dot + 1));
    }
    if ((model != "XV-88" && model != "XV-3080") || !deviceOk || !valuesGiven || (!save.empty() && !saveKind)) {
        std::fprintf(stderr,
                     "usage: melkora-cli instrument [--name NAME] [--model XV-88|XV-3080] [--device-id 17..32]\n"
                     "         [--virtual-load FILE] [--virtual-save FILE] [--wire] [--fault FAULTS] [--verbose]\n"
                     "--virtual-save takes the kind of data file from the file's extension\n");
        return 2;
    }

    EditContext ctx;
    ctx.model = model;
    VirtualInstrument xv;
    // The instrument stores the ID one lower than the user gives it, so --device-id 17 sets
    // deviceId to 16.
    xv.deviceId = static_cast<std::uint8_t>(device - 1);
    xv.wire.enabled = args.flag("--wire");
    if (const std::string problem = ApplyFaultOption(args, true, xv); !problem.empty()) {
        std::fprintf(stderr, "melkora-cli instrument: %s\n", problem.c_str());
        return 2;
    }
    if (!load.empty()) {
        std::string error;
        const auto bytes = ReadFileBytes(load, &error);
        if (!bytes) return Fail("cannot read " + load + ": " + error);
        if (!xv.LoadDataFile(*bytes, ctx))
            return Fail(load + " is not a data file (" + std::to_string(bytes->size()) + " bytes)");
    }

    // Before the name is printed: whoever reads it may stop us at once.
    struct sigaction action {};
    action.sa_handler = &RequestStop;
    action.sa_flags = SA_RESTART;  // the MIDI system's socket reads go on
    sigemptyset(&action.sa_mask);
    // SIGINT and SIGTERM both end the loop the same way, and the memory is saved after either.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    InstrumentPorts ports(xv);
    const bool verbose = args.flag("--verbose");
    // With --verbose, each message in either direction is printed and flushed at once, so a reader
    // of a pipe sees it as it happens.
    if (verbose)
        ports.onMessage = [](bool incoming, const Bytes& m) {
            std::printf("%s %s\n", incoming ? "in " : "out", Shown(m).c_str());
            std::fflush(stdout);
        };
    std::string error;
    if (!ports.open(name, &error))
        return Fail("no MIDI system here can make virtual ports; start a JACK server or load the ALSA sequencer (" +
                    error + ")");
    // Only the name goes to stdout; status text goes to stderr, so a script reading stdout gets a
    // single line.
    std::printf("%s\n", name.c_str());
    const std::string faults = args.flag("--fault") ? ", faults " + args.option("--fault") : "";
    std::fprintf(stderr, "serving the virtual instrument (%s, device ID %ld%s%s) on %s ports until interrupted\n",
                 model.c_str(), device, xv.wire.enabled ? ", MIDI wire modelled" : "", faults.c_str(),
                 ports.systemName().c_str());
    std::fflush(stdout);

    // Serves in 20 ms slices, so a stop request is noticed within about one slice.
    while (!stopRequested.load())
        ports.runUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
    ports.close();

    // Saves only after the ports are closed, using the same ctx (and model) that --virtual-load
    // was read with.
    if (saveKind && !WriteFileAtomic(save, BuildDataFile(xv.memory, ctx, *saveKind), &error))
        return Fail("cannot write " + save + ": " + error);
    return 0;
}

const CliCommand instrumentCommand(
    "instrument",
    "[--name NAME] [--model XV-88|XV-3080] [--device-id 17..32] [--virtual-load FILE]\n"
    "             [--virtual-save FILE] [--wire] [--fault FAULTS] [--verbose]\n"
    "             serve the virtual instrument on virtual MIDI ports called NAME (default\n"
    "             \"Melkora XV Instrument\") until SIGINT or SIGTERM, then save its memory as\n"
    "             the data file the extension of --virtual-save names; --fault FAULT[,FAULT...]\n"
    "             makes it fail: drop:N, drop-every:N, bad-checksum:N, cut:N (the N-th answer),\n"
    "             stall-after:N, latency-us:N, protect, input-buffer:BYTES (with --wire)",
    &Instrument);

}  // namespace
}  // namespace melkora
