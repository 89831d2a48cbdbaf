/*
 * Tests the Cubase patch-name script: BuildCubaseScript turns an arrangement, a model name and the
 * preset names into text, and WriteCubaseScript puts that text into a file. Names() loads the
 * preset names once and shares them across all tests. Lines() splits a script on CR LF and flags
 * any other line end, so tests can compare whole lines. The checks cover line counts, fixed head
 * lines, the order and grouping of the 512 presets, and writing over a file or failing on a bad
 * path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "catalogues/name_files.h"
#include "library/cubase_script.h"
#include "library/preset_catalogues.h"
#include "memory/file_io.h"

using namespace melkora;
namespace fs = std::filesystem;

namespace {

// Loaded on first use and kept for the whole run; a failed load is reported where it happens and
// yields empty names, so later checks fail on content.
const ScriptPresetNames& Names() {
    static const ScriptPresetNames names = [] {
        PresetCatalogues catalogues;
        MemoryImages images;
        catalogues.LoadCatalogues(images, ExpansionBoards{}, {});
        std::string error;
        const auto loaded = LoadScriptPresetNames(DefaultResourceFolder(), catalogues, &error);
        EXPECT_TRUE(loaded) << error;
        return loaded.value_or(ScriptPresetNames{});
    }();
    return names;
}

// The script's lines; every one must end in CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // Text after the last CR LF is reported and dropped; a bare LF inside a line is reported
        // too.
        EXPECT_NE(end, std::string::npos) << "text after the last CR LF: " << text.substr(start);
        if (end == std::string::npos) break;
        const std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// Returns lines.size() when the line is absent, which callers test with EXPECT_LT.
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

}  // namespace

// Each preset line of the form [pN, a, b, c] Pnnn must start with the arrangement's keyword, and
// across the script the numbers 1 to 512 each appear once. In number order they also rise in steps
// of one. User lines carry U instead of P, so the pattern skips them.
TEST(CubaseScript, BothArrangementsHoldEveryPresetOnceWithTheirLineCounts) {
    struct Case {
        ScriptArrangement arrangement;
        std::size_t lines;
        const char* keyword;
    };
    for (const Case c : {Case{ScriptArrangement::ByNumber, 679, "[p2, "}, Case{ScriptArrangement::ByCategory, 704, "[p3, "}}) {
        const auto lines = Lines(BuildCubaseScript(c.arrangement, "XV-88", Names()));
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.back(), "[end]");
        const std::regex preset(R"(\[p[23], (\d+), (\d+), (\d+)\] P(\d{3})  .*)");
        std::set<int> seen;
        int last = 0;
        for (const std::string& line : lines) {
            std::smatch m;
            if (!std::regex_match(line, m, preset)) continue;
            EXPECT_EQ(line.rfind(c.keyword, 0), 0u) << line;
            const int number = std::stoi(m[4]);
            EXPECT_TRUE(seen.insert(number).second) << "twice: " << line;
            if (c.arrangement == ScriptArrangement::ByNumber) {
                EXPECT_EQ(number, last + 1) << line;
            }
            last = number;
        }
        EXPECT_EQ(seen.size(), 512u);
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), 512);
    }
}

// The first fifteen lines are compared exactly, then a sample of preset lines from anywhere in the
// script. The first bracket field runs across a bank of 128: U001 has 0 and U128 has 127.
TEST(CubaseScript, QuotedLinesStandAsGiven) {
    const auto lines = Lines(BuildCubaseScript(ScriptArrangement::ByNumber, "XV-3080", Names()));
    const std::vector<std::string> head = {
        "[cubase parse file]", "[parser version 0001]", "", "[creators first name]Brimwick",
        "[creators last name]" + std::string(ProjectName), "[device manufacturer]Roland",
        "[device name]XV-3080", "[script name]XV-3080", "[script version]version 1.00", "",
        "[define patchnames]", "", "[mode] Tones", "[g1]        Tone User A", "[p2, 0, 64, 0] U001  "};
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    for (const char* quoted : {"[p2, 127, 64, 0] U128  ", "[p2, 0, 65, 0] P001  RS Piano", "[p2, 127, 65, 0] P128  Twin Tps.",
                               "[p2, 0, 66, 0] P129  4th Trumpets", "[p2, 127, 66, 0] P256  P5 Noise",
                               "[p2, 0, 121, 0] P257  Piano 1", "[p2, 0, 121, 1] P258  Piano 1w",
                               "[p2, 56, 121, 0] P377  Trumpet", "[p2, 56, 121, 1] P378  Dark Trumpet",
                               "[p2, 60, 121, 0] P385  French Horns", "[p2, 127, 121, 3] P512  Explosion"})
        EXPECT_LT(IndexOf(lines, quoted), lines.size()) << quoted;
    // P377 and P378 share their first two fields, differ in the third, and must be adjacent.
    EXPECT_EQ(IndexOf(lines, "[p2, 56, 121, 0] P377  Trumpet") + 1, IndexOf(lines, "[p2, 56, 121, 1] P378  Dark Trumpet"));
    // The preset lines are the same for both models.
    const auto xv88 = Lines(BuildCubaseScript(ScriptArrangement::ByNumber, "XV-88", Names()));
    // Index 6 holds the device name and 7 the script name; from index 8, the script version line,
    // onward both models give the same lines.
    EXPECT_EQ(std::vector<std::string>(xv88.begin() + 8, xv88.end()), std::vector<std::string>(lines.begin() + 8, lines.end()));
    EXPECT_EQ(xv88[6], "[device name]XV-88");
}

// A heading's prefix, [g1] plus eight blanks, is twelve characters, so substr(12) is the group
// name. Every following line up to the next heading, blanks included but not [end], counts toward
// that group. Each 128-line bank splits as 25+25+25+25+28. Headings run from Tone User A through
// Tone Preset 4 E, where g / 5 picks the bank and g % 5 the letter; for example, g = 12 gives Tone
// Preset 2 C.
TEST(CubaseScript, NumberedGroupsHold25LinesAndTheFifth28) {
    const auto lines = Lines(BuildCubaseScript(ScriptArrangement::ByNumber, "XV-88", Names()));
    std::vector<std::string> headings;
    std::vector<int> sizes;
    for (const std::string& line : lines) {
        if (line.rfind("[g1]        ", 0) == 0) {
            headings.push_back(line.substr(12));
            sizes.push_back(0);
        } else if (!sizes.empty() && line != "[end]") {
            ++sizes.back();
        }
    }
    ASSERT_EQ(headings.size(), 25u);
    const char* letters = "ABCDE";
    for (std::size_t g = 0; g < headings.size(); ++g) {
        const std::string bank = g < 5 ? "Tone User" : "Tone Preset " + std::to_string(g / 5);
        EXPECT_EQ(headings[g], bank + " " + letters[g % 5]);
        EXPECT_EQ(sizes[g], g % 5 == 4 ? 28 : 25) << headings[g];
    }
}

// Each category heading is followed directly by its presets in ascending order, found by their ']
// Pnnn  ' text (5 gives '] P005  '). The line after the last preset must open the next group.
TEST(CubaseScript, CategoryHeadingsCarryTheirPresetsInAscendingOrder) {
    const auto lines = Lines(BuildCubaseScript(ScriptArrangement::ByCategory, "XV-88", Names()));
    struct Group {
        const char* heading;
        std::vector<int> presets;
    };
    const Group groups[] = {
        {"[g2]        Acoustic Piano", {1, 2, 3, 4, 5, 257, 258, 259, 260, 261, 262, 263, 264, 265}},
        {"[g2]        Harmonica", {308}},
        {"[g2]        Fretted", {451}},
    };
    for (const Group& g : groups) {
        std::size_t at = IndexOf(lines, g.heading);
        ASSERT_LT(at, lines.size()) << g.heading;
        for (int n : g.presets) {
            ++at;
            ASSERT_LT(at, lines.size());
            char number[24];
            std::snprintf(number, sizeof number, "] P%03d  ", n);
            EXPECT_NE(lines[at].find(number), std::string::npos) << g.heading << ": " << lines[at];
        }
        EXPECT_EQ(lines[at + 1].rfind("[g", 0), 0u) << "more lines under " << g.heading;
    }
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("[g1]        ", 0) == 0; }),
              5 + 10);  // five user groups, ten categories
    // The [g1] heading Rhythm AND SFX must come before the [g2] heading Sound FX.
    EXPECT_LT(IndexOf(lines, "[g1]        Rhythm AND SFX"), IndexOf(lines, "[g2]        Sound FX"));
}

// Works in a fresh temporary folder, cleared first so an earlier run leaves nothing behind; the
// file's old text must be replaced by exactly the built script.
TEST(CubaseScript, WritesTheWholeScriptAndFailsOnAnUnwritablePath) {
    const fs::path folder = fs::temp_directory_path() / "melkora-cubase-script";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "xv.txt").string();
    { std::ofstream(path) << "old script"; }

    std::string error;
    EXPECT_TRUE(WriteCubaseScript(path, ScriptArrangement::ByCategory, "XV-88", Names(), &error)) << error;
    EXPECT_EQ(ReadTextFile(path).value_or(""), BuildCubaseScript(ScriptArrangement::ByCategory, "XV-88", Names()));

    // A folder that is a file, a folder that does not exist, a path that is a folder.
    for (const fs::path& bad : {fs::path(path) / "xv.txt", folder / "missing" / "xv.txt", folder}) {
        EXPECT_FALSE(WriteCubaseScript(bad.string(), ScriptArrangement::ByNumber, "XV-88", Names(), &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ReadTextFile(path).value_or(""), BuildCubaseScript(ScriptArrangement::ByCategory, "XV-88", Names()));
    fs::remove_all(folder);
}
