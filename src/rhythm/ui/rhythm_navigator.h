// `N_Rhythm` ("Rythm Navigator"): in performance mode, the rhythm set the
// current part plays: its number, name and common values, a keyboard and a
// scroll bar that choose the current key, the key's tone name and waves, and
// the buttons that open the rhythm editors for it.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <vector>

#include "ground/view_events.h"
#include "shell/ui/controls.h"
#include "shell/ui/name_label.h"
#include "system_performance/perf_params.h"

namespace melkora {

class Editor;
class MainWindow;
class ParamPanel;
class KeyStrip;
class OneShotPicture;

class RhythmNavigator : public QWidget, public ViewListener {
    Q_OBJECT
public:
    RhythmNavigator(Editor& editor, MainWindow& frame, QWidget* parent = nullptr);
    ~RhythmNavigator() override;

    // Fills from the image (nothing in patch mode); activation then asks the
    // instrument for the part's common block.
    void Set_Form();
    // "RECEIVE": the part's rhythm common and its 88 keys from the instrument.
    void Receive();
    // Makes `key` (0..87) the current key (a left press on a key picture, the scroll bar).
    void selectKey(int key);

    QLabel* numberLabel() const { return rhythmNo_; }
    QLabel* nameLabel() const { return rhythmName_; }
    QLineEdit* nameBox() const { return rhythmName_->box(); }
    QLabel* toneNameLabel() const { return toneName_; }
    QLineEdit* toneNameBox() const { return toneName_->box(); }
    QLabel* keyLabel() const { return toneNum_; }
    QScrollBar* keyScroll() const { return keyP_; }
    KeyStrip* keys() const { return keys_; }
    ParamPanel* common() const { return common_; }
    OneShotPicture* oneShot() const { return oneShot_; }
    ValuePanel* waveLabel(int i) const { return waves_.at(i); }
    PushPanel* editorButton(int code) const;
    PushPanel* transferButton(int i) const { return transfer_.at(i); }
    PushPanel* playPicture() const { return beatMe_; }
    // The part whose rhythm set the window shows; -1 before the first fill.
    int shownPart() const { return part_; }

    void parameterShown(const ParamShown& shown) override;
    void partPatchShown(const PartPatchShown& shown) override;
    void editPositionChanged() override;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void fill();
    void showKey();
    void showWave(int waveSlot, int side);
    void chooseOutput();
    void showNumber();

    Editor& editor_;
    MainWindow& frame_;
    int part_ = -1;
    QLabel* rhythmNo_;
    NameLabel* rhythmName_;
    ParamPanel* common_;
    OneShotPicture* oneShot_;
    QLabel* toneNum_;
    QScrollBar* keyP_;
    KeyStrip* keys_;
    NameLabel* toneName_;
    std::array<ValuePanel*, 8> waves_{};
    std::vector<std::pair<int, PushPanel*>> editors_;
    std::array<PushPanel*, 2> transfer_{};
    PushPanel* beatMe_;
    // The patch columns of every part, as the parts grid shows them.
    std::array<PartPatchShown, PerfParts> partColumns_;
};

}  // namespace melkora
