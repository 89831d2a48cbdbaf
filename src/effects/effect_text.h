// How the effect parameters show their values: one rule per kind of text,
// shared by the MFX type catalogue and the chorus and reverb tables. Every
// rule is a pure function of the value (and, for a word list, its words).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace melkora {

class ValueLists;

enum class FxRule : std::uint8_t {
    // The MFX rules.
    Plain,              // v
    PlusOne,            // v + 1
    Minus20,            // v - 20
    Gain,               // v - 15 " dB"
    WideGain,           // v - 60 " dB"
    PostGain,           // 6v " dB"
    PostGainClose,      // 6v "dB"
    Db,                 // v " dB"
    Pan,                // "L64" .. "CNT" .. "R63"
    Balance,            // "D70-30W"
    LevelBalance,       // "A70-30B"
    Feedback,           // 2v - 98 "%"
    Percent,            // v "%"
    Phase,              // 2v "°"
    Semitones,          // v - 24 " semi"
    Cents,              // 2v - 100 " cent"
    Rate,               // 0.05 .. 10 " Hz", 0..125
    SyncRate,           // 0.05v " Hz", then note lengths, 0..222
    SyncRateFrom1,      // as SyncRate; a 0 is kept as 1
    FineSyncRateFrom1,  // 0.1v " Hz", then note lengths; a 0 is kept as 1
    PreDelay,           // 0.1 .. 104 " mS", 0..127
    Delay,              // 0.1 .. 520 " mS", 0..127
    DelayLeftRight,     // as Delay, 0..126 (left and right of types 17 and 18)
    LongDelay900,       // 0..n " mS", then 22 note lengths
    LongDelay1500,
    LongDelay1800,
    LongDelay3000,
    TapDelay,           // 200 .. 1000 " mS", then note lengths, 0..127
    EqFrequency,        // EqFreqList " Hz", 0..16
    DampFrequency,      // as EqFrequency, 17 "BYPASS"
    Q,                  // "0.5", "1", "2", "4", "8"
    DecimalQ,           // "0.5", "1.0", "2.0", "4.0", "8.0"
    OffOn,              // "OFF", "ON"
    Words,              // the parameter's own words
    Azimuth,            // "L180" .. "0" .. "R180"
    LowFrequency,       // type 1: 200 + 200v " Hz"
    HighFrequency,      // type 1: 0 2000, else 4000v " Hz"
    PhaserManual,       // type 4: 100 .. 8000 " Hz"
    StepRate,           // type 16: 0.1 .. 20 " Hz", then note lengths
    TimeControl,        // type 21: 200 .. 1000 " mS"
    GateTime,           // type 25: 5v + 5 " mS"
    KilohertzManual,    // type 75: 50 Hz .. 15.5 kHz
    // The chorus and reverb rules.
    ChorusRate,         // as Rate, without an upper end
    DelayTime,          // as PreDelay, without an upper end
    ChorusDelay,        // 0..1000 " mS", then RateNoteList "n1".."n22"
    ChorusFeedback,     // 2v - 98 " %"
    ChorusPhase,        // 2v "º"
    HighCut,            // HighDampFreqList " Hz", 20 and above "BYPASS"
    LowFreqDamp,        // LowFreqList " Hz"
    HighFreqDamp,       // HighFreqList " Hz"
    DampGain,           // v - 36 "dB"
    ReverbCharacter,    // ReverbCharacterList
};

// A decimal number as the effect texts write it: a minus sign when
// negative, up to 15 significant digits, no trailing zeros ("3.5", "5", "0.15").
std::string DecimalText(double value);

// Word `index` of a word list written "A|B|C"; empty when there is none.
std::string_view WordAt(std::string_view words, int index);
int WordCount(std::string_view words);

// The text of `value` under `rule`; `words` is the parameter's word list
// (Words only). A value in no range of its rule gives the empty text.
std::string FxRuleText(FxRule rule, int value, std::string_view words, const ValueLists& lists);

// The highest value `rule` gives a text for (a rule written as one formula
// takes any value the four-nibble form holds: 4095).
int FxRuleLimit(FxRule rule, std::string_view words);
// The range a parameter under `rule` has when its table gives none; -1 for
// the rules whose range every parameter states (plus one, dB).
int FxRuleUsualMax(FxRule rule, std::string_view words);
// True for the two rules that keep 1 in place of 0.
constexpr bool FxRuleFromOne(FxRule rule) {
    return rule == FxRule::SyncRateFrom1 || rule == FxRule::FineSyncRateFrom1;
}

}  // namespace melkora
