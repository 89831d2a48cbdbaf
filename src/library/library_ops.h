// What the librarians do with the instrument: the patch library's send
// commands, the rhythm-tone library's key send, the MFX library's apply, and
// the add-current requests (sequence state 89) whose answers are pasted into
// the librarian. Every send goes through the block senders with loop-back,
// so the buffer image and the open windows follow as if the instrument had
// sent the bytes.
#pragma once

#include <span>
#include <string>

#include "library/library_files.h"

namespace melkora {

class Editor;

// The patch library's send commands.
enum class PatchSend { Whole, Common, Mfx, Chorus, Reverb, Tmt, SplitKeys, Tone };

// Why a send, apply or add-current did nothing.
enum class LibOutcome {
    Done,
    NoTarget,   // no patch in rhythm mode, no rhythm set in patch mode
    BadEntry,   // wrong size, a byte above 127, an MFX type above 90
};

// Sends parts of a 2004-byte patch entry to the current patch (the current
// part's in performance mode, the patch-mode patch in patch mode). For
// PatchSend::Tone, tone `from` (1..4) of the entry goes to tone `to` (1..4).
LibOutcome SendPatchEntry(Editor& editor, std::span<const std::uint8_t> entry, PatchSend what, int from = 1, int to = 1);
// Sends a 193-byte rhythm tone entry to the current rhythm key of the current
// rhythm set (the current part's in performance mode, the rhythm-mode set).
LibOutcome SendRhythmToneEntry(Editor& editor, std::span<const std::uint8_t> entry);
// Applies a 209-byte MFX entry to the multi-effect being edited: the type
// byte, then the 128 parameter bytes, each stored and sent.
LibOutcome ApplyMfxEntry(Editor& editor, std::span<const std::uint8_t> entry);
// The MFX block of the effect target as a 209-byte entry named by its type.
Bytes CurrentMfxEntry(const Editor& editor);

// "&Send to " + the note name of the current rhythm key + " Tone Key".
std::string RhythmSendCaption(const Editor& editor);

// Whether the add-current command (and the sends) of a librarian have a
// target in the current mode: the patch library in performance and patch
// mode, the rhythm-tone library in performance and rhythm mode.
bool HasTarget(const Editor& editor, LibKind kind);

// Add-current: the current patch (2004 bytes) or the current key's rhythm
// tone (193 bytes) goes into the librarian's clipboard slot at once, and the
// same item is requested from the instrument in sequence state 89; its
// arrival is pasted into the librarian (InstallLibraryHooks).
LibOutcome StartAddCurrent(Editor& editor, LibKind kind);

// Fills the sequencer's hooks: the whole-record clipboard slots at the end of
// a whole-record copy or add-current, and the pastes of state 89 into the
// patch and rhythm-tone librarians at their current entry rows.
void InstallLibraryHooks(Editor& editor);

// Writes the list files of the librarians whose lists were read, into the
// data folder. Returns the paths that could not be written.
std::vector<std::string> WriteLibraryLists(Editor& editor);

}  // namespace melkora
