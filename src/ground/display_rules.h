// The display rules: pure functions from a stored value to the text shown.
#pragma once

#include <string>

#include "ground/param_table.h"

namespace melkora {

// "L64" .. "L1", "CNT", "R1" .. "R63".
std::string PanText(int value);
// Note names reach past the MIDI notes to the end of the octave: 131 "B9".
constexpr int MaxNoteName = 131;
// Note name: 0 "C-1", 60 "C4", 127 "G9", 131 "B9"; empty outside 0..131.
std::string NoteName(int note);
// The entry `index` of a list; the empty text when there is none.
// The master tune value 24..2024 in hertz, five characters and " Hz"
// ("440.0 Hz", "453 Hz"); empty above 2999.
std::string MasterTuneText(int value);

const std::string& ListText(const TextList& list, int index);

// The text of `value` under `rule`; `list` is the row's list (may be empty).
std::string RuleText(Rule rule, int value, const TextList& list);

}  // namespace melkora
