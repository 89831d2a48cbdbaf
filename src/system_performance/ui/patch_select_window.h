// `D_PatchSel`, the patch or rhythm set of the selected performance part:
// the kind, a bank button (with its list of banks), and the grid of what the
// bank offers. Choosing a row selects it for the part; "Auto Dp" then opens
// the part's editor. User names are renamed in place.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>
#include <vector>

#include "ground/view_events.h"
#include "shell/ui/controls.h"
#include "system_performance/patch_banks.h"

namespace melkora {

class Editor;
class MainWindow;

class PatchSelectWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    PatchSelectWindow(Editor& editor, MainWindow& frame, QWidget* parent = nullptr);
    ~PatchSelectWindow() override;

    // Patches (false) or rhythm sets (true); the bank goes back to "USER".
    void chooseKind(bool rhythm);
    // A bank button; a bank with a list offers its rows once `item` is chosen
    // (-1: not yet, the grid stays empty).
    void chooseBank(PatchBank bank, int item);

    bool rhythm() const { return rhythm_; }
    PushPanel* kindPanel() const { return kind_; }
    PushPanel* bankPanel(PatchBank bank) const { return banks_->member(static_cast<int>(bank)); }
    QCheckBox* autoDisplay() const { return autoDp_; }
    // The grid shown now: `PCGrid` for patches, `RTGrid` for rhythm sets.
    Grid* grid() const { return rhythm_ ? rhythmGrid_ : patchGrid_; }
    QLineEdit* renameBox() const { return renTxt_; }

    void userNameChanged(Area area, int n) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void fillGrid();
    void chooseRow(int row);
    void rename(const QString& text);
    QString rowName(const BankEntry& entry) const;

    Editor& editor_;
    MainWindow& frame_;
    PushPanel* kind_;
    OptionGroup* banks_;
    QCheckBox* autoDp_;
    Grid* patchGrid_;
    Grid* rhythmGrid_;
    QLineEdit* renTxt_;
    bool rhythm_ = false;
    PatchBank bank_ = PatchBank::User;
    int item_ = -1;
    std::vector<BankEntry> entries_;
    // A mouse button is down on the grid: the click, not the cell entered, chooses.
    bool pressing_ = false;
};

}  // namespace melkora
