/*
 * Keeps a push panel in step with one byte of the system common block. It registers as a view
 * listener on construction and deregisters on destruction. A click toggles the switch through the
 * system ops; the panel is repainted from the stored byte at first and from each matching
 * parameterShown.
 */
#include "shell/ui/effect_switch.h"

#include "shell/editor.h"

namespace melkora {

EffectSwitchPanel::EffectSwitchPanel(Editor& editor, int offset, const QString& caption, QWidget* parent)
    : PushPanel(caption, parent), editor_(editor), offset_(offset), caption_(caption) {
    setObjectName(QString("S_Ci%1").arg(offset));
    editor_.events.add(this);
    connect(this, &PushPanel::clicked, this, [this] { editor_.system.ToggleEffectSwitch(offset_); });
    refresh();
}

EffectSwitchPanel::~EffectSwitchPanel() { editor_.events.remove(this); }

void EffectSwitchPanel::refresh() {
    show(editor_.images.FetchByte(Area::System, 0, block::Common, 0, offset_) != 0);
}

void EffectSwitchPanel::parameterShown(const ParamShown& s) {
    if (s.ref == SystemOps::commonBlock() && s.offset == offset_) show(s.value != 0);
}

void EffectSwitchPanel::show(bool on) {
    const QString state = on ? "ON" : "OFF";
    // For example, caption "MFX" with the switch on reads "MFX ON".
    setText(caption_.isEmpty() ? state : caption_ + " " + state);
    setForeground(on ? colours::GroupChosen : colours::GroupMember);
}

}  // namespace melkora
