// The editor's own clipboard, apart from the desktop's: one array of slots
// per record kind (performance, patch, rhythm set), each slot an ordered list
// of entries (byte strings exactly as in the memory images), and the effect
// clipboards. A copy empties a slot and puts one entry in; the librarians put
// several entries into the slots they share; a paste uses the first entry.
//
// Slots by block code of the record:
//
// | Block code | Performance     | Patch          | Rhythm set        | Slot |
// |------------|-----------------|----------------|-------------------|------|
// | 0          | common          | common         | common            | 0    |
// | 2          | MFX             | MFX            | MFX               | 1    |
// | 4          | chorus          | chorus         | chorus            | 2    |
// | 6          | reverb          | reverb         | reverb            | 3    |
// | 16         | MIDI channel    | tone mix table | rhythm tone (key) | 4    |
// | 32         | part            | tone           |                   | 5    |
// | 48         |                 | split key      |                   | 6    |
// | whole      | slot 6          | slot 7         | slot 5            |      |
//
// The whole-patch slot is also the patch librarian's clipboard, rhythm slot 4
// the rhythm-tone librarian's, and the effect clipboards' MFX list (209-byte
// library entries) the MFX librarian's and the MFX window's.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "effects/effect_clipboard.h"
#include "ground/images.h"
#include "library/library_files.h"

namespace melkora {

class Clipboard {
public:
    // The slot of a block code (0, 2, 4, 6, 16, 32, 48) of a record kind;
    // nullopt where the kind has no such block.
    static std::optional<int> SlotOfBlock(RecordKind kind, int blockCode);
    // The whole-record slot of a kind: performance 6, patch 7, rhythm set 5.
    static int WholeSlot(RecordKind kind);
    static constexpr int RhythmToneSlot = 4;

    // The slot's entry list; kind Performance, Patch or Rhythm, slot in range.
    EntryList& slot(RecordKind kind, int slot);
    const EntryList& slot(RecordKind kind, int slot) const;
    EntryList& whole(RecordKind kind) { return slot(kind, WholeSlot(kind)); }
    // Empties the slot and puts `entry` in as its only entry.
    void put(RecordKind kind, int slot, Bytes entry);

    // The librarians' slots.
    EntryList& slotOf(LibKind kind);
    // Where the rhythm-tone librarian's add-current request keeps the tone it
    // received, so that rhythm slot 4 keeps what was copied.
    EntryList addedRhythmTone;

    // MFX (209-byte entries), chorus and reverb.
    EffectClipboards effects;

    // The copy kind 1..6 of the window that starts "C", "P" or "PW".
    int copyKind = 0;
    // False while a bank window shows a bank other than the user bank: a
    // copy of kind 1, 3 or 5 then takes no snapshot of user entry n (the row
    // is another sound) and the slot waits for the record's arrival.
    bool copyFromUser = true;
    // Called at the end of a "PW" paste into user entry n (the bank window
    // selects its row again).
    std::function<void(RecordKind, int n)> afterPasteWrite;

private:
    std::array<EntryList, 7> performance_;
    std::array<EntryList, 8> patch_;
    std::array<EntryList, 6> rhythm_;
};

}  // namespace melkora
