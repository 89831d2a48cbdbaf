/*
 * Checks the envelope geometry: reading an envelope's four times and five levels from a tone's
 * bytes, writing single values back by offset, turning an envelope into drawn points and segments
 * at the area or picture scale, and turning a dragged handle back into a time and a level. Make
 * builds envelopes directly, so the drawing and drag tests need no tone bytes. Xs and Ys split a
 * point list into coordinate rows that compare in one step. Patch tones and rhythm tones are each
 * checked for their own offsets and picture scales.
 */
#include <gtest/gtest.h>

#include <vector>

#include "patch/envelope_geometry.h"
#include "patch/patch_params.h"

using namespace melkora;

namespace {

// Only kind, times and levels are set; the rhythm tests set the owner afterwards.
Envelope Make(EnvelopeKind kind, std::array<int, 4> times, std::array<int, 5> levels) {
    Envelope env;
    env.kind = kind;
    env.times = times;
    env.levels = levels;
    return env;
}

// Comparing whole rows makes a failure print every coordinate of the picture at once.
std::vector<double> Xs(const EnvelopePoints& p) {
    std::vector<double> out;
    for (const EnvelopePoint& q : p) out.push_back(q.x);
    return out;
}
std::vector<double> Ys(const EnvelopePoints& p) {
    std::vector<double> out;
    for (const EnvelopePoint& q : p) out.push_back(q.y);
    return out;
}

}  // namespace

// Each byte of the tone holds its own offset, so a table read from the wrong
// offset shows at once.
TEST(EnvelopeTable, LoadsTimesAndLevelsFromTheirToneOffsets) {
    std::vector<std::uint8_t> tone(PatchToneSize);
    // Each byte equals its offset, so every expected time or level is simply the offset it was
    // read from, e.g. the pitch T1 comes back as 63.
    for (int i = 0; i < PatchToneSize; ++i) tone[i] = static_cast<std::uint8_t>(i);
    const struct {
        EnvelopeKind kind;
        std::array<int, 4> times;
        std::array<int, 5> levels;
    } cases[] = {
        {EnvelopeKind::Pitch, {63, 64, 65, 66}, {67, 68, 69, 70, 71}},
        {EnvelopeKind::Filter, {85, 86, 87, 88}, {89, 90, 91, 92, 93}},
        {EnvelopeKind::Amplitude, {102, 103, 104, 105}, {0, 106, 107, 108, 0}},  // starts and ends at 0
    };
    for (const auto& c : cases) {
        // With no owner argument the patch tone layout is read; the rhythm test passes
        // EnvelopeOwner::RhythmTone explicitly.
        const Envelope env = Envelope::FromTone(c.kind, tone);
        EXPECT_EQ(env.times, c.times) << static_cast<int>(c.kind);
        EXPECT_EQ(env.levels, c.levels) << static_cast<int>(c.kind);
        // Every loaded value goes back to the offset it came from.
        for (int n = 0; n < 4; ++n) EXPECT_EQ(env.at(env.timeOffset(n)), c.times[n]);
    }
}

TEST(EnvelopeTable, TakesOnlyItsOwnOffsets) {
    // set accepts only offsets this kind stores: the amplitude's times are 102..105 and its levels
    // L1..L3 are 106..108. Any other offset is refused, and at reports -1 for it.
    Envelope amp = Make(EnvelopeKind::Amplitude, {}, {});
    EXPECT_TRUE(amp.set(107, 90));
    EXPECT_EQ(amp.levels[2], 90);
    EXPECT_TRUE(amp.set(105, 12));
    EXPECT_EQ(amp.times[3], 12);
    // The pitch's levels, the amplitude's neighbours and the bias are not the amplitude's.
    for (int offset : {67, 101, 109, 94}) {
        EXPECT_FALSE(amp.set(offset, 5)) << offset;
        EXPECT_EQ(amp.at(offset), -1) << offset;
    }
    // The amplitude has no stored L0 or L4, so their level offsets are -1, while the pitch's L0 is
    // at 67.
    EXPECT_EQ(amp.levelOffset(0), -1);
    EXPECT_EQ(amp.levelOffset(4), -1);
    EXPECT_EQ(Make(EnvelopeKind::Pitch, {}, {}).levelOffset(0), 67);
    EXPECT_EQ(amp.levels, (std::array<int, 5>{0, 0, 90, 0, 0}));
}

// Points run start, end of T1, end of T2, end of T3, end of a fixed 100-step sustain, end of the
// release, then x 626 at the release level. Example: times 10, 20, 30, 40 give x 0, 10, 30, 60,
// 160, 200, 626, and y is 127 minus the level, so level 64 sits at y 63.
TEST(EnvelopeDrawing, SegmentsInTheArea) {
    const struct {
        const char* what;
        Envelope env;
        std::vector<double> xs, ys;
    } cases[] = {
        {"centred pitch levels draw one flat line at y 63",
         Make(EnvelopeKind::Pitch, {10, 20, 30, 40}, {64, 64, 64, 64, 64}),
         {0, 10, 30, 60, 160, 200, 626}, {63, 63, 63, 63, 63, 63, 63}},
        {"longest times: sustain from 381, release ending at 608",
         Make(EnvelopeKind::Filter, {127, 127, 127, 127}, {0, 127, 100, 50, 0}),
         {0, 127, 254, 381, 481, 608, 626}, {127, 0, 27, 77, 77, 127, 127}},
        {"zero times stack the first points on the left edge",
         Make(EnvelopeKind::Filter, {0, 0, 0, 0}, {127, 127, 127, 127, 127}),
         {0, 0, 0, 0, 100, 100, 626}, {0, 0, 0, 0, 0, 0, 0}},
        {"the amplitude starts and ends at the bottom edge whatever its table holds there",
         Make(EnvelopeKind::Amplitude, {5, 6, 7, 8}, {99, 127, 127, 127, 99}),
         {0, 5, 11, 18, 118, 126, 626}, {127, 0, 0, 0, 0, 127, 127}},
    };
    for (const auto& c : cases) {
        const EnvelopePoints p = PointsOf(c.env, AreaScale);
        EXPECT_EQ(Xs(p), c.xs) << c.what;
        EXPECT_EQ(Ys(p), c.ys) << c.what;
    }
}

// Pictures start at x 60. The pitch takes 4 twips per time step and the others 5, with 470 twips
// of sustain. Six twips per level step are measured down from y 28 at level 127, so pitch level 64
// lands at 28 + 63 * 6 = 406.
TEST(EnvelopeDrawing, SmallPicturesUseTheirOwnScale) {
    const struct {
        const char* what;
        Envelope env;
        std::vector<double> xs, ys;
    } cases[] = {
        {"pitch: four twips a time step", Make(EnvelopeKind::Pitch, {10, 20, 30, 40}, {64, 127, 1, 64, 64}),
         {60, 100, 180, 300, 770, 930, 2955}, {406, 28, 784, 406, 406, 406, 406}},
        {"filter: five twips a time step", Make(EnvelopeKind::Filter, {127, 127, 127, 127}, {0, 127, 0, 127, 0}),
         {60, 695, 1330, 1965, 2435, 3070, 2955}, {790, 28, 790, 28, 28, 790, 790}},
        {"amplitude from level 0", Make(EnvelopeKind::Amplitude, {1, 1, 1, 1}, {0, 100, 100, 100, 0}),
         {60, 65, 70, 75, 545, 550, 2955}, {790, 190, 190, 190, 190, 790, 790}},
    };
    // The filter's release ends at 3070, yet the last point stays at 2955, so the final point does
    // not follow the release end.
    for (const auto& c : cases) {
        const EnvelopePoints p = PointsOf(c.env, PictureScale(c.env.kind));
        EXPECT_EQ(Xs(p), c.xs) << c.what;
        EXPECT_EQ(Ys(p), c.ys) << c.what;
    }
}

TEST(EnvelopeDrawing, HandlesSitOnTheirPoints) {
    const Envelope env = Make(EnvelopeKind::Pitch, {10, 20, 30, 40}, {1, 2, 3, 4, 5});
    const EnvelopePoints p = PointsOf(env, AreaScale);
    // Handles 0 to 3 sit on points 0 to 3. Handle 4 sits on point 5, because point 4 is the
    // sustain's end and carries no value of its own.
    EXPECT_EQ(HandlePoint(p, 0), p[0]);
    EXPECT_EQ(HandlePoint(p, 1), p[1]);
    EXPECT_EQ(HandlePoint(p, 3), p[3]);
    EXPECT_EQ(HandlePoint(p, 4), p[5]);  // the release's end, not the sustain's
    // The amplitude's L0 is fixed at 0, so it has no handle 0. Its handle 4 still exists to set
    // T4.
    EXPECT_FALSE(HandleInUse(EnvelopeKind::Amplitude, 0));
    EXPECT_TRUE(HandleInUse(EnvelopeKind::Amplitude, 4));
    EXPECT_TRUE(HandleInUse(EnvelopeKind::Pitch, 0));
}

TEST(EnvelopeDrag, HandlesSetTheirValuesHeldToTheSlidersRange) {
    // T1 = 40, T2 = 20, T3 = 30: segment 0 ends at 40, segment 1 at 60, the sustain at 190.
    const Envelope pitch = Make(EnvelopeKind::Pitch, {40, 20, 30, 50}, {64, 64, 64, 64, 64});
    const Envelope filter = Make(EnvelopeKind::Filter, {40, 20, 30, 50}, {0, 0, 0, 0, 0});
    const Envelope amp = Make(EnvelopeKind::Amplitude, {40, 20, 30, 50}, {0, 0, 0, 0, 0});
    const Envelope longest = Make(EnvelopeKind::Filter, {127, 127, 127, 127}, {0, 0, 0, 0, 0});
    const struct {
        const char* what;
        const Envelope& env;
        int handle;
        double x, y;
        int timeOffset, time, levelOffset, level;
    } cases[] = {
        {"handle 0 above the area: L0 127", pitch, 0, 0, -5, -1, 0, 67, 127},
        {"handle 0 below the area: the pitch's lowest level 1", pitch, 0, 0, 200, -1, 0, 67, 1},
        {"handle 0 below the area: filter level 0", filter, 0, 0, 200, -1, 0, 89, 0},
        {"handle 0 inside", filter, 0, 300, 27, -1, 0, 89, 100},
        {"handle 1 inside", filter, 1, 50, 27, 85, 50, 90, 100},
        {"handle 1 left of the area: T1 0", filter, 1, -10, 27, 85, 0, 90, 100},
        {"handle 1 right past 127: T1 127", filter, 1, 300, 27, 85, 127, 90, 100},
        {"handle 1 on the bottom edge", filter, 1, 5, 127, 85, 5, 90, 0},
        {"handle 2 left of the end of segment 0: T2 0", pitch, 2, 30, 63, 64, 0, 69, 64},
        {"handle 2 one step past segment 0", pitch, 2, 41, 63, 64, 1, 69, 64},
        {"handle 2 126 steps past segment 0", pitch, 2, 166, 63, 64, 126, 69, 64},
        {"handle 2 far right: T2 127", pitch, 2, 400, 63, 64, 127, 69, 64},
        {"handle 3 counts from the end of segment 1", filter, 3, 70, 0, 87, 10, 92, 127},
        {"handle 4 counts from the end of the sustain", longest, 4, 500, 60, 88, 19, 93, 67},
        {"handle 4 at the release's longest end", longest, 4, 608, 60, 88, 127, 93, 67},
        {"handle 4 left of the sustain's end: T4 0", longest, 4, 300, 60, 88, 0, 93, 67},
        {"amplitude handle 2 sets L2", amp, 2, 50, 27, 103, 10, 107, 100},
        {"amplitude handle 4 sets only T4", amp, 4, 200, 27, 105, 10, -1, 0},
        {"amplitude has no handle 0", amp, 0, 0, 27, -1, 0, -1, 0},
        {"half steps round to the nearest", filter, 1, 10.5, 63.5, 85, 11, 90, 64},
    };
    for (const auto& c : cases) {
        // An offset of -1 means this handle does not set that value.
        const EnvelopeDrag d = DragHandle(c.env, c.handle, c.x, c.y);
        EXPECT_EQ(d.timeOffset, c.timeOffset) << c.what;
        // The value is only compared where an offset exists, since a missing offset leaves it
        // meaningless.
        if (c.timeOffset >= 0) {
            EXPECT_EQ(d.time, c.time) << c.what;
        }
        EXPECT_EQ(d.levelOffset, c.levelOffset) << c.what;
        if (c.levelOffset >= 0) {
            EXPECT_EQ(d.level, c.level) << c.what;
        }
    }
}

TEST(EnvelopeDrawing, RhythmTonesStoreAndDrawTheirOwnWay) {
    // The rhythm tone keeps its envelopes at 153.., 173.. and 186..; the patch tone at 63.., 85.., 102...
    std::vector<std::uint8_t> tone(193, 0);
    const struct {
        EnvelopeKind kind;
        int firstTime, lastLevel;
    } layouts[] = {{EnvelopeKind::Pitch, 153, 161}, {EnvelopeKind::Filter, 173, 181}, {EnvelopeKind::Amplitude, 186, 192}};
    // The rhythm amplitude holds four times at 186..189 and three levels ending at 192. The pitch
    // and filter each hold four times and five levels.
    for (const auto& l : layouts) {
        tone[l.firstTime] = 11;
        tone[l.lastLevel] = 22;
        const Envelope env = Envelope::FromTone(l.kind, tone, EnvelopeOwner::RhythmTone);
        EXPECT_EQ(env.times[0], 11);
        EXPECT_EQ(env.at(l.lastLevel), 22);
        EXPECT_EQ(env.timeOffset(1), l.firstTime + 1);
        // An offset 90 below the first time is not held by the rhythm envelope.
        EXPECT_FALSE(env.holds(l.firstTime - 90));
    }
    // T1 = 10: the rhythm pitch picture's first segment is 50 twips long, the patch tone's 40.
    const struct {
        EnvelopeOwner owner;
        double length;
    } pictures[] = {{EnvelopeOwner::RhythmTone, 50}, {EnvelopeOwner::PatchTone, 40}};
    // With T1 = 10, a 50-twip first segment means 5 twips per step for the rhythm pitch, against 4
    // for the patch pitch.
    for (const auto& p : pictures) {
        Envelope env = Make(EnvelopeKind::Pitch, {10, 0, 0, 0}, {64, 64, 64, 64, 64});
        env.owner = p.owner;
        const EnvelopePoints points = PointsOf(env, PictureScale(env.kind, env.owner));
        EXPECT_EQ(points[1].x - points[0].x, p.length);
    }
}

TEST(EnvelopeDrawing, TheRhythmAmplitudeEndsOnTheFullWidthBaseline) {
    const struct {
        EnvelopeKind kind;
        EnvelopeOwner owner;
        EnvelopeSegment last;
    } cases[] = {
        {EnvelopeKind::Amplitude, EnvelopeOwner::RhythmTone, {{0, 127}, {626, 127}}},
        {EnvelopeKind::Amplitude, EnvelopeOwner::PatchTone, {{30 + 20 + 20 + 100 + 5, 127}, {626, 127}}},
        {EnvelopeKind::Filter, EnvelopeOwner::RhythmTone, {{30 + 20 + 20 + 100 + 5, 117}, {626, 117}}},
    };
    // Times 30, 20, 20, 5 put the release end at 30 + 20 + 20 + 100 + 5 = 175. L4 = 10 puts the
    // filter's tail at y 117.
    for (const auto& c : cases) {
        Envelope env = Make(c.kind, {30, 20, 20, 5}, {0, 100, 90, 80, 10});
        env.owner = c.owner;
        // Segments 0 to 4 join points 0 to 5 in turn. Segment 5 is the tail to x 626, which for
        // the rhythm amplitude spans the whole width from x 0.
        const EnvelopeSegments s = SegmentsOf(env, AreaScale);
        EXPECT_EQ(s[5].from, c.last.from);
        EXPECT_EQ(s[5].to, c.last.to);
        EXPECT_EQ(s[0].from, PointsOf(env, AreaScale)[0]);
        EXPECT_EQ(s[4].to, PointsOf(env, AreaScale)[5]);
    }
}
