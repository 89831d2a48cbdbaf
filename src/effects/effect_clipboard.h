// The effect clipboards: one entry each for the chorus and the reverb, and a
// list of entries for the MFX (shared with the MFX librarian), kept for the
// run. An entry holds the type's name padded to 80 characters and the bytes
// of the block it was copied from (MFX: the type byte and the 128 parameter
// bytes, which makes the MFX entry the librarian's 209-byte entry; chorus and
// reverb: the whole block).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ground/images.h"
#include "ground/view_events.h"

namespace melkora {

constexpr int EffectClipNameLength = 80;

struct EffectClip {
    std::string name;  // padded with blanks to EffectClipNameLength
    Bytes bytes;
};

class EffectClipboards {
public:
    // Replaces the entry of `kind` (for the MFX: the whole list).
    void put(EffectKind kind, const std::string& name, Bytes bytes);
    // The entry of `kind`; for the MFX the list's first entry.
    std::optional<EffectClip> entry(EffectKind kind) const;

    // MFX entries: name (80), type byte, 128 parameter bytes.
    std::vector<Bytes> mfx;

private:
    std::optional<EffectClip> clips_[3];
};

}  // namespace melkora
