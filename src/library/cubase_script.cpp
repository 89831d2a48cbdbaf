/*
 * Builds the text of a patch-name script for the sequencer and writes it to disk. The script lists
 * every user and preset patch with the program, bank MSB and LSB that select it.
 * LoadScriptPresetNames fills 512 names: the first 256 come from two name files, the rest from the
 * catalogues' GM1 and GM2 patch names. BuildCubaseScript turns the names into lines, either bank
 * by bank in groups or under the headings of Categories. PresetSelect maps a 0-based preset line
 * to its numbers, PresetLine formats the line, and the names must be loaded before building.
 */
#include "library/cubase_script.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogues/name_files.h"
#include "library/preset_catalogues.h"
#include "memory/file_io.h"

namespace melkora {

namespace {

// The line lambda in BuildCubaseScript adds this after every line.
constexpr const char* LineEnd = "\r\n";
// Group1 starts a top-level group and Group2 a sub-group. Both are padded to the same width of
// twelve characters.
constexpr const char* Group1 = "[g1]        ";
constexpr const char* Group2 = "[g2]        ";

// The five groups of a bank of 128: 25 lines each, the last one 28.
constexpr int GroupStarts[6] = {0, 25, 50, 75, 100, 128};
// Each letter is appended to a group heading to tell a bank's five groups apart, as in "Tone User
// A".
constexpr const char* GroupLetters[5] = {" A", " B", " C", " D", " E"};

// The category arrangement: a top heading (no preset numbers) or a
// sub-category with the preset numbers under it, as ranges.
struct Category {
    // Marks a heading line; its presets string is empty and yields no preset lines.
    bool top;
    const char* name;
    const char* presets;
};
// Preset numbers are 1-based, 1..512. A sub-category's lines follow its heading in the order its
// ranges give.
constexpr Category Categories[] = {
    {true, "PIANOS", ""},
    {false, "Acoustic Piano", "1-5,257-265"},
    {false, "Electric Piano", "6-14,266-274"},
    {true, "KEYS AND ORGANS", ""},
    {false, "Keyboards", "15-18,275-281"},
    {false, "Bell", "169-172,282-283,289-291,440-441,459"},
    {false, "Mallet", "284-288,461"},
    {false, "Organ", "19-35,293-305"},
    {false, "Accordion", "306-307,309"},
    {false, "Harmonica", "308"},
    {true, "GUITAR", ""},
    {false, "Acoustic Guitar", "36-40,310-317,442,472-474"},
    {false, "Electric Guitar", "45-48,318-326,332-333"},
    {false, "Distortion Guitar", "49-52,327-331"},
    {true, "BASS", ""},
    {false, "Bass", "53-57,334-340"},
    {false, "Synth Bass", "58-81,341-349"},
    {true, "ORCHESTRAL", ""},
    {false, "Strings", "88-102,184,350-356,360,362-365,457"},
    {false, "Orchestra", "118-121,361"},
    {false, "Hit and Stab", "252-255,373-376"},
    {false, "Wind", "115,400-403"},
    {false, "Flute", "103-110,404-408,410-411"},
    {true, "BRASS", ""},
    {false, "Acoustic Brass", "122-144,377-388"},
    {false, "Synth Brass", "145-158,389-395"},
    {false, "Sax", "111-114,396-399"},
    {true, "SYNTH", ""},
    {false, "Hard Lead", "223,225,227,235-240,412-419,422-423,425-427"},
    {false, "Soft Lead", "87,211-222,224,226,228-234,420-421,424"},
    {false, "Techno Synth", "241-247,250-251"},
    {false, "Pulsating", "201-203,205-210,248-249,444"},
    {false, "Synth FX", "200,256,475-476"},
    {false, "Synth Keys", "159-163,165,174-175,177,428,431,438,443"},
    {true, "VOCAL AND PAD", ""},
    {false, "Choir - Vox", "82-85,367-372,432-433"},
    {false, "Bright Pad", "164,166,173,182,185,188,190-193,199,204,435-436,445-448"},
    {false, "Soft Pad", "86,167-168,176,178-181,183,186-187,189,194-198,366,429-430,434,437,439"},
    {true, "ETHNIC", ""},
    {false, "Plucked", "42-44,292,357-358,449-450,452-455"},
    {false, "Ethnic", "41,116-117,409,456,458"},
    {false, "Fretted", "451"},
    {true, "Rhythm AND SFX", ""},
    {false, "Percussion", "359,460,462-471"},
    {false, "Sound FX", "477-512"},
};

// The preset numbers (1..512) of a list of ranges such as "1-5,257-265".
std::vector<int> PresetNumbers(std::string_view ranges) {
    std::vector<int> numbers;
    const char* p = ranges.data();
    const char* end = p + ranges.size();
    while (p < end) {
        int first = 0, last = 0;
        // For example, "169-172,282-283" yields 169..172 and then 282..283. A single number such
        // as "308" gives first = last = 308, and an empty string gives no numbers.
        p = std::from_chars(p, end, first).ptr;
        last = first;
        if (p < end && *p == '-') p = std::from_chars(p + 1, end, last).ptr;
        for (int n = first; n <= last; ++n) numbers.push_back(n);
        // Skips the comma before the next range.
        if (p < end && *p == ',') ++p;
    }
    return numbers;
}

// Program, bank MSB and LSB of preset line i (0..511).
struct Select {
    int program, msb, lsb;
};
Select PresetSelect(int i) {
    if (i < 256) return {i % 128, i < 128 ? 65 : 66, 0};
    const GM2Sound sound = GM2SoundToBank(i - 256);
    return {sound.program, 121, sound.variation};
}

// Three digits with leading zeros: 7 becomes "007" and 128 stays "128".
std::string Three(int n) {
    char text[12];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// "[p2, 0, 65, 0] P001  RS Piano" (or "[p3, " in the category arrangement).
std::string PresetLine(const char* keyword, int i, const ScriptPresetNames& names) {
    const Select s = PresetSelect(i);
    return std::string(keyword) + std::to_string(s.program) + ", " + std::to_string(s.msb) + ", " +
           std::to_string(s.lsb) + "] P" + Three(i + 1) + "  " + names[i];
}

}  // namespace

std::optional<ScriptPresetNames> LoadScriptPresetNames(const std::filesystem::path& resources,
                                                       const PresetCatalogues& catalogues, std::string* error) {
    ScriptPresetNames names;
    const char* files[2] = {"script_presets_msb65.txt", "script_presets_msb66.txt"};
    for (int bank = 0; bank < 2; ++bank) {
        const auto lines = ReadNameFile(resources / files[bank]);
        // Each file must give at least 128 names; any lines beyond 128 are ignored.
        if (!lines || lines->size() < 128) {
            if (error) *error = "cannot read 128 names from " + (resources / files[bank]).string();
            return std::nullopt;
        }
        // Bank 0 fills names 0..127 and bank 1 fills names 128..255.
        for (int i = 0; i < 128; ++i) names[128 * bank + i] = (*lines)[i];
    }
    // Sounds 0..127 come from the GM1 bank and 128..255 from the GM2 bank, at sound % 128; sound
    // 130, for example, is GM2 entry 2.
    for (int sound = 0; sound < 256; ++sound)
        names[256 + sound] = catalogues.patchNames.at(sound < 128 ? bank::Gm1 : bank::Gm2, sound % 128);
    return names;
}

std::string BuildCubaseScript(ScriptArrangement arrangement, std::string_view model, const ScriptPresetNames& names) {
    std::string text;
    const auto line = [&text](std::string_view s) { (text += s) += LineEnd; };
    const std::string modelText(model);
    line("[cubase parse file]");
    line("[parser version 0001]");
    line("");
    line("[creators first name]Brimwick");
    line("[creators last name]" + std::string(ProjectName));
    line("[device manufacturer]Roland");
    line("[device name]" + modelText);
    line("[script name]" + modelText);
    line("[script version]version 1.00");
    line("");
    line("[define patchnames]");
    line("");
    line("[mode] Tones");
    // Five groups of user lines, each with program i, MSB 64 and LSB 0. They are numbered
    // U001..U128, with no name after the two spaces.
    for (int g = 0; g < 5; ++g) {
        line(std::string(Group1) + "Tone User" + GroupLetters[g]);
        for (int i = GroupStarts[g]; i < GroupStarts[g + 1]; ++i)
            line("[p2, " + std::to_string(i) + ", 64, 0] U" + Three(i + 1) + "  ");
    }
    // By number: four banks of five groups each, 20 groups in all, where line i of bank b is
    // preset 128 * b + i.
    if (arrangement == ScriptArrangement::ByNumber) {
        for (int bank = 0; bank < 4; ++bank)
            for (int g = 0; g < 5; ++g) {
                line(std::string(Group1) + "Tone Preset " + std::to_string(bank + 1) + GroupLetters[g]);
                for (int i = GroupStarts[g]; i < GroupStarts[g + 1]; ++i) line(PresetLine("[p2, ", 128 * bank + i, names));
            }
    } else {
        // By category: every entry writes a heading, and each sub-category adds a "[p3, " line per
        // preset, converted to a 0-based line.
        for (const Category& c : Categories) {
            line(std::string(c.top ? Group1 : Group2) + c.name);
            for (int n : PresetNumbers(c.presets)) line(PresetLine("[p3, ", n - 1, names));
        }
    }
    line("[end]");
    return text;
}

bool WriteCubaseScript(const std::string& path, ScriptArrangement arrangement, std::string_view model,
                       const ScriptPresetNames& names, std::string* error) {
    return WriteFileAtomic(path, std::string_view(BuildCubaseScript(arrangement, model, names)), error);
}

}  // namespace melkora
