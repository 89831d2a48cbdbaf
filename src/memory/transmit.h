// Sending the images back to the instrument: the block senders (one DT1 for
// one block, stored first and looped back to the receive dispatcher when
// asked), the record senders built on them, the transmit window's model with
// its five choices, and the write jobs that end sequence state 999.
//
// A transmit runs as a chain of steps, one record each, on the editor's
// scheduler: between records the event loop runs, so the window repaints and
// "STOP" is seen. When the messages cross a real MIDI wire (a hardware port
// or the virtual instrument's wire model) each step waits until the bytes
// sent so far have left at 31,250 baud, counted from the start of the chain,
// so the model's own time hides inside the wire time.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "ground/address_map.h"
#include "memory/sequencer.h"

namespace melkora {

class Editor;

// The transmit window's status line when every record has gone out.
inline constexpr const char* TransmittedText = "Transmitted!";

class Transmitter {
public:
    explicit Transmitter(Editor& editor);

    // ---- block senders: store, send one DT1, loop back when asked
    void SendTempPerformanceBlock(int blockNumber, int index, int offset, std::span<const std::uint8_t> bytes, bool loopBack);
    void SendPatchBlock(int part, int blockNumber, int index, int offset, std::span<const std::uint8_t> bytes, bool loopBack);
    void SendRhythmBlock(int part, int blockNumber, int key, int offset, std::span<const std::uint8_t> bytes, bool loopBack);
    void SendUserPerformanceBlock(int n, int blockNumber, int index, int offset, std::span<const std::uint8_t> bytes, bool loopBack);
    void SendUserPatchParam(int n, int blockNumber, int index, int offset, std::span<const std::uint8_t> bytes, bool loopBack);
    void SendUserRhythmBlock(int n, int blockNumber, int key, int offset, std::span<const std::uint8_t> bytes, bool loopBack);

    // ---- record senders; a record is the whole record's bytes (a keyboard set: 238 bytes)
    void TransmitPerformanceBuffer();
    void TransmitKeyboardSet(std::span<const std::uint8_t> set);
    void TransmitPatch(int part, std::span<const std::uint8_t> record);
    void TransmitRhythm(int part, std::span<const std::uint8_t> record);
    void WriteUserPerformance(int n, std::span<const std::uint8_t> record);
    void WriteUserKeyboardSet(int n, std::span<const std::uint8_t> set);
    void WriteUserPatch(int n, std::span<const std::uint8_t> record);
    void WriteUserRhythm(int n, std::span<const std::uint8_t> record);
    // The record an image holds at (area, selector), as it is, nothing looped
    // back: a loaded single patch, rhythm set, performance or system.
    void TransmitStored(Area area, int selector);
    // A record pasted from the clipboard: the same blocks, every one looped back.
    void PasteRecord(Area area, int selector, std::span<const std::uint8_t> record);

    // ---- transmit window "TRANSMIT  DATA" (choice codes as the receive window's)
    ReceiveWindowModel window;
    bool sending = false;  // set while a transmit loop runs; STOP clears it
    // Called whenever the window model changed.
    std::function<void()> onChanged;
    void Load();
    void Activate();
    void Check(int choice);
    void Start();  // ignored while a loop runs
    // The second button; true when the window is to close.
    bool SecondButton();
    void Close();

    // Waiting for the wire between messages: microseconds a byte (0: no wait).
    // Start sets it from the output in use unless `paceOverride` is set.
    int microsPerByte = 0;
    std::optional<int> paceOverride;
    // A pause after every message of a transmit, for interfaces and
    // instruments slower than the cable (0: none).
    int gapMicros = 0;
    // Bank transmits read what they sent back from the instrument and compare.
    bool verify = false;
    // After a verified transmit: true when the instrument holds everything
    // sent, false when it does not or did not answer; none without verification.
    std::optional<bool> verified;
    // Bytes of the messages sent by the current or last loop, and DT1 messages.
    long bytesSent = 0;
    long blocksSent = 0;
    bool running() const { return !steps_.empty(); }

    // ---- verified writes
    enum class WriteResult {
        None,
        Pending,    // sent; the read-back has not come to its end (no answer, or still running)
        Verified,   // the instrument holds what was sent
        NotStored,  // the instrument kept the old data (memory protect)
        Differs,    // the instrument holds something else
    };
    struct WriteOutcome {
        WriteResult result = WriteResult::None;
        std::string text;  // what the user is told
    };
    WriteOutcome lastWrite;
    // User slots written and verified while the editor runs (the bank
    // windows mark them).
    std::set<std::pair<RecordKind, int>> writtenSlots;
    // Writes a whole record (a performance on the XV-88 with its keyboard
    // set) to user slot n and reads it back from the instrument: the user
    // image takes what the instrument answers, and the user is told whether
    // that is what was sent.
    // `done` runs when the read-back has come to its end.
    void WriteVerified(RecordKind kind, int n, std::span<const std::uint8_t> record,
                       std::span<const std::uint8_t> keyboardSet = {}, std::function<void()> done = {});

    // ---- write jobs "WR_PT_XV", "WR_RM_XV", "WR_PF_XV" (pass: user location)
    // Starts the write of the record being edited to location `target`.
    void StartWrite(RecordKind kind, int target);
    // The write window's rename box: the record being edited (the current
    // part's or the mode's patch or rhythm set, or the performance).
    BlockRef EditedCommon(RecordKind kind) const;
    std::string EditedName(RecordKind kind) const;
    // Stores the text's first 12 characters, padded with blanks, as the
    // record's name and sends them as one DT1; returns the name.
    std::string RenameEdited(RecordKind kind, const std::string& text);
    // "Overwrite USER:009 'Pick Bass'?" through the editor's overwrite
    // question; true when the write may go ahead.
    bool ConfirmOverwrite(RecordKind kind, int n) const;
    // "USER:001 name" for every user location of the kind.
    std::vector<std::string> LocationTexts(RecordKind kind) const;

private:
    void send(const BlockRef& ref, int offset, std::span<const std::uint8_t> bytes, bool loopBack);
    // The blocks of a record in record order, the patch's by its structure byte.
    enum class LoopBack { None, Common, All };
    void sendRecord(Area area, int selector, std::span<const std::uint8_t> record, LoopBack loopBack);
    void sendKeyboardSet(int set, std::span<const std::uint8_t> bytes, bool loopBack);
    void writeWhole(Area area, int selector, int target);
    // A verified write on its way: read what the slot holds, send, read back.
    struct Block {
        BlockRef ref;
        Bytes sent, before;
    };
    struct PendingWrite {
        RecordKind kind = RecordKind::Patch;
        int slot = 0;
        std::string text;  // "USER:009"
        bool keyboard = false;
        std::vector<Block> blocks;
        Bytes before, after;       // the whole record the slot held, and the one sent
        std::string journalError;  // why the journal could not take the write
        std::function<void()> done;
        std::vector<BlockRef> refs() const;
    };
    Bytes heldRecord(const PendingWrite& write) const;
    void sendWrite(const std::shared_ptr<PendingWrite>& write);
    void verifyWrite(const PendingWrite& write);
    void bufferHead();
    void bufferPart(int p);
    // A message of a transmit, waiting for the wire.
    struct Outgoing {
        BlockRef ref;
        int offset = 0;
        Bytes bytes;
    };
    Bytes sendNow(const Outgoing& out);
    void buildSteps();
    void runStep();
    long microsUntilDue() const;
    void startVerify();
    void showVerifyProgress();
    void endVerify();
    void finish();
    void changed();
    void progress(int value);

    Editor& ed_;
    std::vector<std::function<void()>> steps_;
    std::size_t step_ = 0;
    std::deque<Outgoing> outbox_;  // the record being sent
    std::vector<Outgoing> userBlocks_;  // what went to user memory, for verification
    bool verifying_ = false;
    std::chrono::steady_clock::time_point started_;
    std::string sentText_;  // the last block sent, as the status line tells it
};

}  // namespace melkora
