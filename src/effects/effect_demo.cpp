/*
 * Builds one MFX, one chorus and one reverb block and writes the same three blocks to the
 * performance buffer, the patch slot and the rhythm slot, in both the editor's images and the
 * built-in instrument's memory.
 */
#include "effects/effect_demo.h"

#include "effects/effect_params.h"
#include "shell/editor.h"

namespace melkora {

void StoreDemoEffects(Editor& editor) {
    constexpr int MfxType = 73;
    // The block starts all zero, so every byte not set below stays 0.
    Bytes mfxBlock(MfxBlockSize, 0);
    mfxBlock[mfx::Type] = MfxType;
    mfxBlock[mfx::DrySend] = 100;
    mfxBlock[mfx::ChorusSend] = 40;
    mfxBlock[mfx::ReverbSend] = 60;
    const auto defaults = editor.effects.MfxDefaults(MfxType);
    // The type's defaults fill the parameter slots from FirstSlot on; MfxDefaults reads the preset
    // file on first use and gives an empty span for a type out of range.
    std::copy(defaults.begin(), defaults.end(), mfxBlock.begin() + mfx::FirstSlot);
    Bytes chorusBlock(ChorusBlockSize, 0);
    chorusBlock[chorus::Type] = chorus::Delay;
    chorusBlock[chorus::Level] = 90;
    const auto chorusDefaults = ChorusDefaults(chorus::Delay);
    std::copy(chorusDefaults.begin(), chorusDefaults.end(), chorusBlock.begin() + chorus::FirstSlot);
    Bytes reverbBlock(ReverbBlockSize, 0);
    reverbBlock[reverb::Type] = reverb::SrvHall;
    reverbBlock[reverb::Level] = 80;
    for (int s = 0; s < ReverbControls; ++s) reverbBlock[reverb::Slot(s)] = 8;  // the four-nibble form's zero
    const struct {
        Area area;
        int selector;
    } owners[] = {{Area::TempPerformance, 0}, {Area::PatchSlot, ModeSlot}, {Area::RhythmSlot, ModeSlot}};
    // Writing the same blocks to both memories makes the editor's view and the instrument's memory
    // match from the start.
    for (MemoryImages* images : {&editor.images, &editor.virtualXV.memory})
        for (const auto& o : owners) {
            images->StoreBlock(o.area, o.selector, block::Mfx, 0, 0, mfxBlock);
            images->StoreBlock(o.area, o.selector, block::Chorus, 0, 0, chorusBlock);
            images->StoreBlock(o.area, o.selector, block::Reverb, 0, 0, reverbBlock);
        }
}

}  // namespace melkora
