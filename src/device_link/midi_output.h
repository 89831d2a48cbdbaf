// The narrow sending side of a MIDI output port, as the model sees it.
#pragma once

#include <cstdint>
#include <vector>

namespace melkora {

class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    // Returns false when the port is closed or the send failed.
    virtual bool sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    virtual bool sendSysex(const std::vector<std::uint8_t>& message) = 0;
};

}  // namespace melkora
