#include "patch/ui/tmt_geometry.h"

#include <algorithm>
#include <cmath>

namespace melkora::tmt {

namespace {

// For each note of the octave: the white key at or below it, counted from C.
constexpr int WhiteBelow[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};

constexpr DiagramBox W(int tone, double column, double row) { return {'W', tone, column, row}; }
constexpr DiagramBox F(int tone, double column, double row) { return {'F', tone, column, row}; }
constexpr DiagramBox A(int tone, double column, double row) { return {'A', tone, column, row}; }
constexpr DiagramBox Mixer(char kind, double column) { return {kind, -1, column, 0.5}; }

// Both tones' waves meet in a booster or ring modulator that feeds the first
// tone's filter; the second tone's wave also runs through its own filter,
// either in parallel or after the first tone's amplifier.
constexpr Diagram WaveMix(char kind, bool stacked) {
    if (!stacked)
        return {{W(0, 0, 0), W(1, 0, 1), Mixer(kind, 1), F(0, 2, 0), A(0, 3, 0), F(1, 2, 1), A(1, 3, 1)}, 7,
                {{{0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, -1}, {1, 5}, {5, 6}, {6, -1}}}, 8};
    return {{W(0, 0, 0), W(1, 0, 1), Mixer(kind, 1), F(0, 2, 0), A(0, 3, 0), F(1, 4, 1), A(1, 5, 1)}, 7,
            {{{0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 5}, {5, 6}, {6, -1}}}, 8};
}

// The two tones run through their own filters and amplifiers and meet in a
// ring modulator; `secondDirect` also sends the second tone out unchanged.
constexpr Diagram AmpRing(bool secondDirect) {
    Diagram d{{W(0, 0, 0), F(0, 1, 0), A(0, 2, 0), W(1, 0, 1), F(1, 1, 1), A(1, 2, 1), Mixer('R', 3)}, 7,
              {{{0, 1}, {1, 2}, {2, 6}, {3, 4}, {4, 5}, {5, 6}, {6, -1}}}, 7};
    if (secondDirect) d.links[d.linkCount++] = {5, -1};
    return d;
}

// The first tone's amplifier is ring-modulated with the second tone's wave,
// and the result runs through the second tone's filter and amplifier;
// `firstDirect` also sends the first tone out.
constexpr Diagram WaveRing(bool firstDirect) {
    Diagram d{{W(0, 0, 0), F(0, 1, 0), A(0, 2, 0), W(1, 0, 1), Mixer('R', 3), F(1, 4, 0.5), A(1, 5, 0.5)}, 7,
              {{{0, 1}, {1, 2}, {2, 4}, {3, 4}, {4, 5}, {5, 6}, {6, -1}}}, 7};
    if (firstDirect) d.links[d.linkCount++] = {2, -1};
    return d;
}

constexpr Diagram Diagrams[StructureTypes] = {
    // 1: two independent tones.
    {{W(0, 0, 0), F(0, 1, 0), A(0, 2, 0), W(1, 0, 1), F(1, 1, 1), A(1, 2, 1)}, 6,
     {{{0, 1}, {1, 2}, {2, -1}, {3, 4}, {4, 5}, {5, -1}}}, 6},
    // 2: the first tone feeds the second tone's filter beside its wave.
    {{W(0, 0, 0), F(0, 1, 0), A(0, 2, 0), W(1, 0, 1), F(1, 3, 1), A(1, 4, 1)}, 6,
     {{{0, 1}, {1, 2}, {2, 4}, {3, 4}, {4, 5}, {5, -1}}}, 6},
    WaveMix('B', false), WaveMix('B', true), WaveMix('R', false), WaveMix('R', true),
    AmpRing(true), AmpRing(false), WaveRing(false), WaveRing(true),
};

}  // namespace

bool IsBlackKey(int key) {
    const int n = ((key % 12) + 12) % 12;
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

int WhiteKeyCount() {
    int count = 0;
    for (int k = 0; k < Keys; ++k) count += !IsBlackKey(k);
    return count;
}

double KeyLeft(int key, double whiteWidth) {
    const int white = key / 12 * 7 + WhiteBelow[key % 12];
    if (!IsBlackKey(key)) return white * whiteWidth;
    return (white + 1 - BlackShift) * whiteWidth;
}

double KeyWidth(int key, double whiteWidth) { return IsBlackKey(key) ? BlackWidth * whiteWidth : whiteWidth; }

int KeyAt(double x, double whiteWidth) {
    if (x < KeyLeft(0, whiteWidth)) return 0;
    for (int i = 0; i < Keys - 1; ++i)
        if (KeyLeft(i, whiteWidth) <= x && x < KeyLeft(i + 1, whiteWidth)) return i;
    return Keys - 1;
}

double VelocityScale(int pictureHeight) { return std::max(1, pictureHeight - 4) / 128.0; }

int VelocityAt(double y, double scale) {
    return std::clamp(static_cast<int>(std::lround(127.0 - y / scale)), 0, 127);
}

double VelocityTop(int velocity, double scale) { return scale * (127 - velocity); }

Grab HandleAt(double position, double lowerStart, double upperStart, double extent) {
    const bool upper = upperStart <= position && position < upperStart + extent;
    const bool lower = lowerStart <= position && position < lowerStart + extent;
    if (upper && lower) return Grab::Both;
    if (upper) return Grab::Upper;
    if (lower) return Grab::Lower;
    return Grab::None;
}

Grab ResolveBoth(int value, int lower, int upper) {
    if (value < lower) return Grab::Lower;
    if (value > upper) return Grab::Upper;
    return Grab::Both;
}

bool Accepts(const std::array<int, 8>& limits, int limit, int value) {
    if (limit < 0 || limit >= 8) return false;
    return limit % 2 == 0 ? value <= limits[limit + 1] : value >= limits[limit - 1];
}

const Diagram& StructureDiagram(int type) { return Diagrams[std::clamp(type, 0, StructureTypes - 1)]; }

}  // namespace melkora::tmt
