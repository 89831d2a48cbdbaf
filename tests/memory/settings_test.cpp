/*
 * Checks the settings text and its file: 51 CR LF lines holding a header, two free lines, five
 * port values, a script path, 40 expansion-board numbers, a name-list path and a model line.
 * SettingsNumber and SettingsValue write and read single numbers, SettingsText builds the whole
 * text and ParseSettings fills settings, ports and boards from it. ReadSettings and WriteSettings
 * do the same through a file in a TempFolder. The tests cover missing, garbage, oversized and
 * blocked files.
 */
#include <gtest/gtest.h>

#include "memory/settings.h"
#include "temp_folder.h"

namespace melkora {
namespace {

using testing::TempFolder;

// Splits on CR LF. A last piece with no terminator is tagged "<no CR LF>", so "a\r\nb" gives {"a",
// "b<no CR LF>"}, while text ending in CR LF adds no empty line.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(Settings, NumberFormatAndLenientParsing) {
    // Non-negative numbers get a space on both sides and negative ones only a trailing space.
    EXPECT_EQ(SettingsNumber(5), " 5 ");
    EXPECT_EQ(SettingsNumber(0), " 0 ");
    EXPECT_EQ(SettingsNumber(-1), "-1 ");
    EXPECT_EQ(SettingsNumber(127), " 127 ");
    // Parsing skips leading blanks and tabs, stops at the first non-digit, gives 0 when there are
    // no digits and clamps overflow to the int limits.
    const std::vector<std::pair<std::string, int>> cases{
        {" 5 ", 5}, {"-1 ", -1}, {"12", 12}, {"   7", 7}, {"", 0}, {"abc", 0}, {" - ", 0},
        {"3x", 3}, {"\t4\t", 4}, {"99999999999999", 2147483647}, {"-99999999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(SettingsValue(text), value) << '"' << text << '"';
}

TEST(Settings, WrittenFileLineByLine) {
    EditorSettings s;
    s.setLine(1, "first kept");
    s.setLine(2, "");
    s.setLine(ScriptPathLine, "C:\\cubase\\xv.txt");
    s.setLine(NameListPathLine, "names.txt");
    ExpansionBoards b;
    b.srx[0] = {-1, 0, 1, 2, 3};
    b.srjv[3] = {34, 35, 36, 37, 38};
    PortSettings p{2, -1, 3, true, false};
    const auto lines = SplitCrLf(SettingsText(s, p, b, "XV-3080"));
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0], "[Editor]");
    EXPECT_EQ(lines[1], "first kept");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], " 2 ");
    EXPECT_EQ(lines[4], "-1 ");
    EXPECT_EQ(lines[5], " 3 ");
    EXPECT_EQ(lines[6], " 1 ");
    EXPECT_EQ(lines[7], " 0 ");
    EXPECT_EQ(lines[8], "C:\\cubase\\xv.txt");
    EXPECT_EQ(lines[9], "-1 ");
    EXPECT_EQ(lines[10], " 0 ");
    EXPECT_EQ(lines[13], " 3 ");
    EXPECT_EQ(lines[14], " 0 ");
    EXPECT_EQ(lines[44], " 34 ");
    EXPECT_EQ(lines[48], " 38 ");
    EXPECT_EQ(lines[49], "names.txt");
    EXPECT_EQ(lines[50], "XV-3080");
}

TEST(Settings, ReadTakesPortsBoardsAndKeepsLines) {
    std::string text = "[Editor]\r\nkeep me\r\n  and me  \r\n 4 \r\n-1 \r\n2\r\n 1 \r\n 1 \r\nscript path\r\n";
    for (int i = 0; i < 40; ++i) text += SettingsNumber(i * 3) + "\r\n";
    text += "list path\r\nXV-3080\r\n";
    EditorSettings s;
    PortSettings p;
    ExpansionBoards b;
    ParseSettings(text, {s, p, b});
    EXPECT_EQ(p.inputPort, 4);
    EXPECT_EQ(p.outputPort, -1);
    EXPECT_EQ(p.keyboardPort, 2);
    EXPECT_TRUE(p.keyboardActivate);
    EXPECT_TRUE(p.channelThru);
    EXPECT_EQ(b.srx[0].board, 0);
    EXPECT_EQ(b.srx[0].rhythmLsb, 12);
    EXPECT_EQ(b.srx[1].board, 15);
    EXPECT_EQ(b.srjv[0].board, 60);
    EXPECT_EQ(b.srjv[3].rhythmLsb, 117);
    EXPECT_EQ(ModelFromSettings(s), "XV-3080");
    // Written back, the text is the same file with its numbers in the written form.
    std::string expected = text;
    // The bare "2" is the only line that comes back changed, in written form " 2 ".
    expected.replace(expected.find("\r\n2\r\n"), 5, "\r\n 2 \r\n");
    EXPECT_EQ(SettingsText(s, p, b, ModelFromSettings(s)), expected);
}

TEST(Settings, OnlyExactlyXV3080SelectsIt) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"XV-3080", "XV-3080"}, {"XV-88", "XV-88"}, {"", "XV-88"}, {"xv-3080", "XV-88"},
        {"XV-3080 ", "XV-88"}, {"XV-5080", "XV-88"},
    };
    for (const auto& [line50, model] : cases) {
        std::string text;
        for (int i = 0; i < 50; ++i) text += "\r\n";
        text += line50 + "\r\n";
        EditorSettings s;
        PortSettings p;
        ExpansionBoards b;
        ParseSettings(text, {s, p, b});
        EXPECT_EQ(ModelFromSettings(s), model) << '"' << line50 << '"';
    }
}

TEST(Settings, MissingFileIsRecreatedWithStartValues) {
    TempFolder dir;
    EditorSettings s;
    PortSettings p{5, 5, 5, true, true};
    ExpansionBoards b;
    b.srjv[0] = {3, 89, 4, 88, 4};
    // A missing file still reads as success: ports and boards drop back to 0 and a 51-line file is
    // written with an empty model line.
    ASSERT_TRUE(ReadSettings(dir.path(), {s, p, b}));
    EXPECT_EQ(b.srjv[0].board, 0);
    EXPECT_EQ(b.srjv[0].patchMsb, 0);
    const auto lines = SplitCrLf(dir.read(SettingsFileName));
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0], "[Editor]");
    EXPECT_EQ(lines[3], " 0 ");
    EXPECT_EQ(lines[48], " 0 ");
    EXPECT_EQ(lines[50], "");
    EXPECT_EQ(p.inputPort, 0);
    EXPECT_FALSE(p.keyboardActivate);
    EXPECT_EQ(ModelFromSettings(s), "XV-88");
}

TEST(Settings, GarbageAndHugeFilesAreReadWithoutHarm) {
    TempFolder dir;
    std::string garbage;
    for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 131) % 256);
    std::string many;
    for (int i = 0; i < 10000; ++i) many += " " + std::to_string(i) + " \r\n";
    std::string longLines(3u * 1024u * 1024u, 'x');
    const std::vector<std::string> files{garbage, many, longLines, std::string("\0\0\0\r\n\0", 6), "[Editor]"};
    // Each content must read successfully, keep at most 51 lines, and write back as exactly 51.
    for (const std::string& content : files) {
        dir.write(SettingsFileName, content);
        EditorSettings s;
        PortSettings p;
        ExpansionBoards b;
        ASSERT_TRUE(ReadSettings(dir.path(), {s, p, b}));
        EXPECT_LE(s.lines.size(), 51u);
        ASSERT_TRUE(WriteSettings(dir.path(), s, p, b, ModelFromSettings(s)));
        EXPECT_EQ(SplitCrLf(dir.read(SettingsFileName)).size(), 51u);
    }
    dir.write(SettingsFileName, many);
    EditorSettings s;
    PortSettings p;
    ExpansionBoards b;
    ReadSettings(dir.path(), {s, p, b});
    EXPECT_EQ(p.inputPort, 3);
    EXPECT_EQ(b.srx[0].board, 9);
    EXPECT_EQ(s.line(50), " 50 ");
}

TEST(Settings, AFolderInThePlaceOfTheFileIsReported) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file(SettingsFileName));
    EditorSettings s;
    PortSettings p{7, 7, 7, false, false};
    ExpansionBoards b;
    std::string error;
    // A folder where the file should be makes reading fail with a message, still resets the ports
    // to 0, makes writing fail and leaves the folder in place.
    EXPECT_FALSE(ReadSettings(dir.path(), {s, p, b}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(p.inputPort, 0);
    EXPECT_FALSE(WriteSettings(dir.path(), s, p, b, "XV-88"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(SettingsFileName)));
}

}  // namespace
}  // namespace melkora
