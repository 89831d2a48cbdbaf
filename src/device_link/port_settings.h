// MIDI port choices kept for the whole run and stored in the settings file.
#pragma once

namespace melkora {

struct PortSettings {
    int inputPort = 0;     // index in the input list
    int outputPort = 0;    // index in the output list (0 = first entry)
    int keyboardPort = 0;  // index in the keyboard controller list
    bool keyboardActivate = false;
    bool channelThru = false;
};

}  // namespace melkora
