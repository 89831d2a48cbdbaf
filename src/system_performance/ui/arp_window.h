// `D_ArpSel` ("Performance Keyboard"), XV-88 only: the keyboard mode,
// arpeggiator and beam controller of the temporary performance (the
// keyboard block of keyboard set 64).
#pragma once

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QWidget>
#include <array>
#include <optional>

#include "ground/view_events.h"
#include "shell/ui/controls.h"
#include "shell/ui/param_panel.h"
#include "system_performance/perf_keyboard.h"

namespace melkora {

class Editor;
class MainWindow;

class ArpWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    ArpWindow(Editor& editor, MainWindow& frame, QWidget* parent = nullptr);
    ~ArpWindow() override;

    // Fills every control from the 14 block bytes; stores and sends nothing.
    // A byte no list holds selects nothing there.
    void Set_Form(const KeyboardBlock& bytes);
    // Refills the motif and beat pattern lists with what style `style` allows
    // (each entry carrying its code); selects nothing.
    void SelectArpStyle(int style);

    ParamPanel* panel() const { return panel_; }
    // 0 style, 1 motif, 2 beat pattern.
    QListWidget* list(int i) const { return lists_.at(i); }
    ValuePanel* caption(int i) const { return captions_.at(i); }
    QComboBox* beamAssign() const { return beam_; }
    QAction* copyAction() const { return copy_; }
    QAction* pasteAction() const { return paste_; }

    void parameterShown(const ParamShown& shown) override;
    void blockRefreshed(const BlockRef& ref) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void preloadCol();
    // Shows one of the list fields (style, motif, beat pattern, beam assign).
    void showField(int offset, int value);
    void chooseFromList(int i, int row);
    PerfKeyboardOps ops() const;

    Editor& editor_;
    MainWindow& frame_;
    ParamPanel* panel_;
    std::array<QListWidget*, 3> lists_{};
    std::array<ValuePanel*, 3> captions_{};
    QComboBox* beam_;
    QAction* copy_;
    QAction* paste_;
    bool filling_ = false;
    // The keyboard clipboard: one copy, empty at start, kept for the run.
    std::optional<KeyboardBlock> clipboard_;
};

void InstallArpWindow(Editor& editor, MainWindow& frame);

}  // namespace melkora
