// melkora-cli names-script / midnam / mixer: the sequencer name files, and
// the mixer's rows and master as the mixer panel shows and moves them.
#include <charconv>
#include <cstdio>

#include "app/cli.h"
#include "library/cubase_script.h"
#include "library/midnam.h"
#include "memory/data_folder.h"
#include "memory/file_io.h"
#include "memory/startup.h"
#include "mixer/mixer_model.h"
#include "shell/editor.h"

namespace melkora {
namespace {

const std::vector<std::string> ValueOptions = {"--model", "-o", "--master", "--mode", "--part", "--key"};

int Usage(const char* command, const std::string& problem) {
    std::fprintf(stderr, "melkora-cli %s: %s\n", command, problem.c_str());
    return 2;
}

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
    std::string error;
    if (!PrepareDataFolder(args.dataDir, editor.dataFolder, &error)) return Usage(command, error), false;
    for (const std::string& problem : StartUp(editor)) std::fprintf(stderr, "melkora-cli %s: %s\n", command, problem.c_str());
    if (args.flag("--model")) {
        const std::string model = args.option("--model");
        if (model != "XV-88" && model != "XV-3080") return Usage(command, "unknown model '" + model + "'"), false;
        editor.ctx.model = model;
        editor.lists.rebuildOutputAssignList(model);
    }
    return true;
}

bool Write(const char* command, const std::string& path, const std::string& text) {
    std::string error;
    if (WriteFileAtomic(path, std::string_view(text), &error)) return true;
    std::fprintf(stderr, "melkora-cli %s: cannot write %s: %s\n", command, path.c_str(), error.c_str());
    return false;
}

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
    const std::string path = args.option("-o");
    if (path.empty() || !args.positional(ValueOptions).empty())
        return Usage("midnam", "usage: melkora-cli midnam [--model XV-88|XV-3080] -o FILE");
    Editor editor;
    if (!Start(editor, args, "midnam")) return 2;
    return Write("midnam", path, BuildMidnam(editor.ctx.model, editor.catalogues)) ? 0 : 1;
}

void PrintInstances(const Mixer& mixer, MixerStrip strip) {
    const Mixer::Strip& s = mixer.strip(strip);
    for (int i = 0; i < MixerInstances(strip); ++i) std::printf("%d\t%d\t%s\n", i + 1, s.values[i], s.texts[i].c_str());
}

int MixerCommand(const CliArgs& args) {
    const char* usage =
        "usage: melkora-cli mixer perf|tone|rhythm [ROW] [--master DELTA] [--mode performance|patch|rhythm]\n"
        "       [--part 1..32] [--key 0..87] [--model XV-88|XV-3080]";
    const auto pos = args.positional(ValueOptions);
    if (pos.empty() || pos.size() > 2) return Usage("mixer", usage);
    const struct {
        const char* name;
        MixerStrip strip;
        int mode;
    } strips[] = {{"perf", MixerStrip::Performance, PerformanceMode},
                  {"tone", MixerStrip::Tone, PatchMode},
                  {"rhythm", MixerStrip::Rhythm, RhythmMode}};
    const auto* chosen = std::find_if(std::begin(strips), std::end(strips), [&](const auto& s) { return pos[0] == s.name; });
    if (chosen == std::end(strips)) return Usage("mixer", "unknown strip '" + pos[0] + "' (perf, tone or rhythm)");
    const MixerStrip strip = chosen->strip;
    const int rows = static_cast<int>(MixerRows(strip).size());
    std::optional<int> row;
    if (pos.size() == 2) {
        row = Number(pos[1]);
        if (!row || *row < 0 || *row >= rows) return Usage("mixer", "ROW takes 0.." + std::to_string(rows - 1));
    }
    std::optional<int> delta;
    if (args.flag("--master")) {
        delta = Number(args.option("--master"));
        if (!delta || !row || strip == MixerStrip::Performance)
            return Usage("mixer", "--master DELTA takes a whole number and a ROW of the tone or rhythm strip");
    }

    Editor editor;
    if (!Start(editor, args, "mixer")) return 2;
    editor.ctx.mode = chosen->mode;
    if (args.flag("--mode")) {
        const std::string mode = args.option("--mode");
        if (mode == "performance") editor.ctx.mode = PerformanceMode;
        else if (mode == "patch") editor.ctx.mode = PatchMode;
        else if (mode == "rhythm") editor.ctx.mode = RhythmMode;
        else return Usage("mixer", "unknown mode '" + mode + "'");
    }
    const struct {
        const char* name;
        int lo, hi;
        int* target;
        int base;
    } ints[] = {{"--part", 1, 32, &editor.ctx.currentPart, 1}, {"--key", 0, 87, &editor.ctx.currentKey, 0}};
    for (const auto& o : ints) {
        if (!args.flag(o.name)) continue;
        const auto n = Number(args.option(o.name));
        if (!n || *n < o.lo || *n > o.hi)
            return Usage("mixer", std::string(o.name) + " takes " + std::to_string(o.lo) + ".." + std::to_string(o.hi));
        *o.target = *n - o.base;
    }

    Mixer mixer(editor);
    if (!row) {
        for (int r = 0; r < rows; ++r) {
            const MixerRange range = MixerRowRange(strip, r, editor);
            const MixerRow& m = MixerRows(strip)[r];
            std::printf("%d\t%d\t%.*s\t%d\t%d\t%d\n", r, m.offset, static_cast<int>(m.name.size()), m.name.data(), range.lo,
                        range.hi, range.ticks);
        }
        return 0;
    }
    std::vector<Bytes> sent;
    editor.link.onSent = [&](const Bytes& m) { sent.push_back(m); };
    mixer.chooseRow(strip, *row);
    PrintInstances(mixer, strip);
    if (!delta) return 0;
    mixer.pressMaster(strip);
    mixer.moveMaster(strip, mixer.strip(strip).master + *delta);
    std::printf("master\t%d\n", mixer.strip(strip).master);
    PrintInstances(mixer, strip);
    for (const Bytes& m : sent) std::printf("%s\n", Hex(m).c_str());
    editor.link.onSent = nullptr;
    int status = 0;
    for (const std::string& problem : ShutDown(editor)) {
        std::fprintf(stderr, "melkora-cli mixer: %s\n", problem.c_str());
        status = 1;
    }
    return status;
}

const CliCommand namesScript("names-script", "writes the sequencer's patch-name script (settings line 8 or -o FILE)",
                             NamesScript);
const CliCommand midnam("midnam", "writes a MIDI name document of every patch and rhythm set (-o FILE)", Midnam);
const CliCommand mixerCommand("mixer", "the mixer's rows, a row's values per instance, a master move", MixerCommand);

}  // namespace
}  // namespace melkora
