/*
 * Builds the wave name lists. The internal list is numbered from names already read, while the
 * expansion-board and sample lists are read from name files; in each, entry n is wave n and entry
 * 0 is a placeholder. File reads go through ReadWaveNames, and Append caps the board and sample
 * lists at wave MaxWaveNumber. ExpansionBoards::choose records the board in a slot together with
 * its bank select numbers.
 */
#include "catalogues/wave_lists.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "catalogues/name_files.h"

namespace melkora {

namespace {
const std::string Empty;
constexpr int NoBoardCount = 127;
constexpr int NoSampleListCount = 4096;

// The lines of a wave name file; nothing for a file that cannot be read or
// holds NUL bytes. Other control characters show as blanks.
std::optional<std::vector<std::string>> ReadWaveNames(const std::filesystem::path& path) {
    auto lines = path.empty() ? std::nullopt : ReadNameFile(path);
    if (!lines) return std::nullopt;
    for (std::string& line : *lines) {
        if (line.find('\0') != std::string::npos) return std::nullopt;
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    return lines;
}

// Appends names to a list that starts with wave 0, up to wave MaxWaveNumber.
void Append(WaveList& list, const std::vector<std::string>& names) {
    // The min keeps the unsigned subtraction from wrapping once the list is full; room is then 0
    // and nothing is added.
    const std::size_t room = MaxWaveNumber + 1 - std::min<std::size_t>(list.entries.size(), MaxWaveNumber + 1);
    list.entries.insert(list.entries.end(), names.begin(), names.begin() + std::min(room, names.size()));
}
}  // namespace

const std::string& WaveList::name(int number) const {
    if (number < 0 || number >= static_cast<int>(entries.size())) return Empty;
    return entries[number];
}

WaveList BuildIntWaveList(const std::vector<std::string>& names) {
    WaveList list;
    list.entries.reserve(names.size() + 1);
    // Entry 0 is 14 dashes; entry i + 1 is a four-digit number, a space and up to 13 name
    // characters, e.g. "0001 " followed by the first name.
    list.entries.emplace_back(14, '-');
    for (std::size_t i = 0; i < names.size(); ++i) {
        char number[8];
        // The modulo keeps the number to four digits, so with the space and the terminating NUL it
        // fits the 8-byte buffer.
        std::snprintf(number, sizeof number, "%04d ", static_cast<int>(i + 1) % 10000);
        list.entries.push_back(number + names[i].substr(0, 13));
    }
    list.count = static_cast<int>(names.size());
    return list;
}

void ExpansionBoards::choose(BoardKind kind, int slot, int board) {
    // Only slots 0..3 exist, and any other slot is ignored; a valid call replaces the whole slot.
    if (slot < 0 || slot >= 4) return;
    BoardSlot s;
    s.board = board;
    if (kind == BoardKind::Srjv && board >= 1 && board <= 64) {
        s.patchMsb = 89;
        s.rhythmMsb = 88;
        // Board n uses LSB 2 * (n - 1) for patches and rhythms alike, e.g. board 3 gives 4.
        s.patchLsb = s.rhythmLsb = 2 * (board - 1);
    } else if (kind == BoardKind::Srjv && board == 65) {
        s.patchMsb = 91;
        s.rhythmMsb = 90;
    }
    boardSlots(kind)[slot] = s;
}

std::string BoardFileName(BoardKind kind, int board, char suffix) {
    return (kind == BoardKind::Srx ? "SRX-" : "SRJV-") + std::to_string(board) + suffix + ".txt";
}

WaveList ReadBoardWaveList(const std::filesystem::path& extCards, const ExpansionBoards& boards, BoardKind kind) {
    WaveList list;
    list.entries.emplace_back();  // wave 0
    for (const BoardSlot& slot : boards.boardSlots(kind)) {
        // Empty slots and unreadable files are skipped, and the remaining boards' names follow one
        // another in slot order.
        if (slot.board <= 0) continue;
        auto lines = ReadWaveNames(extCards / BoardFileName(kind, slot.board, 'w'));
        if (!lines) continue;
        // Blank lines at the end of a file would push the next board's names down.
        while (!lines->empty() && lines->back().find_first_not_of(' ') == std::string::npos) lines->pop_back();
        Append(list, *lines);
    }
    list.count = static_cast<int>(list.entries.size()) - 1;
    // When no board supplies any names, 127 unnamed waves keep the wave numbers selectable.
    if (list.count == 0) {
        list.count = NoBoardCount;
        list.entries.resize(NoBoardCount + 1);
    }
    return list;
}

WaveList ReadSampleWaveList(const std::filesystem::path& path) {
    WaveList list;
    list.entries.emplace_back();
    const auto lines = ReadWaveNames(path);
    // A missing or empty file gives 4096 unnamed sample numbers instead.
    if (!lines || lines->empty()) {
        list.count = NoSampleListCount;
        list.entries.resize(NoSampleListCount + 1);
        return list;
    }
    Append(list, *lines);
    list.count = static_cast<int>(list.entries.size()) - 1;
    return list;
}

}  // namespace melkora
