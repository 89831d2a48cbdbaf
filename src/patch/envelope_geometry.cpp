/*
 * Maps the pitch, filter and amplitude envelopes of a patch tone or a rhythm tone to their
 * parameter offsets, and turns an envelope into picture points and back. Each layout gives the
 * first time offset, the first level offset, the index of the first stored level and how many
 * levels are stored. Envelope reads and writes its times and levels through that layout. PointsOf
 * places seven points with an EnvelopeScale and SegmentsOf joins them. DragHandle turns a handle's
 * position in AreaScale back into offsets and values for a time and a level.
 */
#include "patch/envelope_geometry.h"

#include <algorithm>
#include <cmath>

namespace melkora {

namespace {

constexpr EnvelopeLayout PatchLayouts[] = {
    {63, 67, 0, 5, 1},   // pitch: T1..T4, L0..L4 (64 the centre)
    {85, 89, 0, 5, 0},   // filter: T1..T4, L0..L4
    {102, 106, 1, 3, 0}, // amplitude: T1..T4, L1..L3
};
constexpr EnvelopeLayout RhythmLayouts[] = {
    {153, 157, 0, 5, 1},  // pitch
    {173, 177, 0, 5, 0},  // filter
    {186, 190, 1, 3, 0},  // amplitude
};

int Step(double value, int lo, int hi) {
    // Rounds to the nearest step and holds the result to lo..hi: 12.5 gives 13, and -3 gives lo.
    return std::clamp(static_cast<int>(std::lround(value)), lo, hi);
}

}  // namespace

const EnvelopeLayout& LayoutOf(EnvelopeKind kind, EnvelopeOwner owner) {
    return (owner == EnvelopeOwner::RhythmTone ? RhythmLayouts : PatchLayouts)[static_cast<int>(kind)];
}

// Times are always four offsets in a row from firstTime; n outside 0..3 gives -1.
int Envelope::timeOffset(int n) const { return n >= 0 && n < 4 ? layout().firstTime + n : -1; }

int Envelope::levelOffset(int n) const {
    const EnvelopeLayout& l = layout();
    // Levels are stored only from firstLevelIndex on. For the patch amplitude (index 1, three
    // levels, first offset 106), n = 1 gives 106, and n = 0 or n = 4 gives -1.
    const int stored = n - l.firstLevelIndex;
    return stored >= 0 && stored < l.levelCount ? l.firstLevel + stored : -1;
}

bool Envelope::holds(int offset) const {
    const EnvelopeLayout& l = layout();
    return (offset >= l.firstTime && offset < l.firstTime + 4) ||
           (offset >= l.firstLevel && offset < l.firstLevel + l.levelCount);
}

bool Envelope::set(int offset, int value) {
    const EnvelopeLayout& l = layout();
    if (offset >= l.firstTime && offset < l.firstTime + 4) {
        times[offset - l.firstTime] = value;
        return true;
    }
    if (offset >= l.firstLevel && offset < l.firstLevel + l.levelCount) {
        // A level offset maps back to its level index, so offset 106 of the patch amplitude sets
        // levels[1].
        levels[offset - l.firstLevel + l.firstLevelIndex] = value;
        return true;
    }
    return false;
}

int Envelope::at(int offset) const {
    const EnvelopeLayout& l = layout();
    if (offset >= l.firstTime && offset < l.firstTime + 4) return times[offset - l.firstTime];
    if (offset >= l.firstLevel && offset < l.firstLevel + l.levelCount)
        return levels[offset - l.firstLevel + l.firstLevelIndex];
    return -1;
}

Envelope Envelope::FromTone(EnvelopeKind kind, std::span<const std::uint8_t> tone, EnvelopeOwner owner) {
    Envelope env;
    env.kind = kind;
    env.owner = owner;
    // Offsets past the end of the span read as 0, so a short tone block gives zero times and
    // levels.
    auto byte = [&](int offset) { return offset < static_cast<int>(tone.size()) ? tone[offset] : 0; };
    for (int n = 0; n < 4; ++n) env.times[n] = byte(env.timeOffset(n));
    for (int n = 0; n < 5; ++n)
        if (const int offset = env.levelOffset(n); offset >= 0) env.levels[n] = byte(offset);
    return env;
}

EnvelopeScale PictureScale(EnvelopeKind kind, EnvelopeOwner owner) {
    const bool patchPitch = kind == EnvelopeKind::Pitch && owner == EnvelopeOwner::PatchTone;
    // Only the patch pitch envelope gets 4.0 per level in this scale; every other envelope gets
    // 5.0.
    return {60, patchPitch ? 4.0 : 5.0, 790, 6, 470, 2955};
}

EnvelopePoints PointsOf(const Envelope& env, const EnvelopeScale& s) {
    auto y = [&](int level) { return s.bottom - s.perLevel * level; };
    const auto& t = env.times;
    std::array<int, 5> l = env.levels;
    // The amplitude picture always starts and ends at level 0, whatever is stored.
    if (env.kind == EnvelopeKind::Amplitude) l[0] = l[4] = 0;
    EnvelopePoints p;
    p[0] = {s.left, y(l[0])};
    // Each x adds perTime times the segment's time to the previous point's x. With times 10, 20
    // and 30, points 1..3 sit 10, 30 and 60 perTime steps right of the left edge.
    p[1] = {p[0].x + s.perTime * t[0], y(l[1])};
    p[2] = {p[1].x + s.perTime * t[1], y(l[2])};
    p[3] = {p[2].x + s.perTime * t[2], y(l[3])};
    // Point 4 ends the sustain: a fixed width at level 3's height. The release then takes time 4
    // down to level 4 at point 5.
    p[4] = {p[3].x + s.sustain, p[3].y};
    p[5] = {p[4].x + s.perTime * t[3], y(l[4])};
    // Point 6 carries the last level flat out to the right edge.
    p[6] = {s.right, p[5].y};
    return p;
}

EnvelopeSegments SegmentsOf(const Envelope& env, const EnvelopeScale& scale) {
    const EnvelopePoints p = PointsOf(env, scale);
    EnvelopeSegments s;
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = {p[i], p[i + 1]};
    // For a rhythm tone's amplitude, the last segment runs along the bottom from the left edge to
    // the right edge instead of the flat tail.
    if (env.kind == EnvelopeKind::Amplitude && env.owner == EnvelopeOwner::RhythmTone)
        s[5] = {{scale.left, scale.bottom}, {scale.right, scale.bottom}};
    return s;
}

EnvelopePoint HandlePoint(const EnvelopePoints& points, int handle) {
    // Handles 0..4 stand on points 0, 1, 2, 3 and 5; the sustain end, point 4, has no handle, and
    // any other handle number is clamped into 0..4.
    constexpr int Point[] = {0, 1, 2, 3, 5};
    return points[Point[std::clamp(handle, 0, 4)]];
}

bool HandleInUse(EnvelopeKind kind, int handle) {
    // The amplitude's start is fixed at level 0, so its handle 0 is not in use.
    return handle >= 0 && handle <= 4 && !(kind == EnvelopeKind::Amplitude && handle == 0);
}

EnvelopeDrag DragHandle(const Envelope& env, int handle, double x, double y) {
    EnvelopeDrag drag;
    if (!HandleInUse(env.kind, handle)) return drag;
    const EnvelopePoints p = PointsOf(env, AreaScale);
    if (handle > 0) {
        // Each time counts from where its segment starts; the release starts after the sustain.
        constexpr int SegmentStart[] = {0, 0, 1, 2, 4};
        drag.timeOffset = env.timeOffset(handle - 1);
        // The time is the x distance from the segment's start, rounded and held to 0..EnvelopeMax;
        // handle 4 measures from point 4, after the sustain.
        drag.time = Step(x - p[SegmentStart[handle]].x, 0, EnvelopeMax);
    }
    // The amplitude's release always ends at level 0: its handle 4 sets the time only.
    const bool level = !(env.kind == EnvelopeKind::Amplitude && handle == 4);
    if (level) {
        drag.levelOffset = env.levelOffset(handle);
        // y is measured up from the bottom and held between the layout's lowest level and
        // EnvelopeMax.
        drag.level = Step(AreaScale.bottom - y, env.layout().levelMin, EnvelopeMax);
    }
    return drag;
}

}  // namespace melkora
