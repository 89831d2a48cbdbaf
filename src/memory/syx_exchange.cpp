#include "memory/syx_exchange.h"

#include "device_link/sysex.h"
#include "ground/address_map.h"

namespace melkora {

std::vector<Bytes> DataFileToSyxMessages(std::span<const std::uint8_t> file, const FileLayout& layout,
                                         std::uint8_t deviceId) {
    std::vector<Bytes> out;
    for (const FileRecord& rec : RecordsOfLayout(layout)) {
        for (const BlockLayout& b : RecordLayout(LayoutOf(rec.area).record)) {
            for (int i = 0; i < b.count; ++i) {
                const long pos = rec.fileOffset + b.offset + static_cast<long>(b.stride) * i;
                if (pos < 0 || pos + b.size > static_cast<long>(file.size())) continue;
                const BlockRef ref{rec.area, rec.selector, b.number, i};
                out.push_back(BuildDT1(deviceId, BlockAddress(ref), file.subspan(static_cast<std::size_t>(pos),
                                                                                  static_cast<std::size_t>(b.size))));
            }
        }
    }
    return out;
}

Bytes DataFileToSyx(std::span<const std::uint8_t> file, const FileLayout& layout, std::uint8_t deviceId) {
    Bytes out;
    for (const Bytes& m : DataFileToSyxMessages(file, layout, deviceId)) out.insert(out.end(), m.begin(), m.end());
    return out;
}

std::string SyxProblem::text() const {
    if (message == 0) return "byte " + std::to_string(offset) + ": " + reason;
    return "message " + std::to_string(message) + " at byte " + std::to_string(offset) + ": " + reason;
}

std::string SyxLoadResult::summary() const {
    std::string s = std::to_string(loaded) + (loaded == 1 ? " message loaded" : " messages loaded");
    if (problems.empty()) return s;
    s += ", " + std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems");
    constexpr std::size_t Shown = 5;
    for (std::size_t i = 0; i < problems.size() && i < Shown; ++i) s += "\n" + problems[i].text();
    if (problems.size() > Shown) s += "\n...";
    return s;
}

namespace {

// Why a complete F0..F7 message is not a loadable data set; empty when it is.
std::string CheckDT1(std::span<const std::uint8_t> m) {
    // F0 41 dd 00 10 12 a1 a2 a3 a4 data.. sum F7
    if (m.size() < 12) return "too short for a data set";
    if (m[1] != 0x41 || m[3] != 0x00 || m[4] != 0x10) return "not a message of this instrument family";
    if (m[5] != CmdDT1) return "not a data set (DT1)";
    for (std::size_t i = 2; i + 1 < m.size(); ++i)
        if (m[i] > 0x7F) return "data byte above 7F";
    const auto body = m.subspan(6, m.size() - 8);  // address and data
    if (Checksum(body) != m[m.size() - 2]) return "bad checksum";
    return {};
}

}  // namespace

SyxLoadResult LoadSyx(std::span<const std::uint8_t> file, const SysexSink& sink) {
    SyxLoadResult result;
    int number = 0;
    std::size_t i = 0;
    bool strayReported = false;
    while (i < file.size()) {
        if (file[i] != 0xF0) {
            if (!strayReported) result.problems.push_back({0, i, "bytes outside any message skipped"});
            strayReported = true;
            ++i;
            continue;
        }
        const std::size_t start = i;
        ++number;
        std::size_t j = i + 1;
        while (j < file.size() && file[j] != 0xF7 && file[j] != 0xF0) ++j;
        if (j >= file.size() || file[j] == 0xF0) {
            result.problems.push_back({number, start, "truncated message"});
            i = j;
            continue;
        }
        const auto message = file.subspan(start, j - start + 1);
        i = j + 1;
        const std::string why = CheckDT1(message);
        if (!why.empty()) {
            result.problems.push_back({number, start, why});
            continue;
        }
        if (sink) sink(message);
        ++result.loaded;
    }
    return result;
}

bool LooksLikeSyx(std::span<const std::uint8_t> file) { return !file.empty() && file.front() == 0xF0; }

}  // namespace melkora
