// Wave name lists: the instrument's internal waves, the waves of the
// expansion boards in use and the sample list, and the expansion-board setup
// that says which boards are installed.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace melkora {

// The highest wave number a tone or wave slot can hold: no list names more waves.
constexpr int MaxWaveNumber = 16384;

// Wave names by wave number: entries[n] names wave number n, entries[0] is
// wave 0 ("no wave"). `count` is the highest wave number offered for choice.
struct WaveList {
    std::vector<std::string> entries;
    int count = 0;
    // The name of wave `number`; a number without an entry gives the empty text.
    const std::string& name(int number) const;
};

// The internal list from the instrument's wave names in order (line n names
// wave n): each entry the four-digit number, a blank and up to 13 characters
// of name; wave 0 is 14 hyphens.
WaveList BuildIntWaveList(const std::vector<std::string>& names);

enum class BoardKind { Srx, Srjv };

struct BoardSlot {
    int board = 0;  // 0 none
    int patchMsb = 0, patchLsb = 0, rhythmMsb = 0, rhythmLsb = 0;
};

// Four SRX and four SR-JV80 slots. In the settings file the eight slots
// follow one another, the SRX slots first.
struct ExpansionBoards {
    std::array<BoardSlot, 4> srx{}, srjv{};

    std::array<BoardSlot, 4>& boardSlots(BoardKind kind) { return kind == BoardKind::Srx ? srx : srjv; }
    const std::array<BoardSlot, 4>& boardSlots(BoardKind kind) const { return kind == BoardKind::Srx ? srx : srjv; }
    // Slot i = 0..7 in settings order.
    BoardSlot& settingsSlot(int i) { return i < 4 ? srx[i] : srjv[i - 4]; }

    // Installs `board` (0 removes) in a slot with the bank select values the
    // instrument expects for it.
    void choose(BoardKind kind, int slot, int board);
};

// "SRX-1w.txt", "SRJV-5p.txt": a board's name file; `suffix` is 'w' waves,
// 'p' patches, 'r' rhythm sets.
std::string BoardFileName(BoardKind kind, int board, char suffix);

// The names of the waves of every installed board of `kind`, in slot order,
// read from `extCards`; blank lines at the end of a file are dropped, so the
// next board's names follow the last name. A file that cannot be read or
// holds NUL bytes (not a text file) adds nothing, and a list with no name at
// all offers 127 waves. Names past wave MaxWaveNumber are not read.
WaveList ReadBoardWaveList(const std::filesystem::path& extCards, const ExpansionBoards& boards, BoardKind kind);

// The sample list: every line of `path` up to wave MaxWaveNumber; 4096 empty
// entries when it cannot be read, is not a text file or holds no line.
WaveList ReadSampleWaveList(const std::filesystem::path& path);

}  // namespace melkora
