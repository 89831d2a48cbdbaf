/*
 * Keeps one performance part's bytes, fetched as PerfPartSize bytes from offset 0 of the part's
 * block in the memory images. Blocks received for a temporary performance part are copied again
 * from the images, and a paste stores and sends the bytes through the edit path before showing the
 * part.
 */
#include "system_performance/part_clipboard.h"

#include "system_performance/perf_ops.h"

namespace melkora {

void PartClipboard::CopyPart(const MemoryImages& images, int part) {
    if (part < 0 || part >= PerfParts) return;
    const BlockRef ref = PerfOps::partBlock(part);
    entry_ = images.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, PerfPartSize);
}

void PartClipboard::TakeReceived(const MemoryImages& images, const BlockRef& ref) {
    // The part number comes from the block's index; CopyPart still checks it against PerfParts.
    if (ref.area != Area::TempPerformance || ref.block != block::Part) return;
    CopyPart(images, ref.index);
}

bool PartClipboard::PastePart(EditPath& path, PerfOps& perf, int part) const {
    if (!holdsEntry() || part < 0 || part >= PerfParts) return false;
    path.storeAndSend(PerfOps::partBlock(part), 0, entry_);
    perf.ShowPerfPart(part);
    return true;
}

}  // namespace melkora
