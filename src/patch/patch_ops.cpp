/*
 * Nearly all edits go through the shared edit path as a block reference into a patch slot, after
 * their tone, limit or split-key index is range-checked; the Set methods other than SetToneWave
 * use the edit slot the context names. SetCommonParam also switches between the E_Tone and
 * G_Partial windows when the type changes in patch mode. The key and velocity setters mirror
 * accepted values into keyLimits and velocityLimits, which ShowTmt reloads from the image.
 * SendSplitKeyParam and SendUserPatchParam bypass the edit path and call the sender directly; the
 * user-patch write stores into the image first and can loop the message back.
 */
#include "patch/patch_ops.h"

namespace melkora {

// The slot is read from the context on every call, so a mode or part change takes effect on the
// next edit without any other update.
BlockRef PatchOps::patchBlock(int blockNumber, int index) const {
    return {Area::PatchSlot, ctx_.editSlot(), blockNumber, index};
}

bool PatchOps::applyTone(int slot, int tone, int offset, int value, const void* source) {
    // An out-of-range tone returns false before the edit path sees it, just as the edit path does
    // for a bad offset or value.
    if (tone < 0 || tone >= PatchTones) return false;
    return path_.apply(PatchToneKind, {Area::PatchSlot, slot, block::Tone, tone}, offset, value, source);
}

bool PatchOps::SetToneParam(int tone, int offset, int value, const void* source) {
    return applyTone(ctx_.editSlot(), tone, offset, value, source);
}

bool PatchOps::SetCommonParam(int offset, int value, const void* source) {
    if (!path_.apply(PatchCommonKind, patchBlock(block::Common), offset, value, source)) return false;
    // In performance mode the patch navigator follows the type through the notification.
    if (offset == patch_common::Type && ctx_.mode == PatchMode) ApplyPatchType(value != 0);
    return true;
}

bool PatchOps::SetPatchName(std::string_view name, const void* source) {
    return path_.applyName(PatchCommonKind, patchBlock(block::Common), patch_common::Name, name, source);
}

bool PatchOps::SetTmtParam(int offset, int value, const void* source) {
    return path_.apply(PatchTmtKind, patchBlock(block::Tmt), offset, value, source);
}

bool PatchOps::SetKeyRange(int limit, int key, const void* source) {
    // Eight limits cover four tones, two each; anything outside 0..7 is refused.
    if (limit < 0 || limit >= 8) return false;
    // Limit 5 is tone 2's upper key: KeyLower(2) is 24, plus 5 % 2 gives offset 25.
    if (!SetTmtParam(patch_tmt::KeyLower(limit / 2) + limit % 2, key, source)) return false;
    // The remembered limit changes only when the edit path accepted the value, so keyLimits never
    // holds a value the image refused.
    keyLimits[limit] = key;
    return true;
}

bool PatchOps::SetVelocityRange(int limit, int velocity, const void* source) {
    if (limit < 0 || limit >= 8) return false;
    // Limit 3 is tone 1's upper velocity: VelocityLower(1) is 19, plus 1 gives offset 20.
    if (!SetTmtParam(patch_tmt::VelocityLower(limit / 2) + limit % 2, velocity, source)) return false;
    velocityLimits[limit] = velocity;
    return true;
}

bool PatchOps::SetSplitKeyParam(int key, int field, int value, const void* source) {
    if (key < 0 || key >= SplitKeys) return false;
    return path_.apply(PatchSplitKeyKind, patchBlock(block::SKey, key), field, value, source);
}

// An out-of-range key is ignored silently; the data is sent as given and is not stored in the
// image here.
void PatchOps::SendSplitKeyParam(int key, int field, std::span<const std::uint8_t> data) {
    if (key < 0 || key >= SplitKeys) return;
    sender_.SendDT1(BlockAddress(patchBlock(block::SKey, key), field), data);
}

void PatchOps::ApplyPatchType(bool multiPartial) {
    // The flag is read once, so both branches agree on whether windows may be opened.
    const bool displaying = ctx_.displayInProgress;
    if (!multiPartial) {
        if (windows_.loaded("G_Partial")) events_.closeWindow("G_Partial");
        // Leaving multi-partial resets the current tone to 0 before the edit-position
        // notification, so listeners see tone 0.
        ctx_.currentTone = 0;
        events_.editPositionChanged();
        // While a display is in progress windows are only closed, never opened.
        if (!displaying) events_.openWindow("E_Tone");
    } else {
        if (windows_.loaded("E_Tone")) events_.closeWindow("E_Tone");
        if (!displaying) events_.openWindow("G_Partial");
    }
}

bool PatchOps::SetToneWave(int slot, int tone, std::span<const std::uint8_t> data) {
    using namespace patch_tone;
    // The slot is checked here because it comes from the caller rather than from the edit context.
    if (tone < 0 || tone >= PatchTones || slot < 0 || slot >= PatchSlots) return false;
    // Only the two wave layouts, 9 or 13 bytes from offset 39, are accepted; any other length is
    // refused whole.
    if (data.size() != WaveBytesShort && data.size() != WaveBytesLong) return false;
    return path_.applyBytes(PatchToneKind, {Area::PatchSlot, slot, block::Tone, tone}, WaveGroupType, data);
}

void PatchOps::ShowPatchCommon(int slot) {
    path_.show(PatchCommonKind, {Area::PatchSlot, slot, block::Common, 0});
}

void PatchOps::ShowTmt(int slot) {
    const BlockRef ref{Area::PatchSlot, slot, block::Tmt, 0};
    // The limit arrays describe only the edit slot, so showing another slot leaves them untouched.
    if (slot == ctx_.editSlot()) {
        for (int t = 0; t < PatchTones; ++t)
            for (int upper = 0; upper < 2; ++upper) {
                // Index 2t + upper matches SetKeyRange's layout: lower limit at the even index,
                // upper at the odd one.
                keyLimits[2 * t + upper] = path_.value(*PatchTmtKind.row(patch_tmt::KeyLower(t) + upper), ref);
                velocityLimits[2 * t + upper] = path_.value(*PatchTmtKind.row(patch_tmt::VelocityLower(t) + upper), ref);
            }
    }
    // The limits are reloaded before the windows are filled, so the range pictures drawn during
    // the show see the stored values.
    path_.show(PatchTmtKind, ref);
}

void PatchOps::ShowTone(int slot, int tone) {
    if (tone < 0 || tone >= PatchTones) return;
    path_.show(PatchToneKind, {Area::PatchSlot, slot, block::Tone, tone});
}

void PatchOps::ShowSplitKey(int slot, int key) {
    if (key < 0 || key >= SplitKeys) return;
    path_.show(PatchSplitKeyKind, {Area::PatchSlot, slot, block::SKey, key});
}

void PatchOps::SendUserPatchParam(int userPatch, int blockNumber, int index, int offset,
                                  std::span<const std::uint8_t> data, bool loop) {
    // Only tone and split-key blocks have an index; every other block uses index 0 whatever the
    // caller passed.
    const bool indexed = blockNumber == block::Tone || blockNumber == block::SKey;
    const BlockRef ref{Area::UserPatch, userPatch, blockNumber, indexed ? index : 0};
    // An invalid block, a negative offset or empty data ends the call with nothing stored or sent.
    if (!IsValidBlock(ref) || offset < 0 || data.empty()) return;
    images_.StoreBlock(ref.area, ref.selector, ref.block, ref.index, offset, data);
    const Bytes sent = sender_.SendDT1(BlockAddress(ref, offset), data);
    // The looped-back bytes are the message the sender reports, not the raw data, and nothing is
    // looped back when no handler is set.
    if (loop && loopBack) loopBack(sent);
}

}  // namespace melkora
