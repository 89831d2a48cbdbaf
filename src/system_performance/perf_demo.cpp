#include "system_performance/perf_demo.h"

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
    const Area temp = Area::TempPerformance;
    const std::uint8_t control[] = {0, 16, 0, 0};  // no solo part, control channel off
    memory.StoreBlock(temp, 0, block::Common, 0, perf_common::SoloPart, control);
    const Bytes chorus{1, 64, 0, 0};  // CHORUS, level 64, output A, MAIN
    const Bytes reverb{3, 80, 0};     // SRV HALL, level 80, output A
    memory.StoreBlock(temp, 0, block::Chorus, 0, 0, chorus);
    memory.StoreBlock(temp, 0, block::Reverb, 0, 0, reverb);
    for (int p = 0; p < PerfShownParts; ++p) {
        const auto b = [](int v) { return static_cast<std::uint8_t>(v); };
        // Offsets 0..3, then 7..32 (the patch bytes 4..6 stay as they are).
        const std::uint8_t head[] = {b(p), 1, 1, 1};
        const std::uint8_t rest[] = {
            b(100 - 3 * p),             // 7 level
            b(p % 2 ? 64 + 4 * p : 64 - 4 * p),  // 8 pan, spread left and right
            64, 64,                     // 9, 10 coarse and fine tune
            0, 2, 25, 2,                // 11..14 mode, legato, bend range, portamento switch
            8, 0,                       // 15, 16 portamento time 128 ("PTCH")
            64, 64, 64, 64,             // 17..20 cutoff, resonance, attack, release offsets
            64, 64,                     // 21 octave shift, 22 velocity sensitivity
            0, 127, 0, 0,               // 23..26 key range and fade widths
            0,                          // 27 mute switch
            127, b(20 + 2 * p), 40,     // 28..30 dry, chorus and reverb sends
            0, 0,                       // 31 output assign "MFX", 32 MFX select
        };
        memory.StoreBlock(temp, 0, block::Part, p, 0, head);
        memory.StoreBlock(temp, 0, block::Part, p, 7, rest);
        memory.StoreBlock(temp, 0, block::Part, p, perf_part::KeyLower, Ranges[p]);
    }
    memory.StoreBlock(temp, 0, block::Common, 0, perf_common::VoiceReserve(0), Reserves);
    for (int ch = 0; ch < PerfMidiChannels; ++ch) {
        // Everything received but polyphonic key pressure and phase lock; curve 1 on the first four channels.
        std::uint8_t midi[PerfMidiSize] = {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0};
        midi[perf_midi::VelocityCurve] = ch < 4 ? 1 : 0;
        memory.StoreBlock(temp, 0, block::Midi, ch, 0, midi);
    }
}

}  // namespace melkora
