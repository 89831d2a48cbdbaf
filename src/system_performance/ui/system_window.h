// `A_SYS`, the system window: the instrument's global settings (tuning,
// effect master switches, system control, the control channels), and
// `A_Tune`, the scale tune of the first sixteen parts, which it opens.
#pragma once

#include <QWidget>
#include <array>

#include "ground/view_events.h"
#include "shell/ui/controls.h"
#include "shell/ui/effect_switch.h"
#include "shell/ui/param_panel.h"
#include "system_performance/system_params.h"

class QMenuBar;

namespace melkora {

class Editor;
class MainWindow;

class SystemWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    SystemWindow(Editor& editor, MainWindow& frame, QWidget* parent = nullptr);
    ~SystemWindow() override;

    // Asks the instrument for its system common block.
    void receive();

    // The panel that holds the control of a common offset (nullptr: none).
    ParamPanel* panelOf(int offset) const;
    ParamSlider* slider(int offset) const;
    ValuePanel* valueLabel(int offset) const;
    PushPanel* switchPanel(int offset) const;
    EffectSwitchPanel* effectSwitch(int offset) const { return effects_.at(offset - sys_common::MfxSwitch); }
    // "GM 1", "GM 2", "GS".
    PushPanel* soundMode(int i) const { return soundModes_->member(i); }
    QMenuBar* menus() const { return menus_; }

    void parameterShown(const ParamShown& shown) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    ParamPanel* addPanel(std::span<const Binding> bindings, QWidget* parent);
    bool applyValue(int offset, int value, const void* source);
    void showSoundMode(int mode);

    Editor& editor_;
    MainWindow& frame_;
    QMenuBar* menus_;
    std::vector<ParamPanel*> panels_;
    std::array<EffectSwitchPanel*, 3> effects_{};
    OptionGroup* soundModes_;
};

class ScaleTuneWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    static constexpr int Rows = 13, Columns = 17;

    explicit ScaleTuneWindow(Editor& editor, QWidget* parent = nullptr);
    ~ScaleTuneWindow() override;

    // Asks the instrument for the scale tunes, part 1 first; the request
    // chain goes on through the following parts.
    void receive();

    Grid* grid() const { return grid_; }
    ParamSlider* slider() const { return slider_; }
    ValuePanel* valueLabel() const { return value_; }
    QLabel* description() const { return description_; }
    PushPanel* receiveButton() const { return receive_; }
    PushPanel* switchPanel() const { return switch_->switchPanel(sys_common::ScaleTuneSwitch); }

    void parameterShown(const ParamShown& shown) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void enterCell(int row, int column);

    Editor& editor_;
    Grid* grid_;
    QLabel* description_;
    ParamSlider* slider_;
    ValuePanel* value_;
    ParamPanel* switch_;
    PushPanel* receive_;
};

// Adopts both windows into the frame's window area, hidden.
void InstallSystemWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
