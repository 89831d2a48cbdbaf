/*
 * Routes system edits through the shared edit path. Common-block values and per-part scale tune
 * notes are applied with a range check on the part. The three effect master switches ignore the
 * caller's value and invert their stored byte. The Show calls redraw a block from the stored
 * images.
 */
#include "system_performance/system_ops.h"

namespace melkora {

using namespace sys_common;

int SystemOps::stored(int offset) const {
    return images_.FetchByte(Area::System, 0, block::Common, 0, offset);
}

bool SystemOps::ApplySystemValue(int offset, int value, const void* source) {
    if (IsEffectSwitch(offset)) return ToggleEffectSwitch(offset, source);
    return path_.apply(SystemCommonKind, commonBlock(), offset, value, source);
}

bool SystemOps::ApplyEffectSwitch(int offset, int value, const void* source) {
    return IsEffectSwitch(offset) && path_.apply(SystemCommonKind, commonBlock(), offset, value, source);
}

bool SystemOps::ToggleEffectSwitch(int offset, const void* source) {
    // A stored 0 gives 1, and any nonzero byte, not just 1, gives 0.
    return ApplyEffectSwitch(offset, stored(offset) != 0 ? 0 : 1, source);
}

void SystemOps::ShowSystemCommon() {
    path_.show(SystemCommonKind, commonBlock());
}

bool SystemOps::ApplyScaleTune(int part, int note, int value, const void* source) {
    if (part < 0 || part >= ScaleTuneParts) return false;
    return path_.apply(ScaleTuneKind, scaleTuneBlock(part), note, value, source);
}

void SystemOps::ShowScaleTunePart(int part) {
    if (part >= 0 && part < ScaleTuneParts) path_.show(ScaleTuneKind, scaleTuneBlock(part));
}

}  // namespace melkora
