/*
 * Turns the bytes of a data file into DT1 System Exclusive messages and splits .syx files back
 * into checked messages. DataFileToSyxMessages walks every record the layout lists and every block
 * row of that record's kind, slices the block out of the file and addresses the message by the
 * block's reference; DataFileToSyx only joins those messages. LoadSyx scans for F0 … F7 frames,
 * checks each one with CheckDT1, hands the good ones to the sink and collects a SyxProblem for
 * each one it skips, which SyxLoadResult::summary turns into text.
 */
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
                // Block i of a row starts at the record's file offset plus the row offset plus i
                // strides. For example, a record at 1000 with a row at 16, stride 30, gives 1076
                // for i = 2.
                const long pos = rec.fileOffset + b.offset + static_cast<long>(b.stride) * i;
                // A block that would reach past the end of a short file is dropped silently, with
                // no problem reported. For example, a block at 100 of size 20 in a 110-byte file
                // gives no message.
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
    // Stray bytes carry message number 0, so their text names only the byte offset.
    if (message == 0) return "byte " + std::to_string(offset) + ": " + reason;
    return "message " + std::to_string(message) + " at byte " + std::to_string(offset) + ": " + reason;
}

std::string SyxLoadResult::summary() const {
    std::string s = std::to_string(loaded) + (loaded == 1 ? " message loaded" : " messages loaded");
    if (problems.empty()) return s;
    s += ", " + std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems");
    // Only the first five problems are listed. With seven problems the summary ends in a line
    // "...".
    constexpr std::size_t Shown = 5;
    for (std::size_t i = 0; i < problems.size() && i < Shown; ++i) s += "\n" + problems[i].text();
    if (problems.size() > Shown) s += "\n...";
    return s;
}


SyxLoadResult LoadSyx(std::span<const std::uint8_t> file, const SysexSink& sink) {
    SyxLoadResult result;
    int number = 0;
    std::size_t i = 0;
    bool strayReported = false;
    while (i < file.size()) {
        if (file[i] != 0xF0) {
            // Stray bytes are reported once for the whole file, at the offset of the first one.
            // Later stray bytes anywhere are skipped without a new problem.
            if (!strayReported) result.problems.push_back({0, i, "bytes outside any message skipped"});
            strayReported = true;
            ++i;
            continue;
        }
        const std::size_t start = i;
        ++number;
        std::size_t j = i + 1;
        while (j < file.size() && file[j] != 0xF7 && file[j] != 0xF0) ++j;
        // An F0 before any F7 means the message was cut short. Scanning goes on from that F0, so
        // the next message is still read. Running off the end also counts as truncated, and i = j
        // then ends the loop.
        if (j >= file.size() || file[j] == 0xF0) {
            result.problems.push_back({number, start, "truncated message"});
            i = j;
            continue;
        }
        // The message handed on includes both its F0 and its F7.
        const auto message = file.subspan(start, j - start + 1);
        i = j + 1;
        // A file may come from an instrument with any device ID; everything else as from the wire.
        const Dt1Fault fault = CheckDT1(message, std::nullopt);
        if (fault != Dt1Fault::None) {
            result.problems.push_back({number, start, Dt1FaultText(fault)});
            continue;
        }
        if (sink) sink(message);
        ++result.loaded;
    }
    return result;
}

// Only the first byte is tested, so a file that starts with F0 counts as .syx even if the rest is
// not.
bool LooksLikeSyx(std::span<const std::uint8_t> file) { return !file.empty() && file.front() == 0xF0; }

}  // namespace melkora
