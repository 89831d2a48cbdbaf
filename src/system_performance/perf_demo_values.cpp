#include "system_performance/perf_demo_values.h"

#include "system_performance/perf_params.h"

namespace melkora {

namespace {
// Voices reserved for parts 1..16: 56 of 64, leaving a rest of 8.
constexpr std::uint8_t Reserves[PerfShownParts] = {16, 8, 8, 6, 4, 4, 2, 2, 4, 2, 0, 0, 0, 0, 0, 0};
// Key ranges of parts 1..16: a bass and piano split, a layer above, and full ranges.
constexpr std::uint8_t Ranges[PerfShownParts][2] = {{0, 47},  {48, 127}, {60, 108}, {36, 96}, {0, 127}, {0, 127},
                                                    {24, 84}, {0, 127},  {0, 127},  {0, 127}, {0, 127}, {0, 127},
                                                    {0, 127}, {0, 127},  {0, 127},  {0, 127}};
}  // namespace

void StoreDemoPerformance(MemoryImages& memory) {
    constexpr Area temp = Area::TempPerformance;
    memory.StoreBlock(temp, 0, block::Common, 0, perf_common::VoiceReserve(0), Reserves);
    for (int ch = 0; ch < PerfMidiChannels; ++ch) {
        // Everything received but polyphonic key pressure and phase lock; curve 1 on the first four channels.
        std::uint8_t midi[PerfMidiSize] = {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0};
        midi[perf_midi::VelocityCurve] = ch < 4 ? 1 : 0;
        memory.StoreBlock(temp, 0, block::Midi, ch, 0, midi);
    }
    for (int p = 0; p < PerfParts; ++p) {
        const int shown = p % PerfShownParts;
        const std::uint8_t channel = static_cast<std::uint8_t>(shown), receive = p < 10 ? 1 : 0;
        memory.StoreBlock(temp, 0, block::Part, p, perf_part::Channel, {&channel, 1});
        memory.StoreBlock(temp, 0, block::Part, p, perf_part::ReceiveSwitch, {&receive, 1});
        memory.StoreBlock(temp, 0, block::Part, p, perf_part::KeyLower, Ranges[shown]);
    }
}

}  // namespace melkora
