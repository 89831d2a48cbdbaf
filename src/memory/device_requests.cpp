/*
 * Turns block references into device addresses and hands them to the sysex link as data requests
 * (RQ1) or edit messages (DT1). Every request goes through RequestRange and every edit through
 * SendEdit. Both drop blocks the address map does not know, and both drop negative offsets. The
 * named helpers only fill in area, selector and index. Scale-tune system blocks take the part as
 * their index. Performance keyboard and zone blocks are redirected to the keyboard sets. Part and
 * mode helpers pick a patch or rhythm slot.
 */
#include "memory/device_requests.h"

#include "device_link/sysex.h"

namespace melkora {

// The selector of the keyboard set is TempKeyboardSet for the temporary performance and the
// performance number otherwise. For example, user performance 5, zone 3 becomes {KeyboardSet, 5,
// Zone, 3}.
BlockRef PerformanceBlockRef(Area performanceArea, int selector, int blockNumber, int index) {
    if (blockNumber == block::Keyboard || blockNumber == block::Zone) {
        const int set = performanceArea == Area::TempPerformance ? TempKeyboardSet : selector;
        return {Area::KeyboardSet, set, blockNumber, index};
    }
    return {performanceArea, selector, blockNumber, index};
}

// Returns false when the block is unknown, the size is zero or negative, or the offset is
// negative. It also returns false inside an open batch when the same start address and size were
// already asked for. The same start with a different size still goes out.
bool DeviceRequests::RequestRange(const BlockRef& ref, int offset, int size) {
    if (!IsValidBlock(ref) || size <= 0 || offset < 0) return false;
    const Address a = BlockAddress(ref, offset);
    // insert's second member is false when the pair is already in the set. Outside a batch nothing
    // is recorded, so repeats are always sent.
    if (batchDepth_ > 0 && !batched_.insert({a, size}).second) return false;
    const Address s = SizeBytes(size);
    link_.RequestBlock(a[0], a[1], a[2], a[3], s[0], s[1], s[2], s[3]);
    return true;
}

// The name pseudo block becomes a request for NameRequestSize bytes from the start of the common
// block. It applies to user areas only; for any other area nothing is sent and the result is
// false.
bool DeviceRequests::Request(const BlockRef& ref) {
    if (ref.block == block::Name) {
        return IsUserArea(ref.area) && RequestRange({ref.area, ref.selector, block::Common, 0}, 0, NameRequestSize);
    }
    return RequestRange(ref, 0, RequestSize(ref));
}

// Only scale-tune blocks are indexed by part; every other system block uses index 0.
void DeviceRequests::RequestSystemBlock(int b, int part) {
    Request({Area::System, 0, b, b == block::ScaleTune ? part : 0});
}
void DeviceRequests::RequestPerformanceBlock(int b, int index) {
    Request(PerformanceBlockRef(Area::TempPerformance, 0, b, index));
}
// Parts outside 0..ModeSlot-1 are dropped without sending. ModeSlot itself is reached only through
// the Mode helpers.
void DeviceRequests::RequestPartPatchBlock(int b, int part, int index) {
    if (part >= 0 && part < ModeSlot) Request({Area::PatchSlot, part, b, index});
}
void DeviceRequests::RequestPartRhythmBlock(int b, int part, int key) {
    if (part >= 0 && part < ModeSlot) Request({Area::RhythmSlot, part, b, key});
}
void DeviceRequests::RequestModePatchBlock(int b, int index) { Request({Area::PatchSlot, ModeSlot, b, index}); }
void DeviceRequests::RequestModeRhythmBlock(int b, int key) { Request({Area::RhythmSlot, ModeSlot, b, key}); }
void DeviceRequests::RequestUserPerformanceBlock(int n, int b, int index) {
    Request(PerformanceBlockRef(Area::UserPerformance, n, b, index));
}
void DeviceRequests::RequestUserPatchBlock(int n, int b, int index) { Request({Area::UserPatch, n, b, index}); }
void DeviceRequests::RequestUserRhythmBlock(int n, int b, int key) { Request({Area::UserRhythm, n, b, key}); }
void DeviceRequests::RequestPerformanceRange(int b, int index, int offset, int size) {
    RequestRange(PerformanceBlockRef(Area::TempPerformance, 0, b, index), offset, size);
}
void DeviceRequests::RequestModePatchRange(int b, int index, int offset, int size) {
    RequestRange({Area::PatchSlot, ModeSlot, b, index}, offset, size);
}
void DeviceRequests::RequestModeRhythmRange(int b, int index, int offset, int size) {
    RequestRange({Area::RhythmSlot, ModeSlot, b, index}, offset, size);
}

void DeviceRequests::SendEdit(const BlockRef& ref, int offset, std::span<const std::uint8_t> data) {
    if (!IsValidBlock(ref) || offset < 0) return;
    link_.SendDT1(BlockAddress(ref, offset), data);
}

void DeviceRequests::SendSystemEdit(int b, int part, int offset, std::span<const std::uint8_t> data) {
    SendEdit({Area::System, 0, b, b == block::ScaleTune ? part : 0}, offset, data);
}
void DeviceRequests::SendPerformanceEdit(int b, int index, int offset, std::span<const std::uint8_t> data) {
    SendEdit(PerformanceBlockRef(Area::TempPerformance, 0, b, index), offset, data);
}
// Writes from byte 4 of the part block. At most the first three bytes are sent; a shorter span is
// sent as it is.
void DeviceRequests::SendPartBankSelect(int part, std::span<const std::uint8_t> msbLsbProgram) {
    SendEdit({Area::TempPerformance, 0, block::Part, part}, 4, msbLsbProgram.first(std::min<std::size_t>(3, msbLsbProgram.size())));
}
// The slot is the context's currentPart at the time of the call, so edits follow the part being
// edited.
void DeviceRequests::SendPartPatchEdit(int b, int index, int offset, std::span<const std::uint8_t> data) {
    SendEdit({Area::PatchSlot, ctx_.currentPart, b, index}, offset, data);
}
void DeviceRequests::SendPartRhythmEdit(int b, int index, int offset, std::span<const std::uint8_t> data) {
    SendEdit({Area::RhythmSlot, ctx_.currentPart, b, index}, offset, data);
}
// The slot comes from the context's editSlot() when the edit is sent.
void DeviceRequests::SendRhythmKeyEdit(int key, int offset, std::span<const std::uint8_t> data) {
    SendEdit({Area::RhythmSlot, ctx_.editSlot(), block::Key, key}, offset, data);
}
void DeviceRequests::SendModePatchEdit(int b, int index, int offset, std::span<const std::uint8_t> data) {
    SendEdit({Area::PatchSlot, ModeSlot, b, index}, offset, data);
}
void DeviceRequests::SendModeRhythmEdit(int b, int index, int offset, std::span<const std::uint8_t> data) {
    SendEdit({Area::RhythmSlot, ModeSlot, b, index}, offset, data);
}

}  // namespace melkora
