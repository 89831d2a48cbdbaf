/*
 * Carries library entries to the instrument and back. The sends and the MFX apply first check
 * HasTarget and the entry's size. They then open an EditJournal step named for the command and
 * push the entry's bytes out block by block through the editor's transmit or effects objects.
 * Add-current runs in two stages: StartAddCurrent fills a clipboard slot and starts the
 * SeqAddToLibrary chain, and the hooks set by InstallLibraryHooks paste the result into the patch
 * or rhythm-tone librarian when the chain calls them. WriteLibraryLists saves each librarian's
 * list file into the data folder.
 */
#include "library/library_ops.h"

#include <algorithm>

#include "effects/effect_params.h"
#include "effects/mfx_catalogue.h"
#include "ground/display_rules.h"
#include "library/clipboard.h"
#include "memory/file_io.h"
#include "shell/editor.h"

namespace melkora {

namespace {

// An entry is usable only at the exact size of its kind and when SevenBit accepts its bytes.
bool Fits(std::span<const std::uint8_t> entry, int size) {
    return entry.size() == static_cast<std::size_t>(size) && SevenBit(entry);
}

// The patch blocks inside a patch entry.
struct EntryBlock {
    int block, index, offset, length;
};
// Offsets and lengths inside a 2004-byte patch entry, laid out without gaps: common 0..78, MFX
// 79..223, chorus 224..275, reverb 276..358, TMT 359..399.
constexpr EntryBlock PatchCommon{block::Common, 0, 0, 79}, PatchMfx{block::Mfx, 0, 79, 145},
    PatchChorus{block::Chorus, 0, 224, 52}, PatchReverb{block::Reverb, 0, 276, 83}, PatchTmt{block::Tmt, 0, 359, 41};
// Four tones of 137 bytes starting at 400 end at 948, and 88 split keys of 12 bytes starting at
// 948 end at 2004, the patch entry size.
constexpr int FirstToneOffset = 400, ToneLength = 137, FirstSplitKeyOffset = 948, SplitKeyLength = 12, SplitKeys = 88;

void SendBlock(Editor& ed, std::span<const std::uint8_t> entry, int blockNumber, int index, int offset, int length) {
    ed.transmit.SendPatchBlock(ed.ctx.currentPart, blockNumber, index, 0, entry.subspan(offset, length), true);
}
void SendBlock(Editor& ed, std::span<const std::uint8_t> entry, const EntryBlock& b) {
    SendBlock(ed, entry, b.block, b.index, b.offset, b.length);
}
void SendTone(Editor& ed, std::span<const std::uint8_t> entry, int from, int to) {
    // Tone `from` is read from the entry and sent as tone index to - 1: with from 2 and to 3, the
    // bytes at offset 537 are sent as tone index 2.
    SendBlock(ed, entry, block::Tone, to - 1, FirstToneOffset + ToneLength * (from - 1), ToneLength);
}
void SendSplitKeys(Editor& ed, std::span<const std::uint8_t> entry) {
    for (int k = 0; k < SplitKeys; ++k) SendBlock(ed, entry, block::SKey, k, FirstSplitKeyOffset + SplitKeyLength * k, SplitKeyLength);
}

}  // namespace

bool HasTarget(const Editor& editor, LibKind kind) {
    if (editor.ctx.mode == NoMode) return false;  // nothing is edited before a mode is chosen
    switch (kind) {
        case LibKind::Patch: return editor.ctx.mode != RhythmMode;
        case LibKind::RhythmTone: return editor.ctx.mode != PatchMode;
        // Once a mode is chosen, MFX has a target in every mode.
        case LibKind::Mfx: break;
    }
    return true;
}

LibOutcome SendPatchEntry(Editor& editor, std::span<const std::uint8_t> entry, PatchSend what, int from, int to) {
    if (!HasTarget(editor, LibKind::Patch)) return LibOutcome::NoTarget;
    // The from/to range is checked for every command, not only Tone; the defaults of 1 pass.
    if (!Fits(entry, PatchEntrySize) || from < 1 || from > 4 || to < 1 || to > 4) return LibOutcome::BadEntry;
    editor.sequenceState = SeqIdle;
    // The step object lives to the end of the function, so every block sent below happens while it
    // exists under the label "Patch Recall".
    EditJournal::Step step(editor.edits.journal, "Patch Recall");
    switch (what) {
        case PatchSend::Common: SendBlock(editor, entry, PatchCommon); break;
        case PatchSend::Mfx: SendBlock(editor, entry, PatchMfx); break;
        case PatchSend::Chorus: SendBlock(editor, entry, PatchChorus); break;
        case PatchSend::Reverb: SendBlock(editor, entry, PatchReverb); break;
        case PatchSend::Tmt: SendBlock(editor, entry, PatchTmt); break;
        case PatchSend::Tone: SendTone(editor, entry, from, to); break;
        case PatchSend::SplitKeys: SendSplitKeys(editor, entry); break;
        case PatchSend::Whole:
            for (const EntryBlock& b : {PatchCommon, PatchMfx, PatchChorus, PatchReverb}) SendBlock(editor, entry, b);
            // The structure byte decides the rest: 0 sends TMT and the four tones in place, 1
            // sends the 88 split keys, and any other value sends only the four blocks above.
            if (entry[PatchEntryStructure] == 0) {
                SendBlock(editor, entry, PatchTmt);
                for (int t = 1; t <= 4; ++t) SendTone(editor, entry, t, t);
            } else if (entry[PatchEntryStructure] == 1) {
                SendSplitKeys(editor, entry);
            }
            break;
    }
    return LibOutcome::Done;
}

LibOutcome SendRhythmToneEntry(Editor& editor, std::span<const std::uint8_t> entry) {
    if (!HasTarget(editor, LibKind::RhythmTone)) return LibOutcome::NoTarget;
    if (!Fits(entry, RhythmToneEntrySize)) return LibOutcome::BadEntry;
    editor.sequenceState = SeqIdle;
    EditJournal::Step step(editor.edits.journal, "Rhythm Tone Recall");
    // The whole 193-byte entry goes out as one block, with index currentKey.
    editor.transmit.SendRhythmBlock(editor.ctx.currentPart, block::Key, editor.ctx.currentKey, 0, entry, true);
    return LibOutcome::Done;
}

LibOutcome ApplyMfxEntry(Editor& editor, std::span<const std::uint8_t> entry) {
    if (!HasTarget(editor, LibKind::Mfx)) return LibOutcome::NoTarget;
    // Types at or above MfxTypes are refused before anything is journaled or sent.
    if (!Fits(entry, MfxEntrySize) || entry[MfxEntryType] >= MfxTypes) return LibOutcome::BadEntry;
    EditJournal::Step step(editor.edits.journal, "MFX Recall");
    // The type is applied on its own first. The 128 parameter bytes from entry offset 81 then go,
    // from mfx::FirstSlot, through three calls in order: recorded in the edit journal, stored, and
    // sent.
    editor.effects.ApplyMfxByte(mfx::Type, entry[MfxEntryType]);
    const auto params = entry.subspan(MfxEntryParams, MfxEntryParamBytes);
    editor.edits.record(editor.effects.target(EffectKind::Mfx), mfx::FirstSlot, params);
    editor.effects.StoreMfx(mfx::FirstSlot, params);
    editor.effects.SendMfx(mfx::FirstSlot, params);
    editor.events.blockRefreshed(editor.effects.target(EffectKind::Mfx));  // an open MFX window follows
    return LibOutcome::Done;
}

Bytes CurrentMfxEntry(const Editor& editor) {
    const BlockRef ref = editor.effects.target(EffectKind::Mfx);
    // Fetches MfxBlockSize bytes of the effect target; MfxEntryOf turns them into 80 name bytes,
    // the type byte and 128 parameter bytes.
    return MfxEntryOf(editor.images.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, MfxBlockSize), editor.lists.MfxTypeList);
}

std::string RhythmSendCaption(const Editor& editor) {
    // The note list is indexed by the key plus 22, so key 0 reads entry 22.
    return "&Send to " + ListText(editor.lists.NoteNameList, editor.ctx.currentKey + 21 + 1) + " Tone Key";
}

LibOutcome StartAddCurrent(Editor& editor, LibKind kind) {
    // The MFX librarian has no add-current; this is reported as BadEntry before the mode is looked
    // at.
    if (kind == LibKind::Mfx) return LibOutcome::BadEntry;
    if (!HasTarget(editor, kind)) return LibOutcome::NoTarget;
    const int slot = editor.ctx.editSlot();
    if (kind == LibKind::Patch) {
        // The patch record goes into the clipboard now, before the chain runs; the
        // addPatchToLibrary hook later pastes that clipboard content rather than fetching the
        // record again.
        editor.clipboard.whole(RecordKind::Patch).assign(1, editor.images.FetchRecord(Area::PatchSlot, slot));
        editor.sequencer.StartChain(SeqAddToLibrary, {Area::PatchSlot, slot, block::Common, 0});
    } else {
        const int key = editor.ctx.currentKey;
        editor.clipboard.put(RecordKind::Rhythm, Clipboard::RhythmToneSlot,
                             editor.images.FetchBlock(Area::RhythmSlot, slot, block::Key, key, 0, RhythmToneEntrySize));
        // For a rhythm tone the chain carries the key, and the hook fetches the block from the
        // reference it is given when it runs.
        editor.sequencer.StartChain(SeqAddToLibrary, {Area::RhythmSlot, slot, block::Key, key});
    }
    return LibOutcome::Done;
}

void InstallLibraryHooks(Editor& editor) {
    SequenceHooks& hooks = editor.sequencer.hooks;
    // The hooks keep a raw pointer, so the editor must outlive the sequencer's hooks.
    Editor* ed = &editor;
    auto paste = [](Librarian& lib, const EntryList& clip) {
        const auto [first, last] = lib.PasteSelection(lib.entryRow, clip);
        // PasteSelection reports a negative first row when nothing went in; onAdded is called only
        // for a real paste, and only when it is set.
        if (first >= 0 && lib.onAdded) lib.onAdded(first, last);
    };
    hooks.addPatchToLibrary = [ed, paste] { paste(ed->libraries.patch, ed->clipboard.whole(RecordKind::Patch)); };
    hooks.addRhythmToneToLibrary = [ed, paste](const BlockRef& ref) {
        ed->clipboard.addedRhythmTone.assign(
            1, ed->images.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, RhythmToneEntrySize));
        paste(ed->libraries.rhythmTone, ed->clipboard.addedRhythmTone);
    };
}

std::vector<std::string> WriteLibraryLists(Editor& editor) {
    std::vector<std::string> failed;
    // With no data folder nothing is written and no failure is reported.
    if (editor.dataFolder.empty()) return failed;
    for (LibKind kind : {LibKind::Patch, LibKind::Mfx, LibKind::RhythmTone}) {
        const std::string path = JoinPath(editor.dataFolder, FormatOf(kind).listFile);
        // Every kind is tried even after a failure, so the result can hold up to three paths.
        if (!editor.libraries.of(kind).WriteList(path)) failed.push_back(path);
    }
    return failed;
}

}  // namespace melkora
