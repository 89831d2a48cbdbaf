// Data files of every kind, for both models and every mode. The input's
// first byte picks the kind, the model and the mode; the rest, repeated to
// the kind's length, is the file (with the top bit of the second byte set,
// its bytes go in as they are, high bits and all, else as 7-bit values).
// A file that stores comes back out of the images byte for byte; a file
// that does not store changes nothing. The input itself, whatever its
// length, is tried as a data file too.
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "memory/data_files.h"

using namespace melkora;

namespace {

MemoryImages& Images() {
    static MemoryImages* images = new MemoryImages;
    return *images;
}

// Stores `file`; checks that a refused file changed nothing. True when it stored.
bool Store(const EditContext& ctx, std::span<const std::uint8_t> file) {
    MemoryImages& images = Images();
    // Buffers kept from one input to the next: no large allocation per input.
    static Bytes before[3];
    before[0] = images.BufferImage;
    before[1] = images.UserImage;
    before[2] = images.KeyboardImage;
    const bool stored = StoreDataFile(images, ctx, file);
    FUZZ_CHECK(images.BufferImage.size() == before[0].size());
    FUZZ_CHECK(images.UserImage.size() == before[1].size());
    FUZZ_CHECK(images.KeyboardImage.size() == before[2].size());
    if (!stored) {
        FUZZ_CHECK(images.BufferImage == before[0]);
        FUZZ_CHECK(images.UserImage == before[1]);
        FUZZ_CHECK(images.KeyboardImage == before[2]);
    }
    return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    EditContext ctx;
    const FileKind kind = AllFileKinds[data[0] % FileKindCount];
    ctx.model = (data[0] / FileKindCount) % 2 ? "XV-3080" : "XV-88";
    ctx.mode = PerformanceMode + (data[0] / FileKindCount / 2) % 3;
    ctx.currentPart = data[1] % 32;
    const bool raw = data[1] & 0x80;
    const std::span<const std::uint8_t> content(data + 2, size - 2);

    Store(ctx, content);

    const std::size_t length = LayoutLength(LayoutForKind(kind, ctx));
    if (length == 0 || content.empty()) return 0;
    static Bytes file;
    file.resize(length);
    for (std::size_t i = 0; i < length; ++i) file[i] = content[i % content.size()] & (raw ? 0xFF : 0x7F);
    const bool stored = Store(ctx, file);
    if (!raw) FUZZ_CHECK(stored);  // a file of 7-bit bytes at a kind's length always stores
    if (stored) FUZZ_CHECK(BuildDataFile(Images(), ctx, kind) == file);
    return 0;
}
