// Copying and pasting blocks and whole records through the editor's own
// clipboard. A copy takes the bytes at once from an image, then asks the
// instrument for the same data, whose arrival replaces the entry (state 77
// for a block, 88 for a whole record). A paste sends the slot's first entry
// to the instrument's temporary memory, or writes a whole record to a user
// location, looping every message back so that the images and the open
// windows follow.
//
// The record being edited: the temporary performance; the current patch or
// rhythm set (the current part's in performance mode, the mode's otherwise).
#pragma once

#include "ground/images.h"
#include "library/library_files.h"

namespace melkora {

class Editor;

// Where a copy takes its first snapshot: the edit buffer, user entry n, or
// nowhere (a preset bank row: the slot stays empty until the record arrives).
enum class CopySource { Buffer, User, Instrument };

// The block code of a whole record.
constexpr int WholeRecord = -1;

// The copy kinds 1..6 the windows set before starting "C", "P" or "PW":
// 1/3/5 the performance, patch and rhythm bank windows (user entry n), 2/4/6
// the performance, patch and rhythm set windows (the edit buffer).
struct CopyKindInfo {
    RecordKind record;
    CopySource source;
};
CopyKindInfo CopyKindOf(int kind);

// The slot a block code (0, 2, 4, 6, 16, 32, 48 or WholeRecord) of a record
// kind copies into; nullptr where the kind has no such block.
const EntryList* CopySlot(const Editor& editor, RecordKind kind, int blockCode);

// The size of an entry a paste accepts: the block's size, or the record's
// (a whole performance on the XV-88 also carries its keyboard set).
int EntrySize(const Editor& editor, RecordKind kind, int blockCode);

// Whether the mode has a record of this kind being edited (no patch in
// rhythm mode, no rhythm set in patch mode): copy and paste need one.
bool HasEditedRecord(const Editor& editor, RecordKind kind);

void CopyBlock(Editor& editor, RecordKind kind, int blockCode, int n, int index, CopySource source);
// False, sending nothing, when the slot is empty, its entry has the wrong
// size, or the mode has no such record (a patch in rhythm mode, a rhythm set
// in patch mode).
bool PasteBlock(Editor& editor, RecordKind kind, int blockCode, int index);
bool PasteWrite(Editor& editor, RecordKind kind, int n);

// The state-77 hook (an arriving block replaces its slot's entry), the whole
// record of an ended state-88 chain, and the jobs "C", "P" and "PW".
void InstallCopyPaste(Editor& editor);

}  // namespace melkora
