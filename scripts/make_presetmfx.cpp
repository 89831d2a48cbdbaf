// Writes resources/presetmfx.dat, the default parameters an MFX type change
// sends: 91 records of 129 bytes (the type number, then slots 0..31 in the
// four-nibble form). Each listed parameter takes a neutral value of its rule
// (see resources/README.md); slots a type does not list hold 0.
//
// Build and run from the source folder after building the model library:
//   c++ -std=c++20 -Isrc scripts/make_presetmfx.cpp build/libmelkora_model.a -lrtmidi -o /tmp/make_presetmfx
//   /tmp/make_presetmfx resources/presetmfx.dat
#include <cstdio>
#include <fstream>

#include "effects/effect_ops.h"

using namespace melkora;

namespace {

int Neutral(const MfxParam& p) {
    const int hi = p.max();
    switch (p.rule) {
        case FxRule::Gain: return 15;           // 0 dB
        case FxRule::WideGain: return 60;       // 0 dB
        case FxRule::Minus20: return 20;        // 0
        case FxRule::Pan: return 64;            // CNT
        case FxRule::Balance:
        case FxRule::LevelBalance:
        case FxRule::Percent: return 50;        // even mix
        case FxRule::Feedback: return 49;       // 0%
        case FxRule::Semitones: return 24;      // 0 semi
        case FxRule::Cents: return 50;          // 0 cent
        case FxRule::Azimuth: return 15;        // in front
        case FxRule::Rate: return 9;            // 0.5 Hz
        case FxRule::SyncRate:
        case FxRule::SyncRateFrom1: return 10;  // 0.5 Hz
        case FxRule::FineSyncRateFrom1: return 5;
        case FxRule::StepRate: return 4;
        case FxRule::PreDelay: return 20;       // 2 mS
        case FxRule::Delay:
        case FxRule::DelayLeftRight: return 104;  // 180 mS
        case FxRule::LongDelay900:
        case FxRule::LongDelay1500:
        case FxRule::LongDelay1800:
        case FxRule::LongDelay3000: return 300;   // 300 mS
        case FxRule::TapDelay: return 20;         // 300 mS
        case FxRule::TimeControl: return 20;      // 300 mS
        case FxRule::GateTime: return 59;         // 300 mS
        case FxRule::EqFrequency: return 7;       // 1000 Hz
        case FxRule::DampFrequency: return hi;    // BYPASS, or the highest cutoff
        case FxRule::Q:
        case FxRule::DecimalQ: return 1;
        case FxRule::LowFrequency: return 0;      // 200 Hz
        case FxRule::HighFrequency: return 1;     // 4000 Hz
        case FxRule::PhaserManual: return 55;     // 1000 Hz
        case FxRule::KilohertzManual: return 47;  // 950 Hz
        case FxRule::Plain:
            if (p.label.starts_with("Level")) return std::min(hi, 100);
            return hi < 2 ? 0 : (hi + 1) / 2;
        default: return 0;  // switches off, first words, plus one, post gain and dB at 0
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_presetmfx FILE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    for (int type = 0; type < MfxTypes; ++type) {
        out.put(static_cast<char>(type));
        for (int slot = 0; slot < MfxSlots; ++slot) {
            const MfxParam* p = FindMfxParam(type, slot);
            const Encoded e = Encode(Width::FxQuad, p ? Neutral(*p) : 0);
            out.write(reinterpret_cast<const char*>(e.bytes), e.count);
        }
    }
    return out ? 0 : 1;
}
