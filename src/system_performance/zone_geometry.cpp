/*
 * Maps notes to x positions on a keyboard strip and maps x positions back to notes, measured in
 * white-key widths and free of any widget. Every position comes from WhitesBefore, so KeyLeft,
 * StripWidth and NoteAt all depend on it. MarkerAt decides which limit marker a press hits, and
 * AcceptsLimit decides which notes a dragged limit may take.
 */
#include "system_performance/zone_geometry.h"

namespace melkora::zones {

namespace {
// White keys before note `note` (in the strip from note 0).
int WhitesBefore(int note) {
    int whites = 0;
    // A linear count, so NoteAt, which calls KeyLeft twice for each note it tries, does quadratic
    // work over the 128 keys.
    for (int n = 0; n < note; ++n) whites += !IsBlackKey(n);
    return whites;
}
}  // namespace

bool IsBlackKey(int note) {
    switch (note % 12) {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}

double KeyLeft(int note, double whiteWidth) {
    const int whites = WhitesBefore(note);
    // Example with width 8: note 1 has one white key before it and starts at (1 - 0.3) * 8 = 5.6,
    // while note 2 starts at 8.
    return IsBlackKey(note) ? (whites - BlackShift) * whiteWidth : whites * whiteWidth;
}

double KeyWidth(int note, double whiteWidth) { return IsBlackKey(note) ? BlackWidth * whiteWidth : whiteWidth; }

double StripWidth(double whiteWidth) { return WhitesBefore(Keys) * whiteWidth; }

int NoteAt(double x, double whiteWidth) {
    if (x < 0) return 0;
    for (int n = 0; n < Keys - 1; ++n)
        if (KeyLeft(n, whiteWidth) <= x && x < KeyLeft(n + 1, whiteWidth)) return n;
    return Keys - 1;
}

Marker MarkerAt(double x, bool topHalf, int lower, int upper, double whiteWidth, double markerWidth) {
    auto on = [&](int note) {
        const double left = KeyLeft(note, whiteWidth);
        return left <= x && x < left + markerWidth;
    };
    const bool onLower = on(lower), onUpper = on(upper);
    if (onLower && onUpper) return topHalf ? Marker::Lower : Marker::Upper;
    if (onLower) return Marker::Lower;
    if (onUpper) return Marker::Upper;
    return Marker::None;
}

bool AcceptsLimit(Marker marker, int note, int lower, int upper) {
    if (marker == Marker::Lower) return note <= upper;
    if (marker == Marker::Upper) return note >= lower;
    return false;
}

}  // namespace melkora::zones
