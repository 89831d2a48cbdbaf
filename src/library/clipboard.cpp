/*
 * Maps block codes and librarian kinds onto the fixed slot arrays of the three record kinds. Each
 * slot is a list of entries.
 */
#include "library/clipboard.h"

namespace melkora {

std::optional<int> Clipboard::SlotOfBlock(RecordKind kind, int blockCode) {
    switch (blockCode) {
        case 0: return 0;
        case 2: return 1;
        case 4: return 2;
        case 6: return 3;
        case 16: return 4;
        // Rhythm sets have no block 32 and only patches have block 48.
        case 32: return kind == RecordKind::Rhythm ? std::nullopt : std::optional<int>(5);
        case 48: return kind == RecordKind::Patch ? std::optional<int>(6) : std::nullopt;
        default: return std::nullopt;
    }
}

int Clipboard::WholeSlot(RecordKind kind) {
    // The whole-record slot is the last place of each array: 6 of 7, 7 of 8, 5 of 6.
    return kind == RecordKind::Performance ? 6 : kind == RecordKind::Patch ? 7 : 5;
}

EntryList& Clipboard::slot(RecordKind kind, int slot) {
    const auto s = static_cast<std::size_t>(slot);
    // std::array::at throws for a slot out of range. Any kind other than performance or patch
    // reads the rhythm array.
    return kind == RecordKind::Performance ? performance_.at(s) : kind == RecordKind::Patch ? patch_.at(s) : rhythm_.at(s);
}

const EntryList& Clipboard::slot(RecordKind kind, int slot) const { return const_cast<Clipboard*>(this)->slot(kind, slot); }

void Clipboard::put(RecordKind kind, int s, Bytes entry) {
    EntryList& list = slot(kind, s);
    list.clear();
    list.push_back(std::move(entry));
}

EntryList& Clipboard::slotOf(LibKind kind) {
    switch (kind) {
        case LibKind::Patch: return whole(RecordKind::Patch);
        case LibKind::Mfx: return effects.mfx;
        case LibKind::RhythmTone: break;
    }
    return slot(RecordKind::Rhythm, RhythmToneSlot);
}

}  // namespace melkora
