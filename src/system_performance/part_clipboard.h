// The part clipboard of the part menu: one performance part's 33 bytes,
// exactly as the buffer image holds them. A copy takes the part from the
// buffer at once and asks the instrument for the same part; its answer
// replaces the entry. A paste sends the entry to a part as one message and
// shows it in every window.
#pragma once

#include "ground/edit_path.h"
#include "ground/images.h"

namespace melkora {

class PerfOps;

class PartClipboard {
public:
    bool holdsEntry() const { return !entry_.empty(); }
    const Bytes& entry() const { return entry_; }

    // Part 0..31 of the temporary performance becomes the only entry.
    void CopyPart(const MemoryImages& images, int part);
    // A temporary performance part block that arrived for a copy replaces the
    // entry; any other block is left alone.
    void TakeReceived(const MemoryImages& images, const BlockRef& ref);
    // The entry goes to part 0..31: stored, sent as one message unless the
    // display flag is set, and the part shown. False, doing nothing, while
    // the clipboard is empty or for a part outside 0..31.
    bool PastePart(EditPath& path, PerfOps& perf, int part) const;

private:
    Bytes entry_;
};

}  // namespace melkora
