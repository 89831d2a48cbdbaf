// The system operations: one edit of the global settings or of a part's
// scale tune (Apply...), the three effect master switches every effect
// display shares, and filling the windows after a receive (Show...).
#pragma once

#include "ground/edit_path.h"
#include "system_performance/system_params.h"

namespace melkora {

class SystemOps {
public:
    SystemOps(EditPath& path, const MemoryImages& images) : path_(path), images_(images) {}

    static BlockRef commonBlock() { return {Area::System, 0, block::Common, 0}; }
    static BlockRef scaleTuneBlock(int part) { return {Area::System, 0, block::ScaleTune, part}; }

    // One common parameter at the offset of its row: shown, stored and sent
    // unless the display flag is set. For the effect master switches (10..12)
    // the value is not used: the stored switch is inverted. False, doing
    // nothing, for an offset no row starts at or a value the row cannot store.
    bool ApplySystemValue(int offset, int value, const void* source = nullptr);
    // An effect master switch (10, 11, 12) set to `value`: every window that
    // shows it follows; stored, and sent unless the display flag is set.
    bool ApplyEffectSwitch(int offset, int value, const void* source = nullptr);
    // What a click on an effect switch picture does: inverts the stored
    // switch and applies it.
    bool ToggleEffectSwitch(int offset, const void* source = nullptr);
    // Shows the whole stored common block (nothing is sent).
    void ShowSystemCommon();

    // Note 0..11 (C .. B) of part 0..31.
    bool ApplyScaleTune(int part, int note, int value, const void* source = nullptr);
    // Shows the twelve stored notes of a part (nothing is sent).
    void ShowScaleTunePart(int part);

private:
    int stored(int offset) const;

    EditPath& path_;
    const MemoryImages& images_;
};

}  // namespace melkora
