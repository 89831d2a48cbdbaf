// `F_Patch`, the home of patch mode: the patch-mode patch's number, name,
// category, common values, tone switches and effect summary, and the buttons
// that open its editors.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "ground/view_events.h"
#include "shell/ui/effect_switch.h"
#include "shell/ui/name_label.h"
#include "shell/ui/controls.h"

namespace melkora {

class Editor;
class MainWindow;
class ParamPanel;

class PatchWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    PatchWindow(Editor& editor, MainWindow& frame, QWidget* parent = nullptr);
    ~PatchWindow() override;

    void fill();
    // Editing on (the buttons and the name take input) or off (the bank browser has control).
    void Enable_Select(bool enable);

    QLabel* numberLabel() const { return patchNo_; }
    QLabel* nameLabel() const { return patchName_; }
    QLineEdit* renameBox() const { return patchName_->box(); }
    ParamPanel* common() const { return common_; }
    ParamPanel* toneSwitches() const { return toneSwitches_; }
    QPushButton* button(int i) const { return buttons_.at(i); }
    PushPanel* selectSwitch() const { return selectSw_; }
    ValuePanel* effectLabel(EffectKind kind, int i) const;
    EffectSwitchPanel* systemSwitch(int offset) const { return systemSwitches_.at(offset - 10); }

    void parameterShown(const ParamShown& shown) override;
    void selectionShown(const SelectionShown& shown) override;
    void effectSummary(SummaryWindow window, EffectKind kind, const std::vector<std::string>& labels) override;
    void blockRefreshed(const BlockRef& ref) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // The number label from the selection the system block holds.
    void showStoredNumber();
    void showStructure(bool multiPartial);
    void rename(const QString& text);

    Editor& editor_;
    MainWindow& frame_;
    QLabel* patchNo_;
    NameLabel* patchName_;
    ParamPanel* common_;
    ParamPanel* toneSwitches_;
    std::array<QPushButton*, 4> buttons_{};
    PushPanel* selectSw_;
    std::array<std::vector<ValuePanel*>, 3> effects_;
    std::array<EffectSwitchPanel*, 3> systemSwitches_{};
};

void InstallPatchWindow(Editor& editor, MainWindow& frame);

}  // namespace melkora
