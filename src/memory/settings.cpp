/*
 * Reads and writes the editor's settings file as a table of up to 51 lines. ParseSettings splits a
 * file's text into that table, then takes the port choices and expansion-board numbers from their
 * fixed lines with SettingsValue. SettingsText goes the other way: it copies from the table the
 * lines no other setting owns, and formats the rest from their owners with SettingsNumber.
 * ReadSettings and WriteSettings wrap these two around the settings file in a data folder, writing
 * through WriteFileAtomic.
 */
#include "memory/settings.h"

#include <cctype>
#include <climits>

#include "memory/file_io.h"

namespace melkora {

std::string EditorSettings::line(int n) const {
    // Any n outside the lines read, negative included, gives an empty string, which SettingsValue
    // reads as 0.
    return n >= 0 && n < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(n)] : std::string();
}

void EditorSettings::setLine(int n, std::string text) {
    if (n < 0 || n >= SettingsLineCount) return;
    if (static_cast<int>(lines.size()) <= n) lines.resize(static_cast<std::size_t>(n) + 1);
    lines[static_cast<std::size_t>(n)] = std::move(text);
}

std::string SettingsNumber(int value) {
    // A negative value's minus sign takes the place of the leading blank, so 5 gives " 5 " and -1
    // gives "-1 "; both end in one blank.
    return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

int SettingsValue(std::string_view line) {
    // Leading blanks and tabs are skipped, then one optional sign and a run of digits; the first
    // other character ends the scan.
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    long long v = 0;
    bool digits = false;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
        digits = true;
        // Digits stop being added once v passes INT_MAX, so v stays within long long however long
        // the run is, and the clamps below give INT_MAX or INT_MIN. Example: "-2147483648" builds
        // 2147483648, which negates to exactly INT_MIN; "99999999999" stops at 9999999999 and
        // clamps to INT_MAX.
        if (v <= INT_MAX) v = v * 10 + (line[i] - '0');
        ++i;
    }
    // A lone sign, or a line with no digits after the blanks and sign, gives 0.
    if (!digits) return 0;
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

std::string ModelFromSettings(const EditorSettings& settings) {
    return settings.line(ModelLine) == "XV-3080" ? "XV-3080" : "XV-88";
}

namespace {
// Slots 0..3 are the SRX slots and 4..7 the SR-JV80 slots, so i = 5 reads srjv[1]; i must lie in
// 0..7.
BoardSlot SlotOf(const ExpansionBoards& boards, int i) { return i < 4 ? boards.srx[static_cast<std::size_t>(i)] : boards.srjv[static_cast<std::size_t>(i - 4)]; }
}  // namespace

std::string SettingsText(const EditorSettings& settings, const PortSettings& ports, const ExpansionBoards& boards,
                         const std::string& model) {
    // Every one of the 51 lines is set below. The model line comes from `model`, not from the
    // table, so the caller decides what is saved there.
    std::vector<std::string> out(SettingsLineCount);
    out[0] = "[Editor]";
    out[1] = settings.line(1);
    out[2] = settings.line(2);
    out[3] = SettingsNumber(ports.inputPort);
    out[4] = SettingsNumber(ports.outputPort);
    out[5] = SettingsNumber(ports.keyboardPort);
    out[6] = SettingsNumber(ports.keyboardActivate ? 1 : 0);
    out[7] = SettingsNumber(ports.channelThru ? 1 : 0);
    out[ScriptPathLine] = settings.line(ScriptPathLine);
    for (int i = 0; i < 8; ++i) {
        const BoardSlot slot = SlotOf(boards, i);
        const int numbers[5] = {slot.board, slot.patchMsb, slot.patchLsb, slot.rhythmMsb, slot.rhythmLsb};
        for (int k = 0; k < 5; ++k) out[static_cast<std::size_t>(ExpansionFirstLine + 5 * i + k)] = SettingsNumber(numbers[k]);
    }
    out[NameListPathLine] = settings.line(NameListPathLine);
    out[ModelLine] = model;
    std::string text;
    for (const std::string& l : out) {
        text += l;
        // Each line, the last one too, ends in CR LF.
        text += "\r\n";
    }
    return text;
}

void ParseSettings(std::string_view text, const SettingsValues& values) {
    EditorSettings& settings = values.settings;
    PortSettings& ports = values.ports;
    settings.lines.clear();
    std::size_t start = 0;
    // Lines are split on LF alone, with one CR before it dropped, so files with either line end
    // are read; once 51 lines are taken, the rest is ignored. A final line end adds no empty line,
    // because start then equals the text's size.
    while (start < text.size() && static_cast<int>(settings.lines.size()) < SettingsLineCount) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view l = text.substr(start, end - start);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        settings.lines.emplace_back(l);
        start = end + 1;
    }
    // The table is filled before these reads, so a line the file lacked reads as 0 and a board
    // slot it lacked becomes all zeros.
    ports.inputPort = SettingsValue(settings.line(3));
    ports.outputPort = SettingsValue(settings.line(4));
    ports.keyboardPort = SettingsValue(settings.line(5));
    ports.keyboardActivate = SettingsValue(settings.line(6)) != 0;
    ports.channelThru = SettingsValue(settings.line(7)) != 0;
    for (int i = 0; i < 8; ++i) {
        BoardSlot& slot = values.boards.settingsSlot(i);
        const auto number = [&](int k) { return SettingsValue(settings.line(ExpansionFirstLine + 5 * i + k)); };
        slot = BoardSlot{number(0), number(1), number(2), number(3), number(4)};
    }
}

bool WriteSettings(const std::string& folder, const EditorSettings& settings, const PortSettings& ports,
                   const ExpansionBoards& boards, const std::string& model, std::string* error,
                   const WriteOptions& options) {
    return WriteFileAtomic(JoinPath(folder, SettingsFileName),
                           std::string_view(SettingsText(settings, ports, boards, model)), error, options);
}

bool ReadSettings(const std::string& folder, const SettingsValues& values, std::string* error) {
    const std::string path = JoinPath(folder, SettingsFileName);
    // Only the start of an oversized settings file is read; the editor's lines are at its top.
    auto text = ReadTextFile(path);
    // Any read failure, not only a missing file, leads to the file being rewritten from the start
    // values.
    if (!text) {
        // The start values: every number 0, every text empty (the model line too).
        const std::string startText = SettingsText(EditorSettings{}, PortSettings{}, ExpansionBoards{}, "");
        // When even that write fails, the start text is parsed anyway so that every value is
        // defined, and false is returned with the write's reason in `error`.
        if (!WriteFileAtomic(path, std::string_view(startText), error)) {
            ParseSettings(startText, values);
            return false;
        }
        // The file is read back as it now stands; its empty model line later selects XV-88 through
        // ModelFromSettings.
        text = ReadTextFile(path, error);
        if (!text) {
            ParseSettings(startText, values);
            return false;
        }
    }
    ParseSettings(*text, values);
    return true;
}

}  // namespace melkora
