// `D_Part`, the part window of performance mode: the grid `PrGrid` of the
// sixteen parts (part number, the part's patch, one column per part
// parameter), the strip above it with the chosen parameter's description,
// slider and value, and "Edit" / "Receive". The headings are the grid's
// header row; grid row r is part r.
#pragma once

#include <QWidget>
#include <array>

#include "ground/view_events.h"
#include "shell/ui/controls.h"

namespace melkora {

class Editor;
class MainWindow;
class PartMenu;

class PartWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    static constexpr int Columns = 35;
    static constexpr int TpColumn = 5;     // "PT" or "RM"
    static constexpr int FirstParamColumn = 6;
    static constexpr int Overlays = 5;     // over columns 0..4 of the selected part

    PartWindow(Editor& editor, MainWindow& frame, PartMenu& menu, QWidget* parent = nullptr);
    ~PartWindow() override;

    // Shows the sixteen parts from the buffer image; sends nothing.
    void Set_Form();
    // As "Receive": hides the overlay panels and asks the instrument for all parts.
    void GetAllParts();

    // The part offset a column shows; -1 for columns 0..5.
    static int ColumnOffset(int column);
    // The column of a part offset; -1 where the grid has none.
    static int OffsetColumn(int offset);

    Grid* grid() const { return grid_; }
    QLabel* description() const { return desc_; }
    ParamSlider* slider() const { return slider_; }
    ValuePanel* sliderValue() const { return sliderValue_; }
    PushPanel* editButton() const { return edit_; }
    PushPanel* receiveButton() const { return receive_; }
    PushPanel* overlay(int i) const { return overlays_.at(i); }
    bool overlaysShown() const { return overlays_[0]->isVisible(); }

    void parameterShown(const ParamShown& shown) override;
    void partPatchShown(const PartPatchShown& shown) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // A part's patch or rhythm set named anew (received, loaded or renamed):
    // its row's name and category cells, while the part plays that kind.
    void showSoundOfPart(const ParamShown& shown);
    void setSoundCell(int part, int column, const QString& text);
    void chooseCell(int row, int column);
    void layOverlays(int row);
    void hideOverlays();
    void showSlider(int part, int offset);
    // The patch navigator (or the rhythm set one) of the selected part.
    void openPartEditor();

    Editor& editor_;
    MainWindow& frame_;
    PartMenu& menu_;
    Grid* grid_;
    QLabel* desc_;
    ParamSlider* slider_;
    ValuePanel* sliderValue_;
    PushPanel* edit_;
    PushPanel* receive_;
    std::array<PushPanel*, Overlays> overlays_{};
    int sliderOffset_ = -1;  // the part offset the slider edits
};

}  // namespace melkora
