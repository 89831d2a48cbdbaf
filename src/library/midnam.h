// A MIDI Name Document (".midnam"): the patches and rhythm sets of the
// instrument with the bank selects and program numbers this editor sends,
// for sequencers that read the format.
#pragma once

#include <string>
#include <string_view>

namespace melkora {

class PresetCatalogues;

// The XML text: one channel name set for channels 1..16 with a bank per
// bank select: user patches (87/0), PR-A..PR-G (87/64..70), GM2 patches one
// bank per variation (121/LSB), user and preset rhythm sets (86/0, 86/64..70)
// and the GM drum sets (120/0). Names come from the catalogues.
std::string BuildMidnam(std::string_view model, const PresetCatalogues& catalogues);

// A name as the document holds it: blanks at both ends removed, control
// characters as blanks, "&", "<", ">", '"' and "'" escaped.
std::string MidnamName(std::string_view name);

}  // namespace melkora
