// A plausible patch whose every value lies inside its parameter's range,
// built from the tables: what the built-in instrument holds for screenshots.
#pragma once

#include <string_view>

#include "ground/images.h"

namespace melkora {

// Stores the demo patch (four tones, structure 1, the given name) in a patch
// record of `memory`: a patch slot or a user patch.
void StoreDemoPatch(MemoryImages& memory, Area area, int selector, std::string_view name);

}  // namespace melkora
