/*
 * Carries out rhythm set edits by checking the key, slot and offset ranges and handing each change
 * to the edit path with a block reference in the rhythm slot area. Wave-slot offsets are split:
 * ordinary fields go through SetRhythmWaveParam, while the group and wave number bytes move as one
 * run through SetRhythmWave. Playing builds a short message from the edit context and passes it to
 * the sendShort callback.
 */
#include "rhythm/rhythm_ops.h"

namespace melkora {

namespace {

using namespace rhythm_key;

// Wave-slot test shared by the tone and wave setters, which use it in opposite ways.
bool InWaveSlots(int offset) { return offset >= FirstWaveSlot && offset < AfterWaveSlots; }
int WaveField(int offset) { return (offset - FirstWaveSlot) % WaveSlotSize; }

}  // namespace

// The slot always comes from ctx_.editSlot(), so callers give only the block number and index.
BlockRef RhythmOps::rhythmBlock(int blockNumber, int index) const {
    return {Area::RhythmSlot, ctx_.editSlot(), blockNumber, index};
}

bool RhythmOps::SetRhythmCommonParam(int offset, int value, const void* source) {
    return path_.apply(RhythmCommonKind, rhythmBlock(block::Common), offset, value, source);
}

bool RhythmOps::SetRhythmName(std::string_view name, const void* source) {
    return path_.applyName(RhythmCommonKind, rhythmBlock(block::Common), 0, name, source);
}

bool RhythmOps::SetRhythmToneParam(int key, int offset, int value, const void* source) {
    if (key < 0 || key >= RhythmKeys || InWaveSlots(offset)) return false;
    return path_.apply(RhythmKeyKind, rhythmBlock(block::Key, key), offset, value, source);
}

bool RhythmOps::SetRhythmToneName(int key, std::string_view name, const void* source) {
    if (key < 0 || key >= RhythmKeys) return false;
    return path_.applyName(RhythmKeyKind, rhythmBlock(block::Key, key), Name, name, source);
}

bool RhythmOps::SetRhythmWaveParam(int key, int offset, int value, const void* source) {
    if (key < 0 || key >= RhythmKeys || !InWaveSlots(offset)) return false;
    const int field = WaveField(offset);
    // Fields in the wave number span are refused; they change only together through SetRhythmWave.
    if (field >= FirstWaveNumberField && field < AfterWaveNumberFields) return false;
    return path_.apply(RhythmKeyKind, rhythmBlock(block::Key, key), offset, value, source);
}

bool RhythmOps::SetRhythmWave(int slot, int key, int waveSlot, std::span<const std::uint8_t> data) {
    if (slot < 0 || slot >= PatchSlots || key < 0 || key >= RhythmKeys || waveSlot < 0 || waveSlot >= RhythmWaveSlots)
        return false;
    if (data.size() != WaveBytesShort && data.size() != WaveBytesLong) return false;
    return path_.applyBytes(RhythmKeyKind, {Area::RhythmSlot, slot, block::Key, key},
                            WaveSlot(waveSlot) + GroupTypeField, data);
}

void RhythmOps::PlayRhythmKey(int status) {
    if (!sendShort || ctx_.mode == PatchMode) return;
    int channel = ctx_.playChannel;
    if (ctx_.mode == PerformanceMode) {
        // The channel is the low nibble of the byte at the current part's block start in the
        // buffer image, e.g. 0x19 gives 9; a negative offset falls back to channel 0.
        const int part = MemoryImages::ImageOffset(Area::TempPerformance, 0, block::Part, ctx_.currentPart);
        channel = part < 0 ? 0 : images_.byteAt(ImageId::Buffer, part) & 0x0F;
    }
    // Key 0 sounds note 21 and key 87 note 108; status 144 plus channel 9 sends 153.
    sendShort(status + channel, ctx_.currentKey + 21, ctx_.playVelocity);
}

void RhythmOps::ShowRhythmCommon(int slot) {
    path_.show(RhythmCommonKind, {Area::RhythmSlot, slot, block::Common, 0});
}

void RhythmOps::ShowRhythmKey(int slot, int key) {
    if (ctx_.mode == PatchMode || key < 0 || key >= RhythmKeys) return;
    path_.show(RhythmKeyKind, {Area::RhythmSlot, slot, block::Key, key});
}

}  // namespace melkora
