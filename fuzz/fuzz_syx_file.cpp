// .syx files: the splitter hands on only well-formed DT1 messages of this
// instrument family, each a piece of the file, counted in `loaded`; its
// problems point into the file; and the messages it handed on, written one
// after another as a new file, load again whole with no problem.
#include <cstdint>
#include <vector>

#include "device_link/sysex.h"
#include "fuzz/fuzz_check.h"
#include "memory/syx_exchange.h"

using namespace melkora;

namespace {

SyxLoadResult Load(std::span<const std::uint8_t> file, std::vector<Bytes>& messages) {
    return LoadSyx(file, [&](std::span<const std::uint8_t> m) {
        // A piece of the file: the splitter copies nothing it hands on.
        FUZZ_CHECK(m.data() >= file.data() && m.data() + m.size() <= file.data() + file.size());
        FUZZ_CHECK(CheckDT1(m, std::nullopt) == Dt1Fault::None);
        messages.emplace_back(m.begin(), m.end());
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    (void)LooksLikeSyx(file);
    std::vector<Bytes> messages;
    const SyxLoadResult result = Load(file, messages);
    FUZZ_CHECK(result.loaded == static_cast<int>(messages.size()));
    for (const SyxProblem& p : result.problems) {
        FUZZ_CHECK(p.offset <= size);
        FUZZ_CHECK(p.message >= 0);
        FUZZ_CHECK(!p.reason.empty());
    }
    (void)result.summary();

    Bytes again;
    for (const Bytes& m : messages) again.insert(again.end(), m.begin(), m.end());
    std::vector<Bytes> second;
    const SyxLoadResult reload = Load(again, second);
    FUZZ_CHECK(reload.problems.empty());
    FUZZ_CHECK(second == messages);
    if (!again.empty()) FUZZ_CHECK(LooksLikeSyx(again));
    return 0;
}
