// The one edit path every parameter family goes through: text -> windows ->
// image -> one DT1 (unless the display-in-progress flag is set). The
// families' Set/Apply operations resolve the block and add their own side
// effects, then call apply(); their Show operations call show().
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ground/address_map.h"
#include "ground/edit_context.h"
#include "ground/edit_journal.h"
#include "ground/images.h"
#include "ground/param_table.h"
#include "ground/view_events.h"

namespace melkora {

// Where edits go out: frames the message, sends it and returns it as sent.
class MessageSender {
public:
    virtual ~MessageSender() = default;
    virtual const Bytes& SendDT1(const Address& address, std::span<const std::uint8_t> data) = 0;
};

// Sets the display-in-progress flag for its lifetime and restores the
// previous state afterwards, so nested fills and early returns are safe.
class DisplayGuard {
public:
    explicit DisplayGuard(EditContext& ctx) : ctx_(ctx), was_(ctx.displayInProgress) { ctx.displayInProgress = true; }
    ~DisplayGuard() { ctx_.displayInProgress = was_; }
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

private:
    EditContext& ctx_;
    bool was_;
};

class EditPath {
public:
    EditPath(MemoryImages& images, EditContext& ctx, const ViewEvents& events, MessageSender& sender,
             const ListSource& lists)
        : images_(images), ctx_(ctx), events_(events), sender_(sender), lists_(lists) {}

    // One parameter of the block `ref` of kind `kind`: shows its text, stores
    // it with the row's width and sends it unless the display-in-progress
    // flag is set. Values are not held to the row's range (the instrument may
    // send any), only to what the width can store. Returns false, doing
    // nothing, when no row starts at `offset`, the row is a name, or the value
    // does not fit.
    bool apply(const BlockKind& kind, const BlockRef& ref, int offset, int value, const void* source = nullptr);

    // A name row: cut or padded with blanks to its 12 characters, characters
    // outside 32..126 become blanks. Shows, stores, sends as apply() does.
    bool applyName(const BlockKind& kind, const BlockRef& ref, int offset, std::string_view name,
                   const void* source = nullptr);

    // One character of a name row: character `index` (0..11) becomes the
    // one with code `code`. The whole name is shown, the one byte stored and
    // sent. False, doing nothing, when `offset` starts no name row, the index
    // is outside the name or the code is not 7-bit.
    bool applyNameChar(const BlockKind& kind, const BlockRef& ref, int offset, int index, int code,
                       const void* source = nullptr);

    // Several parameters at once from `offset` on (a wave's group, ID and
    // numbers): stored, every row they cover shown, sent as one message
    // unless the flag is set. False, doing nothing, when `offset` starts no
    // row, the bytes run past the block or a byte is not 7-bit.
    bool applyBytes(const BlockKind& kind, const BlockRef& ref, int offset, std::span<const std::uint8_t> data);

    // Bytes no single row describes (a part's bank select and program):
    // stored and sent unless the flag is set; nothing is shown.
    void storeAndSend(const BlockRef& ref, int offset, std::span<const std::uint8_t> bytes);
    // Bytes sent as they are, unless the flag is set; nothing is stored or shown.
    void send(const BlockRef& ref, int offset, std::span<const std::uint8_t> bytes);

    // Shows every row of the block from the image, with the flag set.
    void show(const BlockKind& kind, const BlockRef& ref);
    // Shows the rows in [first, last] of the block from the image, with the flag set.
    void show(const BlockKind& kind, const BlockRef& ref, int first, int last);

    // The value of a row as the image holds it.
    int value(const Row& row, const BlockRef& ref) const;
    // The text of a value of a row of block `ref`: a wave number row names
    // the wave from the list of the group type the block holds.
    std::string text(const BlockKind& kind, const Row& row, int value, const BlockRef& ref) const;

    const ListSource& lists() const { return lists_; }
    EditContext& context() { return ctx_; }

    // Where the user's edits are recorded for undo (none: not recorded).
    // What is shown with the display-in-progress flag set is not an edit.
    EditJournal* journal = nullptr;
    // Records, as an edit, bytes the caller is about to store and send by
    // itself (the defaults of a new effect type); nothing while the flag is set.
    void record(const BlockRef& ref, int offset, std::span<const std::uint8_t> after, std::string_view label = {});
    // A selection (which patch or performance the instrument plays): stored
    // and sent like an edit, but not recorded for undo.
    void storeAndSendSelection(const BlockRef& ref, int offset, std::span<const std::uint8_t> bytes) {
        storeAndSendQuiet(ref, offset, bytes);
    }

private:
    void notify(const BlockRef& ref, int offset, int value, std::string_view text, const void* source) const;
    // Records the bytes at `offset` before they become `after`.
    void remember(const BlockRef& ref, int offset, std::span<const std::uint8_t> after, std::string_view label = {},
                  const std::string& beforeText = {}, const std::string& afterText = {});
    void storeAndSendQuiet(const BlockRef& ref, int offset, std::span<const std::uint8_t> bytes);

    MemoryImages& images_;
    EditContext& ctx_;
    const ViewEvents& events_;
    MessageSender& sender_;
    const ListSource& lists_;
};

}  // namespace melkora
