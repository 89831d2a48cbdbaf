// The expansion board setup window `SetEx` ("Expansion Boards Setup"): which
// board sits in SRX slots A..C and SR-JV80 slots A..C. Closing it reads the
// board names and wave lists again.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "catalogues/wave_lists.h"

namespace melkora {

class Editor;
class MainWindow;

class ExpansionBoardsWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int WindowSlots = 3;  // slots A, B and C of each kind

    explicit ExpansionBoardsWindow(Editor& editor, QWidget* parent = nullptr);

    QComboBox* boardChoice(BoardKind kind, int slot) const { return choices(kind).at(slot); }
    QLabel* bankSelect(BoardKind kind, int slot) const { return banks(kind).at(slot); }
    QPushButton* closeButton() const { return close_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    const std::array<QComboBox*, WindowSlots>& choices(BoardKind kind) const {
        return kind == BoardKind::Srx ? srx_ : srjv_;
    }
    const std::array<QLabel*, WindowSlots>& banks(BoardKind kind) const {
        return kind == BoardKind::Srx ? srxBanks_ : srjvBanks_;
    }
    void showSlot(BoardKind kind, int slot);

    Editor& editor_;
    std::array<QComboBox*, WindowSlots> srx_{}, srjv_{};
    std::array<QLabel*, WindowSlots> srxBanks_{}, srjvBanks_{};
    QPushButton* close_;
};

// Creates the wave selection window (a child window of `frame`) and the
// expansion board window (a modal window owned by `frame`, opened by
// "&Expansion Boards").
struct WaveWindows {
    class WaveSelectWindow* waveSelect;
    ExpansionBoardsWindow* boards;
};
WaveWindows InstallWaveWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
