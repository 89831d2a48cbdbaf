// The effect clipboards: one entry each for the MFX, the chorus and the
// reverb, kept for the run. An entry holds the type's name padded to 80
// characters and the bytes of the block it was copied from (MFX: the type
// byte and the 128 parameter bytes; chorus and reverb: the whole block).
#pragma once

#include <optional>
#include <string>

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
    // Replaces the entry of `kind`.
    void put(EffectKind kind, const std::string& name, Bytes bytes);
    const std::optional<EffectClip>& entry(EffectKind kind) const { return clips_[static_cast<int>(kind)]; }

private:
    std::optional<EffectClip> clips_[3];
};

}  // namespace melkora
