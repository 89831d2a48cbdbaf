/*
 * Builds a MIDI Name Document as one XML string. Banks turns the catalogues into a flat list of
 * banks, in the order user, preset, GM2, rhythm and GM drum banks. Each bank carries its
 * bank-select MSB and LSB and its program numbers and names. BuildMidnam writes the fixed document
 * frame, then one PatchBank per bank. Every name that enters the text, the model's included, first
 * passes through MidnamName.
 */
#include "library/midnam.h"

#include <cstdio>
#include <vector>

#include "library/preset_catalogues.h"

namespace melkora {

namespace {

struct Patch {
    int program;
    std::string name;
};

struct Bank {
    std::string name;
    int msb, lsb;
    std::vector<Patch> patches;
};

// GM drum sets by program number (positions of the GM-1 rhythm column).
constexpr int GmDrumPrograms[] = {0, 8, 16, 24, 25, 32, 40, 48, 56};
// The GM2 sounds are numbered 0..255; GM2SoundToBank turns a number into its variation and
// program.
constexpr int GM2Sounds = 256;

std::vector<Patch> Column(const NameGrid& names, int column, int count) {
    std::vector<Patch> patches;
    // The program number is the catalogue position: position i of the column becomes program i.
    for (int i = 0; i < count; ++i) patches.push_back({i, names.at(column, i)});
    return patches;
}

std::vector<Bank> Banks(const PresetCatalogues& c) {
    std::vector<Bank> banks;
    banks.push_back({"USER", 87, 0, Column(c.patchNames, bank::User, CataloguePositions)});
    for (int b = 0; b < 7; ++b) {
        const std::string label = std::string("PR-") + static_cast<char>('A' + b);
        banks.push_back({label, 87, 64 + b, Column(c.patchNames, bank::PresetA + b, CataloguePositions)});
    }
    // GM2: one bank per variation, each program that has it.
    std::vector<Bank> gm;
    for (int sound = 0; sound < GM2Sounds; ++sound) {
        const GM2Sound s = GM2SoundToBank(sound);
        // The vector grows until the sound's variation has a bank, so the bank index, its LSB and
        // the number in its name stay equal; sound 3 maps to program 1, variation 0, and goes into
        // "GM2 Var 0".
        while (static_cast<int>(gm.size()) <= s.variation)
            gm.push_back({"GM2 Var " + std::to_string(gm.size()), 121, static_cast<int>(gm.size()), {}});
        // Sounds 0..127 take their names from the Gm1 column and sounds 128..255 from the Gm2
        // column at sound % 128, so sound 130 reads Gm2 position 2.
        gm[s.variation].patches.push_back({s.program, c.patchNames.at(sound < 128 ? bank::Gm1 : bank::Gm2, sound % 128)});
    }
    banks.insert(banks.end(), gm.begin(), gm.end());
    banks.push_back({"USER Rhythm", 86, 0, Column(c.rhythmNames, bank::User, 4)});
    for (int b = 0; b < 7; ++b) {
        const std::string label = std::string("PR-") + static_cast<char>('A' + b) + " Rhythm";
        banks.push_back({label, 86, 64 + b, Column(c.rhythmNames, bank::PresetA + b, 2)});
    }
    Bank drums{"GM Drum Sets", 120, 0, {}};
    // The drum set names are read from the Gm1 rhythm column in table order, while the program
    // numbers come from GmDrumPrograms.
    for (int i = 0; i < static_cast<int>(std::size(GmDrumPrograms)); ++i)
        drums.patches.push_back({GmDrumPrograms[i], c.rhythmNames.at(bank::Gm1, i)});
    banks.push_back(drums);
    return banks;
}

}  // namespace

std::string MidnamName(std::string_view name) {
    std::string plain;
    // The cast to unsigned means only bytes 0..31 and 127 become blanks; bytes above 127 pass
    // through unchanged.
    for (char ch : name) plain += static_cast<unsigned char>(ch) < 32 || ch == 127 ? ' ' : ch;
    const auto first = plain.find_first_not_of(' ');
    // A name made only of blanks or control characters gives the empty string, which BuildMidnam
    // then replaces.
    if (first == std::string::npos) return "";
    plain = plain.substr(first, plain.find_last_not_of(' ') - first + 1);
    std::string out;
    for (char ch : plain) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += ch;
        }
    }
    return out;
}

std::string BuildMidnam(std::string_view model, const PresetCatalogues& catalogues) {
    const std::string m = MidnamName(model);
    std::string x;
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x += "<!DOCTYPE MIDINameDocument PUBLIC \"-//MIDI Manufacturers Association//DTD MIDINameDocument 1.0//EN\" "
         "\"http://www.midi.org/dtds/MIDINameDocument10.dtd\">\n";
    x += "<MIDINameDocument>\n";
    x += "  <Author>Melkora</Author>\n";
    x += "  <MasterDeviceNames>\n";
    x += "    <Manufacturer>Roland</Manufacturer>\n";
    x += "    <Model>" + m + "</Model>\n";
    x += "    <CustomDeviceMode Name=\"Default\">\n";
    x += "      <ChannelNameSetAssignments>\n";
    // Every channel 1..16 is assigned the same single name set, named after the model.
    for (int ch = 1; ch <= 16; ++ch)
        x += "        <ChannelNameSetAssign Channel=\"" + std::to_string(ch) + "\" NameSet=\"" + m + "\"/>\n";
    x += "      </ChannelNameSetAssignments>\n";
    x += "    </CustomDeviceMode>\n";
    x += "    <ChannelNameSet Name=\"" + m + "\">\n";
    x += "      <AvailableForChannels>\n";
    for (int ch = 1; ch <= 16; ++ch) x += "        <AvailableChannel Channel=\"" + std::to_string(ch) + "\" Available=\"true\"/>\n";
    x += "      </AvailableForChannels>\n";
    for (const Bank& bank : Banks(catalogues)) {
        const std::string name = MidnamName(bank.name);
        x += "      <PatchBank Name=\"" + name + "\">\n";
        x += "        <MIDICommands>\n";
        x += "          <ControlChange Control=\"0\" Value=\"" + std::to_string(bank.msb) + "\"/>\n";
        x += "          <ControlChange Control=\"32\" Value=\"" + std::to_string(bank.lsb) + "\"/>\n";
        x += "        </MIDICommands>\n";
        x += "        <PatchNameList Name=\"" + name + "\">\n";
        for (const Patch& p : bank.patches) {
            char number[12];
            // Shown numbers count from 1 with three digits, while ProgramChange keeps the 0-based
            // program: program 0 gives Number "001" and ProgramChange "0".
            std::snprintf(number, sizeof number, "%03d", p.program + 1);
            // An unnamed user record is called by its bank and number.
            std::string shown = MidnamName(p.name);
            // The escaped bank name is used here, so an empty patch at program 5 of USER is shown
            // as "USER:006".
            if (shown.empty()) shown = name + ":" + number;
            x += "          <Patch Number=\"" + std::string(number) + "\" Name=\"" + shown +
                 "\" ProgramChange=\"" + std::to_string(p.program) + "\"/>\n";
        }
        x += "        </PatchNameList>\n";
        x += "      </PatchBank>\n";
    }
    x += "    </ChannelNameSet>\n";
    x += "  </MasterDeviceNames>\n";
    x += "</MIDINameDocument>\n";
    return x;
}

}  // namespace melkora
