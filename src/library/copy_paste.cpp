/*
 * Copies a block or a whole record into the editor's clipboard and pastes clipboard entries back
 * to the instrument. Edited picks the temporary area the mode allows, and SlotIndex picks the
 * clipboard slot. CopyBlock takes an immediate snapshot, then starts a sequencer chain that asks
 * the instrument for the same data. InstallCopyPaste registers the hooks that overwrite the slot
 * when that data arrives, and the "C", "P" and "PW" progress jobs, which act on the windows' copy
 * kind. Copy and paste both need a slot for the block code; paste and the chain also need an
 * edited record.
 */
#include "library/copy_paste.h"

#include <optional>

#include "memory/device_requests.h"
#include "shell/editor.h"

namespace melkora {

namespace {

// A temporary or user area and a selector within it, naming the record a copy reads or a paste
// writes.
struct Record {
    Area area;
    int selector;
};

// The record being edited; none for a patch in rhythm mode or a rhythm set
// in patch mode (or before a mode is chosen).
std::optional<Record> Edited(const Editor& ed, RecordKind kind) {
    const int mode = ed.ctx.mode;
    switch (kind) {
        // A performance is always edited in the temporary performance, whatever the mode, so this
        // kind never yields nullopt.
        case RecordKind::Performance: return Record{Area::TempPerformance, 0};
        case RecordKind::Patch:
            if (mode != PatchMode && mode != PerformanceMode) return std::nullopt;
            return Record{Area::PatchSlot, ed.ctx.editSlot()};
        case RecordKind::Rhythm:
            if (mode != RhythmMode && mode != PerformanceMode) return std::nullopt;
            return Record{Area::RhythmSlot, ed.ctx.editSlot()};
        // Any other kind has no edited record.
        default: return std::nullopt;
    }
}

// WholeRecord maps to the kind's whole-record slot. SlotOfBlock returns nullopt when the kind has
// no such block, and that stops both copy and paste.
std::optional<int> SlotIndex(RecordKind kind, int blockCode) {
    if (blockCode == WholeRecord) return Clipboard::WholeSlot(kind);
    return Clipboard::SlotOfBlock(kind, blockCode);
}

// Only a performance on the XV-88 has a keyboard set appended to its whole entry.
bool CarriesKeyboardSet(const Editor& ed, RecordKind kind) {
    return kind == RecordKind::Performance && ed.ctx.isXV88();
}

// A whole record as the clipboard keeps it: on the XV-88 a performance is
// followed by its keyboard set, as in the single-performance file.
Bytes WholeEntry(const Editor& ed, Area area, int selector) {
    Bytes bytes = ed.images.FetchRecord(area, selector);
    if (CarriesKeyboardSet(ed, LayoutOf(area).record)) {
        // The temporary performance pairs with the temporary keyboard set; a stored performance
        // pairs with the set at its own selector.
        const int set = area == Area::TempPerformance ? TempKeyboardSet : selector;
        const Bytes keyboard = ed.images.FetchRecord(Area::KeyboardSet, set);
        // The record bytes come first, so a paste can take the first RecordSize bytes as the
        // record and the next KeyboardSetSize bytes as the set.
        bytes.insert(bytes.end(), keyboard.begin(), keyboard.end());
    }
    return bytes;
}

// These are the three temporary areas that Edited can return; the block hook ignores replies for
// any other area.
bool IsBufferArea(Area area) {
    return area == Area::TempPerformance || area == Area::PatchSlot || area == Area::RhythmSlot;
}

}  // namespace

// Kinds 1, 3 and 5 read a user entry, and 2 and 6 read the edit buffer. Kind 4 and every unknown
// value fall to the default, a patch from the edit buffer.
CopyKindInfo CopyKindOf(int kind) {
    switch (kind) {
        case 1: return {RecordKind::Performance, CopySource::User};
        case 2: return {RecordKind::Performance, CopySource::Buffer};
        case 3: return {RecordKind::Patch, CopySource::User};
        case 5: return {RecordKind::Rhythm, CopySource::User};
        case 6: return {RecordKind::Rhythm, CopySource::Buffer};
        default: return {RecordKind::Patch, CopySource::Buffer};
    }
}

bool HasEditedRecord(const Editor& editor, RecordKind kind) { return Edited(editor, kind).has_value(); }

const EntryList* CopySlot(const Editor& editor, RecordKind kind, int blockCode) {
    const auto slot = SlotIndex(kind, blockCode);
    return slot ? &editor.clipboard.slot(kind, *slot) : nullptr;
}

int EntrySize(const Editor& editor, RecordKind kind, int blockCode) {
    // For an XV-88 performance the whole size is RecordSize plus KeyboardSetSize, though
    // PasteBlock still accepts whole entries down to RecordSize.
    if (blockCode == WholeRecord)
        return RecordSize(kind) + (CarriesKeyboardSet(editor, kind) ? KeyboardSetSize : 0);
    const BlockLayout* row = FindBlock(kind, blockCode);
    // Gives 0 for a block code the kind lacks, and no non-empty entry can match that size.
    return row ? row->size : 0;
}

void CopyBlock(Editor& ed, RecordKind kind, int blockCode, int n, int index, CopySource source) {
    const auto slot = SlotIndex(kind, blockCode);
    // Without a slot for this block code nothing is copied and no chain starts.
    if (!slot) return;
    const auto edited = Edited(ed, kind);
    const bool whole = blockCode == WholeRecord;
    // The snapshot comes from the edited record unless the source is a user entry. A user source
    // reads entry n of the kind's user area, even when no record is edited.
    std::optional<Record> from = edited;
    if (source == CopySource::User) from = Record{UserAreaOf(kind), n};
    if (source == CopySource::Instrument) {
        // A preset row has no image to snapshot, so the slot is emptied until the chain's reply
        // fills it.
        ed.clipboard.slot(kind, *slot).clear();
    } else if (from) {
        ed.clipboard.put(kind, *slot,
                         whole ? WholeEntry(ed, from->area, from->selector)
                               : ed.images.FetchBlock(from->area, from->selector, blockCode, index, 0,
                                                      EntrySize(ed, kind, blockCode)));
    }
    // Without an edited record the snapshot stays, but nothing is asked of the instrument.
    if (!edited) {
        ed.sequenceState = SeqIdle;  // no temporary record of this kind to ask for
        return;
    }
    // A whole copy asks for the common block at index 0 of the edited record.
    ed.sequencer.StartChain(whole ? SeqCopyWhole : SeqCopyBlock,
                            {edited->area, edited->selector, whole ? block::Common : blockCode, whole ? 0 : index});
}

bool PasteBlock(Editor& ed, RecordKind kind, int blockCode, int index) {
    const EntryList* slot = CopySlot(ed, kind, blockCode);
    const auto edited = Edited(ed, kind);
    if (!slot || slot->empty() || !edited) return false;
    const Bytes& entry = slot->front();
    const bool whole = blockCode == WholeRecord;
    // A whole performance pasted on the XV-88 may come without a keyboard
    // set (copied on the XV-3080): its record is pasted alone.
    const bool fits = whole ? static_cast<int>(entry.size()) >= RecordSize(kind)
                            : static_cast<int>(entry.size()) == EntrySize(ed, kind, blockCode);
    // A block paste also needs the block and index to exist in the edited record.
    if (!fits || (!whole && !IsValidBlock({edited->area, edited->selector, blockCode, index}))) return false;
    ed.sequenceState = SeqIdle;
    const Bytes copy = entry;  // the loop-back may touch the clipboard
    const std::span<const std::uint8_t> bytes(copy);
    EditJournal::Step step(ed.edits.journal, "Paste " + (whole ? RecordNoun(kind) : BlockTitle(kind, blockCode, index)));
    if (!whole) {
        // Block pastes go to the current part's patch or rhythm set; a performance block goes to
        // the temporary performance and ignores the part.
        const int part = ed.ctx.currentPart;
        if (kind == RecordKind::Performance) ed.transmit.SendTempPerformanceBlock(blockCode, index, 0, bytes, true);
        else if (kind == RecordKind::Patch) ed.transmit.SendPatchBlock(part, blockCode, index, 0, bytes, true);
        else ed.transmit.SendRhythmBlock(part, blockCode, index, 0, bytes, true);
        return true;
    }
    // Only the first RecordSize bytes are the record, whatever follows them in the entry.
    ed.transmit.PasteRecord(edited->area, edited->selector, bytes.first(static_cast<std::size_t>(RecordSize(kind))));
    // For example, an entry of exactly RecordSize bytes pastes the record and skips the set.
    if (CarriesKeyboardSet(ed, kind) && static_cast<int>(entry.size()) >= RecordSize(kind) + KeyboardSetSize)
        ed.transmit.TransmitKeyboardSet(bytes.subspan(static_cast<std::size_t>(RecordSize(kind)), KeyboardSetSize));
    return true;
}

bool PasteWrite(Editor& ed, RecordKind kind, int n) {
    const EntryList* slot = CopySlot(ed, kind, WholeRecord);
    // Needs a whole-record entry at least RecordSize long, and n must be one of the user area's
    // selectors.
    if (!slot || slot->empty() || static_cast<int>(slot->front().size()) < RecordSize(kind)) return false;
    if (n < 0 || n >= LayoutOf(UserAreaOf(kind)).selectors) return false;
    // A refused confirmation sends nothing and returns false.
    if (!ed.transmit.ConfirmOverwrite(kind, n)) return false;
    const Bytes entry = slot->front();  // the loop-back may touch the clipboard
    const std::span<const std::uint8_t> bytes(entry);
    ed.sequencer.EndChain();
    // The keyboard set goes along only when the entry carries one; otherwise an empty span is
    // passed.
    const bool keyboard =
        CarriesKeyboardSet(ed, kind) && static_cast<int>(entry.size()) >= RecordSize(kind) + KeyboardSetSize;
    // The bank window chooses the written row once the write has been read back.
    ed.transmit.WriteVerified(kind, n, bytes.first(static_cast<std::size_t>(RecordSize(kind))),
                              keyboard ? bytes.subspan(static_cast<std::size_t>(RecordSize(kind)), KeyboardSetSize)
                                       : std::span<const std::uint8_t>{},
                              [&ed, kind, n] {
                                  // The callback holds the editor by reference, so the editor must
                                  // outlive the write. afterPasteWrite may be unset, in which case
                                  // nothing is told.
                                  if (ed.clipboard.afterPasteWrite) ed.clipboard.afterPasteWrite(kind, n);
                              });
    return true;
}

void InstallCopyPaste(Editor& editor) {
    // The hooks and jobs keep this pointer, so the editor must outlive its sequencer.
    Editor* ed = &editor;
    SequenceHooks& hooks = editor.sequencer.hooks;
    hooks.copyBlock = [ed](const BlockRef& ref) {
        // Replies for user or other areas never replace a clipboard entry.
        if (!IsBufferArea(ref.area)) return;
        const RecordKind kind = LayoutOf(ref.area).record;
        // A block without a slot of its own is dropped. Any other block replaces its slot's
        // content, at the size EntrySize gives.
        if (const auto slot = Clipboard::SlotOfBlock(kind, ref.block))
            ed->clipboard.put(kind, *slot,
                              ed->images.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0,
                                                    EntrySize(*ed, kind, ref.block)));
    };
    hooks.copyWhole = [ed](Area area, int selector) {
        const RecordKind kind = LayoutOf(area).record;
        // The whole slot is cut to one entry, rebuilt from the images so that an XV-88 performance
        // gets its keyboard set appended.
        if (kind == RecordKind::Performance || kind == RecordKind::Patch || kind == RecordKind::Rhythm)
            ed->clipboard.whole(kind).assign(1, WholeEntry(*ed, area, selector));
    };
    auto& jobs = editor.sequencer.progressJobs;
    jobs["C"] = {"Receiving...", [ed](int pass) {
                     const CopyKindInfo info = CopyKindOf(ed->clipboard.copyKind);
                     // A bank-window copy reads user entry `pass` only when copyFromUser is set.
                     // Otherwise it becomes an instrument copy, which empties the slot and waits;
                     // buffer copies keep their source.
                     const bool fromUser = info.source != CopySource::User || ed->clipboard.copyFromUser;
                     CopyBlock(*ed, info.record, WholeRecord, pass, 0, fromUser ? info.source : CopySource::Instrument);
                     // While the state is SeqCopyWhole the window stays open for the pending
                     // chain; otherwise it closes now.
                     if (ed->sequenceState != SeqCopyWhole) ed->sequencer.closeProgressWindow();
                 }};
    jobs["P"] = {"Pasting...", [ed](int) {
                     // Pastes the whole entry into the edited record, and a refused paste still
                     // closes the window.
                     PasteBlock(*ed, CopyKindOf(ed->clipboard.copyKind).record, WholeRecord, 0);
                     ed->sequencer.closeProgressWindow();
                 }};
    jobs["PW"] = {"Pasting...", [ed](int pass) {
                      const CopyKindInfo info = CopyKindOf(ed->clipboard.copyKind);
                      // Only bank windows write, and `pass` is the user entry written.
                      if (info.source == CopySource::User) PasteWrite(*ed, info.record, pass);
                      ed->sequencer.closeProgressWindow();
                  }};
}

}  // namespace melkora
