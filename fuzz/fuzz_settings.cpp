// The settings file "melkora.ini": any bytes read as settings; what the
// editor then writes reads back to the same settings, through the text and
// through a real file in a data folder, and writing those gives the same
// text again.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "memory/settings.h"

using namespace melkora;

namespace {

struct Read {
    EditorSettings settings;
    PortSettings ports;
    ExpansionBoards boards;
    SettingsValues values() { return {settings, ports, boards}; }
    std::string text() const { return SettingsText(settings, ports, boards, ModelFromSettings(settings)); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Read first;
    ParseSettings(input, first.values());
    FUZZ_CHECK(first.settings.lines.size() <= static_cast<std::size_t>(SettingsLineCount));
    const std::string written = first.text();
    std::size_t lines = 0;
    for (std::size_t at = written.find("\r\n"); at != std::string::npos; at = written.find("\r\n", at + 2)) ++lines;
    FUZZ_CHECK(lines >= static_cast<std::size_t>(SettingsLineCount));

    Read again;
    ParseSettings(written, again.values());
    FUZZ_CHECK(again.text() == written);
    FUZZ_CHECK(ModelFromSettings(again.settings) == ModelFromSettings(first.settings));

    // The same through the file the editor writes at exit and reads at start.
    const std::string folder = FuzzFolder().string();
    std::string error;
    FUZZ_CHECK(WriteSettings(folder, first.settings, first.ports, first.boards, ModelFromSettings(first.settings), &error));
    Read fromFile;
    FUZZ_CHECK(ReadSettings(folder, fromFile.values(), &error));
    FUZZ_CHECK(fromFile.text() == written);
    return 0;
}
