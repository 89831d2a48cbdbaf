// Plausible values for the built-in instrument's temporary performance:
// voice reserves, MIDI receive switches, and the parts' channels, receive
// switches and key ranges, so that a new user exploring the performance
// windows sees a performance set up for playing.
#pragma once

#include "ground/images.h"

namespace melkora {

void StoreDemoPerformance(MemoryImages& memory);

}  // namespace melkora
