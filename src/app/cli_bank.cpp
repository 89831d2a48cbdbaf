// melkora-cli bank: a bank window's grid without the window. Prints the rows
// of a bank, and as the window does selects a row on the instrument, renames
// a user entry, or first receives every user name from the instrument.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/cli.h"
#include "catalogues/value_lists.h"
#include "device_link/rtmidi_backend.h"
#include "library/bank_browser.h"
#include "memory/bulk_receive.h"
#include "memory/data_files.h"
#include "memory/data_folder.h"
#include "memory/file_io.h"
#include "memory/startup.h"
#include "shell/editor.h"

namespace melkora {
namespace {

constexpr auto AnswerSilence = std::chrono::milliseconds(3000);
constexpr const char* Usage =
    "usage: melkora-cli bank --what patch|performance|rhythm [--bank LABEL] [--select ROW] [--rename ROW NAME]\n"
    "         [--receive-names] [--port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE]]";

int Fail(const std::string& text, int status = 2) {
    std::fprintf(stderr, "melkora-cli bank: %s\n", text.c_str());
    return status;
}

std::optional<int> Number(const std::string& text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string Trimmed(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// The two values after `name`, as in "--rename 5 Pad".
std::optional<std::pair<std::string, std::string>> TwoValues(const CliArgs& args, const std::string& name) {
    for (std::size_t i = 0; i + 2 < args.args.size(); ++i)
        if (args.args[i] == name) return std::pair(args.args[i + 1], args.args[i + 2]);
    return std::nullopt;
}

// Counts the user names arriving until the last entry's.
struct NameWatch : ViewListener {
    Area area;
    bool lastArrived = false;
    explicit NameWatch(Area a) : area(a) {}
    void userNameChanged(Area a, int n) override {
        if (a == area && n == LayoutOf(area).selectors - 1) lastArrived = true;
    }
};

void PrintRows(const Editor& editor, BankKind kind, const std::vector<BankEntry>& rows) {
    for (const BankEntry& e : rows) {
        const std::string name = Trimmed(BankRowName(editor.catalogues, kind, e));
        if (kind == BankKind::Performance) {
            std::printf("%s\t%s\n", e.number.c_str(), name.c_str());
            continue;
        }
        std::printf("%s\t%s\t%s", e.label.c_str(), e.number.c_str(), name.c_str());
        if (kind == BankKind::Patch) std::printf("\t%s", BankRowCategory(editor.catalogues, editor.lists, e).c_str());
        std::printf("\n");
    }
}

int Bank(const CliArgs& args) {
    const std::string what = args.option("--what");
    std::optional<BankKind> kind;
    if (what == "patch") kind = BankKind::Patch;
    if (what == "performance") kind = BankKind::Performance;
    if (what == "rhythm") kind = BankKind::Rhythm;
    if (!kind) return Fail(Usage);

    RtMidiBackend hardware;  // outlives the editor's open ports
    Editor editor;
    // The settings name the expansion boards, whose banks the rows read.
    std::string error;
    if (!PrepareDataFolder(args.dataDir, editor.dataFolder, &error)) return Fail(error);
    for (const std::string& p : StartUp(editor)) std::fprintf(stderr, "melkora-cli bank: %s\n", p.c_str());
    const std::string label = args.option("--bank", "USER");
    const auto choice = BankByLabel(*kind, label, editor.lists);
    if (!choice) return Fail("no bank '" + label + "' in the " + what + " banks");
    const std::vector<BankEntry> rows = BankRows(*kind, choice->bank, choice->item, editor.boards, editor.lists);

    auto rowOption = [&](const std::string& text) -> std::optional<int> {
        const auto n = Number(text);
        return n && *n >= 0 && *n < static_cast<int>(rows.size()) ? n : std::nullopt;
    };
    std::optional<int> select, renameRow;
    std::string newName;
    if (args.flag("--select")) {
        select = rowOption(args.option("--select"));
        if (!select) return Fail("--select takes a row 0.." + std::to_string(rows.size() - 1) + " of " + label);
    }
    if (args.flag("--rename")) {
        const auto values = TwoValues(args, "--rename");
        if (!values) return Fail("--rename takes a row and a name");
        if (choice->bank != PatchBank::User) return Fail("only the user bank's entries are renamed");
        renameRow = rowOption(values->first);
        if (!renameRow) return Fail("--rename takes a row 0.." + std::to_string(rows.size() - 1));
        newName = values->second;
        for (const char c : newName)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
                return Fail("a name is printable ASCII: '" + newName + "' is not");
    }
    const bool receiveNames = args.flag("--receive-names");
    const bool useVirtual = args.flag("--virtual");
    const std::string port = args.option("--port"), load = args.option("--virtual-load"), save = args.option("--virtual-save");
    const bool instrument = useVirtual || !port.empty();
    if (useVirtual && !port.empty()) return Fail("use either --port NAME or --virtual");
    if (!instrument && (select || renameRow || receiveNames))
        return Fail("--select, --rename and --receive-names need --port NAME or --virtual");
    if (!useVirtual && (!load.empty() || !save.empty())) return Fail("--virtual-load and --virtual-save need --virtual");
    std::optional<FileKind> saveKind;
    if (!save.empty()) {
        const auto dot = save.rfind('.');
        saveKind = dot == std::string::npos ? std::nullopt : KindForExtension(save.substr(dot + 1));
        if (!saveKind) return Fail("cannot tell the data file kind of '" + save + "' from its extension");
    }

    SteadyScheduler clock;
    editor.scheduler = &clock;
    std::vector<Bytes> sent;
    if (instrument) {
        if (!load.empty()) {
            const auto bytes = ReadFileBytes(load, &error);
            if (!bytes || !editor.virtualXV.LoadDataFile(*bytes, editor.ctx))
                return Fail("cannot load " + load + (bytes ? " (not a data file)" : ": " + error));
        }
        if (!useVirtual) editor.midiSystem.addBackend(&hardware, true);
        if (!OpenInstrumentPorts(editor, useVirtual ? VirtualInstrument::PortName : port, &error, &clock))
            return Fail(error, 1);
    }

    if (receiveNames) {
        NameWatch watch(BankUserArea(*kind));
        editor.events.add(&watch);
        editor.sequencer.StartNames(watch.area);
        RunUntilQuiet(editor, useVirtual, AnswerSilence, &clock, [&] { return watch.lastArrived; });
        editor.events.remove(&watch);
        if (!watch.lastArrived) std::fprintf(stderr, "melkora-cli bank: not every user name arrived\n");
    }
    editor.link.onSent = [&sent](const Bytes& m) {
        if (m.size() > 5 && m[5] == CmdDT1) sent.push_back(m);
    };
    if (select) SelectBankRow(editor, *kind, rows[*select]);
    if (renameRow) RenameUserEntry(editor, *kind, *renameRow, newName);
    if (instrument) RunUntilQuiet(editor, useVirtual, std::chrono::milliseconds(500), &clock);
    editor.link.onSent = nullptr;
    for (const Bytes& m : sent) std::printf("%s\n", Hex(m).c_str());
    PrintRows(editor, *kind, rows);

    int status = 0;
    if (saveKind && !WriteFileAtomic(save, BuildDataFile(editor.virtualXV.memory, editor.ctx, *saveKind), &error))
        status = Fail("cannot write " + save + ": " + error, 1);
    for (const std::string& p : ShutDown(editor)) status = Fail(p, 1);
    return status;
}

const CliCommand bankCommand(
    "bank",
    "--what patch|performance|rhythm [--bank LABEL] [--select ROW] [--rename ROW NAME]\n"
    "             [--receive-names] [--port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE]]\n"
    "             a bank window's rows; select or rename a row, receive the user names first",
    &Bank);

}  // namespace
}  // namespace melkora
