// Plausible patch values, every one inside its parameter's range, built from
// the tables: what the built-in instrument's patches hold, so that a new user
// exploring the windows sees sensible values.
#pragma once

#include "ground/images.h"

namespace melkora {

// Gives a patch record of `memory` (a patch slot or a user patch) the demo
// values, keeping its name and type.
void StoreDemoPatch(MemoryImages& memory, Area area, int selector);
// Every patch slot and user patch.
void StoreDemoPatches(MemoryImages& memory);

}  // namespace melkora
