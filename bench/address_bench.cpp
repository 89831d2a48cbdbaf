// Framing and address mapping over every block of a whole user image.
#include <benchmark/benchmark.h>

#include "device_link/sysex.h"
#include "ground/address_map.h"
#include "ground/images.h"

using namespace melkora;

namespace {

// Lists every block of the three user areas in area, selector, block, index order: for each
// selector of an area, every block of its record layout is repeated `count` times, so the list
// holds selectors times the summed counts entries per area.
std::vector<BlockRef> UserBlocks() {
    std::vector<BlockRef> refs;
    for (Area area : {Area::UserPerformance, Area::UserPatch, Area::UserRhythm}) {
        const AreaLayout& al = LayoutOf(area);
        for (int sel = 0; sel < al.selectors; ++sel)
            for (const BlockLayout& b : RecordLayout(al.record))
                for (int i = 0; i < b.count; ++i) refs.push_back({area, sel, b.number, i});
    }
    return refs;
}

void FrameEveryUserBlock(benchmark::State& state) {
    // The image is built once, outside the timed loop, and only read; each iteration frames the
    // same bytes again.
    const MemoryImages images;
    const auto refs = UserBlocks();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const BlockRef& ref : refs) {
            // The block's place in the user image comes from its area, selector, block and index,
            // and RequestSize(ref) bytes from there are framed.
            const int pos = MemoryImages::ImageOffset(ref.area, ref.selector, ref.block, ref.index);
            const auto data = std::span(images.UserImage).subspan(pos, RequestSize(ref));
            Bytes m = BuildDT1(DefaultDeviceId, BlockAddress(ref), data);
            // This total grows over every iteration, so the bytes reported cover the whole run.
            bytes += m.size();
            benchmark::DoNotOptimize(m.data());
        }
    }
    state.counters["blocks"] = static_cast<double>(refs.size());
    // Items are counted as blocks framed, iterations times the list length.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(refs.size()));
    state.SetBytesProcessed(static_cast<long>(bytes));
}
BENCHMARK(FrameEveryUserBlock)->Unit(benchmark::kMillisecond);

void DecodeEveryUserBlockAddress(benchmark::State& state) {
    std::vector<Address> addresses;
    // Addresses are built before timing, so only DecodeAddress is measured.
    for (const BlockRef& ref : UserBlocks()) addresses.push_back(BlockAddress(ref));
    for (auto _ : state)
        for (const Address& a : addresses) benchmark::DoNotOptimize(DecodeAddress(a));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(addresses.size()));
}
BENCHMARK(DecodeEveryUserBlockAddress)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
