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
#include "ground/typed_name.h"
#include "shell/editor.h"
#include "shell/panel_edits.h"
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

// The editing position an edit is made at: --mode, --part, --tone, --key, --channel.
struct Position {
    int mode = PerformanceMode, part = 1, tone = 1, key = 0, channel = 1;
};

std::optional<Position> ParsePosition(const CliArgs& args, const char* command) {
    Position p;
    const std::string modeName = args.option("--mode", "performance");
    if (modeName == "patch") p.mode = PatchMode;
    else if (modeName == "rhythm") p.mode = RhythmMode;
    else if (modeName != "performance") return Usage(command, "unknown mode '" + modeName + "'"), std::nullopt;
    const IntOption ints[] = {{"--part", 1, 32, &p.part}, {"--tone", 1, 4, &p.tone}, {"--key", 0, 87, &p.key},
                              {"--channel", 1, 16, &p.channel}};
    for (const IntOption& o : ints) {
        if (!args.flag(o.name)) continue;
        const auto n = Number(args.option(o.name));
        if (!n || *n < o.lo || *n > o.hi)
            return Usage(command, std::string(o.name) + " takes " + std::to_string(o.lo) + ".." + std::to_string(o.hi)),
                   std::nullopt;
        *o.target = *n;
    }
    return p;
}

void SetPosition(Editor& editor, const Position& p) {
    editor.ctx.mode = p.mode;
    editor.ctx.currentPart = p.part - 1;
    editor.ctx.currentTone = p.tone - 1;
    editor.ctx.currentSKey = p.key;
    editor.ctx.currentKey = p.key;
}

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
    // A name row takes text: the name, as a rename box takes it.
    const bool naming = row && row->width == Width::Name && family->applyName;
    if (!row || (row->width == Width::Name && !naming))
        return Usage("set", "offset '" + pos[1] + "' is not a parameter of " + pos[0] + " (see melkora-cli texts " + pos[0] + ")");
    const auto value = naming ? std::optional<int>(0) : Number(pos[2]);
    const auto name = naming ? TypedName(pos[2]) : std::nullopt;
    if (naming && !name) return Usage("set", "a name takes printable ASCII characters (32..126) only");

    const auto position = ParsePosition(args, "set");
    if (!position) return 2;
    const auto [mode, part, tone, key, channel] = *position;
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
    if (!naming && (!value || *value < row->lo || *value > RowMax(*row, editor.lists)))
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

    SetPosition(editor, *position);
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
    const bool applied = naming ? family->applyName(editor, *name) : family->apply(editor, target, *offset, *value);
    editor.events.remove(&shown);
    if (!applied) return Usage("set", "the value was not accepted");
    editor.link.onSent = nullptr;
    const auto text = shown.texts.find(family->shownAt ? family->shownAt(editor, *offset) : *offset);
    std::printf("%s\n", text != shown.texts.end() ? text->second.c_str() : RowText(*row, *value, editor.listSource).c_str());
    for (const Bytes& m : sent) std::printf("%s\n", Hex(m, " ").c_str());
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

// Bytes from hexadecimal digits, two per byte, each at most 7F.
std::optional<Bytes> HexBytes(const std::string& text) {
    if (text.empty() || text.size() % 2 != 0) return std::nullopt;
    Bytes out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned v = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, v, 16);
        if (ec != std::errc() || end != text.data() + i + 2 || v > 0x7F) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

// Edits turned on the virtual instrument's panel, received by the editor as
// from the wire: what became of each parameter, and what the editor sent.
int Panel(const CliArgs& args) {
    const auto pos = args.positional(ValueOptions);
    const char* usage = "usage: melkora-cli panel ADDR DATA [ADDR DATA ...] [--mode M] [--part N] [--tone N] [--key K]\n"
                        "       --virtual [--virtual-load FILE] [--virtual-save FILE]";
    if (pos.empty() || pos.size() % 2 != 0 || !args.flag("--virtual")) return Usage("panel", usage);
    std::vector<std::pair<Address, Bytes>> edits;
    for (std::size_t i = 0; i < pos.size(); i += 2) {
        const auto address = HexBytes(pos[i]);
        const auto data = HexBytes(pos[i + 1]);
        if (!address || address->size() != 4) return Usage("panel", "'" + pos[i] + "' is not an address of 8 hex digits");
        if (!data) return Usage("panel", "'" + pos[i + 1] + "' is not data bytes 00..7F in hex digits");
        edits.push_back({{(*address)[0], (*address)[1], (*address)[2], (*address)[3]}, *data});
    }
    const auto position = ParsePosition(args, "panel");
    if (!position) return 2;
    const std::string load = args.option("--virtual-load"), save = args.option("--virtual-save");
    std::optional<FileKind> saveKind;
    if (!save.empty()) {
        const auto dot = save.rfind('.');
        saveKind = dot == std::string::npos ? std::nullopt : KindForExtension(save.substr(dot + 1));
        if (!saveKind) return Usage("panel", "cannot tell the data file kind of '" + save + "' from its extension");
    }

    Editor editor;
    std::string error;
    if (!PrepareDataFolder(args.dataDir, editor.dataFolder, &error)) return Usage("panel", error);
    for (const std::string& problem : StartUp(editor)) std::fprintf(stderr, "melkora-cli panel: %s\n", problem.c_str());
    if (!load.empty()) {
        const auto bytes = ReadFileBytes(load, &error);
        if (!bytes || !editor.virtualXV.LoadDataFile(*bytes, editor.ctx))
            return Usage("panel", "cannot load " + load + (bytes ? " (not a data file)" : ": " + error));
    }
    if (!OpenInstrumentPorts(editor, VirtualInstrument::PortName, &error)) {
        std::fprintf(stderr, "melkora-cli panel: %s\n", error.c_str());
        return 1;
    }
    SetPosition(editor, *position);

    struct Shown : ViewListener {
        std::map<int, std::string> texts;  // by buffer image offset
        void parameterShown(const ParamShown& s) override {
            texts[MemoryImages::ImageOffset(s.ref.area, s.ref.selector, s.ref.block, s.ref.index) + s.offset] = s.text;
        }
        void messageLine(const std::string& text) override { std::printf("%s\n", text.c_str()); }
    } shown;
    editor.events.add(&shown);
    std::vector<Bytes> sent;
    editor.link.onSent = [&](const Bytes& m) { sent.push_back(m); };
    // What the editor's timer does with the queue, reported as it goes.
    editor.dispatcher.onTimerPara = [&] {
        auto& queue = editor.dispatcher.parameterQueue;
        while (!queue.empty()) {
            const Bytes q = std::move(queue.front());
            queue.pop_front();
            shown.texts.clear();
            for (const PanelOutcome& o : ApplyParameter(editor, q)) {
                const std::string bytes = Hex(o.bytes, "");
                switch (o.kind) {
                    case PanelOutcome::Applied:
                        std::printf("applied\t%d\t%s\t%s\n", o.position, bytes.c_str(), shown.texts[o.position].c_str());
                        break;
                    case PanelOutcome::Stored: std::printf("stored\t%d\t%s\n", o.position, bytes.c_str()); break;
                    case PanelOutcome::ModeChange: std::printf("mode\tperformance\n"); break;
                    case PanelOutcome::Ignored: std::printf("ignored\n"); break;
                }
            }
        }
    };
    for (const auto& [address, data] : edits) editor.virtualXV.PanelEdit(address, data);
    RunUntilQuiet(editor, true, std::chrono::milliseconds(500));
    editor.dispatcher.onTimerPara();  // the editor's 1 ms timer, which nothing runs here
    editor.events.remove(&shown);
    editor.link.onSent = nullptr;
    for (const Bytes& m : sent) std::printf("%s\n", Hex(m, " ").c_str());
    if (saveKind && !WriteFileAtomic(save, BuildDataFile(editor.virtualXV.memory, editor.ctx, *saveKind), &error)) {
        std::fprintf(stderr, "melkora-cli panel: cannot write %s: %s\n", save.c_str(), error.c_str());
        return 1;
    }
    int status = 0;
    for (const std::string& problem : ShutDown(editor)) {
        std::fprintf(stderr, "melkora-cli panel: %s\n", problem.c_str());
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
    "             [--port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE]]  edit one parameter\n"
    "             (at a name offset VALUE is the name)",
    &Set);

const CliCommand panelCommand(
    "panel",
    "ADDR DATA [ADDR DATA ...] [--mode M] [--part N] [--tone N] [--key K] --virtual\n"
    "             [--virtual-load FILE] [--virtual-save FILE]  edits turned on the virtual instrument's\n"
    "             panel (ADDR 8 hex digits, DATA 2 per byte), as the editor takes them",
    &Panel);

}  // namespace

std::string Hex(std::span<const std::uint8_t> bytes, const char* gap) {
    std::string text;
    for (std::uint8_t b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%s%02X", text.empty() ? "" : gap, b);
        text += hex;
    }
    return text;
}

}  // namespace melkora
