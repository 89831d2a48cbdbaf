/*
 * Drives request chains. Each received block goes through BlockReceived, which picks the next
 * block to ask for from the current sequence state, so a whole record, a user bank or the
 * temporary performance with its parts' patches and rhythm sets arrives one request at a time.
 * Every request arms one named answer timer sized by block length. On expiry answerMissed asks
 * again, then asks the user or ends the chain. A read-back takes priority: any chain or read-back
 * started while one runs is queued in waiting_ and started in order when it ends. Bulk chains also
 * drive the receive window's progress, rate text and finish.
 */
#include "memory/sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "memory/dispatcher.h"
#include "shell/editor.h"

namespace melkora {

// True for the four listed values of a part's byte 4. For such a part, the bulk chain asks for the
// rhythm set in that part's slot instead of its patch.
bool PlaysRhythm(int msb) { return msb == 86 || msb == 88 || msb == 90 || msb == 120; }

Sequencer::Sequencer(Editor& editor) : ed_(editor) {
    // Each job captures its chain code and first block by value. The pass number given to the job
    // is ignored.
    auto job = [this](int code, BlockRef first) {
        return ProgressJob{"Receiving...", [this, code, first](int) { StartChain(code, first); }};
    };
    const BlockRef tempCommon{Area::TempPerformance, 0, block::Common, 0};
    const BlockRef modePatch{Area::PatchSlot, ModeSlot, block::Common, 0};
    const BlockRef modeRhythm{Area::RhythmSlot, ModeSlot, block::Common, 0};
    progressJobs["RWPF"] = job(SeqSingle, tempCommon);
    progressJobs["RWPFCF"] = job(SeqPerformanceHead, tempCommon);
    progressJobs["RAPR"] = job(SeqSingle, {Area::TempPerformance, 0, block::Part, 0});
    progressJobs["RAPTCM"] = job(SeqModePatch, modePatch);
    progressJobs["RAPTCMB"] = job(SeqModePatchHead, modePatch);
    progressJobs["RARM"] = job(SeqModeRhythm, modeRhythm);
    progressJobs["RARMB"] = job(SeqModeRhythmHead, modeRhythm);
    // The current part's patch or rhythm set: the part is read when the job runs.
    progressJobs["RAPTCP"] = {"Receiving...", [this](int) {
                                  StartChain(SeqSingle, {Area::PatchSlot, ed_.ctx.currentPart, block::Common, 0});
                              }};
    progressJobs["RARMC"] = {"Receiving...", [this](int) {
                                 StartChain(SeqSingle, {Area::RhythmSlot, ed_.ctx.currentPart, block::Common, 0});
                             }};
}

namespace {
// One timer name for every chain and read-back. Stopping it by name ends whatever wait is pending.
constexpr const char* AnswerTimer = "ChainAnswer";
constexpr const char* CheckText = "Check the MIDI ports, the instrument's device ID and the cable.";

}  // namespace

// Selectors are shown one-based: UserPatch selector 4 gives "Patch 5". The mode slot is named
// without a number.
std::string RecordText(const BlockRef& ref) {
    const std::string n = std::to_string(ref.selector + 1);
    switch (ref.area) {
        case Area::System: return "the system";
        case Area::TempPerformance: return "the performance";
        case Area::PatchSlot: return ref.selector == ModeSlot ? "the patch" : "the patch of part " + n;
        case Area::RhythmSlot: return ref.selector == ModeSlot ? "the rhythm set" : "the rhythm set of part " + n;
        case Area::UserPerformance: return "Performance " + n;
        case Area::UserPatch: return "Patch " + n;
        case Area::UserRhythm: return "Rhythm Set " + n;
        case Area::KeyboardSet: return "Keyboard Set " + n;
    }
    return "a block";
}

// Example: 50000 bytes in 10 s at fraction 0.25 gives "50.0 kB, 5.0 kB/s, 0:30 left", since
// lround(10 × 0.75 / 0.25) is 30. Under half a second, or with no bytes yet, only the size is
// shown. A fraction outside (0, 1) leaves out the time left.
std::string TransferRateText(long bytes, double seconds, double fractionDone) {
    char text[96];
    const double kb = static_cast<double>(bytes) / 1000.0;
    if (seconds < 0.5 || bytes <= 0) {
        std::snprintf(text, sizeof text, "%.1f kB", kb);
        return text;
    }
    const int n = std::snprintf(text, sizeof text, "%.1f kB, %.1f kB/s", kb, kb / seconds);
    if (fractionDone > 0 && fractionDone < 1) {
        const long left = std::lround(seconds * (1 - fractionDone) / fractionDone);
        std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", %ld:%02ld left", left / 60, left % 60);
    }
    return text;
}

namespace {
// The data bytes a receive of `choice` brings, about: the patches' tone
// blocks are counted whatever their structure.
long ReceiveBytesEstimate(int choice, bool xv88) {
    // The XV-88 adds a keyboard set to each performance. Any choice not listed, the performance
    // buffer included, is estimated as one performance plus 16 patches.
    const long performances = UserPerformances * static_cast<long>(RecordSize(RecordKind::Performance) + (xv88 ? KeyboardSetSize : 0));
    const long patches = UserPatches * static_cast<long>(RecordSize(RecordKind::Patch));
    const long rhythms = UserRhythmSets * static_cast<long>(RecordSize(RecordKind::Rhythm));
    switch (choice) {
        case ReceivePerformanceBank: return performances;
        case ReceivePatchBank: return patches;
        case ReceiveRhythmBank: return rhythms;
        case ReceiveAllUser: return performances + patches + rhythms;
        default: return RecordSize(RecordKind::Performance) + 16L * RecordSize(RecordKind::Patch);
    }
}
}  // namespace

// The state lives in the editor, where other windows read and set it too.
int Sequencer::state() const { return ed_.sequenceState; }
void Sequencer::setState(int s) { ed_.sequenceState = s; }

// A fresh block starts with a full set of retries. answerMissed resends without resetting tries_.
void Sequencer::request(const BlockRef& ref) {
    awaitAnswer(ref);
    tries_ = 0;
    ed_.requests.Request(ref);
}

// While a read-back runs, the start is queued and replayed by runWaiting. Otherwise answered_ is
// cleared so an old chain's block is never taken as a duplicate, and job_ records the first
// block's record for completesJob.
void Sequencer::StartChain(int state, const BlockRef& first) {
    if (readBack_) {
        waiting_.push_back([this, state, first] { StartChain(state, first); });
        return;
    }
    answered_.reset();
    setState(state);
    job_ = std::pair{first.area, first.selector};
    request(first);
}

// Queued starts are dropped even during a read-back, but then the state and the timer are left for
// the read-back.
void Sequencer::EndChain() {
    waiting_.clear();
    if (readBack_) return;  // a write's check goes on to its end
    setState(SeqIdle);
    job_.reset();
    answered_.reset();
    ed_.scheduler->stop(AnswerTimer);
}

// True only while a chain or read-back is active and its timer is still pending.
bool Sequencer::awaitingAnswer() const {
    return (state() != SeqIdle || readBack_) && ed_.scheduler->pending(AnswerTimer);
}

// Only area and selector are compared, so any block of the job's record matches: a job on
// UserPatch 5 is completed by that patch's last Tone block.
bool Sequencer::completesJob(const BlockRef& ref) const {
    return job_ && job_->first == ref.area && job_->second == ref.selector;
}

// Example: a 100-byte block waits (2 × 14 + 100) × 320 = 40,960 µs plus the margin. A block
// missing from the layout waits 8,960 µs plus the margin.
void Sequencer::awaitAnswer(const BlockRef& ref) {
    awaited_ = ref;
    const BlockLayout* b = FindBlock(LayoutOf(ref.area).record, ref.block);
    // The request and its answer on the cable (320 us a byte), and the margin.
    const long wireMicros = (2L * 14 + (b ? b->size : 0)) * 320;
    ed_.scheduler->startMicros(AnswerTimer, wireMicros + answerMarginMs * 1000L, [this] { answerMissed(); });
}

// Returns at once when nothing is waiting any more, for example after a stop.
void Sequencer::answerMissed() {
    if (state() == SeqIdle && !readBack_) return;
    const Address a = BlockAddress(awaited_);
    char address[16];
    std::snprintf(address, sizeof address, "%02X %02X %02X %02X", a[0], a[1], a[2], a[3]);
    const std::string missing = RecordText(awaited_) + " (address " + address + ")";
    // With retries 2, the first miss sets tries_ to 1 and reports "asking again (2 of 3)"; the
    // third miss falls through to the failure text.
    if (tries_ < retries) {
        ++tries_;
        ed_.events.answerMissing("No answer for " + missing + "; asking again (" + std::to_string(tries_ + 1) + " of " +
                                 std::to_string(retries + 1) + ")");
        awaitAnswer(awaited_);
        ed_.requests.Request(awaited_);
        return;
    }
    // A read-back's own failure text leads the final message in place of "nothing was written".
    const std::string failure = readBack_ ? readBack_->failure : std::string();
    const std::string tries = " after " + std::to_string(retries + 1) + (retries > 0 ? " requests" : " request");
    const std::string text = failure.empty() ? "No answer for " + missing + tries + "; nothing was written.\n" + CheckText
                                             : failure + " no answer for " + missing + tries + ".\n" + CheckText;
    // Where the user can be asked, the chain may go on from the block that
    // did not come. An answer that arrives while the question is open moves
    // the chain on by itself; then the answer to the question changes nothing.
    bool again = false;
    if (ed_.ask) {
        const BlockRef missed = awaited_;
        const int s = state();
        // ask may run a nested loop in which answers arrive, so the state and awaited block are
        // read again when it returns.
        again = ed_.ask(text + "\n\nAsk the instrument again and go on from there?");
        if (state() != s || !(awaited_ == missed)) return;
    }
    // Going on resets the retries and asks for the same block; the chain then resumes through
    // BlockReceived.
    if (again) {
        tries_ = 0;
        awaitAnswer(awaited_);
        ed_.requests.Request(awaited_);
        return;
    }
    // A read-back given up drops its queued starts instead of running them.
    if (readBack_) {
        endReadBack();
        waiting_.clear();
    }
    EndChain();
    closeProgressWindow();
    // With ask available the text has already been shown in the question.
    if (!ed_.ask) ed_.events.message(text);
}

// An empty list does nothing, and `done` is never called. job_ is cleared, so completesJob is
// false during a read-back and no copy or write hook fires.
void Sequencer::StartReadBack(std::vector<BlockRef> blocks, std::string failure, std::function<void()> done) {
    if (blocks.empty()) return;
    if (readBack_) {
        waiting_.push_back([this, b = std::move(blocks), f = std::move(failure), d = std::move(done)]() mutable {
            StartReadBack(std::move(b), std::move(f), std::move(d));
        });
        return;
    }
    const BlockRef first = blocks.front();
    answered_.reset();
    job_.reset();
    setState(SeqReadBack);
    readBack_ = ReadBack{std::move(blocks), 0, std::move(failure), std::move(done)};
    request(first);
}

void Sequencer::readBackNext() {
    // Blocks are asked for strictly in list order; BlockReceived only advances on the exact block
    // at `next`.
    if (++readBack_->next < readBack_->blocks.size()) {
        request(readBack_->blocks[readBack_->next]);
        return;
    }
    // `done` is moved out before endReadBack destroys the ReadBack. It runs before the queued
    // starts, and a read-back it starts makes runWaiting leave the queue alone.
    const std::function<void()> done = std::move(readBack_->done);
    endReadBack();
    if (done) done();
    runWaiting();  // what was started meanwhile, in its order
}

// A cancel never calls `done`, but the starts queued behind it still run.
void Sequencer::CancelReadBack() {
    if (!readBack_) return;
    endReadBack();
    runWaiting();
}

void Sequencer::runWaiting() {
    // readBack_ is tested on every pass because a queued start may begin a read-back, which queues
    // the rest again. Each function is moved out and popped before it runs, since running it may
    // push onto waiting_.
    while (!readBack_ && !waiting_.empty()) {
        const std::function<void()> next = std::move(waiting_.front());
        waiting_.pop_front();
        next();
    }
}

// A window that set its own state while the read-back ran keeps it.
void Sequencer::endReadBack() {
    readBack_.reset();
    answered_.reset();
    ed_.scheduler->stop(AnswerTimer);
    if (state() == SeqReadBack) setState(SeqIdle);
}
void Sequencer::closeProgressWindow() { ed_.events.progressWindowClose(); }

// False for an unknown mode; the pass number is passed on to the job.
bool Sequencer::RunProgressJob(const std::string& mode, int pass) {
    const auto it = progressJobs.find(mode);
    if (it == progressJobs.end()) return false;
    it->second.run(pass);
    return true;
}

// Only user areas have a name walk. It starts at selector 0, and names() asks for each following
// selector.
void Sequencer::StartNames(Area area) {
    if (!IsUserArea(area)) return;
    StartChain(SeqNames, {area, 0, block::Name, 0});
}

void Sequencer::BlockReceived(const BlockRef& ref) {
    // The block a read-back waits for moves it on, whatever state a window set meanwhile.
    if (readBack_ && ref == readBack_->blocks[readBack_->next]) {
        ed_.scheduler->stop(AnswerTimer);
        answered_ = ref;
        readBackNext();
        return;
    }
    const int s = state();
    // Idle and lower states route nothing: a block that comes while no chain runs is only stored
    // and shown elsewhere.
    if (s <= SeqIdle) return;
    // A block asked again whose first answer was only late comes twice: the
    // second moves nothing on.
    if (answered_ && ref == *answered_ && !(ref == awaited_)) return;
    // Only the awaited block stops the timer. Other blocks, such as a loop-back or a knob on the
    // instrument, still route below but leave the wait running.
    if (ref == awaited_) {
        ed_.scheduler->stop(AnswerTimer);
        answered_ = ref;
    }
    if (s == SeqReadBack) return;  // a late answer of the read-back
    EffectKind kind;
    const bool bufferArea = ref.area == Area::TempPerformance || ref.area == Area::PatchSlot || ref.area == Area::RhythmSlot;
    if ((s == SeqMfxLoad || s == SeqChorusLoad || s == SeqReverbLoad) && bufferArea && EffectOfBlock(ref, kind)) {
        return;  // the effect window took its block; nothing more is asked
    }
    // User rhythm blocks are not copy steps and fall through to the normal routing.
    if (s == SeqCopyBlock && ref.area != Area::UserRhythm) {
        copyBlock(ref);
        return;
    }
    const bool userCommon = ref.block == block::Common && IsUserArea(ref.area);
    if (s == SeqNames && userCommon) {
        names(ref);
        return;
    }
    // Every block counts toward the rate line; only a user record's common block moves the
    // progress bar.
    if (s == SeqBulk) countReceived(ref);
    if (s == SeqBulk && userCommon) setProgress(ref.selector);
    switch (ref.area) {
        case Area::System: system(ref); return;
        case Area::TempPerformance: performance(ref, Area::TempPerformance, 0); return;
        case Area::UserPerformance: performance(ref, Area::UserPerformance, ref.selector); return;
        // The temporary keyboard set belongs to the temporary performance's chain; the others
        // belong to the user performance of the same selector.
        case Area::KeyboardSet:
            if (ref.selector == TempKeyboardSet) performance(ref, Area::TempPerformance, 0);
            else performance(ref, Area::UserPerformance, ref.selector);
            return;
        case Area::PatchSlot:
        case Area::UserPatch: patch(ref); return;
        case Area::RhythmSlot:
        case Area::UserRhythm: rhythm(ref); return;
    }
}

// The hook runs first. The state stays SeqCopyBlock for user patch blocks, a part patch's reverb
// and SKey blocks of slots or user patches; any other block ends the copy.
void Sequencer::copyBlock(const BlockRef& ref) {
    if (hooks.copyBlock) hooks.copyBlock(ref);
    const bool partPatchReverb = ref.area == Area::PatchSlot && ref.selector != ModeSlot && ref.block == block::Reverb;
    const bool stays = ref.area == Area::UserPatch || partPatchReverb ||
                       ((ref.area == Area::PatchSlot || ref.area == Area::UserPatch) && ref.block == block::SKey);
    if (!stays) setState(SeqIdle);
}

void Sequencer::names(const BlockRef& ref) {
    // Each user name is asked for in turn; the block of the last selector (selectors - 1) ends the
    // walk.
    if (ref.selector < LayoutOf(ref.area).selectors - 1) {
        request({ref.area, ref.selector + 1, block::Name, 0});
        return;
    }
    ed_.dispatcher.setStatusText("");
    // The chain has ended: a user name arriving later (a rename's loop-back)
    // asks for nothing more.
    setState(SeqIdle);
}

// Common leads to SysBlock2. Scale tunes 0..15 are asked for in order only in states at or above
// SeqScaleTunes, and after index 15 only a bulk chain goes on to the temporary performance. Every
// other block ends here.
void Sequencer::system(const BlockRef& ref) {
    const int s = state();
    if (ref.block == block::Common) {
        request({Area::System, 0, block::SysBlock2, 0});
        return;
    }
    if (ref.block == block::ScaleTune && s >= SeqScaleTunes) {
        if (ref.index < 15) request({Area::System, 0, block::ScaleTune, ref.index + 1});
        else if (ref.index == 15 && s == SeqBulk) request({Area::TempPerformance, 0, block::Common, 0});
    }
}

// Block order: Common, Mfx, Chorus, Reverb, then Keyboard and Zone 0..15 on the XV-88, then Midi
// 0..15, then Part 0..15 when the state goes that far. Part blocks leave the switch and are
// handled below.
void Sequencer::performance(const BlockRef& ref, Area area, int n) {
    const int s = state();
    const bool temp = area == Area::TempPerformance;
    auto next = [&](int b, int i) { request(PerformanceBlockRef(area, n, b, i)); };
    switch (ref.block) {
        case block::Common: next(block::Mfx, 0); return;
        case block::Mfx: next(block::Chorus, 0); return;
        case block::Chorus: next(block::Reverb, 0); return;
        case block::Reverb:
            if (temp && s == SeqPerformanceHead) {
                closeProgressWindow();
                setState(SeqIdle);
                return;
            }
            // The keyboard and zone blocks exist on the XV-88 only.
            if (ed_.ctx.isXV88()) next(block::Keyboard, 0);
            else next(block::Midi, 0);
            return;
        case block::Keyboard: next(block::Zone, 0); return;
        case block::Zone:
            if (ref.index < 15) next(block::Zone, ref.index + 1);
            else next(block::Midi, 0);
            return;
        case block::Midi:
            if (ref.index < 15) next(block::Midi, ref.index + 1);
            else if (s == SeqSingle) closeProgressWindow();
            else if (s >= SeqScaleTunes) next(block::Part, 0);
            return;
        case block::Part: break;
        default: return;
    }
    const int p = ref.index;
    // For a user performance, a copy of the whole record ends at part 15; the hook fires only when
    // the copy's job is this record. A bulk chain goes on to the next performance or to the bank's
    // end.
    if (!temp) {
        if (p < 15) {
            next(block::Part, p + 1);
        } else if (p == 15) {
            if (s == SeqCopyWhole) {
                if (hooks.copyWhole && completesJob({Area::UserPerformance, n, 0, 0})) hooks.copyWhole(Area::UserPerformance, n);
                closeProgressWindow();
                setState(SeqIdle);
            } else if (s >= SeqScaleTunes) {
                if (n < UserPerformances - 1) request({Area::UserPerformance, n + 1, block::Common, 0});
                else userBankEnd(Area::UserPerformance);
            }
        }
        return;
    }
    // The temporary performance ends at part 15 for a single read, a copy or a write.
    if (s == SeqSingle || s == SeqCopyWhole || s == SeqWriteWhole) {
        if (p < 15) {
            next(block::Part, p + 1);
        } else if (p == 15) {
            if (s == SeqCopyWhole) {
                if (hooks.copyWhole && completesJob({Area::TempPerformance, 0, 0, 0})) hooks.copyWhole(Area::TempPerformance, 0);
                closeProgressWindow();
                setState(SeqIdle);
            } else if (s == SeqWriteWhole) {
                // `mine` is taken before EndChain, because EndChain clears job_ and completesJob
                // would then be false.
                const bool mine = completesJob({Area::TempPerformance, 0, block::Common, 0});
                EndChain();
                if (hooks.writeWhole && mine) hooks.writeWhole(Area::TempPerformance, 0, writeTarget);
                closeProgressWindow();
            } else {
                closeProgressWindow();
                setState(SeqIdle);
            }
        }
        return;
    }
    // In a bulk read each part's block has just been stored, so its byte 4 is read from the image.
    // Example: part 3 with value 90 leads to RhythmSlot 3 Common. The slot's chain later asks for
    // part 4.
    if (s == SeqBulk) {
        setProgress(p);
        const int msb = ed_.images.FetchByte(Area::TempPerformance, 0, block::Part, p, 4);
        request({PlaysRhythm(msb) ? Area::RhythmSlot : Area::PatchSlot, p, block::Common, 0});
    }
}

// Common stores the structure byte (byte 13) before anything else, so the Reverb case can branch.
// Structure 0 goes on through Tmt and Tone 0..3; structure 1 goes on through SKey 0..87.
void Sequencer::patch(const BlockRef& ref) {
    const int s = state();
    auto next = [&](int b, int i) { request({ref.area, ref.selector, b, i}); };
    switch (ref.block) {
        case block::Common: {
            ed_.structures.set(ref.area, ref.selector, ed_.images.FetchByte(ref.area, ref.selector, block::Common, 0, 13));
            next(block::Mfx, 0);
            return;
        }
        case block::Mfx: next(block::Chorus, 0); return;
        case block::Chorus: next(block::Reverb, 0); return;
        case block::Reverb: {
            if (ref.area == Area::PatchSlot && ref.selector == ModeSlot && s == SeqModePatchHead) {
                closeProgressWindow();
                setState(SeqIdle);
                return;
            }
            const int structure = ed_.structures.get(ref.area, ref.selector);
            if (structure == 0) next(block::Tmt, 0);
            else if (structure == 1) next(block::SKey, 0);
            else patchEnd(ref);  // a structure byte of neither kind: the record has no more blocks
            return;
        }
        case block::Tmt: next(block::Tone, 0); return;
        case block::Tone:
            if (ref.index < 3) next(block::Tone, ref.index + 1);
            else if (ref.index == 3) patchEnd(ref);
            return;
        case block::SKey:
            if (ref.index < 87) next(block::SKey, ref.index + 1);
            else if (ref.index == 87) patchEnd(ref);
            return;
        default: return;
    }
}

// In a bulk read a user patch ends by asking for the next patch or closing the bank. A copy hands
// over the patch only when the copy's job is this patch.
void Sequencer::patchEnd(const BlockRef& ref) {
    const int s = state();
    if (ref.area == Area::UserPatch) {
        if (s == SeqBulk) {
            if (ref.selector < UserPatches - 1) request({Area::UserPatch, ref.selector + 1, block::Common, 0});
            else userBankEnd(Area::UserPatch);
        } else if (s == SeqCopyWhole) {
            if (hooks.copyWhole && completesJob(ref)) hooks.copyWhole(Area::UserPatch, ref.selector);
            closeProgressWindow();
        }
        return;
    }
    switch (s) {
        case SeqCopyWhole:
        case SeqAddToLibrary:
            if (completesJob(ref)) {
                if (hooks.copyWhole) hooks.copyWhole(ref.area, ref.selector);
                if (s == SeqAddToLibrary && hooks.addPatchToLibrary) hooks.addPatchToLibrary();
            }
            closeProgressWindow();
            setState(SeqIdle);
            return;
        case SeqWriteWhole: {
            // Idle before the write, whose loop-back asks for nothing more.
            const bool mine = completesJob(ref);
            EndChain();
            if (hooks.writeWhole && mine) hooks.writeWhole(ref.area, ref.selector, writeTarget);
            closeProgressWindow();
            return;
        }
        case SeqModePatch:
            // The whole mode patch is in: later blocks show as any other.
            closeProgressWindow();
            setState(SeqIdle);
            return;
        case SeqSingle: closeProgressWindow(); return;
        case SeqBulk:
            // In a bulk read of the performance buffer, a slot's end asks for the temporary
            // performance's part with the slot number plus one; a slot above 30 stops the walk.
            if (ref.selector <= 30) request({Area::TempPerformance, 0, block::Part, ref.selector + 1});
            return;
        default: return;
    }
}

// Mode and user rhythm sets run Common, Mfx, Chorus, Reverb, Key 0..87. A part's set runs Common
// and its keys first; rhythmEnd then asks for its effects outside a bulk read, and after its
// Reverb the next part is asked for.
void Sequencer::rhythm(const BlockRef& ref) {
    const int s = state();
    const bool part = ref.area == Area::RhythmSlot && ref.selector != ModeSlot;
    const bool mode = ref.area == Area::RhythmSlot && ref.selector == ModeSlot;
    auto next = [&](int b, int i) { request({ref.area, ref.selector, b, i}); };
    switch (ref.block) {
        case block::Common:
            if (part) next(block::Key, 0);
            else next(block::Mfx, 0);
            return;
        case block::Mfx: next(block::Chorus, 0); return;
        case block::Chorus: next(block::Reverb, 0); return;
        case block::Reverb:
            if (mode) {
                if (s == SeqModeRhythmHead) {
                    closeProgressWindow();
                    setState(SeqIdle);
                } else {
                    next(block::Key, 0);
                }
            } else if (part) {
                if (s >= SeqScaleTunes && ref.selector <= 30)
                    request({Area::TempPerformance, 0, block::Part, ref.selector + 1});
            } else {
                next(block::Key, 0);
            }
            return;
        case block::Key:
            // Adding to the library needs one key block only: the first key block to arrive ends
            // the chain.
            if (s == SeqAddToLibrary) {
                if (hooks.addRhythmToneToLibrary && completesJob(ref)) hooks.addRhythmToneToLibrary(ref);
                setState(SeqIdle);
                return;
            }
            if (ref.index < 87) next(block::Key, ref.index + 1);
            else if (ref.index == 87) rhythmEnd(ref);
            return;
        default: return;
    }
}

void Sequencer::rhythmEnd(const BlockRef& ref) {
    const int s = state();
    switch (s) {
        case SeqCopyWhole:
            if (hooks.copyWhole && completesJob(ref)) hooks.copyWhole(ref.area, ref.selector);
            closeProgressWindow();
            setState(SeqIdle);
            return;
        case SeqWriteWhole: {
            // Idle before the write, whose loop-back asks for nothing more.
            const bool mine = completesJob(ref);
            EndChain();
            if (hooks.writeWhole && mine) hooks.writeWhole(ref.area, ref.selector, writeTarget);
            closeProgressWindow();
            return;
        }
        case SeqModeRhythm:
            closeProgressWindow();
            setState(SeqIdle);
            return;
        case SeqSingle: closeProgressWindow(); return;
        default: break;
    }
    // Below SeqScaleTunes a single record read ends at its last key.
    if (s < SeqScaleTunes) return;
    if (ref.area == Area::UserRhythm) {
        if (ref.selector < UserRhythmSets - 1) request({Area::UserRhythm, ref.selector + 1, block::Common, 0});
        else userBankEnd(Area::UserRhythm);
    } else if (ref.selector != ModeSlot) {
        // In a bulk read a part's set skips its effect blocks and goes straight to the next part.
        // Other states go back for Mfx, Chorus and Reverb.
        if (s == SeqBulk && ref.selector <= 30) request({Area::TempPerformance, 0, block::Part, ref.selector + 1});
        else request({ref.area, ref.selector, block::Mfx, 0});
    }
}

// A chain run without the receive window just goes idle. For an all-user receive, performances
// lead on to patches and patches to rhythm sets. A finished rhythm bank only sets progress to its
// maximum, and setProgress then ends the receive and goes idle.
void Sequencer::userBankEnd(Area area) {
    if (!receive.loaded) {
        setState(SeqIdle);
        return;
    }
    if (area == Area::UserRhythm) {
        setProgress(receive.maximum);
        return;
    }
    if (receive.choice == ReceiveAllUser) {
        setState(SeqBulk);
        if (area == Area::UserPerformance) {
            setProgressMaximum(UserPatches);
            request({Area::UserPatch, 0, block::Common, 0});
        } else {
            setProgressMaximum(UserRhythmSets);
            request({Area::UserRhythm, 0, block::Common, 0});
        }
        return;
    }
    setState(SeqIdle);
    setProgress(receive.maximum);
}

// ---- receive window

void Sequencer::ReceiveOpenFromMenu() {
    // A receive window opened from the menu forgets the choice made last time.
    ed_.ctx.displayInProgress = false;
    receive.lastChoice = ReceiveNone;
}

void Sequencer::ReceiveLoad() {
    receive.loaded = true;
    transferWindowOpen = true;
    receive.choice = ReceiveNone;
    receive.startEnabled = false;
    receive.secondButton = "CANCEL";
    // The buffer choice is offered only in performance mode while the performance select is shown.
    receive.bufferChoiceEnabled = ed_.ctx.mode == PerformanceMode && performanceSelectShown;
    ed_.events.receiveWindowChanged();
}

void Sequencer::ReceiveActivate() {
    receive.statusLine.clear();
    receive.rateLine.clear();
    receive.progressBar = 0;
    // Selects the earlier choice again when the window comes back to the front.
    if (receive.lastChoice != ReceiveNone) ReceiveCheck(receive.lastChoice);
    ed_.events.receiveWindowChanged();
}

void Sequencer::ReceiveCheck(int choice) {
    // Choices outside PerformanceBank..AllUser are ignored, and so is the buffer while it is
    // disabled.
    if (choice < ReceivePerformanceBank || choice > ReceiveAllUser) return;
    if (choice == ReceivePerformanceBuffer && !receive.bufferChoiceEnabled) return;
    receive.choice = choice;
    receive.lastChoice = choice;
    receive.startEnabled = true;
    ed_.events.receiveWindowChanged();
}

void Sequencer::ReceiveStart() {
    // A receive starts only when no display is running and a choice is enabled.
    if (ed_.ctx.displayInProgress || !receive.startEnabled || receive.choice == ReceiveNone) return;
    receive.secondButton = "STOP";
    setState(SeqBulk);
    receive.progress = 0;
    receive.rateLine.clear();
    receivedBytes_ = 0;
    receiveStarted_ = std::chrono::steady_clock::now();
    switch (receive.choice) {
        case ReceivePerformanceBank:
        case ReceiveAllUser:
            setProgressMaximum(UserPerformances);
            request({Area::UserPerformance, 0, block::Common, 0});
            break;
        case ReceivePatchBank:
            setProgressMaximum(UserPatches);
            request({Area::UserPatch, 0, block::Common, 0});
            break;
        case ReceiveRhythmBank:
            setProgressMaximum(UserRhythmSets);
            request({Area::UserRhythm, 0, block::Common, 0});
            break;
        case ReceivePerformanceBuffer:
            // The buffer's progress runs over 32 steps, driven by the part numbers in
            // performance() and patchEnd.
            setProgressMaximum(32);
            request({Area::TempPerformance, 0, block::Common, 0});
            break;
        default: break;
    }
    ed_.events.receiveWindowChanged();
}

// Returns true when the button means close (CANCEL or EXIT). Pressed as STOP, it ends the chain
// and relabels the button EXIT, and the answers still on their way are then ignored by
// BlockReceived.
bool Sequencer::ReceiveSecondButton() {
    if (receive.secondButton != "STOP") return true;
    receive.progressBar = 0;
    receive.secondButton = "EXIT";
    receive.choice = ReceiveNone;
    receive.startEnabled = false;
    setState(SeqIdle);
    ed_.events.receiveWindowChanged();
    return false;
}

void Sequencer::ReceiveClose() {
    setState(SeqIdle);
    transferWindowOpen = false;
    receive.loaded = false;
    ed_.events.receiveWindowChanged();
}

void Sequencer::countReceived(const BlockRef& ref) {
    const BlockLayout* b = FindBlock(LayoutOf(ref.area).record, ref.block);
    receivedBytes_ += b ? b->size : 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - receiveStarted_).count();
    const double estimate = static_cast<double>(ReceiveBytesEstimate(receive.choice, ed_.ctx.isXV88()));
    // The fraction is capped at 0.99 so the time left keeps showing when the estimate runs short.
    // Example: 30000 of 120000 bytes in 6 s gives "30.0 kB, 5.0 kB/s, 0:18 left".
    receive.rateLine = TransferRateText(receivedBytes_, seconds, std::min(0.99, receivedBytes_ / estimate));
}

void Sequencer::setProgressMaximum(int maximum) {
    receive.maximum = maximum;
    ed_.events.receiveWindowChanged();
}

void Sequencer::setProgress(int value) {
    receive.progress = value;
    if (!receive.loaded) return;  // the counter belongs to the receive window
    // Any value from the maximum up finishes the receive: it shows "Received!" and then acts as
    // the second button.
    if (value < receive.maximum) {
        receive.progressBar = value;
        ed_.events.receiveWindowChanged();
        return;
    }
    receive.statusLine = "Received!";
    ed_.events.statusText(receive.statusLine);
    // The end acts as a press of the second button.
    if (ReceiveSecondButton()) ReceiveClose();
    ed_.events.receiveWindowChanged();
}

void Sequencer::showReceiveStatus(const std::string& text) {
    receive.statusLine = text;
    ed_.events.statusText(text);
}

}  // namespace melkora
