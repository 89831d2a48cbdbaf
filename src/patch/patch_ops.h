// The patch operations: one edit of a patch parameter (Set...), filling the
// windows from the image after a receive (Show...), and writes to user patches.
// Every operation acts on the patch the current mode and part choose: the
// current part's slot in performance mode, the mode slot otherwise.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "ground/edit_path.h"
#include "ground/window_registry.h"
#include "patch/patch_params.h"

namespace melkora {

class PatchOps {
public:
    PatchOps(EditPath& path, MemoryImages& images, EditContext& ctx, const ViewEvents& events,
             const WindowRegistry& windows, MessageSender& sender)
        : path_(path), images_(images), ctx_(ctx), events_(events), windows_(windows), sender_(sender) {}

    // The block of the patch being edited.
    BlockRef patchBlock(int blockNumber, int index = 0) const;

    // One parameter: text, windows, image, one DT1 unless the display flag
    // is set. Return false (nothing done) for an offset that starts no
    // parameter or a value the parameter cannot store.
    bool SetToneParam(int tone, int offset, int value, const void* source = nullptr);
    bool SetCommonParam(int offset, int value, const void* source = nullptr);
    bool SetPatchName(std::string_view name, const void* source = nullptr);
    bool SetTmtParam(int offset, int value, const void* source = nullptr);
    // Structure, booster or fade width; the windows draw the structure diagram from the value.
    bool SetTmtValue(int offset, int value, const void* source = nullptr) { return SetTmtParam(offset, value, source); }
    // Limit 2t / 2t+1: tone t's lower / upper key (velocity). Remembered in
    // keyLimits / velocityLimits so the range pictures keep lower <= upper.
    bool SetKeyRange(int limit, int key, const void* source = nullptr);
    bool SetVelocityRange(int limit, int velocity, const void* source = nullptr);
    // Velocity control (offset 4) or a tone switch (5, 14, 23, 32).
    bool SetTmtSwitch(int offset, int value, const void* source = nullptr) { return SetTmtParam(offset, value, source); }
    bool SetSplitKeyParam(int key, int field, int value, const void* source = nullptr);

    // Switches the patch editors between the four tone editors and the split-key view.
    void ApplyPatchType(bool multiPartial);

    // Sends split-key data at the split-key address of the patch being edited.
    void SendSplitKeyParam(int key, int field, std::span<const std::uint8_t> data);
    // Wave group type, group ID and wave L (9 bytes) and wave R (13 bytes)
    // of a tone, from tone offset 39: shown, stored and sent as one message.
    bool SetToneWave(int slot, int tone, std::span<const std::uint8_t> data);

    // Fill the open windows from the image (the display flag is set meanwhile).
    void ShowPatchCommon(int slot);
    void ShowTmt(int slot);
    void ShowTone(int slot, int tone);
    void ShowSplitKey(int slot, int key);

    // Stores data in user patch `userPatch` (block 0, 2, 4, 6, 16, 32 a tone
    // or 48 a split key; `index` the tone or key) and sends it to the
    // instrument's user memory. With `loopBack` the message sent is also
    // handed to the receive path, as if the instrument had sent it.
    void SendUserPatchParam(int userPatch, int blockNumber, int index, int offset, std::span<const std::uint8_t> data,
                            bool loopBack);
    // Where loop-back messages go (the receive dispatcher).
    std::function<void(const Bytes&)> loopBack;

    // Lower and upper limits of the four tones: 2t lower, 2t + 1 upper.
    std::array<int, 8> keyLimits{};
    std::array<int, 8> velocityLimits{};

private:
    bool applyTone(int slot, int tone, int offset, int value, const void* source);

    EditPath& path_;
    MemoryImages& images_;
    EditContext& ctx_;
    const ViewEvents& events_;
    const WindowRegistry& windows_;
    MessageSender& sender_;
};

}  // namespace melkora
