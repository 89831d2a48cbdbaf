// melkora-cli texts / set: the parameter tables and one edit through the
// same operations the windows use.
#include <charconv>
#include <cstdio>
#include <map>

#include "app/cli.h"
#include "device_link/rtmidi_backend.h"
#include "effects/effect_params.h"
#include "memory/bulk_receive.h"
#include "memory/data_files.h"
#include "memory/data_folder.h"
#include "memory/file_io.h"
#include "memory/startup.h"
#include "shell/editor.h"
#include "shell/param_families.h"

namespace melkora {
namespace {

const std::vector<std::string> ValueOptions = {"--mode", "--part",  "--tone",         "--key",         "--channel",
                                               "--model", "--port", "--virtual-load", "--virtual-save"};

int Usage(const char* command, const std::string& problem) {
    std::fprintf(stderr, "melkora-cli %s: %s\n", command, problem.c_str());
    return 2;
}

// A whole decimal number, or nothing.
std::optional<int> Number(const std::string& text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::string BlockNames() {
    std::string names;
    for (const ParamFamily& f : ParamFamilies()) names += (names.empty() ? "" : ", ") + std::string(f.kind->cli);
    return names;
}

const ParamFamily* FamilyArg(const char* command, const std::string& name) {
    const ParamFamily* f = FindParamFamily(name);
    if (!f) Usage(command, "unknown block '" + name + "' (blocks: " + BlockNames() + ")");
    return f;
}

int Texts(const CliArgs& args) {
    const auto pos = args.positional(ValueOptions);
    if (pos.size() != 1)
        return Usage("texts", "usage: melkora-cli texts BLOCK|mfx:N|chorus:N|reverb:N [--model XV-88|XV-3080]");
    const std::string model = args.option("--model", "XV-88");
    if (model != "XV-88" && model != "XV-3080") return Usage("texts", "unknown model '" + model + "'");
    ValueLists lists;
    lists.rebuildOutputAssignList(model);
    if (const auto lines = EffectTypeTexts(pos[0], lists)) {
        for (const std::string& line : *lines) std::printf("%s\n", line.c_str());
        return 0;
    }
    const ParamFamily* family = FamilyArg("texts", pos[0]);
    if (!family) return 2;
    if (family->shownAt)
        return Usage("texts", "the texts of " + pos[0] + " follow the effect's type: see texts mfx:N, chorus:N or reverb:N");
    for (const Row& row : family->kind->rows) {
        if (row.width == Width::Name) continue;
        const int hi = RowMax(row, lists);
        for (int v = row.lo; v <= hi; ++v) std::printf("%d\t%d\t%s\n", row.offset, v, RowText(row, v, lists).c_str());
    }
    return 0;
}

struct IntOption {
    const char* name;
    int lo, hi;
    int* target;
};

int Set(const CliArgs& args) {
    const auto pos = args.positional(ValueOptions);
    if (pos.size() != 3)
        return Usage("set", "usage: melkora-cli set BLOCK OFFSET VALUE [--mode performance|patch|rhythm] [--part 1..32]\n"
                            "       [--tone 1..4] [--key 0..87] [--channel 1..16] [--port NAME | --virtual\n"
                            "       [--virtual-load FILE] [--virtual-save FILE]]");
    const ParamFamily* family = FamilyArg("set", pos[0]);
    if (!family) return 2;
    const auto offset = Number(pos[1]);
    const Row* row = offset ? family->kind->row(*offset) : nullptr;
    if (!row || row->width == Width::Name)
        return Usage("set", "offset '" + pos[1] + "' is not a parameter of " + pos[0] + " (see melkora-cli texts " + pos[0] + ")");
    const auto value = Number(pos[2]);

    int mode = PerformanceMode, part = 1, tone = 1, key = 0, channel = 1;
    const std::string modeName = args.option("--mode", "performance");
    if (modeName == "patch") mode = PatchMode;
    else if (modeName == "rhythm") mode = RhythmMode;
    else if (modeName != "performance") return Usage("set", "unknown mode '" + modeName + "'");
    const IntOption ints[] = {{"--part", 1, 32, &part}, {"--tone", 1, 4, &tone}, {"--key", 0, 87, &key},
                              {"--channel", 1, 16, &channel}};
    for (const IntOption& o : ints) {
        if (!args.flag(o.name)) continue;
        const auto n = Number(args.option(o.name));
        if (!n || *n < o.lo || *n > o.hi)
            return Usage("set", std::string(o.name) + " takes " + std::to_string(o.lo) + ".." + std::to_string(o.hi));
        *o.target = *n;
    }
    const bool useVirtual = args.flag("--virtual");
    const std::string portName = args.option("--port");
    const std::string load = args.option("--virtual-load"), save = args.option("--virtual-save");
    if (useVirtual && !portName.empty()) return Usage("set", "use either --port or --virtual");
    if (!useVirtual && (!load.empty() || !save.empty())) return Usage("set", "--virtual-load and --virtual-save need --virtual");
    std::optional<FileKind> saveKind;
    if (!save.empty()) {
        const auto dot = save.rfind('.');
        saveKind = dot == std::string::npos ? std::nullopt : KindForExtension(save.substr(dot + 1));
        if (!saveKind) return Usage("set", "cannot tell the data file kind of '" + save + "' from its extension");
    }

    RtMidiBackend hardware;
    Editor editor;
    std::string error;
    if (!PrepareDataFolder(args.dataDir, editor.dataFolder, &error)) return Usage("set", error);
    for (const std::string& problem : StartUp(editor)) std::fprintf(stderr, "melkora-cli set: %s\n", problem.c_str());
    // The range depends on the model the data folder's settings chose.
    if (!value || *value < row->lo || *value > RowMax(*row, editor.lists))
        return Usage("set", "value '" + pos[2] + "' is outside " + std::to_string(row->lo) + ".." +
                                std::to_string(RowMax(*row, editor.lists)) + " for offset " + pos[1] + " of " + pos[0]);

    if (useVirtual || !portName.empty()) {
        if (!load.empty()) {
            const auto bytes = ReadFileBytes(load, &error);
            if (!bytes) return Usage("set", "cannot read " + load + ": " + error);
            if (!editor.virtualXV.LoadDataFile(*bytes, editor.ctx))
                return Usage("set", load + " is not a data file (" + std::to_string(bytes->size()) + " bytes)");
        }
        if (!useVirtual) editor.midiSystem.addBackend(&hardware, true);
        const std::string name = useVirtual ? VirtualInstrument::PortName : portName;
        if (!OpenInstrumentPorts(editor, name, &error)) {
            std::fprintf(stderr, "melkora-cli set: %s\n", error.c_str());
            return 1;
        }
    }

    editor.ctx.mode = mode;
    editor.ctx.currentPart = part - 1;
    editor.ctx.currentTone = tone - 1;
    editor.ctx.currentSKey = key;
    editor.ctx.currentKey = key;
    std::vector<Bytes> sent;
    editor.link.onSent = [&](const Bytes& m) { sent.push_back(m); };
    // The text is the one the windows are shown (a wave number shows the
    // name from its block's group), the first one at each offset.
    struct ShownText : ViewListener {
        std::map<int, std::string> texts;
        void parameterShown(const ParamShown& s) override {
            if (!s.displaying) texts.try_emplace(s.offset, s.text);
        }
    } shown;
    editor.events.add(&shown);
    const EditTarget target{tone - 1, key, channel - 1, part - 1};
    const bool applied = family->apply(editor, target, *offset, *value);
    editor.events.remove(&shown);
    if (!applied) return Usage("set", "the value was not accepted");
    editor.link.onSent = nullptr;
    const auto text = shown.texts.find(family->shownAt ? family->shownAt(editor, *offset) : *offset);
    std::printf("%s\n", text != shown.texts.end() ? text->second.c_str() : RowText(*row, *value, editor.listSource).c_str());
    for (const Bytes& m : sent) {
        std::string line;
        for (std::uint8_t b : m) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%s%02X", line.empty() ? "" : " ", b);
            line += hex;
        }
        std::printf("%s\n", line.c_str());
    }
    if (useVirtual) {
        RunUntilQuiet(editor, true, std::chrono::milliseconds(500));
        if (saveKind) {
            const Bytes content = BuildDataFile(editor.virtualXV.memory, editor.ctx, *saveKind);
            if (!WriteFileAtomic(save, std::span<const std::uint8_t>(content), &error)) {
                std::fprintf(stderr, "melkora-cli set: cannot write %s: %s\n", save.c_str(), error.c_str());
                return 1;
            }
        }
    }
    int status = 0;
    for (const std::string& problem : ShutDown(editor)) {
        std::fprintf(stderr, "melkora-cli set: %s\n", problem.c_str());
        status = 1;
    }
    return status;
}

const CliCommand textsCommand("texts",
                              "BLOCK|mfx:N|chorus:N|reverb:N [--model XV-88|XV-3080]  every value text of a parameter\n"
                              "             block, or of the parameters of one effect type",
                              &Texts);
const CliCommand setCommand(
    "set",
    "BLOCK OFFSET VALUE [--mode M] [--part N] [--tone N] [--key N] [--channel N]\n"
    "             [--port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE]]  edit one parameter",
    &Set);

}  // namespace
}  // namespace melkora
