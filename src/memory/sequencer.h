// The bulk-request sequencer. The instrument answers one request with one
// block and the next request goes out only when the answer has arrived: every
// block receiver hands the block it stored to BlockReceived, which reads the
// sequence state and asks for the next block of the chain. The sequencer also
// holds the model of the receive window (choices, buttons, status line,
// progress counter) and the request jobs of the progress window.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <vector>
#include <optional>
#include <string>
#include <utility>

#include "ground/address_map.h"

namespace melkora {

class Editor;

// The part's kind as its bank select MSB (PerfPart byte 4) tells it.
bool PlaysRhythm(int bankSelectMsb);

// End actions of states whose content belongs to the clipboards, the
// librarians and the write window. The sequencer runs the state changes and
// the closing of the progress window; the owners of those features install
// the content steps here. An empty hook does nothing.
struct SequenceHooks {
    // State 77: the block just stored goes into the clipboard slot of its kind.
    std::function<void(const BlockRef&)> copyBlock;
    // State 88 or 89 at the end of a record: the whole record (area and
    // selector as stored in the images) replaces its whole-record clipboard slot.
    std::function<void(Area, int)> copyWhole;
    // State 89 after copyWhole of a patch: the whole-patch clipboard slot is
    // pasted into the patch librarian.
    std::function<void()> addPatchToLibrary;
    // State 89: the rhythm key just stored goes into the rhythm-tone librarian.
    std::function<void(const BlockRef&)> addRhythmToneToLibrary;
    // State 999 at the end of a record: the whole record (for the temporary
    // performance on the XV-88 also keyboard set 64) is written to user
    // location `target`.
    std::function<void(Area, int selector, int target)> writeWhole;
};

// The choices of the receive window, by their codes.
enum ReceiveChoice {
    ReceiveNone = 0,
    ReceivePerformanceBank = 1,
    ReceivePatchBank = 2,
    ReceiveRhythmBank = 3,
    ReceivePerformanceBuffer = 4,
    ReceiveAllUser = 5,
};

// What the receive window shows; the window reads it on receiveWindowChanged.
struct ReceiveWindowModel {
    bool loaded = false;
    int choice = ReceiveNone;      // the checked box
    int lastChoice = ReceiveNone;  // re-checked when the window is activated
    bool bufferChoiceEnabled = true;
    bool startEnabled = false;
    std::string secondButton = "CANCEL";  // "CANCEL", "STOP" or "EXIT"
    std::string statusLine;
    // Bytes done, rate and time left while a transfer runs.
    std::string rateLine;
    int progress = 0;     // the counter
    int maximum = 1;
    int progressBar = 0;  // what the bar shows
};

// "12.3 kB, 3.1 kB/s, 0:11 left": a transfer's bytes so far, its rate, and
// the time left when `fractionDone` of it has taken `seconds`.
std::string TransferRateText(long bytes, double seconds, double fractionDone);
// The record of a block as the user knows it: "Patch 9", "the patch of part 3".
std::string RecordText(const BlockRef& ref);

class Sequencer {
public:
    explicit Sequencer(Editor& editor);

    // Called by every block receiver after it stored and showed a block.
    void BlockReceived(const BlockRef& ref);

    SequenceHooks hooks;
    int writeTarget = 0;          // user location of a write job
    bool transferWindowOpen = false;
    // The performance window's select switch reads "SELECT" (kept by that window).
    bool performanceSelectShown = true;

    // ---- receive window "RECEIVE  DATA"
    ReceiveWindowModel receive;
    void ReceiveOpenFromMenu();    // the menu: clears the display flag and the last choice
    void ReceiveLoad();            // marks a transfer window open, enables the buffer choice
    void ReceiveActivate();        // clears status and bar, re-checks the last choice
    void ReceiveCheck(int choice);
    void ReceiveStart();
    // The second button; true when the window is to close.
    bool ReceiveSecondButton();
    void ReceiveClose();
    void setProgress(int value);
    void setProgressMaximum(int maximum);
    // The status text of a received block while a transfer window is open.
    void showReceiveStatus(const std::string& text);

    // ---- progress window jobs
    struct ProgressJob {
        std::string label;                 // "Receiving...", "Pasting...", "Writing..."
        std::function<void(int pass)> run;
    };
    // Jobs by mode text; the copy, paste and write features add theirs.
    std::map<std::string, ProgressJob> progressJobs;
    // Runs the job named by `mode`; false for an unknown mode.
    bool RunProgressJob(const std::string& mode, int pass);
    void closeProgressWindow();

    // ---- names of a user bank (state 100): area UserPatch, UserPerformance or UserRhythm
    void StartNames(Area area);

    // ---- chains and their answers
    // Starts a chain in `state` with the request for `first`: the chain
    // completes that block's record, and what it does at its end (a write, a
    // copy, an addition to a librarian) is done for that record only.
    void StartChain(int state, const BlockRef& first);
    // Ends a pending chain (state 0): nothing it would do at its end is done.
    void EndChain();
    // Every request of a chain waits for its answer as long as the answer
    // takes on a MIDI cable and `answerMarginMs` more; a missed answer is
    // asked for `retries` times more, then the chain ends and says what did
    // not come.
    int answerMarginMs = 1500;
    int retries = 2;
    // True while a request of a chain waits for its answer.
    bool awaitingAnswer() const;

    // Reads `blocks` from the instrument one by one (state 998) and runs
    // `done` when the last has arrived. When an answer does not come the
    // user is told `failure` followed by " no answer for ..." and what to check.
    // A read-back checks what a write left in the instrument: it is not
    // given up by EndChain, and a chain or read-back started meanwhile waits
    // until it has ended.
    void StartReadBack(std::vector<BlockRef> blocks, std::string failure, std::function<void()> done);
    bool readingBack() const { return readBack_.has_value(); }
    // Blocks of the running read-back that have arrived.
    std::size_t readBackPosition() const { return readBack_ ? readBack_->next : 0; }
    // Gives up the running read-back; its `done` is not run.
    void CancelReadBack();

private:
    void request(const BlockRef& ref);
    void performance(const BlockRef& ref, Area area, int n);
    void patch(const BlockRef& ref);
    void patchEnd(const BlockRef& ref);
    void rhythm(const BlockRef& ref);
    void rhythmEnd(const BlockRef& ref);
    void system(const BlockRef& ref);
    void names(const BlockRef& ref);
    void copyBlock(const BlockRef& ref);
    void userBankEnd(Area area);
    int state() const;
    void setState(int s);
    bool completesJob(const BlockRef& ref) const;
    void awaitAnswer(const BlockRef& ref);
    void answerMissed();

    Editor& ed_;
    // The record the pending chain completes; none for chains started elsewhere.
    void readBackNext();
    void endReadBack();
    void runWaiting();
    void countReceived(const BlockRef& ref);

    std::optional<std::pair<Area, int>> job_;
    struct ReadBack {
        std::vector<BlockRef> blocks;
        std::size_t next = 0;
        std::string failure;
        std::function<void()> done;
    };
    std::optional<ReadBack> readBack_;
    std::deque<std::function<void()>> waiting_;  // started while a read-back ran
    long receivedBytes_ = 0;  // by the receive window's transfer
    std::chrono::steady_clock::time_point receiveStarted_;
    BlockRef awaited_;  // the block the last request of a chain asked for
    std::optional<BlockRef> answered_;  // the last awaited block that arrived
    int tries_ = 0;
};

}  // namespace melkora
