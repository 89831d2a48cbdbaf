// Geometry of the zone window's keyboard strips, free of any widget: where
// each of the 128 keys starts, which note a mouse position names, and which
// limit marker a press takes.
#pragma once

namespace melkora::zones {

constexpr int Keys = 128;
// Black keys sit this part of a white key left of the white key that follows them.
constexpr double BlackShift = 0.3;
constexpr double BlackWidth = 0.6;

bool IsBlackKey(int note);
// Left edge of key `note` on a strip whose white keys are `whiteWidth` wide;
// left edges grow with the note.
double KeyLeft(int note, double whiteWidth);
double KeyWidth(int note, double whiteWidth);
// Width of the whole strip (75 white keys).
double StripWidth(double whiteWidth);
// The note at `x`: key n (0..126) when its left edge <= x < key n + 1's left
// edge; left of the strip note 0; anywhere else 127.
int NoteAt(double x, double whiteWidth);

// A limit marker spans [left edge of its key, + markerWidth). A press on
// both (equal limits) takes the lower one in the upper half of the strip and
// the upper one in the lower half.
enum class Marker { None, Lower, Upper };
Marker MarkerAt(double x, bool topHalf, int lower, int upper, double whiteWidth, double markerWidth);

// Whether `note` may become the dragged limit: the lower limit never passes
// the upper one, nor the upper the lower one.
bool AcceptsLimit(Marker marker, int note, int lower, int upper);

}  // namespace melkora::zones
