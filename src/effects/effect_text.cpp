/*
 * Turns the raw values of effect parameters into display text, with one FxRule per kind of text,
 * and gives the range each rule accepts. FxRuleText first rejects any value outside
 * 0..FxRuleLimit. It then uses a formula, a piecewise scale, a word list or an entry of
 * ValueLists. FxRuleUsualMax narrows some of those limits to the range a parameter has when its
 * table gives none. WordAt and WordCount read the "A|B|C" word lists, both the fixed ones here and
 * a parameter's own words. DecimalText writes every fractional number.
 */
#include "effects/effect_text.h"

#include <cstdio>

#include "catalogues/value_lists.h"

namespace melkora {

namespace {

// The limit of every rule that FxRuleLimit does not list, so a single-formula rule takes any value
// up to 4095.
constexpr int QuadMax = 4095;

std::string Num(int v) { return std::to_string(v); }

// An entry of a list of texts or frequencies; empty outside the list.
std::string Entry(const TextList& list, int i) { return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : ""; }
// A frequency entry with its unit, for example a list value of 200 gives "200 Hz"; outside the
// list the text is empty rather than a bare " Hz".
std::string Hertz(const NumberList& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? Num(list[i]) + " Hz" : "";
}

std::string RateText(int v) {
    if (v <= 98) return DecimalText(0.05 + 0.05 * v) + " Hz";
    if (v <= 118) return DecimalText(5 + 0.1 * (v - 99)) + " Hz";
    return DecimalText(7 + 0.5 * (v - 119)) + " Hz";
}

// The pre-delay of the MFX types, the chorus and the SRV reverbs: 0.1 mS
// steps, then 0.5, 1 and 2 mS steps.
std::string DelayText(int v) {
    // Worked points: 49 gives 4.9 mS, 50 gives 5, 59 gives 9.5, 60 gives 10, 99 gives 49, 100
    // gives 50 and 127 gives 104.
    if (v < 50) return DecimalText(0.1 * v) + " mS";
    if (v < 60) return DecimalText(5 + 0.5 * (v - 50)) + " mS";
    if (v < 100) return Num(v - 50) + " mS";
    return Num(2 * v - 150) + " mS";
}

// Below 90 this is DelayText, which reaches 28 mS at 89. From 90 to 115 the delay runs in 10 mS
// steps from 40 to 290. From 116 on it runs in 20 mS steps, so 116 gives 300 and 127 gives 520.
std::string MfxDelayText(int v) {
    if (v < 90) return DelayText(v);
    if (v <= 115) return Num(10 * v - 860) + " mS";
    return Num(20 * v - 2020) + " mS";
}

// Up to 200 the value is a frequency of step times v: 10 Hz at 200 for a 0.05 step, 20 Hz for 0.1.
// Above 200, v - 73 indexes TempoNoteList, so 201..222 read entries 128..149.
std::string SyncRateText(int v, double step, const ValueLists& lists) {
    if (v <= 200) return DecimalText(step * v) + " Hz";
    return Entry(lists.TempoNoteList, v - 73);
}

// Above n, the index v - (n - 127) maps n + 1..n + 22 onto TempoNoteList entries 128..149, the
// same note lengths the sync rates use.
std::string LongDelayText(int v, int n, const ValueLists& lists) {
    if (v <= n) return Num(v) + " mS";
    return Entry(lists.TempoNoteList, v - (n - 127));
}

// The longest plain millisecond value of each long-delay rule. LongDelay3000, like any other rule,
// falls to the default.
int LongDelayN(FxRule rule) {
    switch (rule) {
        case FxRule::LongDelay900: return 900;
        case FxRule::LongDelay1500: return 1500;
        case FxRule::LongDelay1800: return 1800;
        default: return 3000;
    }
}

}  // namespace

// Rounding to 15 significant digits hides binary error, so a sum such as 0.05 + 0.05 * 2, which
// lands a hair off 0.15, still prints "0.15". %g also drops trailing zeros, and a negative zero is
// written "0".
std::string DecimalText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string s(text);
    return s == "-0" ? "0" : s;
}

// The loop skips `index` separators, stepping past each '|' it finds. With fewer separators than
// that, the result is empty. For the last word find returns npos and substr stops at the end. For
// example, "OFF|ON" gives "ON" at 1 and empty at 2.
std::string_view WordAt(std::string_view words, int index) {
    if (index < 0 || words.empty()) return {};
    std::size_t from = 0;
    for (int i = 0; i < index; ++i) {
        from = words.find('|', from);
        if (from == std::string_view::npos) return {};
        ++from;
    }
    return words.substr(from, words.find('|', from) - from);
}

// Separators plus one, so "A||B" counts three words, the middle one empty; only the empty list has
// none.
int WordCount(std::string_view words) {
    if (words.empty()) return 0;
    int n = 1;
    for (char c : words) n += c == '|';
    return n;
}

// Words allow one value per word. An empty word list gives -1, so FxRuleText rejects every value
// for it.
int FxRuleLimit(FxRule rule, std::string_view words) {
    switch (rule) {
        case FxRule::Pan: return 127;
        case FxRule::Rate: return 125;
        case FxRule::SyncRate:
        case FxRule::SyncRateFrom1:
        case FxRule::FineSyncRateFrom1: return 222;
        case FxRule::PreDelay:
        case FxRule::Delay: return 127;
        case FxRule::DelayLeftRight: return 126;
        case FxRule::LongDelay900:
        case FxRule::LongDelay1500:
        case FxRule::LongDelay1800:
        // n plain milliseconds and 22 note lengths, for example 0..922 for LongDelay900.
        case FxRule::LongDelay3000: return LongDelayN(rule) + 22;
        case FxRule::TapDelay: return 127;
        case FxRule::EqFrequency: return 16;
        // One value past the 17 frequencies is the "BYPASS" entry.
        case FxRule::DampFrequency: return 17;
        case FxRule::Q:
        case FxRule::DecimalQ: return 4;
        case FxRule::OffOn: return 1;
        case FxRule::Words: return WordCount(words) - 1;
        case FxRule::Azimuth: return 30;
        case FxRule::PhaserManual: return 125;
        case FxRule::StepRate: return 125;
        case FxRule::TimeControl: return 120;
        case FxRule::KilohertzManual: return 100;
        case FxRule::ChorusDelay: return 1022;
        case FxRule::LowFreqDamp: return 19;
        case FxRule::HighFreqDamp: return 5;
        case FxRule::ReverbCharacter: return 7;
        default: return QuadMax;
    }
}

// Some rules get a narrower range than their text limit, for example PreDelay at 125 against 127,
// or Plain at 127 against 4095. Every rule not listed here takes FxRuleLimit.
int FxRuleUsualMax(FxRule rule, std::string_view words) {
    switch (rule) {
        case FxRule::Plain: return 127;
        case FxRule::PlusOne:
        case FxRule::Db: return -1;
        case FxRule::Minus20: return 40;
        case FxRule::Gain: return 30;
        case FxRule::WideGain: return 64;
        case FxRule::PostGain:
        case FxRule::PostGainClose: return 3;
        case FxRule::Balance:
        case FxRule::LevelBalance:
        case FxRule::Percent:
        case FxRule::Cents: return 100;
        case FxRule::Feedback: return 98;
        case FxRule::Phase: return 90;
        case FxRule::Semitones: return 36;
        case FxRule::PreDelay: return 125;
        case FxRule::Delay: return 126;
        case FxRule::TapDelay: return 125;
        default: return FxRuleLimit(rule, words);
    }
}

// The range check comes before every formula. A rule with no listed limit, such as HighCut or
// ChorusRate, therefore accepts values up to 4095: all of 20..4095 read "BYPASS" under HighCut.
std::string FxRuleText(FxRule rule, int v, std::string_view words, const ValueLists& lists) {
    if (v < 0 || v > FxRuleLimit(rule, words)) return "";
    switch (rule) {
        case FxRule::Plain: return Num(v);
        case FxRule::PlusOne: return Num(v + 1);
        case FxRule::Minus20: return Num(v - 20);
        case FxRule::Gain: return Num(v - 15) + " dB";
        case FxRule::WideGain: return Num(v - 60) + " dB";
        case FxRule::PostGain: return Num(6 * v) + " dB";
        case FxRule::PostGainClose: return Num(6 * v) + "dB";
        case FxRule::Db: return Num(v) + " dB";
        case FxRule::Pan: return Entry(lists.PanTextList, v);
        // Value 30 gives "D70-30W": the first figure is 100 - v and the second is v.
        case FxRule::Balance: return "D" + Num(100 - v) + "-" + Num(v) + "W";
        case FxRule::LevelBalance: return "A" + Num(100 - v) + "-" + Num(v) + "B";
        // 0 gives -98%, 49 gives 0% and 98 gives 98%.
        case FxRule::Feedback: return Num(2 * v - 98) + "%";
        case FxRule::Percent: return Num(v) + "%";
        case FxRule::Phase: return Num(2 * v) + "°";
        case FxRule::Semitones: return Num(v - 24) + " semi";
        case FxRule::Cents: return Num(2 * v - 100) + " cent";
        case FxRule::Rate:
        case FxRule::ChorusRate: return RateText(v);
        case FxRule::SyncRate:
        case FxRule::SyncRateFrom1: return SyncRateText(v, 0.05, lists);
        case FxRule::FineSyncRateFrom1: return SyncRateText(v, 0.1, lists);
        case FxRule::PreDelay:
        case FxRule::DelayTime: return DelayText(v);
        case FxRule::Delay:
        case FxRule::DelayLeftRight: return MfxDelayText(v);
        case FxRule::LongDelay900:
        case FxRule::LongDelay1500:
        case FxRule::LongDelay1800:
        case FxRule::LongDelay3000: return LongDelayText(v, LongDelayN(rule), lists);
        case FxRule::TapDelay:
            // 0..69 gives 200..545 mS in 5 mS steps. 70..115 gives 550..1000 mS in 10 mS steps.
            // 116..127 reads TempoNoteList entries 128..139.
            if (v <= 69) return Num(5 * v + 200) + " mS";
            if (v <= 115) return Num(10 * v - 150) + " mS";
            return Entry(lists.TempoNoteList, v + 12);
        case FxRule::EqFrequency: return Hertz(lists.EqFreqList, v);
        case FxRule::DampFrequency: return v > 16 ? "BYPASS" : Hertz(lists.EqFreqList, v);
        // The five words match the limit of 4.
        case FxRule::Q: return std::string(WordAt("0.5|1|2|4|8", v));
        case FxRule::DecimalQ: return std::string(WordAt("0.5|1.0|2.0|4.0|8.0", v));
        case FxRule::OffOn: return std::string(WordAt("OFF|ON", v));
        case FxRule::Words: return std::string(WordAt(words, v));
        case FxRule::Azimuth:
            // 0 gives L180, 14 gives L12, 15 gives the centre "0", 16 gives R12 and 30 gives R180.
            if (v < 15) return "L" + Num(180 - 12 * v);
            if (v == 15) return "0";
            return "R" + Num(12 * v - 180);
        case FxRule::LowFrequency: return Num(200 + 200 * v) + " Hz";
        // 0 gives 2000 Hz, 1 gives 4000 and 2 gives 8000.
        case FxRule::HighFrequency: return Num(v == 0 ? 2000 : 4000 * v) + " Hz";
        case FxRule::PhaserManual:
            // 0..19 gives 100..290 Hz, 20..54 gives 300..980 Hz and 55..125 gives 1000..8000 Hz.
            if (v <= 19) return Num(10 * v + 100) + " Hz";
            if (v <= 54) return Num(20 * v - 100) + " Hz";
            return Num(100 * v - 4500) + " Hz";
        case FxRule::StepRate:
            // 0..78 gives 0.1..7.9 Hz and 79..108 gives 8..13.8 Hz. 109..115 gives 14..20 Hz.
            // 116..125 reads TempoNoteList entries 128..137.
            if (v <= 78) return DecimalText(0.1 + 0.1 * v) + " Hz";
            if (v <= 108) return DecimalText(8 + 0.2 * (v - 79)) + " Hz";
            if (v <= 115) return Num(v - 95) + " Hz";
            return Entry(lists.TempoNoteList, v + 12);
        // 0..79 gives 200..595 mS and 80..120 gives 600..1000 mS.
        case FxRule::TimeControl: return Num(v <= 79 ? 5 * v + 200 : 10 * v - 200) + " mS";
        case FxRule::GateTime: return Num(5 * v + 5) + " mS";
        case FxRule::KilohertzManual:
            // 0..25 gives 50..300 Hz and 26..49 gives 320..1010 Hz. 50..85 gives 1.1..8.1 kHz and
            // 86..100 gives 8.5..15.5 kHz.
            if (v <= 25) return Num(10 * v + 50) + " Hz";
            if (v <= 49) return Num(30 * v - 460) + " Hz";
            if (v <= 85) return DecimalText(1.1 + 0.2 * (v - 50)) + " kHz";
            return DecimalText(8.5 + 0.5 * (v - 86)) + " kHz";
        // 1001..1022 read RateNoteList entries 0..21.
        case FxRule::ChorusDelay: return v <= 1000 ? Num(v) + " mS" : Entry(lists.RateNoteList, v - 1001);
        case FxRule::ChorusFeedback: return Num(2 * v - 98) + " %";
        case FxRule::ChorusPhase: return Num(2 * v) + "º";
        case FxRule::HighCut: return v >= 20 ? "BYPASS" : Hertz(lists.HighDampFreqList, v);
        case FxRule::LowFreqDamp: return Hertz(lists.LowFreqList, v);
        case FxRule::HighFreqDamp: return Hertz(lists.HighFreqList, v);
        case FxRule::DampGain: return Num(v - 36) + "dB";
        case FxRule::ReverbCharacter: return Entry(lists.ReverbCharacterList, v);
    }
    // The switch names every enumerator, so only a rule value outside the enumeration gets here.
    return "";
}

}  // namespace melkora
