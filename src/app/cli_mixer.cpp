// melkora-cli names-script / midnam / mixer: the sequencer name files, and
// the mixer's rows and master as the mixer panel shows and moves them.
#include <charconv>
#include <cstdio>

#include "app/cli.h"
#include "app/cli_session.h"
#include "library/cubase_script.h"
#include "library/midnam.h"
#include "memory/data_folder.h"
#include "memory/file_io.h"
#include "memory/startup.h"
#include "mixer/mixer_model.h"
#include "shell/editor.h"

namespace melkora {
namespace {

// Options whose next word is their value, so positional() drops both. "-o" must be listed because,
// lacking the "--" prefix, it would otherwise count as a positional word itself.
const std::vector<std::string> ValueOptions = {"--model", "-o",          "--master",       "--mode",        "--part",
                                               "--key",   "--port",      "--virtual-load", "--virtual-save",
                                               "--fault"};

int Usage(const char* command, const std::string& problem) {
    std::fprintf(stderr, "melkora-cli %s: %s\n", command, problem.c_str());
    return 2;
}

// Parses the whole text as a decimal int. A leading '+' is stepped over because from_chars rejects
// it, while '-' is kept. "" and "+" fail through begin == end, "3x" fails because end stops short,
// and values beyond int fail through ec.
std::optional<int> Number(const std::string& text) {
    int v = 0;
    const char* begin = text.data() + (!text.empty() && text[0] == '+');
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || begin == end) return std::nullopt;
    return v;
}

// The editor as the windows start it, from the data folder; --model chooses
// the model instead of the settings.
bool Start(Editor& editor, const CliArgs& args, const char* command) {
    const std::string problem = StartCliEditor(editor, args, command);
    // Usage prints the problem but its status is dropped; callers return 2 themselves.
    if (!problem.empty()) Usage(command, problem);
    return problem.empty();
}

// On failure the path and WriteFileAtomic's error go to stderr.
bool Write(const char* command, const std::string& path, const std::string& text) {
    std::string error;
    if (WriteFileAtomic(path, std::string_view(text), &error)) return true;
    std::fprintf(stderr, "melkora-cli %s: cannot write %s: %s\n", command, path.c_str(), error.c_str());
    return false;
}

// Any positional word is a usage error. The output path is -o, or else the settings'
// ScriptPathLine. Preset names come from the default resource folder. Exits 1 if loading or
// writing fails, and prints the path on success.
int NamesScript(const CliArgs& args) {
    if (!args.positional(ValueOptions).empty())
        return Usage("names-script", "usage: melkora-cli names-script [--by-category] [--model XV-88|XV-3080] [-o FILE]");
    Editor editor;
    if (!Start(editor, args, "names-script")) return 2;
    const std::string path = args.option("-o", editor.settings.line(ScriptPathLine));
    if (path.empty()) return Usage("names-script", "no script path in the settings: give one with -o FILE");
    std::string error;
    const auto names = LoadScriptPresetNames(DefaultResourceFolder(), editor.catalogues, &error);
    if (!names) {
        std::fprintf(stderr, "melkora-cli names-script: %s\n", error.c_str());
        return 1;
    }
    const auto arrangement = args.flag("--by-category") ? ScriptArrangement::ByCategory : ScriptArrangement::ByNumber;
    if (!WriteCubaseScript(path, arrangement, editor.ctx.model, *names, &error)) {
        std::fprintf(stderr, "melkora-cli names-script: %s (%s)\n", ScriptPathFailureText, error.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}

int Midnam(const CliArgs& args) {
    // -o has no fallback here, so an empty path is a usage error.
    const std::string path = args.option("-o");
    if (path.empty() || !args.positional(ValueOptions).empty())
        return Usage("midnam", "usage: melkora-cli midnam [--model XV-88|XV-3080] -o FILE");
    Editor editor;
    if (!Start(editor, args, "midnam")) return 2;
    return Write("midnam", path, BuildMidnam(editor.ctx.model, editor.catalogues)) ? 0 : 1;
}

// One line per instance of the strip: its 1-based number, value and text.
void PrintInstances(const Mixer& mixer, MixerStrip strip) {
    const Mixer::Strip& s = mixer.strip(strip);
    for (int i = 0; i < MixerInstances(strip); ++i) std::printf("%d\t%d\t%s\n", i + 1, s.values[i], s.texts[i].c_str());
}

// With only a strip, lists its rows. With a ROW, prints that row's value per instance. With
// --master as well, moves the master by DELTA and prints the values again. Every path ends through
// session.close.
int MixerCommand(const CliArgs& args) {
    const char* usage =
        "usage: melkora-cli mixer perf|tone|rhythm [ROW] [--master DELTA] [--mode performance|patch|rhythm]\n"
        "       [--part 1..32] [--key 0..87] [--model XV-88|XV-3080]\n"
        "       [--port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE] [--fault FAULTS]]";
    const auto pos = args.positional(ValueOptions);
    // Takes the strip name and an optional ROW, nothing more.
    if (pos.empty() || pos.size() > 2) return Usage("mixer", usage);
    const struct {
        const char* name;
        MixerStrip strip;
        const char* mode;
    } strips[] = {{"perf", MixerStrip::Performance, "performance"},
                  {"tone", MixerStrip::Tone, "patch"},
                  {"rhythm", MixerStrip::Rhythm, "rhythm"}};
    const auto* chosen = std::find_if(std::begin(strips), std::end(strips), [&](const auto& s) { return pos[0] == s.name; });
    if (chosen == std::end(strips)) return Usage("mixer", "unknown strip '" + pos[0] + "' (perf, tone or rhythm)");
    const MixerStrip strip = chosen->strip;
    const int rows = static_cast<int>(MixerRows(strip).size());
    std::optional<int> row;
    if (pos.size() == 2) {
        row = Number(pos[1]);
        // The ROW must lie within the strip's rows; for example, 5 rows allow 0..4.
        if (!row || *row < 0 || *row >= rows) return Usage("mixer", "ROW takes 0.." + std::to_string(rows - 1));
    }
    std::optional<int> delta;
    if (args.flag("--master")) {
        delta = Number(args.option("--master"));
        // The delta must parse and a ROW must be given; the performance strip is refused.
        if (!delta || !row || strip == MixerStrip::Performance)
            return Usage("mixer", "--master DELTA takes a whole number and a ROW of the tone or rhythm strip");
    }

    // The strip's own mode unless --mode names another.
    CliArgs sessionArgs = args;
    // Appended, not inserted first: option() finds the first match, and any user --mode has
    // already been checked to be absent.
    if (!args.flag("--mode")) sessionArgs.args.insert(sessionArgs.args.end(), {"--mode", chosen->mode});
    CliSession session;
    if (const auto [problem, status] = session.open(sessionArgs, "mixer", true); !problem.empty())
        return Usage("mixer", problem), status;
    Editor& editor = session.editor;

    Mixer mixer(editor);
    if (!row) {
        for (int r = 0; r < rows; ++r) {
            const MixerRange range = MixerRowRange(strip, r, editor);
            const MixerRow& m = MixerRows(strip)[r];
            // Prints index, offset, name, lo, hi and ticks. The name is printed by its length with
            // %.*s, from its data and size.
            std::printf("%d\t%d\t%.*s\t%d\t%d\t%d\n", r, m.offset, static_cast<int>(m.name.size()), m.name.data(), range.lo,
                        range.hi, range.ticks);
        }
        return session.close("mixer");
    }
    mixer.chooseRow(strip, *row);
    PrintInstances(mixer, strip);
    if (!delta) return session.close("mixer");
    // Drops what the session recorded while opening and choosing the row, so only the master
    // move's messages remain.
    session.sent.clear();
    // The master is pressed before it is moved. The target is the current master plus the delta;
    // for example, 10 with -3 asks for 7. The printed value is read back from the strip
    // afterwards.
    mixer.pressMaster(strip);
    mixer.moveMaster(strip, mixer.strip(strip).master + *delta);
    std::printf("master\t%d\n", mixer.strip(strip).master);
    PrintInstances(mixer, strip);
    return session.close("mixer");
}

// The usage text here is what help prints; the script path falls back to the settings line.
const CliCommand namesScript("names-script", "writes the sequencer's patch-name script (settings line 8 or -o FILE)",
                             NamesScript);
const CliCommand midnam("midnam", "writes a MIDI name document of every patch and rhythm set (-o FILE)", Midnam);
const CliCommand mixerCommand("mixer", "the mixer's rows, a row's values per instance, a master move", MixerCommand);

}  // namespace
}  // namespace melkora
