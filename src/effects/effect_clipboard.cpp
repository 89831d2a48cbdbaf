/*
 * Keeps the chorus and reverb clips in a slot per kind, and keeps the MFX clip as one flat byte
 * entry in the shared `mfx` list, with the name always cut or blank-padded to exactly
 * EffectClipNameLength characters.
 */
#include "effects/effect_clipboard.h"

namespace melkora {

void EffectClipboards::put(EffectKind kind, const std::string& name, Bytes bytes) {
    std::string padded = name.substr(0, EffectClipNameLength);
    padded.resize(EffectClipNameLength, ' ');
    if (kind != EffectKind::Mfx) {
        clips_[static_cast<int>(kind)] = EffectClip{std::move(padded), std::move(bytes)};
        return;
    }
    // The MFX entry is the padded name's 80 bytes followed by the block bytes, and it replaces
    // every entry already in the list.
    Bytes entry(padded.begin(), padded.end());
    entry.insert(entry.end(), bytes.begin(), bytes.end());
    mfx.assign(1, std::move(entry));
}

std::optional<EffectClip> EffectClipboards::entry(EffectKind kind) const {
    if (kind != EffectKind::Mfx) return clips_[static_cast<int>(kind)];
    // An empty list, or an entry with no bytes past the name, yields nothing.
    if (mfx.empty() || mfx.front().size() <= EffectClipNameLength) return std::nullopt;
    const Bytes& e = mfx.front();
    return EffectClip{std::string(e.begin(), e.begin() + EffectClipNameLength), Bytes(e.begin() + EffectClipNameLength, e.end())};
}

}  // namespace melkora
