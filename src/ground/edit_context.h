// The editor's current position: mode, part, tone, key and instrument model.
#pragma once

#include <string>
#include <string_view>

#include "ground/images.h"

namespace melkora {

// Every model other than the XV-3080 is taken for the XV-88.
inline bool IsXV88Model(std::string_view model) { return model != "XV-3080"; }

// NoMode: at start-up, until the user picks a mode; the patch and rhythm
// editors are not shown then, so nothing edits a patch or rhythm slot.
enum EditMode { NoMode = 0, PerformanceMode = 1, PatchMode = 2, RhythmMode = 3 };

struct EditContext {
    int mode = PerformanceMode;
    int currentPart = 0;   // 0..31
    int currentTone = 0;   // 0..3
    int currentSKey = 0;   // 0..87
    int currentKey = 0;    // rhythm key 0..87
    int currentWaveSlot = 0;  // wave slot 0..3 of the rhythm key
    std::string model = "XV-88";
    // Note previews, the keyboard player and the keyboard controller's notes
    // passed through to the instrument use this channel (0..15) and velocity.
    int playChannel = 0;
    int playVelocity = 100;
    // While set, apply operations show and store but never send.
    bool displayInProgress = false;

    bool isXV88() const { return IsXV88Model(model); }
    // The patch or rhythm slot being edited: the current part's in
    // performance mode, the mode slot otherwise.
    int editSlot() const { return mode == PerformanceMode ? currentPart : ModeSlot; }
};

}  // namespace melkora
