/*
 * Describes the rhythm set's common block and per-key block as tables of rows, and turns a row of
 * the rhythm set list into its bank and number text. Each row gives a byte offset, a storage
 * width, a value range, a display rule, a list and a caption; wave number rows carry one more
 * value. The common rows cover the set name, level, clock source, a tempo of 20..250 held as two
 * nibbles, a one-shot switch and the output assign. The two tables are wrapped in block kinds that
 * the rhythm operations hand to the edit path and the mix list searches by offset.
 */
#include "rhythm/rhythm_params.h"

namespace melkora {

namespace {

using W = Width;
using R = Rule;
using L = ListId;

// offset, width, range, display rule, list, caption
constexpr Row CommonRows[] = {
    {  0, W::Name,     0, 127,            R::Name,         L::None,               "Rhythm Set Name"},
    { 12, W::Byte,     0, 127,            R::Number,       L::None,               "Level"},
    { 13, W::Byte,     0, 1,              R::List,         L::RhythmClockSource,  "Clock Source"},
    { 14, W::Nibble2, 20, 250,            R::Number,       L::None,               "Tempo"},
    { 16, W::Byte,     0, 1,              R::Switch,       L::None,               "One Shot Mode"},
    { 17, W::Byte,     0, ListLast,       R::List,         L::OutputAssign,       "Output Assign"},
};

// Rows run in offset order: the name fills 0..11, tone-wide settings 12..32, four wave slots of 29
// bytes at 33, 62, 91 and 120, then the pitch envelope 149..161, the filter 162..181 and the level
// envelope 182..192. Within a slot the group ID and both wave numbers are four-nibble values,
// hence 4 bytes apart (35, 39, 43 in the first slot), and each slot's rows sit at the same
// distances from its switch. The extra value on a wave number row is the offset of its own slot's
// group type row: 34, 63, 92 or 121.
constexpr Row KeyRows[] = {
    {  0, W::Name,     0, 127,            R::Name,         L::None,               "Tone Name"},
    { 12, W::Byte,     0, 1,              R::List,         L::AssignType,         "Assign Type"},
    { 13, W::Byte,     0, 31,             R::OffOrNumber,  L::None,               "Mute Group"},
    { 14, W::Byte,     0, 127,            R::Number,       L::None,               "Tone Level"},
    { 15, W::Byte,     0, 127,            R::Note,         L::None,               "Coarse Tune"},
    { 16, W::Byte,    14, 114,            R::Centred,      L::None,               "Fine Tune"},
    { 17, W::Byte,     0, 30,             R::RandomPitch,  L::None,               "Random Pitch Depth"},
    { 18, W::Byte,     0, 127,            R::Pan,          L::None,               "Pan"},
    { 19, W::Byte,     0, 63,             R::Number,       L::None,               "Random Pan Depth"},
    { 20, W::Byte,     1, 127,            R::Pan,          L::None,               "Alternate Pan Depth"},
    { 21, W::Byte,     0, 1,              R::List,         L::EnvMode,            "Envelope Mode"},
    { 22, W::Byte,     0, 127,            R::Number,       L::None,               "Dry Send Level"},
    { 23, W::Byte,     0, 127,            R::Number,       L::None,               "Chorus MFX"},
    { 24, W::Byte,     0, 127,            R::Number,       L::None,               "Reverb MFX"},
    { 25, W::Byte,     0, 127,            R::Number,       L::None,               "Chorus non MFX"},
    { 26, W::Byte,     0, 127,            R::Number,       L::None,               "Reverb non MFX"},
    { 27, W::Byte,     0, ListLast,       R::List,         L::OutputAssign,       "Output Assign"},
    { 28, W::Byte,     0, 127,            R::Number,       L::None,               "Pitch Bend Range"},
    { 29, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Receive Expression"},
    { 30, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Receive Hold-1"},
    { 31, W::Byte,     0, 1,              R::List,         L::PanMode,            "Receive Pan Mode"},
    { 32, W::Byte,     0, 2,              R::List,         L::WmtVelocityControl, "WMT Velocity Control"},
    { 33, W::Byte,     0, 1,              R::OnIfOne,      L::None,               "Wave 1 Switch"},
    { 34, W::Byte,     0, 3,              R::List,         L::WaveGroupType,      "Wave 1 Group Type"},
    { 35, W::Nibble4,  0, 16384,          R::OffOrNumber,  L::None,               "Wave 1 Group ID"},
    { 39, W::Nibble4,  0, 16384,          R::WaveName,     L::None,               "Wave 1 Number L", 34},
    { 43, W::Nibble4,  0, 16384,          R::WaveName,     L::None,               "Wave 1 Number R", 34},
    { 47, W::Byte,     0, 3,              R::List,         L::Gain,               "Wave 1 Gain"},
    { 48, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 1 FXM Switch"},
    { 49, W::Byte,     0, 3,              R::PlusOne,      L::None,               "Wave 1 FXM Color"},
    { 50, W::Byte,     0, 16,             R::Number,       L::None,               "Wave 1 FXM Depth"},
    { 51, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 1 Tempo Sync"},
    { 52, W::Byte,    16, 112,            R::Centred,      L::None,               "Wave 1 Coarse Tune"},
    { 53, W::Byte,    14, 114,            R::Centred,      L::None,               "Wave 1 Fine Tune"},
    { 54, W::Byte,     0, 127,            R::Pan,          L::None,               "Wave 1 Pan"},
    { 55, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 1 Random Pan Switch"},
    { 56, W::Byte,     0, 2,              R::List,         L::OffOnRev,           "Wave 1 Alternate Pan Switch"},
    { 57, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 1 Level"},
    { 58, W::Byte,     1, 127,            R::UprOrNumber,  L::None,               "Wave 1 Velocity Range Lower"},
    { 59, W::Byte,     1, 127,            R::LwrOrNumber,  L::None,               "Wave 1 Velocity Range Upper"},
    { 60, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 1 Velocity Fade Width Lower"},
    { 61, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 1 Velocity Fade Width Upper"},
    { 62, W::Byte,     0, 1,              R::OnIfOne,      L::None,               "Wave 2 Switch"},
    { 63, W::Byte,     0, 3,              R::List,         L::WaveGroupType,      "Wave 2 Group Type"},
    { 64, W::Nibble4,  0, 16384,          R::OffOrNumber,  L::None,               "Wave 2 Group ID"},
    { 68, W::Nibble4,  0, 16384,          R::WaveName,     L::None,               "Wave 2 Number L", 63},
    { 72, W::Nibble4,  0, 16384,          R::WaveName,     L::None,               "Wave 2 Number R", 63},
    { 76, W::Byte,     0, 3,              R::List,         L::Gain,               "Wave 2 Gain"},
    { 77, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 2 FXM Switch"},
    { 78, W::Byte,     0, 3,              R::PlusOne,      L::None,               "Wave 2 FXM Color"},
    { 79, W::Byte,     0, 16,             R::Number,       L::None,               "Wave 2 FXM Depth"},
    { 80, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 2 Tempo Sync"},
    { 81, W::Byte,    16, 112,            R::Centred,      L::None,               "Wave 2 Coarse Tune"},
    { 82, W::Byte,    14, 114,            R::Centred,      L::None,               "Wave 2 Fine Tune"},
    { 83, W::Byte,     0, 127,            R::Pan,          L::None,               "Wave 2 Pan"},
    { 84, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 2 Random Pan Switch"},
    { 85, W::Byte,     0, 2,              R::List,         L::OffOnRev,           "Wave 2 Alternate Pan Switch"},
    { 86, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 2 Level"},
    { 87, W::Byte,     1, 127,            R::UprOrNumber,  L::None,               "Wave 2 Velocity Range Lower"},
    { 88, W::Byte,     1, 127,            R::LwrOrNumber,  L::None,               "Wave 2 Velocity Range Upper"},
    { 89, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 2 Velocity Fade Width Lower"},
    { 90, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 2 Velocity Fade Width Upper"},
    { 91, W::Byte,     0, 1,              R::OnIfOne,      L::None,               "Wave 3 Switch"},
    { 92, W::Byte,     0, 3,              R::List,         L::WaveGroupType,      "Wave 3 Group Type"},
    { 93, W::Nibble4,  0, 16384,          R::OffOrNumber,  L::None,               "Wave 3 Group ID"},
    { 97, W::Nibble4,  0, 16384,          R::WaveName,     L::None,               "Wave 3 Number L", 92},
    {101, W::Nibble4,  0, 16384,          R::WaveName,     L::None,               "Wave 3 Number R", 92},
    {105, W::Byte,     0, 3,              R::List,         L::Gain,               "Wave 3 Gain"},
    {106, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 3 FXM Switch"},
    {107, W::Byte,     0, 3,              R::PlusOne,      L::None,               "Wave 3 FXM Color"},
    {108, W::Byte,     0, 16,             R::Number,       L::None,               "Wave 3 FXM Depth"},
    {109, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 3 Tempo Sync"},
    {110, W::Byte,    16, 112,            R::Centred,      L::None,               "Wave 3 Coarse Tune"},
    {111, W::Byte,    14, 114,            R::Centred,      L::None,               "Wave 3 Fine Tune"},
    {112, W::Byte,     0, 127,            R::Pan,          L::None,               "Wave 3 Pan"},
    {113, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 3 Random Pan Switch"},
    {114, W::Byte,     0, 2,              R::List,         L::OffOnRev,           "Wave 3 Alternate Pan Switch"},
    {115, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 3 Level"},
    {116, W::Byte,     1, 127,            R::UprOrNumber,  L::None,               "Wave 3 Velocity Range Lower"},
    {117, W::Byte,     1, 127,            R::LwrOrNumber,  L::None,               "Wave 3 Velocity Range Upper"},
    {118, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 3 Velocity Fade Width Lower"},
    {119, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 3 Velocity Fade Width Upper"},
    {120, W::Byte,     0, 1,              R::OnIfOne,      L::None,               "Wave 4 Switch"},
    {121, W::Byte,     0, 3,              R::List,         L::WaveGroupType,      "Wave 4 Group Type"},
    {122, W::Nibble4,  0, 16384,          R::OffOrNumber,  L::None,               "Wave 4 Group ID"},
    {126, W::Nibble4,  0, 16384,          R::WaveName,     L::None,               "Wave 4 Number L", 121},
    {130, W::Nibble4,  0, 16384,          R::WaveName,     L::None,               "Wave 4 Number R", 121},
    {134, W::Byte,     0, 3,              R::List,         L::Gain,               "Wave 4 Gain"},
    {135, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 4 FXM Switch"},
    {136, W::Byte,     0, 3,              R::PlusOne,      L::None,               "Wave 4 FXM Color"},
    {137, W::Byte,     0, 16,             R::Number,       L::None,               "Wave 4 FXM Depth"},
    {138, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 4 Tempo Sync"},
    {139, W::Byte,    16, 112,            R::Centred,      L::None,               "Wave 4 Coarse Tune"},
    {140, W::Byte,    14, 114,            R::Centred,      L::None,               "Wave 4 Fine Tune"},
    {141, W::Byte,     0, 127,            R::Pan,          L::None,               "Wave 4 Pan"},
    {142, W::Byte,     0, 1,              R::List,         L::OffOnRev,           "Wave 4 Random Pan Switch"},
    {143, W::Byte,     0, 2,              R::List,         L::OffOnRev,           "Wave 4 Alternate Pan Switch"},
    {144, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 4 Level"},
    {145, W::Byte,     1, 127,            R::UprOrNumber,  L::None,               "Wave 4 Velocity Range Lower"},
    {146, W::Byte,     1, 127,            R::LwrOrNumber,  L::None,               "Wave 4 Velocity Range Upper"},
    {147, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 4 Velocity Fade Width Lower"},
    {148, W::Byte,     0, 127,            R::Number,       L::None,               "Wave 4 Velocity Fade Width Upper"},
    {149, W::Byte,    52, 76,             R::Centred,      L::None,               "Pitch Env Depth"},
    {150, W::Byte,     1, 127,            R::Centred,      L::None,               "Pitch Env Velocity Sens"},
    {151, W::Byte,     1, 127,            R::Centred,      L::None,               "Pitch Env Time 1 Velocity Sens"},
    {152, W::Byte,     1, 127,            R::Centred,      L::None,               "Pitch Env Time 4 Velocity Sens"},
    {153, W::Byte,     0, 127,            R::Number,       L::None,               "Pitch Env Time 1"},
    {154, W::Byte,     0, 127,            R::Number,       L::None,               "Pitch Env Time 2"},
    {155, W::Byte,     0, 127,            R::Number,       L::None,               "Pitch Env Time 3"},
    {156, W::Byte,     0, 127,            R::Number,       L::None,               "Pitch Env Time 4"},
    {157, W::Byte,     1, 127,            R::Centred,      L::None,               "Pitch Env Level 0"},
    {158, W::Byte,     1, 127,            R::Centred,      L::None,               "Pitch Env Level 1"},
    {159, W::Byte,     1, 127,            R::Centred,      L::None,               "Pitch Env Level 2"},
    {160, W::Byte,     1, 127,            R::Centred,      L::None,               "Pitch Env Level 3"},
    {161, W::Byte,     1, 127,            R::Centred,      L::None,               "Pitch Env Level 4"},
    {162, W::Byte,     0, 6,              R::List,         L::FilterType,         "Filter Type"},
    {163, W::Byte,     0, 127,            R::Number,       L::None,               "Cutoff Frequency"},
    {164, W::Byte,     0, 7,              R::FixOrNumber,  L::None,               "Cutoff Velocity Curve"},
    {165, W::Byte,     1, 127,            R::Centred,      L::None,               "Cutoff Velocity Sens"},
    {166, W::Byte,     0, 127,            R::Number,       L::None,               "Resonance"},
    {167, W::Byte,     1, 127,            R::Number,       L::None,               "Resonance Velocity Sens"},
    {168, W::Byte,     1, 127,            R::Centred,      L::None,               "Filter Env Depth"},
    {169, W::Byte,     0, 7,              R::FixOrNumber,  L::None,               "Filter Env Velocity Curve"},
    {170, W::Byte,     1, 127,            R::Centred,      L::None,               "Filter Env Velocity Sens"},
    {171, W::Byte,     1, 127,            R::Centred,      L::None,               "Filter Env Time 1 Velocity Sens"},
    {172, W::Byte,     1, 127,            R::Centred,      L::None,               "Filter Env Time 4 Velocity Sens"},
    {173, W::Byte,     0, 127,            R::Number,       L::None,               "Filter Env Time 1"},
    {174, W::Byte,     0, 127,            R::Number,       L::None,               "Filter Env Time 2"},
    {175, W::Byte,     0, 127,            R::Number,       L::None,               "Filter Env Time 3"},
    {176, W::Byte,     0, 127,            R::Number,       L::None,               "Filter Env Time 4"},
    {177, W::Byte,     0, 127,            R::Number,       L::None,               "Filter Env Level 0"},
    {178, W::Byte,     0, 127,            R::Number,       L::None,               "Filter Env Level 1"},
    {179, W::Byte,     0, 127,            R::Number,       L::None,               "Filter Env Level 2"},
    {180, W::Byte,     0, 127,            R::Number,       L::None,               "Filter Env Level 3"},
    {181, W::Byte,     0, 127,            R::Number,       L::None,               "Filter Env Level 4"},
    {182, W::Byte,     0, 7,              R::FixOrNumber,  L::None,               "Level Velocity Curve"},
    {183, W::Byte,     1, 127,            R::Number,       L::None,               "Level Velocity Sens"},
    {184, W::Byte,     1, 127,            R::Centred,      L::None,               "Level Env Time 1 Velocity Sens"},
    {185, W::Byte,     1, 127,            R::Centred,      L::None,               "Level Env Time 4 Velocity Sens"},
    {186, W::Byte,     0, 127,            R::Number,       L::None,               "Level Env Time 1"},
    {187, W::Byte,     0, 127,            R::Number,       L::None,               "Level Env Time 2"},
    {188, W::Byte,     0, 127,            R::Number,       L::None,               "Level Env Time 3"},
    {189, W::Byte,     0, 127,            R::Number,       L::None,               "Level Env Time 4"},
    {190, W::Byte,     0, 127,            R::Number,       L::None,               "Level Env Level 1"},
    {191, W::Byte,     0, 127,            R::Number,       L::None,               "Level Env Level 2"},
    {192, W::Byte,     0, 127,            R::Number,       L::None,               "Level Env Level 3"},
};

}  // namespace

// The common block kind: SetRhythmName writes its name row at offset 0 and SetRhythmCommonParam
// the rows 12..17, where the tempo is one Nibble2 value at 14 that also takes up 15, so 15 has no
// row of its own and the one-shot switch follows at 16.
const BlockKind RhythmCommonKind{"rhythm-common", CommonRows, RhythmCommonSize};
const BlockKind RhythmKeyKind{"rhythm-key", KeyRows, RhythmKeySize};

}  // namespace melkora

namespace melkora {

std::string RhythmBankText(int row) {
    // A negative row gives empty text here and in RhythmNumberText.
    if (row < 0) return "";
    // All four user rows share one bank name; RhythmNumberText tells them apart as 01..04.
    if (row < 4) return "USER";
    // The letter steps once every two rows: rows 4 and 5 give 'A', row 9 gives (9 - 4) / 2 = 2, so
    // 'C' and PR-C, and row 17 gives 6, PR-G.
    if (row < 18) return std::string("PR-") + static_cast<char>('A' + (row - 4) / 2);
    // The nine rows 18..26 all read GM; only the number differs.
    if (row < 27) return "GM";
    // The letter steps once every four rows: 27..30 give CD-A, and row 32 gives (32 - 27) / 4 = 1,
    // so CD-B.
    return std::string("CD-") + static_cast<char>('A' + (row - 27) / 4);
}

// Number within the bank for the same row bands as RhythmBankText; together they name one set,
// e.g. row 9 is PR-C 02 and row 32 is CD-B 2. The user, preset and GM numbers have two digits, the
// last band one digit.
std::string RhythmNumberText(int row) {
    if (row < 0) return "";
    // User rows give 01 to 04; the single zero pad suffices because row + 1 never passes 4 here.
    if (row < 4) return "0" + std::to_string(row + 1);
    // Each preset bank has two sets: an even step from row 4 gives 01, an odd one 02, e.g. row 7
    // gives (7 - 4) % 2 = 1, so 02.
    if (row < 18) return (row - 4) % 2 == 0 ? "01" : "02";
    // Row 18 gives 01 and row 26 gives 09, so the one zero pad keeps two digits for all nine GM
    // rows.
    if (row < 27) return "0" + std::to_string(row - 17);
    // Numbers 1..4 without a pad: row 32 gives (32 - 27) % 4 + 1 = 2, and row 30 gives 3 % 4 + 1 =
    // 4, the last of CD-A.
    return std::to_string((row - 27) % 4 + 1);
}

}  // namespace melkora
