// Requesters (one RQ1 for one block) and edit senders (one DT1 for one
// parameter) built on the address map.
#pragma once

#include <set>
#include <span>
#include <utility>

#include "ground/address_map.h"
#include "ground/edit_context.h"

namespace melkora {

class SysexLink;

namespace block {
// Pseudo block number of the name request (first 14 bytes of a user common block).
constexpr int Name = -1;
}  // namespace block

class DeviceRequests {
public:
    DeviceRequests(SysexLink& link, const EditContext& ctx) : link_(link), ctx_(ctx) {}

    // One RQ1 for a whole block (or the name request); unknown blocks are ignored.
    // Returns false when nothing was sent.
    bool Request(const BlockRef& ref);
    // One RQ1 for `size` bytes from `offset` of a block.
    bool RequestRange(const BlockRef& ref, int offset, int size);

    void RequestSystemBlock(int blockNumber, int part);
    void RequestPerformanceBlock(int blockNumber, int index);
    void RequestPartPatchBlock(int blockNumber, int part, int index);
    void RequestPartRhythmBlock(int blockNumber, int part, int key);
    void RequestModePatchBlock(int blockNumber, int index);
    void RequestModeRhythmBlock(int blockNumber, int key);
    void RequestUserPerformanceBlock(int n, int blockNumber, int index);
    void RequestUserPatchBlock(int n, int blockNumber, int index);
    void RequestUserRhythmBlock(int n, int blockNumber, int key);
    void RequestPerformanceRange(int blockNumber, int index, int offset, int size);
    void RequestModePatchRange(int blockNumber, int index, int offset, int size);
    void RequestModeRhythmRange(int blockNumber, int index, int offset, int size);

    // While a batch is open, the same bytes asked for twice go out once:
    // every open window follows a change of the edit position, and several
    // of them may show the block that must be asked for.
    class Batch {
    public:
        explicit Batch(DeviceRequests& requests) : r_(requests) { ++r_.batchDepth_; }
        ~Batch() {
            if (--r_.batchDepth_ == 0) r_.batched_.clear();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        DeviceRequests& r_;
    };

    // One DT1 with `data` at byte `offset` of a block.
    void SendEdit(const BlockRef& ref, int offset, std::span<const std::uint8_t> data);

    void SendSystemEdit(int blockNumber, int part, int offset, std::span<const std::uint8_t> data);
    // Performance blocks 0x00, 0x10 (MIDI), 0x20 (part), 0x40 (keyboard), 0x50 (zone).
    void SendPerformanceEdit(int blockNumber, int index, int offset, std::span<const std::uint8_t> data);
    void SendPartBankSelect(int part, std::span<const std::uint8_t> msbLsbProgram);
    // The current part's patch or rhythm set.
    void SendPartPatchEdit(int blockNumber, int index, int offset, std::span<const std::uint8_t> data);
    void SendPartRhythmEdit(int blockNumber, int index, int offset, std::span<const std::uint8_t> data);
    // The current part's rhythm set in performance mode, the mode rhythm set otherwise.
    void SendRhythmKeyEdit(int key, int offset, std::span<const std::uint8_t> data);
    void SendModePatchEdit(int blockNumber, int index, int offset, std::span<const std::uint8_t> data);
    void SendModeRhythmEdit(int blockNumber, int index, int offset, std::span<const std::uint8_t> data);

private:
    SysexLink& link_;
    const EditContext& ctx_;
    int batchDepth_ = 0;
    std::set<std::pair<Address, int>> batched_;  // address and size asked for in the open batch
};

// Keyboard and zone blocks of a performance live in the keyboard sets.
BlockRef PerformanceBlockRef(Area performanceArea, int selector, int blockNumber, int index);

}  // namespace melkora
