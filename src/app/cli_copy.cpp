// melkora-cli copy: copy and paste as the windows do. Copies a whole record
// (from the edit buffer, or a user entry as a bank window copies it) or a
// block of the record being edited, waits for the instrument's answer to
// refresh the clipboard, then pastes into the edit buffer or writes a user
// entry. Prints every message sent, then the clipboard's entry.
#include <chrono>
#include <cstdio>

#include "app/cli_session.h"
#include "library/bank_browser.h"
#include "library/copy_paste.h"

namespace melkora {
namespace {

int Fail(const std::string& text, int status = 2) {
    std::fprintf(stderr, "melkora-cli copy: %s\n", text.c_str());
    return status;
}

constexpr const char* Usage =
    "usage: melkora-cli copy WHAT [--from buffer|user:N] [--to buffer|user:M|none] [--mode M] [--part P]\n"
    "         [--tone T] [--key K] [--to-part P] [--to-tone T] [--to-key K] [--model XV-88|XV-3080]\n"
    "         [--port NAME | --virtual [--virtual-load FILE] [--virtual-save FILE] [--fault FAULTS]]\n"
    "       WHAT: performance, patch, rhythm, perf-part, patch-tone, patch-tmt, rhythm-key";

struct What {
    const char* name;
    RecordKind kind;
    int blockCode;
    const char* toOption;  // the position a block is pasted at
    int lo, hi;
};
constexpr What Whats[] = {
    {"performance", RecordKind::Performance, WholeRecord, nullptr, 0, 0},
    {"patch", RecordKind::Patch, WholeRecord, nullptr, 0, 0},
    {"rhythm", RecordKind::Rhythm, WholeRecord, nullptr, 0, 0},
    {"perf-part", RecordKind::Performance, block::Part, "--to-part", 1, 16},
    {"patch-tone", RecordKind::Patch, block::Tone, "--to-tone", 1, 4},
    {"patch-tmt", RecordKind::Patch, block::Tmt, nullptr, 0, 0},
    {"rhythm-key", RecordKind::Rhythm, block::Key, "--to-key", 0, 87},
};

// Where a whole record comes from or goes to: the edit buffer (-1), a user
// entry 0.., or nowhere (-2, --to only).
std::optional<int> Place(const std::string& text, int entries, bool allowNone) {
    if (text == "buffer") return -1;
    if (allowNone && text == "none") return -2;
    if (text.rfind("user:", 0) != 0) return std::nullopt;
    const auto n = CliNumber(text.substr(5));
    if (!n || *n < 0 || *n >= entries) return std::nullopt;
    return n;
}

// The block index a block copy takes (--part, --tone, --key) or pastes at;
// nothing for the tone mix table.
int* CurrentIndex(Editor& editor, const What& what) {
    if (!what.toOption) return nullptr;
    return what.kind == RecordKind::Performance ? &editor.ctx.currentPart
           : what.kind == RecordKind::Patch     ? &editor.ctx.currentTone
                                                : &editor.ctx.currentKey;
}

// Selects user entry n on the instrument as a bank window's row does.
void SelectUserEntry(Editor& editor, RecordKind kind, int n) {
    if (kind == RecordKind::Performance) editor.perf.ShowPerfNumber(85, 0, n);
    else editor.selector.SelectPatch(kind == RecordKind::Patch ? 87 : 86, 0, n);
}

std::string EntryName(const Bytes& entry) {
    return Trimmed(std::string(entry.begin(), entry.begin() + std::min<std::size_t>(entry.size(), NameLength)));
}

int Copy(const CliArgs& args) {
    std::vector<std::string> valueOptions{"--from", "--to", "--to-part", "--to-tone", "--to-key"};
    valueOptions.insert(valueOptions.end(), SessionOptions().begin(), SessionOptions().end());
    const auto pos = args.positional(valueOptions);
    const What* what = nullptr;
    for (const What& w : Whats)
        if (pos.size() == 1 && pos[0] == w.name) what = &w;
    if (!what) return Fail(Usage);
    const bool whole = what->blockCode == WholeRecord;
    const int entries = whole ? LayoutOf(UserAreaOf(what->kind)).selectors : 0;
    const auto from = Place(args.option("--from", "buffer"), entries, false);
    const auto to = Place(args.option("--to", "buffer"), entries, true);
    if (!from || !to || (!whole && (*from != -1 || *to < -1)))
        return Fail(whole ? "--from takes buffer or user:0.." + std::to_string(entries - 1) + ", --to also none"
                          : "a block is copied from the buffer and pasted into it: no --from or --to user:N");
    std::optional<int> pasteAt;
    if (what->toOption && args.flag(what->toOption)) {
        pasteAt = CliNumber(args.option(what->toOption));
        if (!pasteAt || *pasteAt < what->lo || *pasteAt > what->hi)
            return Fail(std::string(what->toOption) + " takes " + std::to_string(what->lo) + ".." + std::to_string(what->hi));
    }

    CliSession s;
    if (const auto [problem, status] = s.open(args, "copy"); !problem.empty()) return Fail(problem, status);
    Editor& ed = s.editor;
    if (!HasEditedRecord(ed, what->kind))
        return Fail(std::string("there is no ") + what->name + " to copy in " + args.option("--mode", "performance") + " mode");
    s.editor.link.onSent = [&s](const Bytes& m) { s.sent.push_back(m); };
    const auto idle = [&ed] { return ed.sequenceState == SeqIdle; };
    const auto wait = [&] { s.runUntil(std::chrono::milliseconds(3000), idle); };

    if (whole) {
        const bool fromUser = *from >= 0;
        if (fromUser) {
            SelectUserEntry(ed, what->kind, *from);
            s.runUntil(std::chrono::milliseconds(100));
        }
        // A bank window's copy kind (1, 3, 5); the editor window's is one more.
        const int bankKind = InfoOf(what->kind).copyKind;
        ed.clipboard.copyKind = bankKind + (fromUser ? 0 : 1);
        ed.clipboard.copyFromUser = true;
        ed.sequencer.RunProgressJob("C", fromUser ? *from : 0);
        wait();
        if (*to != -2) {
            ed.clipboard.copyKind = bankKind + (*to >= 0 ? 0 : 1);
            ed.sequencer.RunProgressJob(*to >= 0 ? "PW" : "P", std::max(*to, 0));
        }
    } else {
        int* index = CurrentIndex(ed, *what);
        CopyBlock(ed, what->kind, what->blockCode, 0, index ? *index : 0, CopySource::Buffer);
        wait();
        if (pasteAt) *index = *pasteAt - what->lo;
        if (*to == -1) PasteBlock(ed, what->kind, what->blockCode, index ? *index : 0);
    }
    s.runUntil(std::chrono::milliseconds(500));
    const EntryList& slot = *CopySlot(ed, what->kind, what->blockCode);
    // Records and rhythm keys have names; tones, parts and the tone mix table do not.
    const bool named = whole || (what->kind == RecordKind::Rhythm && what->blockCode == block::Key);
    const int status = s.close("copy");
    if (slot.empty()) return Fail("the clipboard is empty", 1);
    std::printf("CLIPBOARD\t%s\t%zu\n", named ? EntryName(slot.front()).c_str() : "", slot.front().size());
    return status;
}

const CliCommand copyCommand("copy",
                             "WHAT [--from buffer|user:N] [--to buffer|user:M|none] [--mode M] [--part P] [--tone T]\n"
                             "             [--key K] [--to-part P] [--to-tone T] [--to-key K], with --port NAME |\n"
                             "             --virtual ...  copy and paste as the windows do",
                             &Copy);

}  // namespace
}  // namespace melkora
