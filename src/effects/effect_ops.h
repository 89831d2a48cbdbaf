// The effect operations: which block an effect edit goes to (the effect
// target), the apply operations of the MFX, chorus and reverb windows, the
// type changes with their default parameters, and the receivers that apply
// received effect bytes. Every value goes through the one edit path: shown,
// stored, and sent unless the display-in-progress flag is set.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "effects/effect_params.h"
#include "effects/mfx_catalogue.h"
#include "ground/edit_path.h"
#include "ground/window_registry.h"

namespace melkora {

class PerfOps;
class ValueLists;

// The effect windows' names in the window registry.
inline constexpr const char* MfxWindowName = "H_MFX";
inline constexpr const char* ChorusWindowName = "H_Chorus";
inline constexpr const char* ReverbWindowName = "H_Revb";
const char* EffectWindowName(EffectKind kind);

// The MFX default parameters: 91 records of 129 bytes, one per type in
// type order; the last 128 bytes of a record are slots 0..31 in the
// four-nibble form (the first byte is not used).
inline constexpr const char* MfxPresetFileName = "presetmfx.dat";
constexpr int MfxPresetRecordSize = 1 + MfxDefaultBytes;

class EffectOps {
public:
    EffectOps(EditPath& path, MemoryImages& images, EditContext& ctx, const ViewEvents& events,
              const WindowRegistry& windows, const PerfOps& perf, const ValueLists& lists);

    // The block an edit of `kind` goes to now: the mode patch's or mode rhythm
    // set's in patch and rhythm mode; in performance mode the performance's
    // own, or that of the patch or rhythm set of the part its source names.
    BlockRef target(EffectKind kind) const;
    // The performance's MFX unit (1..3) whose source the MFX target follows.
    int mfxUnit = 1;

    // Bytes written into (Store) or sent as one DT1 to (Send) the target at `offset`.
    void StoreMfx(int offset, std::span<const std::uint8_t> bytes);
    void StoreChorus(int offset, std::span<const std::uint8_t> bytes);
    void StoreReverb(int offset, std::span<const std::uint8_t> bytes);
    void SendMfx(int offset, std::span<const std::uint8_t> bytes);
    void SendChorus(int offset, std::span<const std::uint8_t> bytes);
    void SendReverb(int offset, std::span<const std::uint8_t> bytes);

    // Shows the type's name (at MFX offset 0 of the target) and makes it the
    // current MFX type, whose catalogue the parameter texts and destinations
    // follow (a type outside 0..90 lists no parameter and no destination).
    void ShowMfxType(int type);
    // MFX offsets 0..16: shown (offset 0 is shown by ShowMfxType), stored
    // and sent. False, doing nothing, for another offset or a value the
    // byte cannot hold.
    bool ApplyMfxByte(int offset, int value, const void* source = nullptr);
    // Slot 0..31 of the current type, while the MFX window is loaded: its
    // text shown (none for a slot the type does not list), the value stored
    // and sent in the four-nibble form. Under the two rules that start from
    // 1 a 0 is kept as 1.
    bool ApplyMfxParam(int slot, int value, const void* source = nullptr);

    // Chorus offsets 0..3; the type becomes the current chorus type.
    bool ApplyChorusType(int type, const void* source = nullptr);
    bool ApplyChorusLevel(int value, const void* source = nullptr);
    bool ApplyChorusOutput(int value, const void* source = nullptr);
    bool ApplyChorusSelect(int value, const void* source = nullptr);
    // Control 0..7 of a chorus type, while the chorus window is loaded: the
    // control's slot shown, stored and sent.
    bool ApplyChorusParam(int type, int control, int value, const void* source = nullptr);
    // Reverb offsets 0..2; the type becomes the current reverb type.
    bool ApplyReverbType(int type, const void* source = nullptr);
    bool ApplyReverbLevel(int value, const void* source = nullptr);
    bool ApplyReverbOutput(int value, const void* source = nullptr);
    // Slot 0..9 of a reverb type, while the reverb window is loaded.
    bool ApplyReverbParam(int type, int slot, int value, const void* source = nullptr);

    // The type lists of the MFX and chorus windows: the type shown, stored
    // and sent, then its default parameters (MFX: from "presetmfx.dat",
    // chorus: the fixed table) stored and sent in one message. Storing them
    // keeps the image, the windows and the instrument in agreement.
    bool ChangeMfxType(int type);
    bool ChangeChorusType(int type);
    // The reverb window's type list: the type shown, stored and sent; then
    // every parameter slot whose stored value lies outside the new type's
    // range is held to it, stored and sent, so that no value of the old
    // type is read under the new type's rules.
    bool ChangeReverbType(int type);

    // The receivers: `data` are bytes of the target block from offset
    // `start`. They are stored; while the effect's window is loaded every
    // value they touch is then shown through the apply operations, with the
    // display-in-progress flag set (nothing is sent).
    void ShowMfxSection(int start, std::span<const std::uint8_t> data);
    void ShowChorusSection(int start, std::span<const std::uint8_t> data);
    void ShowReverbSection(int start, std::span<const std::uint8_t> data);
    // The receiver of `kind`.
    void ShowEffectSection(EffectKind kind, int start, std::span<const std::uint8_t> data);
    // Shows the whole target block of `kind` from the image (an effect
    // window filling itself when it is activated).
    void ShowEffectTarget(EffectKind kind);

    // One edit as the effect window of `kind` makes it, the window being
    // loaded: the window first fills itself from the target (so the block's
    // type rules the texts), then `param` false edits the head byte at
    // offset `index` (a type comes with its defaults), `param` true the
    // parameter in slot `index` of the block's type (the chorus window
    // shows the slots on controls of its own order). False for what the window does not offer: a slot the
    // type does not list, a value outside its range, a destination the type
    // lacks, or a window that is not loaded.
    bool EditAsWindow(EffectKind kind, bool param, int index, int value);
    // The block offset of parameter slot `index`.
    int ParamOffset(EffectKind kind, int index) const;

    // Reads the MFX defaults once; later calls do nothing. A missing or
    // short file leaves zeros for the records it lacks and tells the user
    // "File: <path>" and "Not Found!" on two lines. False when the file
    // could not supply every record.
    bool LoadMfxPresets();
    // The 128 default bytes of a type (read on first use); zeros for a type
    // the file did not supply.
    std::span<const std::uint8_t> MfxDefaults(int type);
    // Where the MFX defaults are read from; set before the first read.
    std::filesystem::path presetFile;

    int mfxType() const { return mfxType_; }
    int chorusType() const { return chorusType_; }
    int reverbType() const { return reverbType_; }

private:
    int byte(EffectKind kind, int offset) const;
    void store(EffectKind kind, int offset, std::span<const std::uint8_t> bytes);
    void send(EffectKind kind, int offset, std::span<const std::uint8_t> bytes);
    void show(const BlockRef& ref, int offset, int value, const std::string& text, const void* source) const;
    bool applyQuad(EffectKind kind, int offset, int value, const std::string& text, const void* source);
    bool applyByte(const BlockKind& kind, EffectKind effect, int offset, int value, const void* source);
    bool loaded(EffectKind kind) const;

    EditPath& path_;
    MemoryImages& images_;
    EditContext& ctx_;
    const ViewEvents& events_;
    const WindowRegistry& windows_;
    const PerfOps& perf_;
    const ValueLists& lists_;

    int mfxType_ = 0, chorusType_ = 0, reverbType_ = 0;
    bool presetsRead_ = false;
    std::array<std::array<std::uint8_t, MfxDefaultBytes>, MfxTypes> presets_{};
};

}  // namespace melkora
