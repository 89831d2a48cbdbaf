// melkora-cli undo / redo / edits: the edit journal kept with the data
// folder's images. Undo and redo store the bytes a step replaced (or stored)
// back into the images and send them through the MIDI choice.
#include <cstdio>

#include "app/cli_session.h"
#include "shell/undo.h"

namespace melkora {
namespace {

int Fail(const char* command, const std::string& text, int status) {
    std::fprintf(stderr, "melkora-cli %s: %s\n", command, text.c_str());
    return status;
}

int Step(const CliArgs& args, bool undo) {
    const char* cmd = undo ? "undo" : "redo";
    const auto pos = args.positional(SessionOptions());
    const auto steps = pos.empty() ? std::optional<int>(1) : CliNumber(pos[0]);
    if (pos.size() > 1 || !steps || *steps < 1)
        return Fail(cmd, std::string("usage: melkora-cli ") + cmd +
                             " [N] [--model XV-88|XV-3080] [--port NAME | --virtual [--virtual-load FILE]"
                             " [--virtual-save FILE]]",
                    2);
    CliSession session;
    if (const auto [problem, status] = session.open(args, cmd, true); !problem.empty()) return Fail(cmd, problem, status);
    Editor& editor = session.editor;
    std::vector<Bytes> sent;
    editor.link.onSent = [&](const Bytes& m) { sent.push_back(m); };
    int done = 0;
    for (; done < *steps; ++done) {
        const std::string text = undo ? UndoText(editor) : RedoText(editor);
        if (!(undo ? UndoEdit(editor) : RedoEdit(editor))) break;
        std::printf("%s\n", text.c_str());
    }
    editor.link.onSent = nullptr;
    session.sent = sent;
    const int status = session.close(cmd);
    if (done == 0) return Fail(cmd, undo ? "nothing to undo" : "nothing to redo", 2);
    return status;
}

int Undo(const CliArgs& args) { return Step(args, true); }
int Redo(const CliArgs& args) { return Step(args, false); }

// One line a step, oldest first, as the history window lists them; the
// current point (the last step done) marked with *.
int Edits(const CliArgs& args) {
    const char* cmd = "edits";
    if (!args.positional(SessionOptions()).empty())
        return Fail(cmd, "usage: melkora-cli edits [--model XV-88|XV-3080]", 2);
    Editor editor;
    if (const std::string problem = StartCliEditor(editor, args, cmd); !problem.empty()) return Fail(cmd, problem, 2);
    const EditJournal& j = editor.journal;
    for (std::size_t i = 0; i < j.steps().size(); ++i)
        std::printf("%zu%s\t%s\n", j.dropped() + i + 1, i + 1 == j.current() ? "*" : "", j.steps()[i].detail.c_str());
    return 0;
}

const CliCommand undoCommand("undo",
                             "[N] [--port NAME | --virtual ...]  take back the last N edit steps (1 by default),\n"
                             "             in the images and, with a MIDI choice, in the instrument",
                             &Undo);
const CliCommand redoCommand("redo", "[N] [--port NAME | --virtual ...]  do the last N undone steps again", &Redo);
const CliCommand editsCommand("edits", "the edit journal, oldest first: N<TAB>DESCRIPTION, the current point marked *",
                              &Edits);

}  // namespace
}  // namespace melkora
