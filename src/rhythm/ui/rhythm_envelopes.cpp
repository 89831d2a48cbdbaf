/*
 * Declares the three rhythm tone envelope editors as data and passes them to the shared
 * EnvelopeWindow. For each editor, EnvelopePanels joins a run of time offsets, a run of level
 * offsets and that editor's own list of extra controls, all in the rhythm key block.
 * InstallRhythmEnvelopeWindows then creates one window per declaration and registers it with the
 * frame under its name.
 */
#include "rhythm/ui/rhythm_envelopes.h"

#include "patch/ui/envelope_windows.h"
#include "rhythm/ui/tone_editors.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {

using C = Ctl;

// These offsets, 149 to 152, start right where the wave slots end, since AfterWaveSlots is 149.
constexpr Binding PitchOthers[] = {
    {149, C::HSlider, 0, 0, {}, "Env Depth"},      {150, C::HSlider, 1, 0, {}, "Velocity Sens"},
    {151, C::HSlider, 2, 0, {}, "Time 1 Vel Sen"}, {152, C::HSlider, 3, 0, {}, "Time 4 Vel Sen"},
};
// Only the filter type is a label, bound to FilterTypeMenu; the other ten are sliders in rows 1 to
// 10.
constexpr Binding FilterOthers[] = {
    {162, C::Label, 0, 0, FilterTypeMenu, "Filter Type"},
    {163, C::HSlider, 1, 0, {}, "Frequency"},       {164, C::HSlider, 2, 0, {}, "Velocity Curve"},
    {165, C::HSlider, 3, 0, {}, "Velocity Sens"},   {166, C::HSlider, 4, 0, {}, "Resonance"},
    {167, C::HSlider, 5, 0, {}, "Res. Vel Sens"},   {168, C::HSlider, 6, 0, {}, "Env Depth"},
    {169, C::HSlider, 7, 0, {}, "Velocity Curve"},  {170, C::HSlider, 8, 0, {}, "Velocity Sens"},
    {171, C::HSlider, 9, 0, {}, "Time 1 Vel Sen"},  {172, C::HSlider, 10, 0, {}, "Time 4 Vel Sen"},
};
constexpr Binding AmplitudeOthers[] = {
    {182, C::HSlider, 0, 0, {}, "Level Vel. Curve"}, {183, C::HSlider, 1, 0, {}, "Level Vel Sens"},
    {184, C::HSlider, 2, 0, {}, "Time 1 Vel Sen"},   {185, C::HSlider, 3, 0, {}, "Time 4 Vel Sen"},
};

// Each template argument is the first offset of its run. The pitch times start at 153 and its
// levels at 157, four offsets later.
constexpr auto PitchPanels = EnvelopePanels(EnvelopeTimes<153>, EnvelopeFiveLevels<157>, PitchOthers);
constexpr auto FilterPanels = EnvelopePanels(EnvelopeTimes<173>, EnvelopeFiveLevels<177>, FilterOthers);
constexpr auto AmplitudePanels = EnvelopePanels(EnvelopeTimes<186>, EnvelopeThreeLevels<190>, AmplitudeOthers);

// The same name is the frame's child-window key and is also passed to the window. The span views
// the constexpr arrays above, which have static storage.
struct EnvelopeDecl {
    const char* name;
    EnvelopeKind kind;
    const char* title;
    std::span<const PanelDecl> panels;
};
constexpr EnvelopeDecl Envelopes[] = {
    {"R_PIT", EnvelopeKind::Pitch, "Pitch Envelope", PitchPanels},
    {"R_TVF", EnvelopeKind::Filter, "TVF Envelope", FilterPanels},
    {"R_TVA", EnvelopeKind::Amplitude, "TVA Envelope", AmplitudePanels},
};

}  // namespace

void InstallRhythmEnvelopeWindows(Editor& editor, MainWindow& frame) {
    // The order of Envelopes sets the order of creation. Each window gets a tone family built from
    // its title and is owned as a rhythm tone envelope.
    for (const EnvelopeDecl& d : Envelopes)
        frame.addChildWindow(d.name, new EnvelopeWindow(editor, d.name, RhythmToneFamily(editor, d.title), d.kind,
                                                        EnvelopeOwner::RhythmTone, d.panels));
}

}  // namespace melkora
