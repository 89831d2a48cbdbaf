// The receive dispatcher: every DT1 that reaches the editor (an answer to a
// request, a knob turned on the instrument, a message looped back after a
// transmit) passes through DispatchIncoming. Whole blocks are stored in the
// images at once by their block receiver; single parameters wait in the
// parameter queue for the single-parameter receiver.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ground/address_map.h"
#include "ground/images.h"
#include "ground/view_events.h"

namespace melkora {

class Editor;
class ValueLists;

// Status field 4 when a data set arrives damaged while a chain waits for it.
inline constexpr const char* ChecksumErrorText = "Checksum Error";

// The effect kind of a block number of a performance, patch or rhythm set
// record (MFX 0x02, chorus 0x04, reverb 0x06); false for other blocks.
bool EffectOfBlock(const BlockRef& ref, EffectKind& kind);

// The status text a receiver sets for a received block; `data` are the
// message's data bytes (the mode patch MFX text shows the first one).
std::string ReceivedText(const BlockRef& ref, std::span<const std::uint8_t> data);
// The same for a block sent: "Sent" where the received text says "Received".
std::string SentText(const BlockRef& ref, std::span<const std::uint8_t> data);

// The effect summary labels of the patch and rhythm windows for the first
// bytes of an effect block: MFX type, three send levels, output assign;
// chorus type, level, output assign, output select; reverb type, level,
// output assign.
std::vector<std::string> EffectSummaryLabels(EffectKind kind, std::span<const std::uint8_t> block, const ValueLists& lists);

// The summary labels of an effect block as the image holds it; a value
// shown before it is stored (`offset` 0..4) stands in for its byte. Empty
// for a block that is not an effect block.
std::vector<std::string> StoredEffectSummary(const MemoryImages& images, const ValueLists& lists, const BlockRef& ref,
                                             int offset = -1, int value = 0);

// Hands `to` the summary of an effect block of the patch-mode patch (patch
// window) or the rhythm-mode set (rhythm set window), read as above; any
// other block is left alone.
void ShowStoredSummary(ViewListener& to, const MemoryImages& images, const ValueLists& lists, const BlockRef& ref,
                       int offset = -1, int value = 0);

class Dispatcher {
public:
    explicit Dispatcher(Editor& editor) : ed_(editor) {}

    // One complete System Exclusive message, bytes from F0 to F7. Only a
    // data set (DT1) with maker 41, model 00 10, the current device ID and a
    // right checksum is taken; anything else is dropped. A bad checksum while
    // a request chain waits shows "Checksum Error" in status field 4.
    void DispatchIncoming(const Bytes& message);
    // The same for a message read from a file, which may carry any device ID.
    void DispatchFromFile(const Bytes& message);

    // Entries of the parameter queue: each message from a1 to its end
    // (checksum and F7 included), oldest first. The single-parameter
    // receiver takes them off when TimerPara fires.
    std::deque<Bytes> parameterQueue;
    // Run when TimerPara fires (1 ms after the last queued parameter): the
    // single-parameter receiver installs itself here and empties the queue.
    // While nobody is installed the entries stay queued.
    std::function<void()> onTimerPara;

    const std::string& StatusText() const { return statusText_; }
    // Sets StatusText and shows it where received block texts show.
    void setStatusText(const std::string& text);

    // The block decoder: address a1..a4 and the data bytes of a message.
    void DecodeBlock(const Address& address, std::span<const std::uint8_t> data);

    // Shows a block already in the images (stored by a data file) in every
    // open window that shows it, as a received block is shown; sets no
    // status text and moves no request chain.
    void ShowStoredBlock(const BlockRef& ref);

private:
    void dispatch(const Bytes& message, std::optional<std::uint8_t> deviceId);
    void queueParameter(const Bytes& message);
    void receiveBlock(const BlockLocation& where, std::span<const std::uint8_t> data);
    void refresh(const BlockRef& ref);
    void showPatchBlock(const BlockRef& ref);
    void showRhythmBlock(const BlockRef& ref);
    void showPerfBlock(const BlockRef& ref);
    void effectExtras(const BlockRef& ref, int offset, std::span<const std::uint8_t> data);
    void showSummary(const BlockRef& ref, EffectKind kind, SummaryWindow window);
    void showStatusText();

    Editor& ed_;
    std::string statusText_;
};

}  // namespace melkora
