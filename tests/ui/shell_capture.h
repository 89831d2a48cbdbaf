// A MIDI output that keeps what was sent, for the shell's tests.
#pragma once

#include <cstdint>
#include <vector>

#include "device_link/midi_output.h"

struct SentShort {
    int status, data1, data2;
    bool operator==(const SentShort&) const = default;
};

class CapturingOutput : public melkora::MidiOutput {
public:
    bool sendShort(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override {
        shorts.push_back({s, d1, d2});
        return true;
    }
    bool sendSysex(const std::vector<std::uint8_t>& m) override {
        sysex.push_back(m);
        return true;
    }
    std::vector<SentShort> shorts;
    std::vector<std::vector<std::uint8_t>> sysex;
};
