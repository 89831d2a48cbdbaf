/*
 * Keeps the undo history as a deque of steps, each a list of byte edits holding the bytes before
 * and after, with current_ dividing the undo side from the redo side. record either adds to an
 * open scope's step, merges into the last one-parameter step, or pushes a new step. push discards
 * the redo side, and trim bounds the totals by dropping from the front. received marks a block's
 * live edits dead so undo and redo skip them; live_ counts live edits per block so this check is
 * quick. Save and Load write and read the whole journal as lines.
 */
#include "ground/edit_journal.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace melkora {

namespace {

// Save separates step fields with tabs and ends lines with newlines, so labels and details must
// contain neither or Load would split them wrongly.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

std::string Hex(const Bytes& bytes) {
    std::string text;
    char two[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        text += two;
    }
    // An empty byte list is written as "-" so the space-separated edit line keeps a field for it.
    return text.empty() ? "-" : text;
}

bool FromHex(const std::string& text, Bytes& out) {
    out.clear();
    if (text == "-") return true;
    if (text.size() % 2) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned v = 0;
        // Each pair must be two hex digits of a 7-bit byte; "80" fails the whole text.
        if (std::sscanf(text.c_str() + i, "%2X", &v) != 1 || v > 0x7F) return false;
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

bool SameBlock(const BlockRef& a, const BlockRef& b) {
    return a.area == b.area && a.selector == b.selector && a.block == b.block && a.index == b.index;
}

}  // namespace

std::string RecordNoun(RecordKind record) {
    switch (record) {
        case RecordKind::Patch: return "Patch";
        case RecordKind::Rhythm: return "Rhythm Set";
        case RecordKind::Performance: return "Performance";
        case RecordKind::KeyboardSet: return "Keyboard Set";
        case RecordKind::System: return "System";
    }
    return "Record";
}

std::string BlockTitle(RecordKind record, int number, int index) {
    const BlockLayout* layout = FindBlock(record, number);
    // Only blocks laid out more than once get a number, counted from 1: Tone index 1 is "Tone 2".
    const bool many = layout && layout->count > 1;
    std::string title;
    if (record == RecordKind::KeyboardSet) title = number == block::Keyboard ? "Keyboard" : "Zone";
    else if (record == RecordKind::System) title = number == block::Common ? "System" : number == block::SysBlock2 ? "System 2" : "Scale Tune";
    else if (number == block::Common) title = "Common";
    else if (number == block::Mfx) title = "MFX";
    else if (number == block::Chorus) title = "Chorus";
    else if (number == block::Reverb) title = "Reverb";
    else if (record == RecordKind::Patch) title = number == block::Tmt ? "Tone Mix Table" : number == block::Tone ? "Tone" : "Split Key";
    else if (record == RecordKind::Rhythm) return "Key " + std::to_string(index + 21);
    else title = number == block::Midi ? "MIDI" : "Part";
    return many ? title + " " + std::to_string(index + 1) : title;
}

bool EditStep::undoable() const {
    // Received dividers, empty steps and steps whose edits are all dead are skipped by undo and
    // redo.
    return !received && std::any_of(edits.begin(), edits.end(), [](const JournalEdit& e) { return !e.dead; });
}

void EditJournal::count(const JournalEdit& e, int sign) {
    // Dead edits are left out of live_ on the way in and on the way out alike; the totals count
    // every edit.
    if (!e.dead) live_[KeyOf(e.ref)] += sign;
    const std::size_t size = e.before.size() + e.after.size();
    if (sign > 0) {
        ++edits_;
        bytes_ += size;
    } else {
        --edits_;
        bytes_ -= size;
    }
}

void EditJournal::forget(const EditStep& step) {
    for (const JournalEdit& e : step.edits) count(e, -1);
}

void EditJournal::dropRedo() {
    while (steps_.size() > current_) {
        forget(steps_.back());
        steps_.pop_back();
    }
}

void EditJournal::push(EditStep step) {
    dropRedo();
    for (const JournalEdit& e : step.edits) count(e, 1);
    steps_.push_back(std::move(step));
    current_ = steps_.size();
    trim();
    changed();
}

void EditJournal::trim() {
    // At least one step stays, and nothing is dropped once current_ is 1 or less, so the bounds
    // may stay exceeded; dropped_ keeps step numbers stable.
    while (steps_.size() > 1 && (edits_ > MaxEdits || bytes_ > MaxBytes) && current_ > 1) {
        forget(steps_.front());
        steps_.pop_front();
        --current_;
        ++dropped_;
    }
}

void EditJournal::record(const BlockRef& ref, int offset, Bytes before, Bytes after, const std::string& label,
                         const std::string& beforeText, const std::string& afterText) {
    if (replaying || before == after) return;
    const auto now = std::chrono::steady_clock::now();
    JournalEdit edit{ref, offset, std::move(before), std::move(after)};
    // Inside a scope every edit joins the last step, the one beginStep opened or rejoined.
    if (depth_ > 0) {
        count(edit, 1);
        steps_.back().edits.push_back(std::move(edit));
        trim();
        changed();
        return;
    }
    // Merging needs an open step made by record itself rather than by a scope, no redo steps, and
    // a previous edit less than GestureGap ago.
    if (open_ && !scoped_ && current_ == steps_.size() && !steps_.empty() && now - last_ < GestureGap) {
        EditStep& s = steps_.back();
        JournalEdit& e = s.edits.front();
        // Only a step holding one live edit of the same block, offset and length merges; keeping
        // the first `before` lets one undo return to the value before the drag.
        if (s.edits.size() == 1 && !e.dead && SameBlock(e.ref, ref) && e.offset == offset && e.after.size() == edit.after.size()) {
            // The same parameter again: one gesture; it keeps its first value.
            e.after = std::move(edit.after);
            const auto arrow = s.detail.rfind(" -> ");
            // "Tone 1 Cutoff 64 -> 80" becomes "Tone 1 Cutoff 64 -> 90".
            if (arrow != std::string::npos) s.detail = s.detail.substr(0, arrow) + " -> " + OneLine(afterText);
            last_ = now;
            changed();
            return;
        }
    }
    const std::string title = BlockTitle(ref);
    EditStep step;
    step.label = OneLine(label.empty() ? title : label + " (" + title + ")");
    step.detail = OneLine(title + " " + (label.empty() ? "bytes" : label) + " " + beforeText + " -> " + afterText);
    step.edits.push_back(std::move(edit));
    push(std::move(step));
    open_ = true;
    scoped_ = false;
    last_ = now;
}

void EditJournal::received(const BlockRef& ref) {
    if (replaying) return;
    const auto live = live_.find(KeyOf(ref));
    // A block with no live edits changes nothing, so repeated receives add no dividers and keep
    // the redo steps.
    if (live == live_.end() || live->second <= 0) return;
    dropRedo();  // what was undone of it is gone too
    for (EditStep& s : steps_)
        for (JournalEdit& e : s.edits)
            if (!e.dead && SameBlock(e.ref, ref)) e.dead = true;
    // The edits are marked dead before the entry goes, so a later forget skips them and leaves
    // live_ consistent.
    live_.erase(live);
    // The next edit must start a new step rather than merge into one whose edit is now dead.
    open_ = false;
    changed();
    // Inside a scope a divider would become the last step and take the scope's edits, so none is
    // pushed then; nor is a second one in a row.
    if (depth_ == 0 && (steps_.empty() || !steps_.back().received)) {
        EditStep divider;
        divider.received = true;
        divider.label = divider.detail = "Received from the instrument";
        push(std::move(divider));
    }
}

void EditJournal::beginStep(const std::string& label, bool gesture) {
    if (depth_++ > 0) return;
    const bool again = gesture && open_ && scoped_ && current_ == steps_.size() && !steps_.empty() && steps_.back().label == label &&
                       std::chrono::steady_clock::now() - last_ < GestureGap;
    // A gesture rejoins the last step only when endStep closed it under the same label within
    // GestureGap and nothing was undone since.
    if (again) return;  // the edits join the gesture's step
    EditStep step;
    step.label = step.detail = OneLine(label);
    // Pushing the empty step already discards the redo side, even if the scope then records
    // nothing.
    push(std::move(step));
    open_ = false;
}

void EditJournal::endStep() {
    // An unmatched endStep does nothing; only the outermost end closes the step.
    if (depth_ == 0 || --depth_ > 0) return;
    if (!steps_.empty() && steps_.back().edits.empty()) {
        steps_.pop_back();
        current_ = steps_.size();
        changed();
        open_ = false;
        return;
    }
    // A gesture's next move may join it.
    open_ = true;
    scoped_ = true;
    last_ = std::chrono::steady_clock::now();
}

const EditStep* EditJournal::undoStep() const {
    for (std::size_t i = current_; i-- > 0;)
        if (steps_[i].undoable()) return &steps_[i];
    return nullptr;
}

const EditStep* EditJournal::redoStep() const {
    for (std::size_t i = current_; i < steps_.size(); ++i)
        if (steps_[i].undoable()) return &steps_[i];
    return nullptr;
}

std::vector<JournalEdit> EditJournal::undo() {
    open_ = false;
    for (std::size_t i = current_; i-- > 0;) {
        if (!steps_[i].undoable()) continue;
        std::vector<JournalEdit> out;
        const auto& edits = steps_[i].edits;
        // Edits come back in reverse order with before and after swapped, so storing each `after`
        // restores the old bytes even where edits of one step overlap.
        for (auto e = edits.rbegin(); e != edits.rend(); ++e)
            if (!e->dead) out.push_back({e->ref, e->offset, e->after, e->before});
        // Non-undoable steps skipped on the way pass to the redo side as well.
        current_ = i;
        changed();
        return out;
    }
    return {};
}

std::vector<JournalEdit> EditJournal::redo() {
    open_ = false;
    for (std::size_t i = current_; i < steps_.size(); ++i) {
        if (!steps_[i].undoable()) continue;
        std::vector<JournalEdit> out;
        for (const JournalEdit& e : steps_[i].edits)
            if (!e.dead) out.push_back(e);
        current_ = i + 1;
        changed();
        return out;
    }
    return {};
}

void EditJournal::clear() {
    steps_.clear();
    live_.clear();
    current_ = dropped_ = edits_ = bytes_ = 0;
    depth_ = 0;
    open_ = false;
    changed();
}

// "melkora edit journal 1", "current N", then per step a "step" line
// (received flag, label, detail) and its "edit" lines.
std::string EditJournal::Save() const {
    std::ostringstream out;
    out << "melkora edit journal 1\ncurrent " << current_ << "\n";
    for (const EditStep& s : steps_) {
        out << "step\t" << (s.received ? 1 : 0) << "\t" << s.label << "\t" << s.detail << "\n";
        for (const JournalEdit& e : s.edits)
            out << "edit " << static_cast<int>(e.ref.area) << ' ' << e.ref.selector << ' ' << e.ref.block << ' '
                << e.ref.index << ' ' << e.offset << ' ' << (e.dead ? 1 : 0) << ' ' << Hex(e.before) << ' '
                << Hex(e.after) << "\n";
    }
    return out.str();
}

bool EditJournal::Load(const std::string& text) {
    // Cleared first, so a text that fails leaves an empty journal.
    clear();
    std::istringstream in(text);
    std::string line;
    std::size_t current = 0;
    if (!std::getline(in, line) || line != "melkora edit journal 1") return false;
    if (!std::getline(in, line) || std::sscanf(line.c_str(), "current %zu", &current) != 1) return false;
    std::deque<EditStep> steps;
    bool ok = true;
    // Steps gather locally and are pushed only after the whole text has been read, so nothing
    // half-read is kept.
    while (ok && std::getline(in, line)) {
        if (line.rfind("step\t", 0) == 0) {
            std::istringstream fields(line);
            std::string tag, flag;
            EditStep s;
            std::getline(fields, tag, '\t');
            std::getline(fields, flag, '\t');
            std::getline(fields, s.label, '\t');
            std::getline(fields, s.detail);
            s.received = flag == "1";
            steps.push_back(std::move(s));
            continue;
        }
        // Any other line must be a complete edit line after some step; a blank or unknown line
        // fails the text.
        std::istringstream fields(line);
        std::string tag, before, after;
        int area = -1, dead = 0;
        JournalEdit e;
        fields >> tag >> area >> e.ref.selector >> e.ref.block >> e.ref.index >> e.offset >> dead >> before >> after;
        ok = tag == "edit" && !fields.fail() && !steps.empty() && area >= 0 &&
             area < static_cast<int>(AllAreas.size()) && FromHex(before, e.before) && FromHex(after, e.after);
        if (!ok) break;
        e.ref.area = static_cast<Area>(area);
        e.dead = dead != 0;
        ok = IsValidBlock(e.ref) && e.offset >= 0 && e.before.size() == e.after.size();
        if (ok) steps.back().edits.push_back(std::move(e));
    }
    if (!ok || current > steps.size()) return false;
    // push rebuilds the totals and live_ and applies the bounds, which may drop the oldest steps.
    for (EditStep& s : steps) push(std::move(s));
    // The bound may have dropped the oldest steps of a long journal.
    current_ = current > dropped_ ? std::min(current - dropped_, steps_.size()) : 0;
    return true;
}

}  // namespace melkora
