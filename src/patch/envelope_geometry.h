// The three envelopes of a tone (pitch, filter, amplitude) as line graphs:
// where their times and levels lie in the tone, the points of the six
// segments in a graph's coordinates, and the values a dragged handle sets.
// Plain functions, so the drawing and the clamping can be checked without
// any window.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace melkora {

enum class EnvelopeKind { Pitch, Filter, Amplitude };
// Whose envelopes: a patch tone's (137 bytes) or a rhythm tone's (193 bytes).
// They differ in where the tone stores them and in the small pictures.
enum class EnvelopeOwner { PatchTone, RhythmTone };

// Where an envelope's times T1..T4 and levels lie in the tone.
struct EnvelopeLayout {
    int firstTime;        // tone offset of T1 (T2..T4 follow)
    int firstLevel;       // tone offset of the first stored level
    int firstLevelIndex;  // which of L0..L4 that is (the amplitude stores L1..L3)
    int levelCount;       // stored levels
    int levelMin;         // lowest level the sliders offer (the pitch's 1)
};
const EnvelopeLayout& LayoutOf(EnvelopeKind kind, EnvelopeOwner owner = EnvelopeOwner::PatchTone);

constexpr int EnvelopeMax = 127;  // every time and level ends here

// The envelope table: T1..T4 and L0..L4. The amplitude keeps L0 = L4 = 0.
struct Envelope {
    EnvelopeKind kind = EnvelopeKind::Pitch;
    std::array<int, 4> times{};
    std::array<int, 5> levels{};
    EnvelopeOwner owner = EnvelopeOwner::PatchTone;

    // Loads the table from the tone's bytes (a short tone counts its missing bytes as 0).
    static Envelope FromTone(EnvelopeKind kind, std::span<const std::uint8_t> tone,
                             EnvelopeOwner owner = EnvelopeOwner::PatchTone);
    const EnvelopeLayout& layout() const { return LayoutOf(kind, owner); }
    // Tone offset of time n (0..3) / level n (0..4); -1 where the tone stores none.
    int timeOffset(int n) const;
    int levelOffset(int n) const;
    // Takes a time or level by its tone offset; false for any other offset.
    bool set(int offset, int value);
    // The time or level at a tone offset; -1 for any other offset.
    int at(int offset) const;
    // True when `offset` is one of the envelope's times or levels.
    bool holds(int offset) const;
};

// How a graph lays the envelope out: x = left + perTime x time; y = bottom -
// perLevel x level; the sustain is a fixed length and the last segment runs
// to `right`.
struct EnvelopeScale {
    double left, perTime, bottom, perLevel, sustain, right;
};
// The editors' drawing area, in its own units: y = 127 - level.
constexpr EnvelopeScale AreaScale{0, 1, 127, 1, 100, 626};
// The small pictures of the tone overviews, in twips: the patch tone's
// pitch takes 4 twips per time step, every other envelope 5.
EnvelopeScale PictureScale(EnvelopeKind kind, EnvelopeOwner owner = EnvelopeOwner::PatchTone);
// The size of a small picture (twips), with room around its segments.
constexpr double PictureWidth = 3015, PictureHeight = 850;

struct EnvelopePoint {
    double x = 0, y = 0;
    bool operator==(const EnvelopePoint&) const = default;
};
// The seven points that join the six segments: the start, the ends of
// attack (T1), T2 and T3, the end of the sustain, the end of the release
// (T4) and the right edge.
using EnvelopePoints = std::array<EnvelopePoint, 7>;
EnvelopePoints PointsOf(const Envelope& env, const EnvelopeScale& scale);

// The six segments a graph draws, each from a point to a point: the lines
// between the seven points, except that a rhythm tone's amplitude graph lays
// its last segment on level 0 across the whole width.
struct EnvelopeSegment {
    EnvelopePoint from, to;
};
using EnvelopeSegments = std::array<EnvelopeSegment, 6>;
EnvelopeSegments SegmentsOf(const Envelope& env, const EnvelopeScale& scale);

// The point handle h (0..4) sits at: 0 the start, 1..3 the ends of the
// first three segments, 4 the end of the release.
EnvelopePoint HandlePoint(const EnvelopePoints& points, int handle);
// Handle 0 moves L0; the amplitude's curve starts at level 0, so it has no handle 0.
bool HandleInUse(EnvelopeKind kind, int handle);

// What dragging a handle to (x, y) of the drawing area sets: a time and a
// level by tone offset (-1: none). Times count from the start of the
// handle's segment; every value is rounded to the nearest step and held to
// its slider's range, so a drag past any edge stops at the edge.
struct EnvelopeDrag {
    int timeOffset = -1, time = 0;
    int levelOffset = -1, level = 0;
};
EnvelopeDrag DragHandle(const Envelope& env, int handle, double x, double y);

}  // namespace melkora
