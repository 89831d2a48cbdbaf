/*
 * Tests for BuildMidnam, which writes a MIDI name document from the preset catalogues, and for
 * MidnamName, which prepares one name for that document. The bank test reads the document line by
 * line, tracks the last bank select MSB and LSB seen, and counts the patches under each pair.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "library/midnam.h"
#include "library/preset_catalogues.h"

using namespace melkora;

TEST(Midnam, NamesAreTrimmedEscapedAndFreeOfControlCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"Piano 1     ", "Piano 1"},
        {"  R&B <Pad>", "R&amp;B &lt;Pad&gt;"},
        {"Say \"Hi\" 'x'", "Say &quot;Hi&quot; &apos;x&apos;"},
        {std::string("A\tB\x01" "C\x7f", 6), "A B C"},
        {std::string("\0\0\0", 3), ""},
    };
    // Spaces are trimmed from both ends and the five XML special characters escaped. Tab and 0x01
    // become spaces and the trailing DEL is dropped. A name of only NUL bytes becomes empty.
    for (const auto& [name, shown] : cases) EXPECT_EQ(MidnamName(name), shown) << name;
}

// Every bank select this editor sends, the user patches named from the user
// image; an unnamed user record is called by its bank and number.
TEST(Midnam, BanksFollowTheEditorsBankSelects) {
    MemoryImages images;
    const std::string name = "My <Lead>   ";
    // The 12-byte name goes into user patch 4's common block, and the catalogues are then loaded
    // from these images.
    images.StoreBlock(Area::UserPatch, 4, block::Common, 0, 0, std::span(reinterpret_cast<const std::uint8_t*>(name.data()), 12));
    PresetCatalogues catalogues;
    catalogues.LoadCatalogues(images, ExpansionBoards{}, {});
    const std::string doc = BuildMidnam("XV-3080", catalogues);

    EXPECT_NE(doc.find("<!DOCTYPE MIDINameDocument PUBLIC"), std::string::npos);
    EXPECT_NE(doc.find("<Manufacturer>Roland</Manufacturer>"), std::string::npos);
    EXPECT_NE(doc.find("<Model>XV-3080</Model>"), std::string::npos);
    EXPECT_NE(doc.find("<ChannelNameSetAssign Channel=\"16\" NameSet=\"XV-3080\"/>"), std::string::npos);
    // Patch numbers are 1-based with three digits, while program changes are 0-based. User patch 5
    // has no name, so it is called USER:006.
    EXPECT_NE(doc.find("<Patch Number=\"005\" Name=\"My &lt;Lead&gt;\" ProgramChange=\"4\"/>"), std::string::npos);
    EXPECT_NE(doc.find("<Patch Number=\"006\" Name=\"USER:006\" ProgramChange=\"5\"/>"), std::string::npos);

    // Bank select MSB/LSB of each bank and its patch count.
    const std::regex control(R"re(<ControlChange Control="(0|32)" Value="(\d+)"/>)re");
    std::map<std::pair<int, int>, int> patches;
    std::pair<int, int> current{-1, -1};
    std::istringstream lines(doc);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // Controller 0 sets the MSB of `current` and controller 32 its LSB.
        if (std::regex_search(line, m, control)) (m[1] == "0" ? current.first : current.second) = std::stoi(m[2]);
        // Each patch counts toward the last MSB/LSB pair seen before it.
        if (line.find("<Patch ") != std::string::npos) ++patches[current];
    }
    const std::map<std::pair<int, int>, int> expected = {
        {{87, 0}, 128},  {{87, 64}, 128}, {{87, 65}, 128}, {{87, 66}, 128}, {{87, 67}, 128}, {{87, 68}, 128},
        {{87, 69}, 128}, {{87, 70}, 128}, {{121, 0}, 128}, {{121, 1}, 64},  {{121, 2}, 31},  {{121, 3}, 18},
        {{121, 4}, 7},   {{121, 5}, 4},   {{121, 6}, 1},   {{121, 7}, 1},   {{121, 8}, 1},   {{121, 9}, 1},
        {{86, 0}, 4},    {{86, 64}, 2},   {{86, 65}, 2},   {{86, 66}, 2},   {{86, 67}, 2},   {{86, 68}, 2},
        {{86, 69}, 2},   {{86, 70}, 2},   {{120, 0}, 9},
    };
    // The document must contain exactly these bank pairs and no others.
    EXPECT_EQ(patches.size(), expected.size());
    for (const auto& [select, count] : expected)
        EXPECT_EQ(patches[select], count) << select.first << "/" << select.second;
    EXPECT_NE(doc.find("Name=\"GM2 STANDARD\" ProgramChange=\"0\""), std::string::npos);
    EXPECT_NE(doc.find("Name=\"GM2 SFX\" ProgramChange=\"56\""), std::string::npos);
}
