// A picture of one of the system's effect master switches (MFX, chorus,
// reverb). Several windows show them; a click on any inverts the switch, and
// every picture follows whatever changed it.
#pragma once

#include "ground/view_events.h"
#include "shell/ui/controls.h"

namespace melkora {

class Editor;

class EffectSwitchPanel : public PushPanel, public ViewListener {
    Q_OBJECT
public:
    // `offset` 10, 11 or 12 of the system common block; `caption` goes before
    // "ON" / "OFF" (none when empty).
    EffectSwitchPanel(Editor& editor, int offset, const QString& caption, QWidget* parent = nullptr);
    ~EffectSwitchPanel() override;

    // Shows the stored switch.
    void refresh();
    void parameterShown(const ParamShown& shown) override;

private:
    void show(bool on);

    Editor& editor_;
    int offset_;
    QString caption_;
};

}  // namespace melkora
