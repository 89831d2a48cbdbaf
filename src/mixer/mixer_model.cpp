/*
 * Lists the parameter rows of each mixer strip with their ranges, and implements Mixer, which
 * keeps one Strip of slider values and labels per strip. Reading goes from target to the edit
 * store's value and text in readInstance, with the slider clamped to the strip's range. Writing
 * goes from move to the family's set operation, and the instance is read again when that operation
 * refuses. chooseRow, reread and refresh rebuild a whole strip, and the master functions offset
 * four sliders from the values that pressMaster remembered. As a ViewListener the mixer updates
 * the matching slider when a parameter is shown, and rereads the current strip when a block is
 * refreshed or the edit position changes.
 */
#include "mixer/mixer_model.h"

#include <algorithm>

#include "shell/editor.h"

namespace melkora {

namespace {

// Tone rows: the tone offsets 0..10, 12..38, 52..110, 112..124 and 126..136
// (10, 110 and 124 each stand for their nibble pair).
constexpr MixerRow ToneMixerRows[] = {
    {0, "Level"}, {1, "Coarse Tune"}, {2, "Fine Tune"},
    {3, "Random Pitch Dph"}, {4, "Pan"}, {5, "Pan Keyfollow"},
    {6, "Random Pan Dph"}, {7, "Alt Pan Depth"}, {8, "Envelope Mode"},
    {9, "Delay Mode"}, {10, "Delay Time"}, {12, "Dry Send Level"},
    {13, "Chorus Send MFX"}, {14, "Reverb Send MFX"}, {15, "Chorus Send"},
    {16, "Reverb Send"}, {17, "Output Assign"}, {18, "Receive Bender"},
    {19, "Receive Express"}, {20, "Receive Hold-1"}, {21, "Receive Pan Mode"},
    {22, "Redumper Sw."}, {23, "Cont. 1 Sw. 1"}, {24, "Cont. 1 Sw. 2"},
    {25, "Cont. 1 Sw. 3"}, {26, "Cont. 1 Sw. 4"}, {27, "Cont. 2 Sw. 1"},
    {28, "Cont. 2 Sw. 2"}, {29, "Cont. 2 Sw. 3"}, {30, "Cont. 2 Sw. 4"},
    {31, "Cont. 3 Sw. 1"}, {32, "Cont. 3 Sw. 2"}, {33, "Cont. 3 Sw. 3"},
    {34, "Cont. 3 Sw. 4"}, {35, "Cont. 4 Sw. 1"}, {36, "Cont. 4 Sw. 2"},
    {37, "Cont. 4 Sw. 3"}, {38, "Cont. 4 Sw. 4"}, {52, "Wave Gain"},
    {53, "Wave FXM Sw."}, {54, "Wave FXM Color"}, {55, "Wave FXM Depth"},
    {56, "Wave Tempo Sync"}, {57, "Wave Pitch KFollow"}, {58, "Pitch Env Depth"},
    {59, "Pitch Env Vel Sens"}, {60, "Pitch Env Tm1 V.Sens"}, {61, "Pitch Env Tm4 V.Sens"},
    {62, "Pitch Env Time Keyfw"}, {63, "Pitch Env Time 1"}, {64, "Pitch Env Time 2"},
    {65, "Pitch Env Time 3"}, {66, "Pitch Env Time 4"}, {67, "Pitch Env Level 0"},
    {68, "Pitch Env Level 1"}, {69, "Pitch Env Level 2"}, {70, "Pitch Env Level 3"},
    {71, "Pitch Env Level 4"}, {72, "TVF Filter Type"}, {73, "TVF Cutoff Freq"},
    {74, "TVF Cutoff Keyfw"}, {75, "TVF Cutoff Vel Curv"}, {76, "TVF Cutoff Vel Sens"},
    {77, "TVF Resonance"}, {78, "TVF Reson Vel Sens"}, {79, "TVF Env Depth"},
    {80, "TVF Env Vel Curve"}, {81, "TVF Env Vel Sens"}, {82, "TVF Env Tm1 Vel Sens"},
    {83, "TVF Env Tm4 Vel Sens"}, {84, "TVF Env Time Keyfw"}, {85, "TVF Env Time 1"},
    {86, "TVF Env Time 2"}, {87, "TVF Env Time 3"}, {88, "TVF Env Time 4"},
    {89, "TVF Env Level 0"}, {90, "TVF Env Level 1"}, {91, "TVF Env Level 2"},
    {92, "TVF Env Level 3"}, {93, "TVF Env Level 4"}, {94, "Bias Level"},
    {95, "Bias Position"}, {96, "Bias Direction"}, {97, "TVA Level Vel Curve"},
    {98, "TVA Level Vel Sens"}, {99, "TVA Env Tm1 Vel Sens"}, {100, "TVA Env Tm4 Vel Sens"},
    {101, "TVA Env Time Keyfw"}, {102, "TVA Env Time 1"}, {103, "TVA Env Time 2"},
    {104, "TVA Env Time 3"}, {105, "TVA Env Time 4"}, {106, "TVA Env Level 1"},
    {107, "TVA Env Level 2"}, {108, "TVA Env Level 3"}, {109, "LFO1 Wave Form"},
    {110, "LFO1 Rate"}, {112, "LFO1 Offset"}, {113, "LFO1 Rate Detune"},
    {114, "LFO1 Delay Time"}, {115, "LFO1 Delay Time Keyfw"}, {116, "LFO1 Fade Mode"},
    {117, "LFO1 Fade Time"}, {118, "LFO1 Key Trigger"}, {119, "LFO1 Pitch Depth"},
    {120, "LFO1 TVF Depth"}, {121, "LFO1 TVA Depth"}, {122, "LFO1 Pan Depth"},
    {123, "LFO2 Wave Form"}, {124, "LFO2 Rate"}, {126, "LFO2 Offset"},
    {127, "LFO2 Rate Detune"}, {128, "LFO2 Delay Time"}, {129, "LFO2 Delay Time Keyfw"},
    {130, "LFO2 Fade Mode"}, {131, "LFO2 Fade Time"}, {132, "LFO2 Key Trigger"},
    {133, "LFO2 Pitch Depth"}, {134, "LFO2 TVF Depth"}, {135, "LFO2 TVA Depth"},
    {136, "LFO2 Pan Depth"},
};

// Rhythm rows: fields of a wave slot (tone offset 33 + 29 w + field).
constexpr MixerRow RhythmMixerRows[] = {
    {0, "Wave Switch"},        {24, "Level"},          {14, "Gain"},
    {21, "Pan"},               {19, "Coarse Tune"},    {20, "Fine Tune"},
    {15, "FXM Switch"},        {16, "FXM Color"},      {17, "FXM Depth"},
    {18, "Tempo Sync"},        {22, "Random Pan Sw."}, {23, "Alternate Pan Sw."},
    {25, "Vel Range Lower"},   {26, "Vel Range Upper"}, {27, "Vel Fade Wth Lower"},
    {28, "Vel Fade Wth Upper"},
};

// Part rows: part offsets 0, 1, 7..15 and 17..31, named as the part window names them.
const std::array<MixerRow, 26>& PerfMixerRows() {
    // Built once, on the first call, by scanning every part offset. The offsets kept, 0, 1, 7..15
    // and 17..31, make 2 + 9 + 15 = 26 rows, which is the array size.
    static const std::array<MixerRow, 26> rows = [] {
        std::array<MixerRow, 26> r{};
        int n = 0;
        for (int k = 0; k < PerfPartSize; ++k)
            if (k == 0 || k == 1 || (k >= 7 && k != 16 && k <= 31)) r[n++] = {k, PartParamName(k)};
        return r;
    }();
    return rows;
}

// The tone editor offers 0..16; the mixer's FXM depth slider stops at 4.
constexpr int WaveFxmDepth = 55, WaveFxmDepthMax = 4;

int Clamp(int v, const MixerRange& r) { return std::clamp(v, r.lo, r.hi); }

}  // namespace

std::span<const MixerRow> MixerRows(MixerStrip strip) {
    switch (strip) {
        case MixerStrip::Performance: return PerfMixerRows();
        case MixerStrip::Tone: return ToneMixerRows;
        case MixerStrip::Rhythm: return RhythmMixerRows;
    }
    // An empty span means the strip has no rows.
    return {};
}

// The performance strip shows PerfShownParts sliders; the tone and rhythm strips show four.
int MixerInstances(MixerStrip strip) { return strip == MixerStrip::Performance ? PerfShownParts : 4; }

MixerStrip MixerStripFor(int mode) {
    // Any mode other than patch or rhythm mode shows the performance strip.
    return mode == PatchMode ? MixerStrip::Tone : mode == RhythmMode ? MixerStrip::Rhythm : MixerStrip::Performance;
}

MixerRange MixerRowRange(MixerStrip strip, int row, const Editor& editor) {
    const auto rows = MixerRows(strip);
    // A row outside the list gives the default range: 0..127 with 11 ticks.
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    const int offset = rows[row].offset;
    if (strip == MixerStrip::Performance)
        return {PartParamMin(offset), PartParamMax(offset, editor.listSource), PartParamTicks(offset)};
    // Tone and rhythm rows take the table's range, the output assign
    // included: only the outputs the model has.
    const Row* r = strip == MixerStrip::Tone ? PatchToneKind.row(offset) : RhythmKeyKind.row(rhythm_key::WaveSlot(0) + offset);
    // The low end comes straight from the table row. The high end goes through RowMax with the
    // list source, so it can depend on the model.
    MixerRange range{r->lo, RowMax(*r, editor.listSource), 11};
    if (strip == MixerStrip::Tone && offset == WaveFxmDepth) range.hi = WaveFxmDepthMax;
    // A range of at most ten steps gets one tick per value: the FXM depth row, 0..4, gets 5 ticks.
    if (range.hi - range.lo <= 9) range.ticks = range.hi + 1;
    return range;
}

Mixer::Mixer(Editor& editor) : editor_(editor) {
    editor_.events.add(this);
    // Labels start as "0", so a strip never shows empty text before its first read.
    for (Strip& s : strips_) s.texts.fill("0");
}

Mixer::~Mixer() { editor_.events.remove(this); }

Mixer::Target Mixer::target(MixerStrip s, int instance) const {
    // Needs a chosen row, because a row of -1 is not a valid index into the row list; every caller
    // checks this first.
    const int offset = MixerRows(s)[strip(s).row].offset;
    switch (s) {
        case MixerStrip::Performance: return {&PerfPartKind, PerfOps::partBlock(instance), offset};
        case MixerStrip::Tone: return {&PatchToneKind, editor_.patch.patchBlock(block::Tone, instance), offset};
        case MixerStrip::Rhythm:
            // The four rhythm instances are the current key's wave slots, all in one key block and
            // told apart by the offset WaveSlot(instance).
            return {&RhythmKeyKind, editor_.rhythm.rhythmBlock(block::Key, editor_.ctx.currentKey),
                    rhythm_key::WaveSlot(instance) + offset};
    }
    return {};
}

void Mixer::readInstance(MixerStrip s, int instance) {
    const Target t = target(s, instance);
    const Row* row = t.kind->row(t.offset);
    const int stored = editor_.edits.value(*row, t.ref);
    Strip& st = mutableStrip(s);
    // A stored value outside the slider's range keeps its own text; the
    // slider stands at the nearer end and nothing is written back.
    st.values[instance] = Clamp(stored, st.range);
    st.texts[instance] = editor_.edits.text(*t.kind, *row, stored, t.ref);
}

void Mixer::tell(MixerStrip s, int instance) const {
    // Nothing is told when no one has set changed.
    if (changed) changed(s, instance);
}

void Mixer::chooseRow(MixerStrip s, int row) {
    if (row < 0 || row >= static_cast<int>(MixerRows(s).size())) return;
    Strip& st = mutableStrip(s);
    st.row = row;
    st.range = MixerRowRange(s, row, editor_);
    // The master starts at the middle of the range, rounding up: 0..127 gives 64, and 0..4 gives
    // 2.
    st.master = (st.range.lo + st.range.hi + 1) / 2;
    for (int i = 0; i < MixerInstances(s); ++i) readInstance(s, i);
    // Remembers the values just read as the base for the next master drag, so that a drag after a
    // row change starts from them.
    pressMaster(s);
    tell(s, -1);
}

void Mixer::reread(MixerStrip s) {
    Strip& st = mutableStrip(s);
    // A strip with no chosen row has nothing to read again.
    if (st.row < 0) return;
    // The model's output list may have changed the range.
    st.range = MixerRowRange(s, st.row, editor_);
    // The master keeps its place across rereads, unless the new range leaves it outside and it is
    // pulled to the nearer end.
    st.master = Clamp(st.master, st.range);
    for (int i = 0; i < MixerInstances(s); ++i) readInstance(s, i);
    pressMaster(s);
    tell(s, -1);
}

void Mixer::refresh() {
    const MixerStrip s = MixerStripFor(editor_.ctx.mode);
    // A strip shown before any choice shows its first row, never empty sliders.
    if (strip(s).row < 0) chooseRow(s, 0);
    else reread(s);
}

void Mixer::requestShown() {
    const MixerStrip s = MixerStripFor(editor_.ctx.mode);
    // Nothing is asked for before a row is chosen, because target needs the row.
    if (strip(s).row < 0) return;
    // The four wave slots of a rhythm key are one block: asked for once.
    DeviceRequests::Batch once(editor_.requests);
    // Each instance's block is requested while the Batch object lives, which is until this
    // function returns.
    for (int i = 0; i < MixerInstances(s); ++i) editor_.requests.Request(target(s, i).ref);
}

void Mixer::move(MixerStrip s, int instance, int value) {
    Strip& st = mutableStrip(s);
    // An instance outside the strip's count, such as instance 4 on the tone strip, is ignored.
    if (st.row < 0 || instance < 0 || instance >= MixerInstances(s) || editor_.ctx.displayInProgress) return;
    // Clamped before anything is stored: a drag to 200 on a 0..127 row stores 127.
    value = Clamp(value, st.range);
    st.values[instance] = value;
    const Target t = target(s, instance);
    bool applied = false;
    switch (s) {
        // Each family operation returns whether it took the value; only part edits carry the
        // mixer's source.
        case MixerStrip::Performance: applied = editor_.perf.ApplyPerfPart(instance, t.offset, value, source()); break;
        case MixerStrip::Tone: applied = editor_.patch.SetToneParam(instance, t.offset, value); break;
        case MixerStrip::Rhythm: applied = editor_.rhythm.SetRhythmWaveParam(editor_.ctx.currentKey, t.offset, value); break;
    }
    // A refused value (a key range turned upside down) puts the slider back.
    if (!applied) readInstance(s, instance);
    // changed is told even after a refusal, so the view shows the value that was read back.
    tell(s, instance);
}

void Mixer::pressMaster(MixerStrip s) {
    Strip& st = mutableStrip(s);
    // Only the first four sliders are remembered, because only the four-instance strips have a
    // master.
    for (int i = 0; i < 4; ++i) st.remembered[i] = st.values[i];
    st.rememberedMaster = st.master;
}

void Mixer::moveMaster(MixerStrip s, int value) {
    Strip& st = mutableStrip(s);
    // The performance strip has no master.
    if (s == MixerStrip::Performance || st.row < 0 || editor_.ctx.displayInProgress) return;
    // A drag of the master is one undo step, whatever it moves.
    EditJournal::Step step(editor_.edits.journal, "Mixer Master", true);
    st.master = Clamp(value, st.range);
    for (int i = 0; i < 4; ++i) {
        // Each slider moves by the master's distance from its remembered place. With a remembered
        // 100 and the master moved from 64 to 84, the slider goes to 120. On a 0..127 row a
        // remembered 120 stops at 127, and it comes back to 120 when the master returns, since the
        // drag does not change the base.
        const int v = Clamp(st.remembered[i] + st.master - st.rememberedMaster, st.range);
        // Only sliders whose value changes are applied, so a slider that is already in place sends
        // nothing.
        if (v != st.values[i]) move(s, i, v);
    }
    tell(s, -1);
}

void Mixer::masterToAll(MixerStrip s) {
    Strip& st = mutableStrip(s);
    if (s == MixerStrip::Performance || st.row < 0) return;
    EditJournal::Step step(editor_.edits.journal, "Mixer Master");
    for (int i = 0; i < 4; ++i)
        if (st.values[i] != st.master) move(s, i, st.master);
    // The sliders, now equal, and the master become the base for the next drag.
    pressMaster(s);
}

void Mixer::setUserMoving(MixerStrip s, int instance) {
    moving_ = s;
    movingInstance_ = instance;
}

void Mixer::parameterShown(const ParamShown& shown) {
    for (int si = 0; si < MixerStripCount; ++si) {
        const auto s = static_cast<MixerStrip>(si);
        if (strip(s).row < 0) continue;
        for (int i = 0; i < MixerInstances(s); ++i) {
            const Target t = target(s, i);
            // A match needs both the block and the offset to agree. The search stops at the first
            // match, so one shown change updates one slider of one strip.
            if (!(t.ref == shown.ref) || t.offset != shown.offset) continue;
            Strip& st = mutableStrip(s);
            st.texts[i] = std::string(shown.text);
            // Both moving_ and movingInstance_ must match; an instance of -1 matches no slider.
            if (!(moving_ == s && movingInstance_ == i)) st.values[i] = Clamp(shown.value, st.range);
            tell(s, i);
            return;
        }
    }
}

// Any refreshed block rereads the current strip, not only the blocks it shows.
void Mixer::blockRefreshed(const BlockRef&) { refresh(); }

void Mixer::editPositionChanged() { refresh(); }

}  // namespace melkora
