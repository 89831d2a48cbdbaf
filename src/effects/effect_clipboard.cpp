#include "effects/effect_clipboard.h"

namespace melkora {

void EffectClipboards::put(EffectKind kind, const std::string& name, Bytes bytes) {
    std::string padded = name.substr(0, EffectClipNameLength);
    padded.resize(EffectClipNameLength, ' ');
    clips_[static_cast<int>(kind)] = EffectClip{std::move(padded), std::move(bytes)};
}

}  // namespace melkora
