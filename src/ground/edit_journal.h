// The journal of the user's edits, for undo and redo. Every edit that goes
// to the instrument's memory through the edit path (a window, the mixer, a
// paste, a librarian recall, a load) is recorded with the bytes it replaced
// and the bytes it stored. Edits are grouped into steps: a transaction (a
// type change with its defaults, a paste of a record) is one step, and a run
// of edits of the same parameter in quick succession (a slider drag, typing a
// name) is one step.
//
// A block received from the instrument makes the earlier edits of that block
// history: they can no longer be undone or redone, and the history shows
// where it came in.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ground/address_map.h"
#include "ground/images.h"

namespace melkora {

struct JournalEdit {
    BlockRef ref;
    int offset = 0;
    Bytes before, after;
    bool dead = false;  // the block was received since: not to be undone or redone
};

struct EditStep {
    std::string label;  // "Cutoff Frequency (Tone 1)"
    std::string detail;  // "Tone 1 Cutoff Frequency 64 -> 90"
    std::vector<JournalEdit> edits;
    bool received = false;  // a divider: blocks came from the instrument here
    bool undoable() const;
};

class EditJournal {
public:
    // Bounds: the oldest steps go first when either is passed.
    static constexpr std::size_t MaxEdits = 100000;
    static constexpr std::size_t MaxBytes = 32u << 20;
    // Edits of one parameter this close together are one step.
    static constexpr std::chrono::milliseconds GestureGap{1500};

    // Records an edit: `before` and `after` are the bytes at `offset` of
    // block `ref`. `label` names the parameter, `beforeText` and `afterText`
    // its values as shown. Ignored while the journal replays an undo or redo.
    void record(const BlockRef& ref, int offset, Bytes before, Bytes after, const std::string& label,
                const std::string& beforeText = {}, const std::string& afterText = {});
    // A block came from the instrument: the edits of it become history.
    void received(const BlockRef& ref);

    // Opens a step that every edit until the matching end joins; nested
    // scopes join the outermost. `label` names the step ("Paste Tone 2").
    // A `gesture` step (a master fader's move) joins the last step when that
    // was the same gesture a moment ago.
    void beginStep(const std::string& label, bool gesture = false);
    void endStep();
    // A scope that makes one step of the edits inside it; a null journal records nothing.
    class Step {
    public:
        Step(EditJournal* journal, const std::string& label, bool gesture = false) : journal_(journal) {
            if (journal_) journal_->beginStep(label, gesture);
        }
        ~Step() {
            if (journal_) journal_->endStep();
        }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        EditJournal* journal_;
    };
    // A scope whose edits are not recorded (a mode switch: the instrument's
    // state, not the sound); a null journal records nothing anyway.
    class Unrecorded {
    public:
        explicit Unrecorded(EditJournal* journal) : journal_(journal), was_(journal && journal->replaying) {
            if (journal_) journal_->replaying = true;
        }
        ~Unrecorded() {
            if (journal_) journal_->replaying = was_;
        }
        Unrecorded(const Unrecorded&) = delete;
        Unrecorded& operator=(const Unrecorded&) = delete;

    private:
        EditJournal* journal_;
        bool was_;
    };
    // Ends the current gesture: the next edit starts a step of its own.
    void closeGesture() { open_ = false; }

    // The step an undo would take back / a redo would apply again; nullptr for none.
    const EditStep* undoStep() const;
    const EditStep* redoStep() const;
    // Moves the current point one undoable step back or forward and returns
    // the edits to apply, in the order to apply them, with the bytes to
    // store as `after`. Empty when there is nothing to undo or redo.
    std::vector<JournalEdit> undo();
    std::vector<JournalEdit> redo();
    // While set, edits that arrive are the replay's own and are not recorded.
    bool replaying = false;
    // Called whenever the steps or the current point changed (the history window).
    std::function<void()> onChanged;

    const std::deque<EditStep>& steps() const { return steps_; }
    // Steps before the current point (those an undo walks back through).
    std::size_t current() const { return current_; }
    // Steps dropped from the front since the journal began (for numbering).
    std::size_t dropped() const { return dropped_; }
    void clear();

    // The journal as text, and back. Load gives false for a text it cannot read
    // (the journal then starts empty).
    std::string Save() const;
    bool Load(const std::string& text);

private:
    using BlockKey = std::tuple<Area, int, int, int>;
    static BlockKey KeyOf(const BlockRef& ref) { return {ref.area, ref.selector, ref.block, ref.index}; }
    void push(EditStep step);
    void dropRedo();
    void forget(const EditStep& step);
    void count(const JournalEdit& edit, int sign);
    void trim();
    void changed() const {
        if (onChanged) onChanged();
    }

    std::deque<EditStep> steps_;
    std::size_t current_ = 0;
    std::size_t dropped_ = 0;
    std::size_t edits_ = 0, bytes_ = 0;
    int depth_ = 0;            // open transaction scopes
    bool open_ = false;        // the last step may still take edits of its parameter
    bool scoped_ = false;      // the last step is a scope's (a gesture's next move may join it)
    std::chrono::steady_clock::time_point last_;
    std::map<BlockKey, int> live_;  // live edits of each block, so that a receive finds them fast
};

// "Patch", "Rhythm Set", "Performance", "Keyboard Set", "System".
std::string RecordNoun(RecordKind record);
// A block of a record as the windows title it: "Common", "Tone 2", "Part 16",
// "Key 36" (the key's note number), "MFX".
std::string BlockTitle(RecordKind record, int block, int index);
inline std::string BlockTitle(const BlockRef& ref) { return BlockTitle(LayoutOf(ref.area).record, ref.block, ref.index); }

}  // namespace melkora
