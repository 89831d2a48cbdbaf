// The rhythm set operations: one edit of a rhythm parameter (Set...), filling
// the windows from the image after a receive (Show...) and playing the
// current key. They act on the rhythm set the current mode and part choose:
// the current part's slot in performance mode, the mode slot otherwise.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "ground/edit_path.h"
#include "rhythm/rhythm_params.h"

namespace melkora {

class RhythmOps {
public:
    RhythmOps(EditPath& path, MemoryImages& images, EditContext& ctx) : path_(path), images_(images), ctx_(ctx) {}

    BlockRef rhythmBlock(int blockNumber, int index = 0) const;

    // Common offsets 12..17 (the tempo as one value at 14).
    bool SetRhythmCommonParam(int offset, int value, const void* source = nullptr);
    bool SetRhythmName(std::string_view name, const void* source = nullptr);
    // A rhythm tone offset outside the wave slots.
    bool SetRhythmToneParam(int key, int offset, int value, const void* source = nullptr);
    bool SetRhythmToneName(int key, std::string_view name, const void* source = nullptr);
    // A wave-slot field other than the group ID and wave numbers (those go
    // through SetRhythmWave); `offset` is the tone offset.
    bool SetRhythmWaveParam(int key, int offset, int value, const void* source = nullptr);
    // Group type, group ID and wave L (9 bytes) and wave R (13 bytes) of
    // wave slot w, shown, stored and sent as one message.
    bool SetRhythmWave(int slot, int key, int waveSlot, std::span<const std::uint8_t> data);

    // Plays the current key's note (key + 21) with the play velocity: on the
    // current part's receive channel in performance mode, on the play channel
    // in rhythm mode, not at all in patch mode. `status` 144 or 128.
    void PlayRhythmKey(int status);
    std::function<void(int status, int data1, int data2)> sendShort;

    // Fill the open windows from the image (the display flag is set meanwhile).
    void ShowRhythmCommon(int slot);
    void ShowRhythmKey(int slot, int key);

private:
    EditPath& path_;
    MemoryImages& images_;
    EditContext& ctx_;
};

}  // namespace melkora
