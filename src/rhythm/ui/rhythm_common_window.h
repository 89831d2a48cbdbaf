// `RR_ComOut` ("Rhythm Common Output"): the level and tempo sliders, the
// clock source and output menus and the play picture of the rhythm set
// being edited (the rhythm-mode set, or the current part's in performance mode).
#pragma once

#include <QWidget>

#include "shell/ui/controls.h"

namespace melkora {

class Editor;
class ParamPanel;
class OneShotPicture;

class RhythmCommonWindow : public QWidget {
    Q_OBJECT
public:
    explicit RhythmCommonWindow(Editor& editor, QWidget* parent = nullptr);

    // Activation: the caption and every value from the image; requests nothing.
    void Set_Form();

    ParamPanel* common() const { return common_; }
    OneShotPicture* oneShot() const { return oneShot_; }
    PushPanel* playPicture() const { return beatMe_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    Editor& editor_;
    ParamPanel* common_;
    OneShotPicture* oneShot_;
    PushPanel* beatMe_;
};

}  // namespace melkora
