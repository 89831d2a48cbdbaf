// melkora-cli texts / set: the parameter tables and one edit through the
// same operations the windows use.
#include <charconv>
#include <cstdio>
#include <map>

#include "app/cli.h"
#include "app/cli_session.h"
#include "effects/effect_params.h"
#include "ground/typed_name.h"
#include "shell/editor.h"
#include "shell/panel_edits.h"
#include "shell/param_families.h"

namespace melkora {
namespace {

int Usage(const char* command, const std::string& problem) {
    std::fprintf(stderr, "melkora-cli %s: %s\n", command, problem.c_str());
    return 2;
}

// Comma-separated CLI names of every parameter family, for error messages.
std::string BlockNames() {
    std::string names;
    for (const ParamFamily& f : ParamFamilies()) names += (names.empty() ? "" : ", ") + std::string(f.kind->cli);
    return names;
}

// Reports an unknown block as a usage error and returns null; the caller then exits with 2.
const ParamFamily* FamilyArg(const char* command, const std::string& name) {
    const ParamFamily* f = FindParamFamily(name);
    if (!f) Usage(command, "unknown block '" + name + "' (blocks: " + BlockNames() + ")");
    return f;
}

// Effect-type specifications such as mfx:N are tried first; anything else must name a block. The
// model defaults to XV-88 and only feeds the output-assign list. Each offered value from the row's
// lo up to RowMax prints as offset, value and text, and name rows are skipped.
int Texts(const CliArgs& args) {
    const auto pos = args.positional(SessionOptions());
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
    // Families with shownAt are refused, because their texts depend on an effect's type.
    if (family->shownAt)
        return Usage("texts", "the texts of " + pos[0] + " follow the effect's type: see texts mfx:N, chorus:N or reverb:N");
    for (const Row& row : family->kind->rows) {
        if (row.width == Width::Name) continue;
        const int hi = RowMax(row, lists);
        for (int v = row.lo; v <= hi; ++v)
            if (RowOffers(row, v, lists)) std::printf("%d\t%d\t%s\n", row.offset, v, RowText(row, v, lists).c_str());
    }
    return 0;
}

// Block, offset and value syntax are checked before a session opens. The range and offer checks
// come after, because RowMax depends on the session's model. Prints the text the edit showed, then
// closes the session with the edit's messages.
int Set(const CliArgs& args) {
    const auto pos = args.positional(SessionOptions());
    if (pos.size() != 3)
        return Usage("set", "usage: melkora-cli set BLOCK OFFSET VALUE [--mode performance|patch|rhythm] [--part 1..32]\n"
                            "       [--tone 1..4] [--key 0..87] [--channel 1..16] [--model XV-88|XV-3080]\n"
                            "       [--port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE]\n"
                            "       [--fault FAULTS]]");
    const ParamFamily* family = FamilyArg("set", pos[0]);
    if (!family) return 2;
    const auto offset = CliNumber(pos[1]);
    // An offset that does not parse leaves row null, which the check below reports.
    const Row* row = offset ? family->kind->row(*offset) : nullptr;
    // A name row takes text: the name, as a rename box takes it.
    const bool naming = row && row->width == Width::Name && family->applyName;
    if (!row || (row->width == Width::Name && !naming))
        return Usage("set", "offset '" + pos[1] + "' is not a parameter of " + pos[0] + " (see melkora-cli texts " + pos[0] + ")");
    // For a name the value is fixed at 0, and the name comes from TypedName, which returns nothing
    // for characters outside its set.
    const auto value = naming ? std::optional<int>(0) : CliNumber(pos[2]);
    const auto name = naming ? TypedName(pos[2]) : std::nullopt;
    if (naming && !name) return Usage("set", "a name takes printable ASCII characters (32..126) and accented letters only");

    CliSession session;
    if (const auto [problem, status] = session.open(args, "set", true); !problem.empty()) {
        std::fprintf(stderr, "melkora-cli set: %s\n", problem.c_str());
        return status;
    }
    Editor& editor = session.editor;
    // The range depends on the model (--model, or the data folder's settings).
    if (!naming && (!value || *value < row->lo || *value > RowMax(*row, editor.lists)))
        return Usage("set", "value '" + pos[2] + "' is outside " + std::to_string(row->lo) + ".." +
                                std::to_string(RowMax(*row, editor.lists)) + " for offset " + pos[1] + " of " + pos[0]);
    if (!naming && !RowOffers(*row, *value, editor.lists))
        return Usage("set", "value " + pos[2] + " is not offered for offset " + pos[1] + " of " + pos[0] +
                                " (see melkora-cli texts " + pos[0] + ")");

    // Every message the edit sends, not only its data sets.
    std::vector<Bytes> sent;
    // Captures sent by reference, so it is cleared below before sent leaves scope; every return
    // after this point follows that reset.
    editor.link.onSent = [&](const Bytes& m) { sent.push_back(m); };
    // The text is the one the windows are shown (a wave number shows the
    // name from its block's group), the first one at each offset.
    struct ShownText : ViewListener {
        std::map<int, std::string> texts;
        void parameterShown(const ParamShown& s) override {
            // try_emplace keeps the first text per offset, and texts marked displaying are
            // skipped.
            if (!s.displaying) texts.try_emplace(s.offset, s.text);
        }
    } shown;
    editor.events.add(&shown);
    const EditContext& ctx = editor.ctx;
    // The target is the context's current tone, key and part, with the channel from the session.
    const EditTarget target{ctx.currentTone, ctx.currentKey, session.channel, ctx.currentPart};
    const bool applied = naming ? family->applyName(editor, *name) : family->apply(editor, target, *offset, *value);
    editor.events.remove(&shown);
    editor.link.onSent = nullptr;
    if (!applied) return Usage("set", "the value was not accepted");
    // shownAt maps the edited offset to the one whose text is shown. When nothing was shown there,
    // the row's own text for the value is printed.
    const auto text = shown.texts.find(family->shownAt ? family->shownAt(editor, *offset) : *offset);
    std::printf("%s\n", text != shown.texts.end() ? text->second.c_str() : RowText(*row, *value, editor.listSource).c_str());
    // Replaces whatever the session recorded while opening with exactly the edit's messages.
    session.sent = sent;
    return session.close("set");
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
    const auto pos = args.positional(SessionOptions());
    const char* usage = "usage: melkora-cli panel ADDR DATA [ADDR DATA ...] [--mode M] [--part N] [--tone N] [--key K]\n"
                        "       --virtual [--virtual-load FILE] [--virtual-save FILE] [--fault FAULTS]";
    if (pos.empty() || pos.size() % 2 != 0 || !args.flag("--virtual")) return Usage("panel", usage);
    std::vector<std::pair<Address, Bytes>> edits;
    for (std::size_t i = 0; i < pos.size(); i += 2) {
        const auto address = HexBytes(pos[i]);
        const auto data = HexBytes(pos[i + 1]);
        if (!address || address->size() != 4) return Usage("panel", "'" + pos[i] + "' is not an address of 8 hex digits");
        if (!data) return Usage("panel", "'" + pos[i + 1] + "' is not data bytes 00..7F in hex digits");
        edits.push_back({{(*address)[0], (*address)[1], (*address)[2], (*address)[3]}, *data});
    }

    CliSession session;
    if (const auto [problem, status] = session.open(args, "panel"); !problem.empty()) {
        std::fprintf(stderr, "melkora-cli panel: %s\n", problem.c_str());
        return status;
    }
    Editor& editor = session.editor;
    // The instrument's panel turns only what its memory holds.
    for (const auto& [address, data] : edits)
        if (!editor.virtualXV.read(address, static_cast<int>(data.size())))
            return Usage("panel", "the instrument holds no parameter at " + Hex(address, ""));

    struct Shown : ViewListener {
        std::map<int, std::string> texts;  // by buffer image offset
        void parameterShown(const ParamShown& s) override {
            // Keyed by the block's image offset plus the parameter offset; a later text at the
            // same position overwrites an earlier one.
            texts[MemoryImages::ImageOffset(s.ref.area, s.ref.selector, s.ref.block, s.ref.index) + s.offset] = s.text;
        }
        void messageLine(const std::string& text) override { std::printf("%s\n", text.c_str()); }
    } shown;
    editor.events.add(&shown);
    // What the editor's timer does with the queue, reported as it goes.
    editor.dispatcher.onTimerPara = [&] {
        auto& queue = editor.dispatcher.parameterQueue;
        while (!queue.empty()) {
            const Bytes q = std::move(queue.front());
            queue.pop_front();
            // Cleared per queued message, so a position's text comes only from that message.
            shown.texts.clear();
            auto outcomes = ApplyParameter(editor, q);
            // The second system block is not kept from the instrument: ignored.
            if (outcomes.empty()) outcomes.push_back(PanelOutcome{});
            for (const PanelOutcome& o : outcomes) {
                const std::string bytes = Hex(o.bytes, "");
                switch (o.kind) {
                    case PanelOutcome::Applied:
                        // Indexing with [] prints an empty text when nothing was shown at that
                        // position.
                        std::printf("applied\t%d\t%s\t%s\n", o.position, bytes.c_str(), shown.texts[o.position].c_str());
                        break;
                    case PanelOutcome::Stored: std::printf("stored\t%d\t%s\n", o.position, bytes.c_str()); break;
                    case PanelOutcome::ModeChange: std::printf("mode\tperformance\n"); break;
                    case PanelOutcome::Ignored: std::printf("ignored\n"); break;
                }
            }
        }
    };
    // Edits are turned in command-line order.
    for (const auto& [address, data] : edits) editor.virtualXV.PanelEdit(address, data);
    // The session runs with a 500 ms limit before the single drain below.
    session.runUntil(std::chrono::milliseconds(500));
    editor.dispatcher.onTimerPara();  // the editor's 1 ms timer, which nothing runs here
    editor.events.remove(&shown);
    return session.close("panel");
}

// Each command registers itself at static initialisation; embedded newlines and spaces align the
// usage text under help's column.
const CliCommand textsCommand("texts",
                              "BLOCK|mfx:N|chorus:N|reverb:N [--model XV-88|XV-3080]  every value text of a parameter\n"
                              "             block, or of the parameters of one effect type",
                              &Texts);
const CliCommand setCommand(
    "set",
    "BLOCK OFFSET VALUE [--mode M] [--part N] [--tone N] [--key N] [--channel N]\n"
    "             [--port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE] [--fault FAULTS]]\n"
    "             edit one parameter (at a name offset VALUE is the name)",
    &Set);

const CliCommand panelCommand(
    "panel",
    "ADDR DATA [ADDR DATA ...] [--mode M] [--part N] [--tone N] [--key K] --virtual\n"
    "             [--virtual-load FILE] [--virtual-save FILE] [--fault FAULTS]  edits turned on the virtual\n"
    "             instrument's panel (ADDR 8 hex digits, DATA 2 per byte), as the editor takes them",
    &Panel);

}  // namespace

// Two uppercase digits per byte, with gap placed between bytes but not before the first. For
// example, {0x41, 0x10} with " " gives "41 10"; an empty span gives "".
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
