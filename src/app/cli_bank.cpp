// melkora-cli bank: a bank window's grid without the window. Prints the rows
// of a bank, and as the window does selects a row on the instrument, renames
// a user entry, or first receives every user name from the instrument.
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/cli_session.h"
#include "ground/typed_name.h"
#include "library/bank_browser.h"

namespace melkora {
namespace {

// Passed to session.runUntil along with the check for the last user name; if that name never
// arrives, the command only warns and goes on.
constexpr auto AnswerSilence = std::chrono::milliseconds(3000);
constexpr const char* Usage =
    "usage: melkora-cli bank --what patch|performance|rhythm [--bank LABEL] [--select ROW] [--rename ROW NAME]\n"
    "         [--receive-names] --port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE]\n"
    "         [--fault FAULTS]";

// Prints the problem to stderr with the command's prefix and returns `status`, which defaults to
// 2, the bad-arguments exit code.
int Fail(const std::string& text, int status = 2) {
    std::fprintf(stderr, "melkora-cli bank: %s\n", text.c_str());
    return status;
}

// The two values after `name`, as in "--rename 5 Pad".
std::optional<std::pair<std::string, std::string>> TwoValues(const CliArgs& args, const std::string& name) {
    // The bound i + 2 < size makes sure both values exist, so "--rename 5" as the last arguments
    // gives nothing. The first "--rename" in the list wins.
    for (std::size_t i = 0; i + 2 < args.args.size(); ++i)
        if (args.args[i] == name) return std::pair(args.args[i + 1], args.args[i + 2]);
    return std::nullopt;
}

// Counts the user names arriving until the last entry's.
struct NameWatch : ViewListener {
    // Only notifications for this area count.
    Area area;
    bool lastArrived = false;
    explicit NameWatch(Area a) : area(a) {}
    void userNameChanged(Area a, int n) override {
        // Only the last selector's index sets the flag: with 64 selectors, name 63. It assumes the
        // instrument sends names in order.
        if (a == area && n == LayoutOf(area).selectors - 1) lastArrived = true;
    }
};

// Prints tab-separated rows. Performance rows give the number and name, rhythm rows add the label
// first, and patch rows also add the category.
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
    // The kind must match exactly; any other --what, or none, prints the usage and exits with
    // status 2.
    if (what == "patch") kind = BankKind::Patch;
    if (what == "performance") kind = BankKind::Performance;
    if (what == "rhythm") kind = BankKind::Rhythm;
    if (!kind) return Fail(Usage);

    // The settings name the expansion boards, whose banks the rows read.
    CliSession session;
    // A failed open returns its own problem text and exit status.
    if (auto [problem, status] = session.open(args, "bank"); !problem.empty()) return Fail(problem, status);
    Editor& editor = session.editor;
    const std::string label = args.option("--bank", "USER");
    const auto choice = BankByLabel(*kind, label, editor.lists);
    if (!choice) return Fail("no bank '" + label + "' in the " + what + " banks");
    const std::vector<BankEntry> rows = BankRows(*kind, choice->bank, choice->item, editor.boards, editor.lists);

    // Accepts only 0..rows.size()-1, so an empty bank rejects every row.
    auto rowOption = [&](const std::string& text) -> std::optional<int> {
        const auto n = CliNumber(text);
        return n && *n >= 0 && *n < static_cast<int>(rows.size()) ? n : std::nullopt;
    };
    // With 128 rows this reads " 0..127" in the error messages.
    const std::string rowRange = rows.empty() ? std::string(" (the bank is empty)") : " 0.." + std::to_string(rows.size() - 1);
    std::optional<int> select, renameRow;
    std::string newName;
    // The flag only tells whether the option is present; the value after it is checked separately,
    // so "--select" with no valid row fails.
    if (args.flag("--select")) {
        select = rowOption(args.option("--select"));
        if (!select) return Fail("--select takes a row" + rowRange + " of " + label);
    }
    if (args.flag("--rename")) {
        const auto values = TwoValues(args, "--rename");
        if (!values) return Fail("--rename takes a row and a name");
        // Checked before the row, so a non-user bank is refused whatever row is given.
        if (choice->bank != PatchBank::User) return Fail("only the user bank's entries are renamed");
        renameRow = rowOption(values->first);
        if (!renameRow) return Fail("--rename takes a row" + rowRange);
        newName = values->second;
        if (!TypedName(newName)) return Fail("a name is printable ASCII: '" + newName + "' is not");
    }

    if (args.flag("--receive-names")) {
        NameWatch watch(UserAreaOf(InfoOf(*kind).record));
        // The watch is registered before StartNames so that no early name is missed. It is removed
        // afterwards because it lives on this stack frame.
        editor.events.add(&watch);
        editor.sequencer.StartNames(watch.area);
        session.runUntil(AnswerSilence, [&] { return watch.lastArrived; });
        editor.events.remove(&watch);
        if (!watch.lastArrived) std::fprintf(stderr, "melkora-cli bank: not every user name arrived\n");
    }
    // Clearing here drops the name requests of --receive-names from what is printed.
    session.sent.clear();  // printed: the messages of the selection and the rename
    if (select) SelectBankRow(editor, *kind, rows[*select]);
    if (renameRow) RenameUserEntry(editor, *kind, *renameRow, newName);
    // The rows are printed whatever status close returns, and that status becomes the exit code.
    const int status = session.close("bank");
    PrintRows(editor, *kind, rows);
    return status;
}

// A static object, so the command is in the list of commands before main runs.
const CliCommand bankCommand(
    "bank",
    "--what patch|performance|rhythm [--bank LABEL] [--select ROW] [--rename ROW NAME]\n"
    "             [--receive-names] --port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE]\n"
    "             [--fault FAULTS]\n"
    "             a bank window's rows; select or rename a row, receive the user names first",
    &Bank);

}  // namespace
}  // namespace melkora
