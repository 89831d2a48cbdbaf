/*
 * Fills three demo libraries from the virtual instrument and the effect defaults. They hold the
 * first 24 user patches, one effect entry for each MFX type 1..24 set to that type's defaults, and
 * 24 rhythm tones from keys 24..47 of the first user rhythm set, each renamed after its note. Each
 * list is written to a file in `folder`. Only a file written without error is added to its
 * librarian, which chooses an already-listed file rather than listing it twice.
 */
#include "library/library_demo.h"

#include "effects/effect_params.h"
#include "ground/display_rules.h"
#include "memory/file_io.h"
#include "shell/editor.h"

namespace melkora {

void LoadDemoLibraries(Editor& editor, const std::string& folder) {
    const MemoryImages& memory = editor.virtualXV.memory;
    EntryList patches, effects, tones;
    for (int n = 0; n < 24; ++n) patches.push_back(memory.FetchRecord(Area::UserPatch, n));
    for (int type = 1; type <= 24; ++type) {
        // Each block starts zeroed, and only the type and the defaults from FirstSlot onward are
        // set.
        Bytes block(MfxBlockSize, 0);
        block[mfx::Type] = static_cast<std::uint8_t>(type);
        const auto defaults = editor.effects.MfxDefaults(type);
        std::copy(defaults.begin(), defaults.end(), block.begin() + mfx::FirstSlot);
        effects.push_back(MfxEntryOf(block, editor.lists.MfxTypeList));
    }
    for (int k = 24; k < 48; ++k) {
        const Bytes tone = memory.FetchBlock(Area::UserRhythm, 0, block::Key, k, 0, RhythmToneEntrySize);
        // The note name is taken from NoteNameList at k + 22.
        tones.push_back(RenamedEntry(LibKind::RhythmTone, tone, "Key " + ListText(editor.lists.NoteNameList, k + 21 + 1)));
    }
    const std::pair<LibKind, std::pair<const char*, const EntryList*>> files[] = {
        {LibKind::Patch, {"Demo Patches.xpl", &patches}},
        {LibKind::Mfx, {"Demo Effects.mfx", &effects}},
        {LibKind::RhythmTone, {"Demo Tones.xrl", &tones}},
    };
    for (const auto& [kind, file] : files) {
        const std::string path = JoinPath(folder, file.first);
        if (WriteLibraryFile(path, *file.second)) editor.libraries.of(kind).AddAndLoad(path);
    }
}

}  // namespace melkora
