// `RR_Rhythm`, the home of rhythm mode: the rhythm-mode set's number, name,
// common values and effect summary, the system's effect switches, the key
// list `RKGrid` (select a key or play it) and the buttons that receive,
// write and open the parameter mix.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <vector>

#include "ground/view_events.h"
#include "shell/ui/controls.h"
#include "shell/ui/effect_switch.h"
#include "shell/ui/name_label.h"

namespace melkora {

class Editor;
class MainWindow;
class ParamPanel;
class OneShotPicture;

class RhythmWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    RhythmWindow(Editor& editor, MainWindow& frame, QWidget* parent = nullptr);
    ~RhythmWindow() override;

    // Activation in rhythm mode: shows the image, then asks the instrument
    // for the common block once. Does nothing in the other modes.
    void Set_Form();
    // Editing on (buttons, key list and name take input) or off (the rhythm
    // bank browser has control; the "Common" caption covers the window).
    void Enable_Select(bool enable);

    QLabel* numberLabel() const { return rhythmNo_; }
    QLabel* nameLabel() const { return rhythmName_; }
    QLineEdit* renameBox() const { return rhythmName_->box(); }
    ParamPanel* common() const { return common_; }
    OneShotPicture* oneShot() const { return oneShot_; }
    QLabel* commonCaption() const { return commonHead_; }
    // The "Level", "Tempo", "Clock Source" and "Output Assign ->>" captions.
    QLabel* commonCaption(int offset) const;
    QPushButton* button(int i) const { return buttons_.at(i); }
    PushPanel* selectSwitch() const { return selectSw_; }
    PushPanel* effectCaption(EffectKind kind) const { return effectCaptions_.at(static_cast<int>(kind)); }
    ValuePanel* effectLabel(EffectKind kind, int i) const;
    EffectSwitchPanel* systemSwitch(int offset) const { return systemSwitches_.at(offset - 10); }
    Grid* keyGrid() const { return grid_; }

    void parameterShown(const ParamShown& shown) override;
    void selectionShown(const SelectionShown& shown) override;
    void effectSummary(SummaryWindow window, EffectKind kind, const std::vector<std::string>& labels) override;
    void rhythmKeyName(int key, const std::string& name) override;
    void editPositionChanged() override;
    void blockRefreshed(const BlockRef& ref) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The number label from the selection the system block holds.
    void showStoredNumber();
    void rename(const QString& text);
    void toggleSelect();
    void enterKeyCell(int row, int column);
    void placeCommonCaption();

    Editor& editor_;
    MainWindow& frame_;
    QLabel* rhythmNo_;
    NameLabel* rhythmName_;
    PushPanel* selectSw_;
    QLabel* commonHead_;
    QWidget* commonPlace_;
    bool editing_ = true;
    ParamPanel* common_;
    OneShotPicture* oneShot_;
    std::array<PushPanel*, 3> effectCaptions_{};
    std::array<std::vector<ValuePanel*>, 3> effects_;
    std::array<EffectSwitchPanel*, 3> systemSwitches_{};
    std::array<QPushButton*, 3> buttons_{};
    Grid* grid_;
};

// RR_Rhythm, RR_ComOut, N_Rhythm and R_pMix.
void InstallRhythmSetWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
