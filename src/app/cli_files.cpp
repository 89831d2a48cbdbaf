// melkora-cli convert: data files to .syx files and back.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/cli.h"
#include "device_link/sysex.h"
#include "ground/address_map.h"
#include "memory/data_file_ops.h"
#include "memory/data_files.h"
#include "memory/file_io.h"
#include "memory/syx_exchange.h"
#include "shell/editor.h"

namespace melkora {
namespace {

// Maps a --kind word to its file kind by the nine names here. Any other word is passed to
// KindForExtension, so a file extension also works as a kind, and that function's answer decides
// whether the word is known.
std::optional<FileKind> KindByName(const std::string& name) {
    static const std::pair<const char*, FileKind> names[] = {
        {"user", FileKind::AllUserData},        {"buffer", FileKind::Buffer},
        {"performances", FileKind::PerformanceBank}, {"patches", FileKind::PatchBank},
        {"rhythms", FileKind::RhythmBank},      {"performance", FileKind::SinglePerformance},
        {"patch", FileKind::SinglePatch},       {"rhythm", FileKind::SingleRhythm},
        {"system", FileKind::System},
    };
    for (const auto& [n, k] : names)
        if (name == n) return k;
    return KindForExtension(name);
}

// Returns the text after the last dot of the path's final component, without the dot. It is empty
// when there is no dot or the last dot sits in a directory name: "a.d/file" gives "" because the
// dot comes before the slash, and "x/y.syx" gives "syx".
std::string Extension(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

// The model an extension belongs to when only one model uses it.
std::string ModelOfExtension(const std::string& ext, FileKind kind) {
    // Only the given extension is lower-cased; the results of KindExtension are compared as they
    // are returned.
    std::string lower = ext;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // When both models use the same extension for this kind, the extension cannot tell them apart,
    // so nothing is returned and the caller falls back to its default model.
    if (KindExtension(kind, "XV-88") == KindExtension(kind, "XV-3080")) return {};
    if (lower == KindExtension(kind, "XV-88")) return "XV-88";
    if (lower == KindExtension(kind, "XV-3080")) return "XV-3080";
    return {};
}

// Mode and part under which a single patch or rhythm set is taken from, or
// put into, a buffer slot: the performance part's slot, or the mode slot.
void SetSlot(EditContext& ctx, FileKind kind, int part) {
    // Parts 1..32 choose that performance part's slot, stored 0-based, so --part 3 sets
    // currentPart to 2. Any other number picks the mode slot by kind. That includes the 0 that
    // atoi gives for text that is not a number.
    if (part >= 1 && part <= 32) {
        ctx.mode = PerformanceMode;
        ctx.currentPart = part - 1;
    } else {
        ctx.mode = kind == FileKind::SingleRhythm ? RhythmMode : PatchMode;
    }
}

// Every convert error ends with status 2, the same as the usage error.
int Fail(const std::string& text) {
    std::fprintf(stderr, "melkora-cli convert: %s\n", text.c_str());
    return 2;
}

// Converts a data file to .syx. The kind comes from --kind, else from the byte count, else from
// the input's extension. The layout is then taken from the byte count under the slot that --part
// chose.
int DataToSyx(const std::string& in, const std::string& out, const Bytes& bytes, const CliArgs& cli) {
    const std::string kindName = cli.option("--kind");
    std::optional<FileKind> kind = kindName.empty() ? KindForLength(bytes.size()) : KindByName(kindName);
    if (!kind && kindName.empty()) kind = KindForExtension(Extension(in));
    if (!kind) return Fail(kindName.empty() ? "no data file has " + std::to_string(bytes.size()) + " bytes" : "unknown kind " + kindName);
    EditContext ctx;
    SetSlot(ctx, *kind, std::atoi(cli.option("--part", "0").c_str()));
    const auto layout = LayoutForLength(bytes.size(), ctx);
    // The kind the length implies must equal the chosen kind. So a --kind or extension naming
    // another kind than the length is refused here instead of being written with a mismatched
    // layout.
    if (!layout || KindForLength(bytes.size()) != kind)
        return Fail(std::string(KindDescription(*kind)) + " files do not have " + std::to_string(bytes.size()) + " bytes");
    // SysEx data bytes are 7-bit, so a byte above 7F cannot be carried inside a data set message.
    if (!SevenBit(bytes)) return Fail(in + " holds bytes above 7F, which no data file holds");
    std::string error;
    // The messages carry DefaultDeviceId; no convert option changes it.
    if (!WriteFileAtomic(out, DataFileToSyx(bytes, *layout, DefaultDeviceId), &error)) return Fail(out + ": " + error);
    return 0;
}

// Converts .syx to a data file. The messages are loaded into a fresh Editor's images, and the
// requested kind of data file is built from them. The model comes from --model, else from the
// output extension when only one model uses it, else XV-88.
int SyxToData(const std::string& in, const std::string& out, const Bytes& bytes, const CliArgs& cli) {
    const std::string kindName = cli.option("--kind");
    const std::string outExt = Extension(out);
    const std::optional<FileKind> kind = kindName.empty() ? KindForExtension(outExt) : KindByName(kindName);
    if (!kind) return Fail(kindName.empty() ? "cannot tell the kind from '" + out + "' (use --kind)" : "unknown kind " + kindName);
    Editor editor;
    std::string model = cli.option("--model");
    if (model.empty()) model = ModelOfExtension(outExt, *kind);
    editor.ctx.model = model.empty() ? "XV-88" : model;
    // The whole file is checked first: a damaged one is converted only in
    // part, and only when asked to.
    const SyxLoadResult check = LoadSyx(bytes, {});
    // With an empty callback this pass only checks the file; loaded counts the data set messages
    // found.
    if (check.loaded == 0) return Fail(in + ": no data set messages");
    if (!check.problems.empty() && !cli.flag("--partial"))
        return Fail(in + " is damaged (" + check.problems.front().text() +
                    (check.problems.size() > 1 ? ", and " + std::to_string(check.problems.size() - 1) + " more" : "") +
                    "); nothing converted (--partial converts its good messages)");
    for (const SyxProblem& p : check.problems) std::fprintf(stderr, "%s: %s\n", in.c_str(), p.text().c_str());
    // Which buffer slots the messages fill, so a single patch or rhythm set is taken from where it went.
    std::set<std::pair<Area, int>> slots;
    // This is the second pass. Each message's bytes 6..9 are decoded as an address so the filled
    // (area, selector) slots are known, and the message is loaded into the editor.
    LoadSyx(bytes, [&](std::span<const std::uint8_t> m) {
        if (const auto loc = DecodeAddress({m[6], m[7], m[8], m[9]})) slots.insert({loc->ref.area, loc->ref.selector});
        // What the editor's own load reports beyond damage: parameters that apply nowhere.
        for (SyxProblem p : LoadSyxIntoEditor(editor, m).problems) {
            // The editor's problems carry no position, so one is rebuilt. The message number is
            // one plus the F0 bytes before this message, so the first message is 1, and the offset
            // is its distance from the start of the file.
            p.message = 1 + static_cast<int>(std::count(bytes.data(), m.data(), 0xF0));
            p.offset = static_cast<std::size_t>(m.data() - bytes.data());
            std::fprintf(stderr, "%s: %s\n", in.c_str(), p.text().c_str());
        }
    });
    // Without --part, the first filled slot below ModeSlot in the matching area becomes the part.
    // The set is ordered by area and then selector, so this is the lowest selector: selector 4
    // gives part 5.
    int part = std::atoi(cli.option("--part", "0").c_str());
    const Area slotArea = *kind == FileKind::SingleRhythm ? Area::RhythmSlot : Area::PatchSlot;
    if (part == 0)
        for (const auto& [area, sel] : slots)
            if (area == slotArea && sel < ModeSlot) {
                part = sel + 1;
                break;
            }
    SetSlot(editor.ctx, *kind, part);
    // Checks whether any message reached a record of this kind's layout. Otherwise the output
    // would be built from images that no message filled.
    bool holdsKind = false;
    for (const FileRecord& rec : RecordsOfLayout(LayoutForKind(*kind, editor.ctx)))
        holdsKind |= slots.count({rec.area, rec.selector}) > 0;
    if (!holdsKind) return Fail(in + " holds no data of a " + std::string(KindDescription(*kind)) + " file");
    const Bytes content = BuildDataFile(editor.images, editor.ctx, *kind);
    std::string error;
    if (!WriteFileAtomic(out, std::span<const std::uint8_t>(content), &error)) return Fail(out + ": " + error);
    return 0;
}

int Convert(const CliArgs& cli) {
    const auto pos = cli.positional({"--kind", "--model", "--part"});
    if (pos.size() != 2) {
        std::fprintf(stderr, "usage: melkora-cli convert IN OUT [--kind K] [--model XV-88|XV-3080] [--part 1..32] [--partial]\n");
        return 2;
    }
    const std::string model = cli.option("--model");
    if (!model.empty() && model != "XV-88" && model != "XV-3080") return Fail("unknown model '" + model + "'");
    const std::string& in = pos[0];
    const std::string& out = pos[1];
    std::string error;
    // Reading is capped at 16 MiB (16 * 1024 * 1024 bytes).
    const auto bytes = ReadFileBytes(in, &error, 16u * 1024u * 1024u);
    if (!bytes) return Fail(in + ": " + error);
    const bool inSyx = LooksLikeSyx(*bytes);
    // Refuses when both sides are .syx or both are data files: the output must be a .syx path
    // exactly when the input is not .syx.
    if (inSyx == IsSyxPath(out)) return Fail("convert needs one data file and one .syx file");
    return inSyx ? SyxToData(in, out, *bytes, cli) : DataToSyx(in, out, *bytes, cli);
}

const CliCommand convertCommand{
    "convert",
    "IN OUT [--kind K] [--model M] [--part N] [--partial]  data file <-> .syx (kind from the length or\n"
    "             extension; K: user buffer performances patches rhythms performance patch rhythm system, or an\n"
    "             extension); a damaged .syx is refused unless --partial converts its good messages",
    Convert};

}  // namespace
}  // namespace melkora
