/*
 * Tests how effect parameter values are packed into four-byte images and turned into display text.
 * Encode and Decode with Width::FxQuad are checked on fixed byte cases, and DecimalText is checked
 * on floating-point sums. MfxParamText is checked by multi-effect type and slot. Chorus and reverb
 * params are found with FindChorusParam or FindReverbParam, and their values are then rendered
 * through FxRuleText. Every text lookup uses the one ValueLists held by Lists(), and
 * ChorusDefaults is read back with the same FxQuad decoding.
 */
#include <gtest/gtest.h>

#include "catalogues/value_lists.h"
#include "effects/effect_params.h"
#include "effects/mfx_catalogue.h"
#include "ground/images.h"

using namespace melkora;

namespace {

// The function-local static is built on the first call and then shared by every test, so the value
// lists are constructed once rather than once per case.
const ValueLists& Lists() {
    static const ValueLists lists;
    return lists;
}

}  // namespace

// Each case is a leading 8 followed by three base-16 digits. For example, 1015 = 3*256 + 15*16 + 7
// gives 8, 3, 15, 7, and 104 = 6*16 + 8 gives 8, 0, 6, 8.
TEST(FourNibbleForm, WritesEightFirstAndReadsTheLowNibbles) {
    const struct {
        int value;
        std::uint8_t bytes[4];
    } cases[] = {{0, {8, 0, 0, 0}}, {1015, {8, 3, 15, 7}}, {4095, {8, 15, 15, 15}}, {104, {8, 0, 6, 8}}};
    for (const auto& c : cases) {
        const Encoded e = Encode(Width::FxQuad, c.value);
        // Comparing the first count bytes with a four-byte range also requires count to be 4,
        // since ranges of different lengths compare unequal.
        EXPECT_EQ(Bytes(e.bytes, e.bytes + e.count), Bytes(c.bytes, c.bytes + 4)) << c.value;
        // Reading is checked on the expected bytes rather than on e.bytes, so a decoding fault is
        // not hidden by a matching encoding fault.
        EXPECT_EQ(Decode(Width::FxQuad, c.bytes), c.value);
    }
    // The first byte is ignored on reading.
    const std::uint8_t other[] = {0, 3, 15, 7};
    EXPECT_EQ(Decode(Width::FxQuad, other), 1015);
}

// Sums such as 0.1 * 3 and 1.1 + 0.2 * 35 are not exact in binary, so these cases require rounding
// before trailing zeros are dropped. They also require 5.0 to lose its point and -0.0 to lose its
// sign.
TEST(DecimalText, FifteenDigitsWithoutTrailingZeros) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{3.5, "3.5"}, {5.0, "5"}, {0.05 + 0.05 * 2, "0.15"}, {0.1 * 3, "0.3"}, {-2.5, "-2.5"}, {-0.0, "0"},
                 {1.1 + 0.2 * 35, "8.1"}, {0.0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
}

// The texts of the MFX parameters, by type and slot, at the ends of their ranges.
TEST(MfxParamText, EdgeCasesOfTheRules) {
    // Every case must yield a result, the empty texts included. A value just past a rule's end
    // therefore gives an empty text, not a missing result. An example is type 45 slot 0, where
    // 1822 reads "Dbl N" and 1823 reads "".
    const struct {
        int type, slot, value;
        const char* text;
    } cases[] = {
        {45, 0, 1800, "1800 mS"}, {45, 0, 1801, "64th Tr"}, {45, 0, 1822, "Dbl N"}, {45, 0, 1823, ""},
        {16, 4, 115, "20 Hz"}, {16, 4, 116, "64th Tr"}, {16, 4, 0, "0.1 Hz"}, {16, 4, 79, "8 Hz"}, {16, 4, 125, "8th"},
        {19, 2, 69, "545 mS"}, {19, 2, 70, "550 mS"}, {19, 2, 116, "64th Tr"}, {19, 2, 0, "200 mS"},
        {4, 1, 126, ""}, {4, 1, 0, "0.05 Hz"}, {4, 1, 98, "4.95 Hz"}, {4, 1, 99, "5 Hz"}, {4, 1, 125, "10 Hz"},
        {60, 3, 0, "0 Hz"}, {60, 3, 200, "10 Hz"}, {60, 3, 201, "64th Tr"}, {60, 3, 222, "Dbl N"}, {60, 3, 223, ""},
        {89, 0, 0, "L180"}, {89, 0, 14, "L12"}, {89, 0, 15, "0"}, {89, 0, 16, "R12"}, {89, 0, 30, "R180"},
        {35, 8, 0, "D100-0W"}, {35, 8, 30, "D70-30W"}, {35, 8, 100, "D0-100W"},
        {22, 9, 0, "A100-0B"}, {22, 9, 100, "A0-100B"},
        {35, 6, 0, "-98%"}, {35, 6, 49, "0%"}, {35, 6, 98, "98%"},
        {9, 3, 2, "12dB"}, {55, 2, 2, "12 dB"}, {87, 12, 24, "24 dB"},
        {1, 5, 0, "0.5"}, {1, 5, 3, "4"}, {73, 6, 3, "4.0"}, {73, 6, 0, "0.5"},
        {1, 0, 1, "400 Hz"}, {1, 2, 0, "2000 Hz"}, {1, 2, 2, "8000 Hz"}, {1, 1, 0, "-15 dB"}, {1, 4, 16, "8000 Hz"},
        {4, 0, 19, "290 Hz"}, {4, 0, 20, "300 Hz"}, {4, 0, 55, "1000 Hz"}, {4, 0, 125, "8000 Hz"},
        {21, 0, 79, "595 mS"}, {21, 0, 80, "600 mS"}, {21, 0, 120, "1000 mS"}, {25, 2, 99, "500 mS"},
        {75, 6, 25, "300 Hz"}, {75, 6, 26, "320 Hz"}, {75, 6, 50, "1.1 kHz"}, {75, 6, 86, "8.5 kHz"}, {75, 6, 99, "15 kHz"},
        {17, 1, 126, "500 mS"}, {17, 1, 127, ""}, {28, 2, 127, "520 mS"}, {28, 2, 89, "39 mS"}, {28, 2, 90, "40 mS"},
        {11, 0, 55, "7.5 mS"}, {11, 0, 127, "104 mS"}, {11, 0, 128, ""},
        {11, 4, 0, "-20"}, {22, 1, 0, "-24 semi"}, {22, 3, 100, "100 cent"}, {59, 2, 60, "0 dB"},
        {12, 5, 90, "180°"}, {47, 1, 100, "100%"}, {2, 1, 64, "CNT"}, {2, 1, 0, "L64"},
        {17, 6, 17, "BYPASS"}, {17, 6, 16, "8000 Hz"}, {17, 6, 18, ""}, {41, 8, 1, "ON"}, {22, 0, 4, "5"},
        {78, 1, 13, "F U Z Z"}, {78, 1, 14, ""}, {52, 0, 15, "3 STACK"}, {78, 11, 15, "3-STACK"},
        {46, 1, 901, "64th Tr"}, {68, 1, 1500, "1500 mS"}, {67, 0, 3022, "Dbl N"},
        {61, 7, 10, "1 Hz"}, {84, 8, 15, "0 dB"},
    };
    for (const auto& c : cases) {
        // The result carries both the text and the value that is kept. The next test shows these
        // two can differ from the value passed in.
        const auto shown = MfxParamText(c.type, c.slot, c.value, Lists());
        ASSERT_TRUE(shown) << c.type << " " << c.slot;
        EXPECT_EQ(shown->text, c.text) << c.type << " " << c.slot << " " << c.value;
        // None of these cases falls under a rule that replaces 0, so the kept value equals the
        // input.
        EXPECT_EQ(shown->value, c.value);
    }
}

// Under "sync rate from 1" and "fine sync rate from 1" a 0 becomes 1; under
// plain "sync rate" it stays.
TEST(MfxParamText, ZeroKeptAsOneUnderTheRulesFromOne) {
    // Here kept is the value the result reports when 0 is passed in; the text is shown alongside
    // it.
    const struct {
        int type, slot;
        const char* text;
        int kept;
    } cases[] = {{89, 1, "0.05 Hz", 1}, {61, 7, "0.1 Hz", 1}, {60, 3, "0 Hz", 0}};
    for (const auto& c : cases) {
        const auto shown = MfxParamText(c.type, c.slot, 0, Lists());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text, c.text) << c.type;
        EXPECT_EQ(shown->value, c.kept) << c.type;
    }
}

// No result comes back for a slot the type's layout lacks, or for type numbers 0, 91 and -1,
// whatever the value.
TEST(MfxParamText, NothingForASlotTheTypeDoesNotList) {
    for (auto [type, slot] : {std::pair{14, 6}, {75, 0}, {0, 0}, {1, 11}, {91, 0}, {-1, 0}})
        EXPECT_FALSE(MfxParamText(type, slot, 10, Lists())) << type << " " << slot;
}

// FxRuleText renders a value by the found param's rule and word list. For example, Delay control 0
// shows 1000 as "1000 mS" but 1005 as "n5". On control 2, 1022 reads "n22" and 1023 is past the
// range.
TEST(ChorusAndReverbTexts, ByTypeAndControl) {
    const struct {
        bool chorus;
        int type, control, value;
        const char* text;
    } cases[] = {
        {true, chorus::Delay, 0, 1005, "n5"}, {true, chorus::Delay, 0, 1000, "1000 mS"},
        {true, chorus::Delay, 1, 1001, "n1"}, {true, chorus::Delay, 2, 1022, "n22"}, {true, chorus::Delay, 2, 1023, ""},
        {true, chorus::Chorus, 2, 55, "7.5 mS"}, {true, chorus::Chorus, 2, 100, "50 mS"},
        {true, chorus::Chorus, 2, 125, "100 mS"}, {true, chorus::Chorus, 2, 7, "0.7 mS"},
        {true, chorus::Chorus, 0, 0, "0.05 Hz"}, {true, chorus::Chorus, 0, 99, "5 Hz"}, {true, chorus::Chorus, 0, 125, "10 Hz"},
        {true, chorus::Chorus, 4, 90, "180º"}, {true, chorus::Chorus, 5, 2, "HPF"}, {true, chorus::Chorus, 6, 16, "8000 Hz"},
        {true, chorus::Delay, 3, 0, "-98 %"}, {true, chorus::Delay, 7, 17, "BYPASS"}, {true, chorus::Delay, 7, 0, "200 Hz"},
        {false, reverb::SrvHall, 7, 36, "0dB"}, {false, reverb::SrvHall, 7, 0, "-36dB"},
        {false, reverb::SrvRoom, 0, 55, "7.5 mS"}, {false, reverb::SrvPlate, 2, 0, "1"},
        {false, reverb::SrvPlate, 3, 20, "BYPASS"}, {false, reverb::SrvPlate, 3, 0, "160 Hz"},
        {false, reverb::SrvPlate, 3, 19, "12500 Hz"}, {false, reverb::SrvRoom, 6, 19, "4000 Hz"},
        {false, reverb::SrvRoom, 8, 5, "12500 Hz"}, {false, reverb::SrvRoom, 9, 30, "-6dB"},
        {false, reverb::Reverb, 0, 7, "PAN-DELAY"}, {false, reverb::Reverb, 2, 17, "BYPASS"}, {false, reverb::Reverb, 2, 16, "8000 Hz"},
    };
    for (const auto& c : cases) {
        const FxParam* p = c.chorus ? FindChorusParam(c.type, c.control) : FindReverbParam(c.type, c.control);
        // ASSERT ends the test on a missing param, so p is never dereferenced as null in the next
        // line.
        ASSERT_NE(p, nullptr) << c.type << " " << c.control;
        EXPECT_EQ(FxRuleText(p->rule, c.value, p->words, Lists()), c.text) << c.type << " " << c.control << " " << c.value;
    }
}

// Controls are window positions and slots are stored positions, and each chorus type has its own
// mapping. For example, Delay control 0 is slot 2, and slot 2 maps back to control 0. Off maps
// every control to -1.
TEST(ChorusAndReverbTexts, ControlsAndSlots) {
    const int chorusSlots[] = {0, 1, 2, 3, 6, 4, 5, 7};
    const int delaySlots[] = {2, 0, 1, 3, 7, 5, 6, 4};
    for (int c = 0; c < ChorusControls; ++c) {
        EXPECT_EQ(ChorusSlot(chorus::Chorus, c), chorusSlots[c]);
        EXPECT_EQ(ChorusSlot(chorus::Delay, c), delaySlots[c]);
        // delaySlots holds each of 0..7 once, so ChorusControl must be the exact inverse of
        // ChorusSlot for Delay.
        EXPECT_EQ(ChorusControl(chorus::Delay, delaySlots[c]), c);
        EXPECT_EQ(ChorusSlot(chorus::Off, c), -1);
    }
    // Chorus control 7 has slot 7 above but no param, so having a slot does not imply the control
    // is shown.
    EXPECT_EQ(FindChorusParam(chorus::Chorus, 7), nullptr);  // hidden
    EXPECT_EQ(ChorusControl(chorus::Delay, 8), -1);
    EXPECT_EQ(FindReverbParam(reverb::Reverb, 4), nullptr);
    EXPECT_EQ(FindReverbParam(reverb::Off, 0), nullptr);
    // The reverb window's SRV maxima.
    const int srvMax[] = {125, 127, 7, 20, 127, 127, 19, 36, 5, 36};
    // The result is dereferenced unchecked, so every SrvPlate control below ReverbControls must
    // have a param. hi is that param's upper limit.
    for (int s = 0; s < ReverbControls; ++s) EXPECT_EQ(FindReverbParam(reverb::SrvPlate, s)->hi, srvMax[s]) << s;
}

// The defaults are four-byte FxQuad groups, one per slot, with slot s starting at byte 4*s.
// Delay's slot 7 therefore sits at bytes 28..31 and decodes to 104. Off's first byte is the
// leading 8 that Encode writes.
TEST(ChorusDefaults, TheTypesTables) {
    const auto delay = ChorusDefaults(chorus::Delay);
    EXPECT_EQ(Bytes(delay.begin(), delay.begin() + 8), (Bytes{8, 3, 15, 7, 8, 3, 15, 4}));  // 1015, 1012
    EXPECT_EQ(Decode(Width::FxQuad, std::span(delay).subspan(4 * 7, 4)), 104);
    const auto chorusBytes = ChorusDefaults(chorus::Chorus);
    const int expected[] = {72, 20, 65, 0, 0, 7, 90, 0, 0, 0, 0, 0};
    for (int s = 0; s < ChorusSlots; ++s) EXPECT_EQ(Decode(Width::FxQuad, std::span(chorusBytes).subspan(4 * s, 4)), expected[s]);
    EXPECT_EQ(ChorusDefaults(chorus::Off)[0], 8);
}
