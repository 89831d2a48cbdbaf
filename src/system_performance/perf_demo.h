// Plausible values for the temporary performance of the built-in instrument:
// sixteen parts on their own channels with spread levels and pans, splits
// and layers, voice reserves and MIDI receive switches, and the
// performance's chorus and reverb switched on, so that a new user exploring
// the performance windows sees a performance as the instrument would hold it.
#pragma once

#include "ground/images.h"

namespace melkora {

// Gives the temporary performance of `memory` the demo values, keeping its
// name and its parts' patch selections.
void StoreDemoPerformance(MemoryImages& memory);

}  // namespace melkora
