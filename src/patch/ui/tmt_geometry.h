// Geometry of the tone mix table pictures, free of any widget: where the 128
// key pictures sit, which key or velocity a mouse position means, where the
// range handles go and which dragged limits are accepted.
#pragma once

#include <array>

namespace melkora::tmt {

constexpr int Keys = 128;
// Black keys are this part of a white key wide and sit this far left of the
// white key that follows them.
constexpr double BlackWidth = 0.6;
constexpr double BlackShift = 0.3;

bool IsBlackKey(int key);
// Number of white keys among keys 0..127.
int WhiteKeyCount();
// Left edge and width of key `key`'s picture on a keyboard whose white keys
// are `whiteWidth` wide. Left edges grow with the key number.
double KeyLeft(int key, double whiteWidth);
double KeyWidth(int key, double whiteWidth);
// The key at `x`: positions left of the keyboard count as key 0; otherwise
// the first key whose picture starts at or before x and whose successor
// starts after it; past the last start, 127.
int KeyAt(double x, double whiteWidth);

// Velocity picture: `scale` pixels per velocity step, velocity 127 at the top.
double VelocityScale(int pictureHeight);
int VelocityAt(double y, double scale);
double VelocityTop(int velocity, double scale);

// Which handle a press at `position` (x of the key strip, y of the velocity
// strip) takes. Each handle spans [start, start + extent). The upper handle is
// tested first; a position on both overlapping handles takes both, and the
// first move away decides (see ResolveBoth).
enum class Grab { None, Lower, Upper, Both };
Grab HandleAt(double position, double lowerStart, double upperStart, double extent);
// Both handles taken: a value below the lower limit takes the lower one, one
// above the upper limit the upper one; anything between takes neither yet.
Grab ResolveBoth(int value, int lower, int upper);

// Limit 2t is tone t's lower, 2t + 1 its upper limit. A lower limit is
// accepted only at or below the upper one, an upper limit only at or above
// the lower one.
bool Accepts(const std::array<int, 8>& limits, int limit, int value);

// Structure diagrams: a few boxes joined by lines, one picture per structure
// type 0..9. Boxes sit on a grid of columns and rows (row 0.5 between the two
// tones); `tone` is 0 or 1 for the first or second tone of the pair, -1 for a
// box shared by both.
struct DiagramBox {
    char kind;  // 'W' wave, 'F' filter, 'A' amplifier, 'B' booster, 'R' ring modulator
    int tone;
    double column, row;
};
struct DiagramLink {
    int from, to;  // box indexes; to = -1: the output at the right edge
};
struct Diagram {
    std::array<DiagramBox, 8> boxes;
    int boxCount;
    std::array<DiagramLink, 12> links;
    int linkCount;
};
constexpr int StructureTypes = 10;
const Diagram& StructureDiagram(int type);

}  // namespace melkora::tmt
