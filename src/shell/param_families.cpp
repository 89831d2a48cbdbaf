/*
 * Builds the table that links each block kind to the edit operations windows use, so the command
 * line and the panel receiver can edit any family through one apply pointer. Most families are
 * lambdas calling one Ops method with the target index they need; the patch tone mix table, rhythm
 * keys, performance common and the effects use helpers. The table is constexpr and searched
 * linearly, by kind pointer or by command-line name.
 */
#include "shell/param_families.h"

#include "effects/effect_params.h"
#include "patch/patch_params.h"
#include "rhythm/rhythm_params.h"
#include "shell/editor.h"
#include "system_performance/perf_keyboard.h"
#include "system_performance/perf_params.h"
#include "system_performance/system_params.h"

namespace melkora {

namespace {

bool ApplyTmt(Editor& e, const EditTarget&, int offset, int value) {
    using namespace patch_tmt;
    PatchOps& p = e.patch;
    // Offsets below the first key range are the table's common bytes; velocity control goes
    // through the switch operation.
    if (offset < KeyLower(0)) return offset == VelocityControl ? p.SetTmtSwitch(offset, value) : p.SetTmtValue(offset, value);
    // Each tone holds nine bytes starting at its switch: field 0 switch, 1..2 key range, 5..6
    // velocity range; for example tone 1, field 2 gives range index 2*1+2-1 = 3.
    const int tone = (offset - ToneSwitch(0)) / 9;
    const int field = offset - ToneSwitch(tone);
    if (field == 0) return p.SetTmtSwitch(offset, value);
    if (field == 1 || field == 2) return p.SetKeyRange(2 * tone + field - 1, value);
    if (field == 5 || field == 6) return p.SetVelocityRange(2 * tone + field - 5, value);
    return p.SetTmtValue(offset, value);
}

bool ApplyRhythmKey(Editor& e, const EditTarget& t, int offset, int value) {
    // The tone operation is tried first; when it refuses the offset, the wave operation gets it.
    return e.rhythm.SetRhythmToneParam(t.key, offset, value) || e.rhythm.SetRhythmWaveParam(t.key, offset, value);
}

bool ApplyPerfCommon(Editor& e, const EditTarget&, int offset, int value) {
    using namespace perf_common;
    // Voice reserve offsets, up to the first source, pass on as an index counted from 0.
    if (offset >= VoiceReserve(0) && offset < FirstSource) return e.perf.ApplyVoiceReserve(offset - VoiceReserve(0), value);
    return e.perf.ApplyPerfCommon(offset, value);
}

// The effect windows' edits, the window counted as loaded.
template <EffectKind Kind, bool Param>
bool ApplyEffect(Editor& e, const EditTarget&, int index, int value) {
    e.windows.set(EffectWindowName(Kind), WindowActive);
    return e.effects.EditAsWindow(Kind, Param, index, value);
}
// Slot families report where a parameter's text shows through the effect's ParamOffset.
template <EffectKind Kind>
int EffectParamOffset(const Editor& e, int index) { return e.effects.ParamOffset(Kind, index); }

// Both lookups scan this array in order and return the first match.
constexpr ParamFamily Families[] = {
    {&PatchCommonKind, [](Editor& e, const EditTarget&, int o, int v) { return e.patch.SetCommonParam(o, v); }, nullptr,
     [](Editor& e, std::string_view name) { return e.patch.SetPatchName(name); }},
    {&PatchTmtKind, &ApplyTmt},
    {&PatchToneKind, [](Editor& e, const EditTarget& t, int o, int v) { return e.patch.SetToneParam(t.tone, o, v); }},
    {&PatchSplitKeyKind, [](Editor& e, const EditTarget& t, int o, int v) { return e.patch.SetSplitKeyParam(t.key, o, v); }},
    {&RhythmCommonKind, [](Editor& e, const EditTarget&, int o, int v) { return e.rhythm.SetRhythmCommonParam(o, v); }, nullptr,
     [](Editor& e, std::string_view name) { return e.rhythm.SetRhythmName(name); }},
    // The tone name of the current key, as the key's rename box renames it.
    {&RhythmKeyKind, &ApplyRhythmKey, nullptr,
     [](Editor& e, std::string_view name) { return e.rhythm.SetRhythmToneName(e.ctx.currentKey, name); }},
    {&PerfCommonKind, &ApplyPerfCommon},
    {&PerfMidiKind, [](Editor& e, const EditTarget& t, int o, int v) { return e.perf.ApplyMidiSwitch(PerfMidiSize * t.channel + o, v); }},
    {&PerfPartKind, [](Editor& e, const EditTarget& t, int o, int v) { return e.perf.ApplyPerfPart(t.part, o, v); }},
    // The keyboard block exists on the XV-88 only.
    {&PerfKeyboardKind, [](Editor& e, const EditTarget&, int o, int v) {
         // On other models the operation is refused with no effect.
         return e.ctx.isXV88() && PerfKeyboardOps(e.edits, e.images).Apply(o, v);
     }},
    // The effect master switches are set as their pictures set them.
    {&SystemCommonKind, [](Editor& e, const EditTarget&, int o, int v) {
         return sys_common::IsEffectSwitch(o) ? e.system.ApplyEffectSwitch(o, v) : e.system.ApplySystemValue(o, v);
     }},
    {&ScaleTuneKind, [](Editor& e, const EditTarget& t, int o, int v) { return e.system.ApplyScaleTune(t.part, o, v); }},
    {&MfxCommonKind, &ApplyEffect<EffectKind::Mfx, false>},
    {&MfxSlotKind, &ApplyEffect<EffectKind::Mfx, true>, &EffectParamOffset<EffectKind::Mfx>},
    {&ChorusCommonKind, &ApplyEffect<EffectKind::Chorus, false>},
    {&ChorusSlotKind, &ApplyEffect<EffectKind::Chorus, true>, &EffectParamOffset<EffectKind::Chorus>},
    {&ReverbCommonKind, &ApplyEffect<EffectKind::Reverb, false>},
    {&ReverbSlotKind, &ApplyEffect<EffectKind::Reverb, true>, &EffectParamOffset<EffectKind::Reverb>},
};

}  // namespace

// A view of the static table; it stays valid for the whole run.
std::span<const ParamFamily> ParamFamilies() { return Families; }

const ParamFamily* FindParamFamily(std::string_view name) {
    // Compares with each kind's cli name.
    for (const ParamFamily& f : Families)
        if (f.kind->cli == name) return &f;
    return nullptr;
}

}  // namespace melkora
