// `D_Reserv`, the voice reserve of parts 1..16: a two-column grid of the
// reserves and a slider placed beside the chosen row. The caption tells the
// voices left to reserve.
#pragma once

#include <QWidget>

#include "ground/view_events.h"
#include "shell/ui/controls.h"

namespace melkora {

class Editor;

class VoiceReserveWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    explicit VoiceReserveWindow(Editor& editor, QWidget* parent = nullptr);
    ~VoiceReserveWindow() override;

    // Shows the sixteen stored reserves and the rest; sends nothing.
    void Set_Form();
    Grid* grid() const { return grid_; }
    ParamSlider* slider() const { return slider_; }
    // The row the slider edits; -1 before a row was chosen.
    int chosenRow() const { return row_; }

    void parameterShown(const ParamShown& shown) override;
    void voiceReserveRest(int rest) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void layoutGrid();
    void chooseRow(int row);

    Editor& editor_;
    Grid* grid_;
    ParamSlider* slider_;
    int row_ = -1;
};

}  // namespace melkora
