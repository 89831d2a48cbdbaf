/*
 * Sends records and blocks to the instrument as DT1 messages, and runs the transmit window that
 * sends whole user banks or the performance buffer at the pace of the wire. Every block goes
 * through send: outside a transmit it records an undo edit, it stores the bytes in the images, and
 * then it sends them at once, or queues them in outbox_ while sending is set. Start builds one
 * step closure per record. runStep runs a step only when the outbox is empty, sends queued
 * messages as microsUntilDue allows, and reschedules itself on the "Transmit" timer until finish.
 * A write to one user slot (WriteVerified) first reads the slot, then sends the record and
 * journals the old contents, then reads it back and sorts the outcome.
 */
#include "memory/transmit.h"

#include <algorithm>
#include <memory>

#include "device_link/sysex.h"
#include "library/bank_browser.h"
#include "memory/write_journal.h"
#include "patch/patch_params.h"
#include "patch/patch_selection.h"
#include "shell/editor.h"

namespace melkora {

namespace {

constexpr const char* StepTimer = "Transmit";
// The number of parts and MIDI blocks a performance row sends. The buffer transmit also sends this
// many parts.
constexpr int PartsSent = 16;  // performance parts and MIDI blocks that go out

// Codes of the write jobs and the record each writes.
struct WriteJob {
    const char* mode;
    RecordKind kind;
};
// The constructor registers each mode string as a sequencer progress job.
constexpr WriteJob WriteJobs[] = {
    {"WR_PT_XV", RecordKind::Patch},
    {"WR_RM_XV", RecordKind::Rhythm},
    {"WR_PF_XV", RecordKind::Performance},
};

// How many blocks of a record table row go out: 16 MIDI blocks and parts,
// and of a patch either the tone mix table with its tones or the split keys,
// as the structure byte says.
int BlocksSent(RecordKind kind, const BlockLayout& row, int structure) {
    // Performance rows with more than one block are capped at 16. A single-block row, such as the
    // common, always goes out whole.
    if (kind == RecordKind::Performance && row.count > 1) return std::min(row.count, PartsSent);
    if (kind == RecordKind::Patch) {
        // Structure 0 sends the tone mix table and tones, and structure 1 sends the split keys.
        // Any other value sends neither, only the remaining rows.
        if (row.number == block::Tmt || row.number == block::Tone) return structure == 0 ? row.count : 0;
        if (row.number == block::SKey) return structure == 1 ? row.count : 0;
    }
    return row.count;
}

// True when the output in use is a MIDI wire: a hardware port, or the
// virtual instrument with its wire model on.
bool OnTheWire(Editor& ed) {
    // Only a MidiOutputPort counts. Any other output returns false, so Start sets no pacing for it
    // unless paceOverride is given.
    auto* port = dynamic_cast<MidiOutputPort*>(ed.link.output());
    if (!port || !port->isOpen()) return false;
    const auto names = port->portNames();
    const int i = port->deviceId();
    // The port's device index picks its name. An index out of range counts as not the virtual
    // instrument, and so as a wire.
    const bool virtualXV = i >= 0 && i < static_cast<int>(names.size()) && names[i] == VirtualInstrument::PortName;
    return !virtualXV || ed.virtualXV.wire.enabled;
}

}  // namespace

Transmitter::Transmitter(Editor& editor) : ed_(editor) {
    for (const WriteJob& job : WriteJobs) {
        const RecordKind kind = job.kind;
        // The job's pass value arrives as the target slot of StartWrite.
        ed_.sequencer.progressJobs[job.mode] = {"Writing...", [this, kind](int pass) { StartWrite(kind, pass); }};
    }
    // The sequencer calls this hook at the end of the chain that StartWrite begins.
    ed_.sequencer.hooks.writeWhole = [this](Area area, int selector, int target) { writeWhole(area, selector, target); };
}

// ---- block senders

void Transmitter::send(const BlockRef& ref, int offset, std::span<const std::uint8_t> bytes, bool loopBack) {
    // An invalid reference, a negative offset or empty bytes change nothing: no edit, no image
    // store, no message.
    if (!IsValidBlock(ref) || offset < 0 || bytes.empty()) return;
    // Outside a transmit a block sent is an edit (a paste, a recall), to be undone.
    if (!sending) ed_.edits.record(ref, offset, bytes);
    // The image takes the bytes before anything is sent, in both paths. Queued messages therefore
    // already show in the image.
    ed_.images.StoreBlock(ref.area, ref.selector, ref.block, ref.index, offset, bytes);
    sentText_ = SentText(ref, bytes);
    Bytes message;
    if (sending) {
        // A transmit's messages wait for the wire (see runStep).
        outbox_.push_back({ref, offset, Bytes(bytes.begin(), bytes.end())});
        // Blocks of the user areas and of every keyboard set except the temporary one are kept for
        // verification. Only whole-block sends (offset 0) are kept, so the read-back can compare
        // the full block.
        const bool user = IsUserArea(ref.area) || (ref.area == Area::KeyboardSet && ref.selector != TempKeyboardSet);
        if (verify && user && offset == 0) userBlocks_.push_back(outbox_.back());
        // During a transmit the message is built here only for dispatch. Its wire copy goes out
        // later from the outbox.
        if (loopBack) message = BuildDT1(ed_.link.deviceId(), BlockAddress(ref, offset), bytes);
    } else {
        message = sendNow({ref, offset, Bytes(bytes.begin(), bytes.end())});
    }
    if (loopBack) {
        ed_.dispatcher.DispatchIncoming(message);
        // What went out is told as sent, not as received.
        ed_.dispatcher.setStatusText(sentText_);
    }
}

Bytes Transmitter::sendNow(const Outgoing& out) {
    // The size counted is that of the whole message SendDT1 returns, header and checksum included.
    // Each call adds one block for the gap term of microsUntilDue.
    const Bytes& sent = ed_.link.SendDT1(BlockAddress(out.ref, out.offset), out.bytes);
    bytesSent += static_cast<long>(sent.size());
    ++blocksSent;
    return sent;
}

void Transmitter::SendTempPerformanceBlock(int b, int index, int offset, std::span<const std::uint8_t> bytes, bool loopBack) {
    send(PerformanceBlockRef(Area::TempPerformance, 0, b, index), offset, bytes, loopBack);
}
void Transmitter::SendPatchBlock(int part, int b, int index, int offset, std::span<const std::uint8_t> bytes, bool loopBack) {
    // In performance mode the part picks the slot. In any other mode ModeSlot is used and part is
    // ignored.
    send({Area::PatchSlot, ed_.ctx.mode == PerformanceMode ? part : ModeSlot, b, index}, offset, bytes, loopBack);
}
void Transmitter::SendRhythmBlock(int part, int b, int key, int offset, std::span<const std::uint8_t> bytes, bool loopBack) {
    send({Area::RhythmSlot, ed_.ctx.mode == PerformanceMode ? part : ModeSlot, b, key}, offset, bytes, loopBack);
}
void Transmitter::SendUserPerformanceBlock(int n, int b, int index, int offset, std::span<const std::uint8_t> bytes, bool loopBack) {
    send(PerformanceBlockRef(Area::UserPerformance, n, b, index), offset, bytes, loopBack);
}
void Transmitter::SendUserPatchParam(int n, int b, int index, int offset, std::span<const std::uint8_t> bytes, bool loopBack) {
    send({Area::UserPatch, n, b, index}, offset, bytes, loopBack);
}
void Transmitter::SendUserRhythmBlock(int n, int b, int key, int offset, std::span<const std::uint8_t> bytes, bool loopBack) {
    send({Area::UserRhythm, n, b, key}, offset, bytes, loopBack);
}

// ---- record senders

void Transmitter::sendRecord(Area area, int selector, std::span<const std::uint8_t> record, LoopBack loopBack) {
    const RecordKind kind = LayoutOf(area).record;
    // A record shorter than its kind's size is dropped whole, and nothing is sent.
    if (static_cast<int>(record.size()) < RecordSize(kind)) return;
    // Byte 13 of a patch record is read as its structure and stored for this slot before the rows
    // are chosen.
    const int structure = kind == RecordKind::Patch ? record[13] : 0;
    if (kind == RecordKind::Patch) ed_.structures.set(area, selector, structure);
    for (const BlockLayout& row : RecordLayout(kind)) {
        // Common loops back only the common block, All loops back every block, and None loops back
        // nothing.
        const bool back = loopBack == LoopBack::All || (loopBack == LoopBack::Common && row.number == block::Common);
        const int count = BlocksSent(kind, row, structure);
        for (int i = 0; i < count; ++i) {
            // For example, a row at offset 10 with stride 20 gives block 2 at byte 50.
            const auto bytes = record.subspan(static_cast<std::size_t>(row.offset + i * row.stride), row.size);
            send({area, selector, row.number, i}, 0, bytes, back);
        }
    }
}

void Transmitter::sendKeyboardSet(int set, std::span<const std::uint8_t> bytes, bool loopBack) {
    // A keyboard set shorter than KeyboardSetSize is ignored.
    if (static_cast<int>(bytes.size()) < KeyboardSetSize) return;
    for (const BlockLayout& row : RecordLayout(RecordKind::KeyboardSet))
        for (int i = 0; i < row.count; ++i)
            send({Area::KeyboardSet, set, row.number, i}, 0,
                 bytes.subspan(static_cast<std::size_t>(row.offset + i * row.stride), row.size), loopBack);
}

void Transmitter::TransmitKeyboardSet(std::span<const std::uint8_t> set) { sendKeyboardSet(TempKeyboardSet, set, false); }

void Transmitter::TransmitPatch(int part, std::span<const std::uint8_t> record) {
    sendRecord(Area::PatchSlot, ed_.ctx.mode == PerformanceMode ? part : ModeSlot, record, LoopBack::None);
}

void Transmitter::TransmitRhythm(int part, std::span<const std::uint8_t> record) {
    sendRecord(Area::RhythmSlot, ed_.ctx.mode == PerformanceMode ? part : ModeSlot, record, LoopBack::None);
}

void Transmitter::WriteUserPerformance(int n, std::span<const std::uint8_t> record) {
    sendRecord(Area::UserPerformance, n, record, LoopBack::Common);
}
void Transmitter::WriteUserKeyboardSet(int n, std::span<const std::uint8_t> set) { sendKeyboardSet(n, set, false); }
void Transmitter::WriteUserPatch(int n, std::span<const std::uint8_t> record) {
    sendRecord(Area::UserPatch, n, record, LoopBack::Common);
}
void Transmitter::WriteUserRhythm(int n, std::span<const std::uint8_t> record) {
    sendRecord(Area::UserRhythm, n, record, LoopBack::Common);
}
void Transmitter::TransmitStored(Area area, int selector) {
    // Keyboard sets have their own sender, which always sends every row in full.
    if (area == Area::KeyboardSet) sendKeyboardSet(selector, ed_.images.FetchRecord(area, selector), false);
    else sendRecord(area, selector, ed_.images.FetchRecord(area, selector), LoopBack::None);
}
void Transmitter::PasteRecord(Area area, int selector, std::span<const std::uint8_t> record) {
    // The step lives through the whole sendRecord call, so every block edit that send records
    // falls under one named journal step.
    EditJournal::Step step(ed_.edits.journal, "Paste " + RecordNoun(LayoutOf(area).record));
    sendRecord(area, selector, record, LoopBack::All);
}

// The temporary performance's common, effect and MIDI blocks, looped back.
void Transmitter::bufferHead() {
    // Nothing looped back from these blocks asks the sequencer for more.
    ed_.sequenceState = SeqIdle;
    window.maximum = 33;
    progress(1);
    const Bytes perf = ed_.images.FetchRecord(Area::TempPerformance, 0);
    for (const BlockLayout& row : RecordLayout(RecordKind::Performance)) {
        // Parts are left out here; bufferPart sends each part together with its patch or rhythm
        // set.
        if (row.number == block::Part) continue;
        for (int i = 0; i < BlocksSent(RecordKind::Performance, row, 0); ++i)
            SendTempPerformanceBlock(row.number, i, 0,
                                     std::span(perf).subspan(static_cast<std::size_t>(row.offset + i * row.stride), row.size),
                                     true);
    }
}

// Part p and the patch or rhythm set its bank select MSB (part byte 4) names.
void Transmitter::bufferPart(int p) {
    const Bytes part = ed_.images.FetchBlock(Area::TempPerformance, 0, block::Part, p, 0,
                                             FindBlock(RecordKind::Performance, block::Part)->size);
    // The part itself is not looped back; its patch or rhythm set follows through TransmitPatch or
    // TransmitRhythm.
    SendTempPerformanceBlock(block::Part, p, 0, part, false);
    const int msb = part.size() > 4 ? part[4] : 0;  // a short image holds no part
    // For these four MSB values the slot's patch is sent. Otherwise PlaysRhythm decides on a
    // rhythm set, and any other value sends the part alone.
    if (msb == 87 || msb == 89 || msb == 91 || msb == 121)
        TransmitPatch(p, ed_.images.FetchRecord(Area::PatchSlot, p));
    else if (PlaysRhythm(msb))
        TransmitRhythm(p, ed_.images.FetchRecord(Area::RhythmSlot, p));
    progress(p + 2);
}

// Runs the head and all 16 parts in one call. Unlike the window's buffer choice, it adds no
// keyboard-set step.
void Transmitter::TransmitPerformanceBuffer() {
    bufferHead();
    for (int p = 0; p < PartsSent; ++p) bufferPart(p);
    progress(window.maximum);
}

// ---- the transmit window

void Transmitter::changed() {
    if (onChanged) onChanged();
}

void Transmitter::progress(int value) {
    window.progress = value;
    // progress keeps the raw value, while the bar is clamped to 0..maximum. For example, 40 with
    // maximum 34 shows 34.
    window.progressBar = std::clamp(value, 0, window.maximum);
    window.statusLine = sentText_;
}

void Transmitter::Load() {
    window.loaded = true;
    ed_.sequencer.transferWindowOpen = true;
    window.choice = ReceiveNone;
    window.startEnabled = false;
    window.secondButton = "CANCEL";
    // The buffer choice is offered only in performance mode.
    window.bufferChoiceEnabled = ed_.ctx.mode == PerformanceMode;
    changed();
}

void Transmitter::Activate() {
    window.statusLine.clear();
    window.rateLine.clear();
    window.progressBar = 0;
    // The last choice is selected again, so Start is enabled when the window opens again, provided
    // Check still accepts it.
    if (window.lastChoice != ReceiveNone) Check(window.lastChoice);
    changed();
}

void Transmitter::Check(int choice) {
    // Check ignores out-of-range choices, the buffer when it is disabled, and any change while
    // running.
    if (choice < ReceivePerformanceBank || choice > ReceiveAllUser) return;
    if (choice == ReceivePerformanceBuffer && !window.bufferChoiceEnabled) return;
    if (running()) return;
    window.choice = choice;
    window.lastChoice = choice;
    window.startEnabled = true;
    changed();
}

void Transmitter::buildSteps() {
    steps_.clear();
    const bool xv88 = ed_.ctx.isXV88();
    auto user = [this](Area area, int n) { return ed_.images.FetchRecord(area, n); };
    // The three bank lambdas share counter, so All User Data numbers its steps without a break.
    // Each step captures its own value as at.
    int counter = 0;  // All User Data advances by one a record
    auto performances = [&] {
        for (int n = 0; n < UserPerformances; ++n)
            steps_.push_back([this, n, xv88, user, at = counter++] {
                progress(at);
                WriteUserPerformance(n, user(Area::UserPerformance, n));
                // On the XV-88 each performance step also writes the keyboard set with the same
                // number.
                if (xv88) WriteUserKeyboardSet(n, user(Area::KeyboardSet, n));
            });
    };
    auto patches = [&] {
        for (int n = 0; n < UserPatches; ++n)
            steps_.push_back([this, n, user, at = counter++] {
                progress(at);
                WriteUserPatch(n, user(Area::UserPatch, n));
            });
    };
    auto rhythms = [&] {
        for (int n = 0; n < UserRhythmSets; ++n)
            steps_.push_back([this, n, user, at = counter++] {
                progress(at);
                WriteUserRhythm(n, user(Area::UserRhythm, n));
            });
    };
    switch (window.choice) {
        case ReceivePerformanceBank: window.maximum = 64; performances(); break;
        case ReceivePatchBank: window.maximum = 127; patches(); break;
        case ReceiveRhythmBank: window.maximum = 3; rhythms(); break;
        case ReceiveAllUser:
            window.maximum = 195;
            performances();
            patches();
            rhythms();
            break;
        case ReceivePerformanceBuffer:
            window.maximum = 34;
            steps_.push_back([this] { bufferHead(); });
            for (int p = 0; p < PartsSent; ++p) steps_.push_back([this, p] { bufferPart(p); });
            // The keyboard-set step is added only on the XV-88.
            if (xv88)
                steps_.push_back([this] { TransmitKeyboardSet(ed_.images.FetchRecord(Area::KeyboardSet, TempKeyboardSet)); });
            break;
        default: break;
    }
}

void Transmitter::Start() {
    // Start does nothing while running, or when no choice is enabled.
    if (running() || !window.startEnabled || window.choice == ReceiveNone) return;
    window.secondButton = "STOP";
    sending = true;
    // Nothing looped back asks for more.
    ed_.sequenceState = SeqIdle;
    // paceOverride wins. Otherwise a wire gets VirtualInstrument::MicrosPerByte, and any other
    // output gets 0, so the bytes term of the due time stays zero.
    microsPerByte = paceOverride ? *paceOverride : (OnTheWire(ed_) ? VirtualInstrument::MicrosPerByte : 0);
    bytesSent = 0;
    blocksSent = 0;
    // verified stays empty unless a verification runs, which decides how finish words the status
    // line.
    verified.reset();
    window.rateLine.clear();
    sentText_.clear();
    window.progress = 0;
    window.progressBar = 0;
    buildSteps();
    step_ = 0;
    // started_ is the base time for microsUntilDue and for the rate line.
    started_ = std::chrono::steady_clock::now();
    changed();
    // The first step runs on the timer with no delay, so Start returns before anything is sent.
    ed_.scheduler->startMicros(StepTimer, 0, [this] { runStep(); });
}

// One record, then its messages as the wire frees, and back to the event
// loop between them.
void Transmitter::runStep() {
    // When sending has been cleared, the next tick finishes.
    if (!sending) return finish();
    if (outbox_.empty()) {
        // After the last step a read-back starts if verify is on and user blocks were queued.
        // verifying_ keeps it from starting twice; otherwise the transmit finishes.
        if (step_ >= steps_.size()) return verify && !userBlocks_.empty() && !verifying_ ? startVerify() : finish();
        // A step runs only once the previous record's messages have all gone out, so at most one
        // record waits in the outbox.
        steps_[step_++]();
        window.statusLine = sentText_;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        // The fraction done is the number of steps run over all steps.
        window.rateLine = TransferRateText(bytesSent, seconds, static_cast<double>(step_) / steps_.size());
        changed();
    }
    // Messages go out while they are due. The first one not yet due waits for the next timer tick.
    while (!outbox_.empty() && microsUntilDue() <= 0) {
        sendNow(outbox_.front());
        outbox_.pop_front();
    }
    // An overdue time (negative) is clamped to 0.
    ed_.scheduler->startMicros(StepTimer, std::max(0L, microsUntilDue()), [this] { runStep(); });
}

// When the wire has carried what went out so far, with the gaps.
long Transmitter::microsUntilDue() const {
    // due = start + bytesSent × microsPerByte + blocksSent × gapMicros. For example, 3000 bytes at
    // 320 µs plus 10 blocks with a 1000 µs gap gives 970000 µs after the start.
    const auto due = started_ + std::chrono::microseconds(bytesSent * microsPerByte + blocksSent * gapMicros);
    return std::chrono::duration_cast<std::chrono::microseconds>(due - std::chrono::steady_clock::now()).count();
}

// ---- verification of a bank transmit

void Transmitter::startVerify() {
    verifying_ = true;
    // During verification the bar counts read-back blocks.
    window.maximum = static_cast<int>(userBlocks_.size());
    progress(0);
    window.statusLine = "Reading back to verify...";
    changed();
    std::vector<BlockRef> refs;
    for (const Outgoing& b : userBlocks_) refs.push_back(b.ref);
    ed_.sequencer.StartReadBack(std::move(refs), "The transmit went out, but reading it back found",
                                [this] { endVerify(); });
    // The read-back is polled every 0.2 s to move the bar.
    ed_.scheduler->startMicros(StepTimer, 200000, [this] { showVerifyProgress(); });
}

void Transmitter::showVerifyProgress() {
    if (!verifying_) return;
    // readingBack being false while verifying_ is still set means endVerify was never called.
    if (!ed_.sequencer.readingBack()) {
        // The read-back ended without its last answer; the user was told which.
        verified = false;
        verifying_ = false;
        window.statusLine = "Transmitted, not verified: the instrument did not answer";
        finish();
        return;
    }
    window.progressBar = static_cast<int>(ed_.sequencer.readBackPosition());
    changed();
    ed_.scheduler->startMicros(StepTimer, 200000, [this] { showVerifyProgress(); });
}

void Transmitter::endVerify() {
    verifying_ = false;
    std::vector<std::string> differing;
    // Each block kept is compared with the image after the read-back, since the image took what
    // the instrument answered.
    for (const Outgoing& b : userBlocks_) {
        const Bytes held = ed_.images.FetchBlock(b.ref.area, b.ref.selector, b.ref.block, b.ref.index, 0,
                                                 static_cast<int>(b.bytes.size()));
        const std::string record = RecordText(b.ref);
        // Blocks of the same record are merged, so each record is named once.
        if (held != b.bytes && std::find(differing.begin(), differing.end(), record) == differing.end())
            differing.push_back(record);
    }
    verified = differing.empty();
    if (differing.empty()) {
        window.statusLine = "Transmitted and verified";
    } else {
        std::string list;
        for (const std::string& r : differing) list += (list.empty() ? "" : ", ") + r;
        window.statusLine = "Transmitted, but " + std::to_string(differing.size()) +
                            (differing.size() == 1 ? " record differs: " : " records differ: ") + list;
        ed_.events.message(window.statusLine + ".\nThe instrument holds what it answered; is its memory protect on?");
    }
    finish();
}

void Transmitter::finish() {
    ed_.scheduler->stop(StepTimer);
    // A read-back still under way is cancelled.
    if (verifying_) ed_.sequencer.CancelReadBack();
    // completed is taken before sending is cleared. Close and the STOP button clear sending first,
    // so for them completed is false.
    const bool completed = sending;
    sending = false;
    verifying_ = false;
    steps_.clear();
    step_ = 0;
    // Stopped: the record under way still goes out whole (the output paces
    // it), so that no user slot is left half written.
    for (; !outbox_.empty(); outbox_.pop_front()) sendNow(outbox_.front());
    userBlocks_.clear();
    if (completed) {
        // Done: the window says so and its button leaves.
        const std::string told = window.statusLine;
        progress(window.maximum);
        window.rateLine = TransferRateText(bytesSent, std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(), 1);
        window.statusLine = verified ? told : TransmittedText;
        window.secondButton = "EXIT";
        window.choice = ReceiveNone;
        window.startEnabled = false;
    }
    changed();
}

bool Transmitter::SecondButton() {
    // Any button other than STOP returns true. STOP stops the transmit, resets the window to EXIT
    // and returns false.
    if (window.secondButton != "STOP") return true;
    if (sending) {
        sending = false;  // stopped: the progress stays where the loop was
        finish();
    }
    window.progressBar = 0;
    window.secondButton = "EXIT";
    window.choice = ReceiveNone;
    window.startEnabled = false;
    changed();
    return false;
}

void Transmitter::Close() {
    // sending is cleared first, so finish does not treat the close as a completed transmit.
    sending = false;
    finish();
    ed_.sequencer.transferWindowOpen = false;
    window.loaded = false;
    changed();
}

// ---- write jobs

BlockRef Transmitter::EditedCommon(RecordKind kind) const {
    if (kind == RecordKind::Patch) return {Area::PatchSlot, ed_.ctx.editSlot(), block::Common, 0};
    if (kind == RecordKind::Rhythm) return {Area::RhythmSlot, ed_.ctx.editSlot(), block::Common, 0};
    return {Area::TempPerformance, 0, block::Common, 0};
}

std::string Transmitter::EditedName(RecordKind kind) const {
    const BlockRef r = EditedCommon(kind);
    return NameText(ed_.images.FetchBlock(r.area, r.selector, block::Common, 0, 0, NameLength));
}

std::string Transmitter::RenameEdited(RecordKind kind, const std::string& text) {
    // The text goes through NameText, and the name returned is the form that was applied.
    const std::string name = NameText(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // Through the family's own rename, so that every window showing the name follows.
    switch (kind) {
        case RecordKind::Patch: ed_.patch.SetPatchName(name); break;
        case RecordKind::Rhythm: ed_.rhythm.SetRhythmName(name); break;
        case RecordKind::Performance: ed_.perf.RenamePerformance(name); break;
        default: break;
    }
    return name;
}

std::vector<std::string> Transmitter::LocationTexts(RecordKind kind) const {
    const Area user = UserAreaOf(kind);
    std::vector<std::string> texts;
    for (int n = 0; n < LayoutOf(user).selectors; ++n) {
        const std::string number = SelectionNumberText({SelectionKind::Patch, "USER", 0, n});
        BankEntry entry;  // the user column of the name lists
        entry.index = n;
        texts.push_back(number + " " + BankRowName(ed_.catalogues, InfoOf(kind).kind, entry));
    }
    return texts;
}

bool Transmitter::ConfirmOverwrite(RecordKind kind, int n) const {
    // Without an askOverwrite callback every overwrite is confirmed.
    if (!ed_.askOverwrite) return true;
    const Area user = UserAreaOf(kind);
    // An out-of-range slot is refused.
    if (n < 0 || n >= LayoutOf(user).selectors) return false;
    BankEntry entry;  // the user column of the name lists
    entry.index = n;
    std::string name = BankRowName(ed_.catalogues, InfoOf(kind).kind, entry);
    // Trailing spaces are cut. For an all-space name, npos + 1 wraps to 0, so the name is erased
    // whole.
    name.erase(name.find_last_not_of(' ') + 1);
    // A slot whose name the editor has not received yet is named by its number only.
    const std::string slot = SelectionNumberText({SelectionKind::Patch, "USER", 0, n});
    return ed_.askOverwrite("Overwrite " + slot + (name.empty() ? "" : " '" + name + "'") + "?");
}

void Transmitter::StartWrite(RecordKind kind, int target) {
    const Area user = UserAreaOf(kind);
    // A target outside the user area's slots is ignored.
    if (target < 0 || target >= LayoutOf(user).selectors) return;
    // The record goes to the user location, in the instrument and in the
    // user image, only once the instrument has answered with all of it.
    ed_.sequencer.writeTarget = target;
    // writeTarget is kept on the sequencer for the chain, which ends in writeWhole with that
    // target.
    ed_.sequencer.StartChain(SeqWriteWhole, EditedCommon(kind));
}

// The end of sequence state 999: the instrument's own record, just received,
// goes to the user location.
void Transmitter::writeWhole(Area area, int selector, int target) {
    const RecordKind kind = LayoutOf(area).record;
    const Bytes record = ed_.images.FetchRecord(area, selector);
    // Only a performance on the XV-88 brings its temporary keyboard set. Otherwise an empty span
    // means no keyboard part.
    const bool keyboard = area == Area::TempPerformance && ed_.ctx.isXV88();
    WriteVerified(kind, target, record, keyboard ? ed_.images.FetchRecord(Area::KeyboardSet, TempKeyboardSet) : Bytes{});
}

void Transmitter::WriteVerified(RecordKind kind, int n, std::span<const std::uint8_t> record,
                                std::span<const std::uint8_t> keyboardSet, std::function<void()> done) {
    const Area user = UserAreaOf(kind);
    // An out-of-range slot or a short record writes nothing, and done is not called.
    if (n < 0 || n >= LayoutOf(user).selectors || static_cast<int>(record.size()) < RecordSize(kind)) return;
    auto write = std::make_shared<PendingWrite>();
    write->kind = kind;
    write->slot = n;
    write->text = SelectionNumberText({SelectionKind::Patch, "USER", 0, n});
    // The keyboard set joins the write only when it is full-sized.
    write->keyboard = static_cast<int>(keyboardSet.size()) >= KeyboardSetSize;
    write->done = std::move(done);
    // after holds the record cut to RecordSize, plus the keyboard set when there is one. Bytes
    // beyond that are dropped.
    write->after.assign(record.begin(), record.begin() + RecordSize(kind));
    if (write->keyboard) write->after.insert(write->after.end(), keyboardSet.begin(), keyboardSet.begin() + KeyboardSetSize);
    auto add = [&](const BlockRef& ref, std::span<const std::uint8_t> bytes) {
        write->blocks.push_back({ref, Bytes(bytes.begin(), bytes.end()), {}});
    };
    // The structure is read from patch_common::Type, so only the rows that structure uses are
    // queued.
    const int structure = kind == RecordKind::Patch ? record[patch_common::Type] : 0;
    if (kind == RecordKind::Patch) ed_.structures.set(user, n, structure);
    for (const BlockLayout& row : RecordLayout(kind))
        for (int i = 0; i < BlocksSent(kind, row, structure); ++i)
            add({user, n, row.number, i}, record.subspan(static_cast<std::size_t>(row.offset + i * row.stride), row.size));
    if (write->keyboard)
        for (const BlockLayout& row : RecordLayout(RecordKind::KeyboardSet))
            for (int i = 0; i < row.count; ++i)
                add({Area::KeyboardSet, n, row.number, i},
                    keyboardSet.subspan(static_cast<std::size_t>(row.offset + i * row.stride), row.size));
    lastWrite = {WriteResult::Pending, write->text + ": reading what it holds..."};
    ed_.events.messageLine(lastWrite.text);
    // First what the slot holds now, for the journal and to tell a refused
    // write from a damaged one; the user image takes it as it arrives.
    ed_.sequencer.StartReadBack(write->refs(), write->text + " was not written: reading what it holds found",
                                [this, write] { sendWrite(write); });
}

std::vector<BlockRef> Transmitter::PendingWrite::refs() const {
    std::vector<BlockRef> refs;
    for (const Block& b : blocks) refs.push_back(b.ref);
    return refs;
}

Bytes Transmitter::heldRecord(const PendingWrite& w) const {
    Bytes held = ed_.images.FetchRecord(UserAreaOf(w.kind), w.slot);
    if (w.keyboard) {
        const Bytes set = ed_.images.FetchRecord(Area::KeyboardSet, w.slot);
        held.insert(held.end(), set.begin(), set.end());
    }
    return held;
}

void Transmitter::sendWrite(const std::shared_ptr<PendingWrite>& write) {
    // before is taken after the first read-back, so it holds what the instrument answered for the
    // slot.
    write->before = heldRecord(*write);
    for (Block& b : write->blocks) {
        // Each block's old bytes are kept so that verifyWrite can tell a block that stayed
        // unchanged.
        b.before = ed_.images.FetchBlock(b.ref.area, b.ref.selector, b.ref.block, b.ref.index, 0,
                                         static_cast<int>(b.sent.size()));
        // The user image keeps what the instrument holds: it takes the bytes
        // when the instrument sends them back, not when they are sent.
        bytesSent += static_cast<long>(ed_.link.SendDT1(BlockAddress(b.ref, 0), b.sent).size());
        ++blocksSent;
    }
    // What the slot held goes to the journal, so that the write can be undone.
    if (!ed_.dataFolder.empty() &&
        !WriteJournal(ed_.dataFolder).append({0, "", write->kind, write->slot, write->before, write->after}, &write->journalError))
        write->journalError = "\nThe write journal could not be saved: " + write->journalError;
    lastWrite.text = write->text + " sent; reading it back...";
    ed_.events.messageLine(lastWrite.text);
    ed_.sequencer.StartReadBack(write->refs(), write->text + " was sent, but reading it back found",
                                [this, write] { verifyWrite(*write); });
}

void Transmitter::verifyWrite(const PendingWrite& w) {
    // If no block differs, the write is verified. If every differing block still equals its old
    // bytes, it was not stored. Any other mix means it differs; for example, 3 of 10 blocks
    // differing, all equal to before, gives NotStored.
    int differing = 0, unchanged = 0;
    for (const Block& b : w.blocks) {
        const Bytes held =
            ed_.images.FetchBlock(b.ref.area, b.ref.selector, b.ref.block, b.ref.index, 0, static_cast<int>(b.sent.size()));
        if (held == b.sent) continue;
        ++differing;
        if (held == b.before) ++unchanged;
    }
    if (differing == 0) {
        lastWrite = {WriteResult::Verified, w.text + " written and verified"};
        // Only verified writes are added to writtenSlots and announce a user name change.
        writtenSlots.insert({w.kind, w.slot});
        ed_.events.userNameChanged(UserAreaOf(w.kind), w.slot);
    } else if (unchanged == differing) {
        lastWrite = {WriteResult::NotStored,
                     w.text + " was not written: the instrument kept the old data; is its memory protect on?"};
    } else {
        lastWrite = {WriteResult::Differs, w.text + " holds other data than was sent (" + std::to_string(differing) +
                                               " of " + std::to_string(w.blocks.size()) + " blocks differ); write it again."};
    }
    lastWrite.text += w.journalError;
    // Only a verified write with no journal error goes to the message line; every other outcome
    // raises a message.
    if (lastWrite.result == WriteResult::Verified && w.journalError.empty()) ed_.events.messageLine(lastWrite.text);
    else ed_.events.message(lastWrite.text);
    // done runs for every outcome that reaches here.
    if (w.done) w.done();
}

}  // namespace melkora
