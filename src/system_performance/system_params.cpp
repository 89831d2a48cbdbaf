/*
 * Defines the row tables of the system common block and the scale tune block, and publishes them
 * as the two block kinds the edit path works with. Each row gives an offset, a storage width, a
 * low and high value, a display rule, an optional list and a caption. Offsets where no row starts
 * (2..4 and 23) are covered by the multi-byte row just before them. ApplySystemValue therefore
 * refuses them.
 */
#include "system_performance/system_params.h"

namespace melkora {

namespace {

using W = Width;
using R = Rule;
using L = ListId;

// offset, width, range, display rule, list, caption
constexpr Row CommonRows[] = {
    {  0, W::Byte,     0, 4,              R::Number,        L::None,        "Sound Mode"},
    {  1, W::Nibble4,  24, 2024,          R::MasterTune,    L::None,        "Master Tune"},
    {  5, W::Byte,     40, 88,            R::Centred,       L::None,        "Key Shift"},
    {  6, W::Byte,     0, 127,            R::Number,        L::None,        "Master Level"},
    {  7, W::Byte,     0, 1,              R::Switch,        L::None,        "Scale Tune Sw."},
    {  8, W::Byte,     0, 1,              R::Switch,        L::None,        "Patch Remain"},
    {  9, W::Byte,     0, 1,              R::List,          L::MixParallel, "Mix/Parallel"},
    { 10, W::Byte,     0, 1,              R::Switch,        L::None,        "MFX Master"},
    { 11, W::Byte,     0, 1,              R::Switch,        L::None,        "Chorus Master"},
    { 12, W::Byte,     0, 1,              R::Switch,        L::None,        "Reverb Master"},
    { 13, W::Byte,     0, 16,             R::ChannelOrOff,  L::None,        "Performance Control Channel"},
    { 14, W::Byte,     0, 127,            R::Number,        L::None,        "Performance Bank Select MSB"},
    { 15, W::Byte,     0, 127,            R::Number,        L::None,        "Performance Bank Select LSB"},
    { 16, W::Byte,     0, 127,            R::Number,        L::None,        "Performance Program Number"},
    { 17, W::Byte,     0, 15,             R::PlusOne,       L::None,        "Patch Receive Control Channel"},
    { 18, W::Byte,     0, 127,            R::Number,        L::None,        "Patch Bank Select MSB"},
    { 19, W::Byte,     0, 127,            R::Number,        L::None,        "Patch Bank Select LSB"},
    { 20, W::Byte,     0, 127,            R::Number,        L::None,        "Patch Program Number"},
    { 21, W::Byte,     0, 1,              R::List,          L::SystemClockSource, "Clock"},
    { 22, W::Nibble2,  20, 250,           R::Number,        L::None,        "Tempo"},
    { 24, W::Byte,     0, 97,             R::SystemControlSource, L::None,  "Source 1"},
    { 25, W::Byte,     0, 97,             R::SystemControlSource, L::None,  "Source 2"},
    { 26, W::Byte,     0, 97,             R::SystemControlSource, L::None,  "Source 3"},
    { 27, W::Byte,     0, 97,             R::SystemControlSource, L::None,  "Source 4"},
    { 28, W::Byte,     0, 1,              R::Switch,        L::None,        "Receive Program Change"},
    { 29, W::Byte,     0, 1,              R::Switch,        L::None,        "Receive Bank Select"},
};

// Twelve notes of one byte each at offsets 0..11, so the row offset is the note index that
// ApplyScaleTune passes. Every note is shown with the centred rule over 0..127.
constexpr Row ScaleTuneRows[] = {
    {  0, W::Byte,     0, 127,            R::Centred,       L::None,        "C"},
    {  1, W::Byte,     0, 127,            R::Centred,       L::None,        "C#"},
    {  2, W::Byte,     0, 127,            R::Centred,       L::None,        "D"},
    {  3, W::Byte,     0, 127,            R::Centred,       L::None,        "D#"},
    {  4, W::Byte,     0, 127,            R::Centred,       L::None,        "E"},
    {  5, W::Byte,     0, 127,            R::Centred,       L::None,        "F"},
    {  6, W::Byte,     0, 127,            R::Centred,       L::None,        "F#"},
    {  7, W::Byte,     0, 127,            R::Centred,       L::None,        "G"},
    {  8, W::Byte,     0, 127,            R::Centred,       L::None,        "G#"},
    {  9, W::Byte,     0, 127,            R::Centred,       L::None,        "A"},
    { 10, W::Byte,     0, 127,            R::Centred,       L::None,        "A#"},
    { 11, W::Byte,     0, 127,            R::Centred,       L::None,        "B"},
};

}  // namespace

// The common kind pairs 26 rows with a 30-byte size, because the size counts bytes. Master Tune
// spans four bytes (1..4) and Tempo two (22..23); the tally is 1 + 4 + 16 + 1 + 2 + 6 = 30.
const BlockKind SystemCommonKind{"system", CommonRows, SystemCommonSize};
// The scale tune kind has one row per byte, so its 12 rows match ScaleTuneSize exactly. One kind
// serves all 32 parts, which are told apart only by the block index scaleTuneBlock puts in the
// reference.
const BlockKind ScaleTuneKind{"scale-tune", ScaleTuneRows, ScaleTuneSize};

}  // namespace melkora
