// The bank browsers `Bn_PATCH`, `Bn_PERF` and `Bn_RHYTHM`: a tool strip of
// "Auto Dp", the bank buttons with their lists, the receive-names picture and
// two window buttons, over a grid of what the bank holds. Choosing a row
// selects that sound on the instrument; in the user bank entries are renamed
// in place, and a right click or a control key opens the copy and paste menu.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>
#include <vector>

#include "ground/view_events.h"
#include "library/bank_browser.h"
#include "library/ui/edit_menu.h"
#include "shell/ui/controls.h"

class QMenu;

namespace melkora {

class Editor;
class MainWindow;

class BankWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    BankWindow(Editor& editor, MainWindow& frame, BankKind kind, QWidget* parent = nullptr);
    ~BankWindow() override;

    // The child window's name: "Bn_PATCH", "Bn_PERF" or "Bn_RHYTHM".
    static const char* WindowName(BankKind kind);

    BankKind kind() const { return kind_; }
    // Selects the entry at the grid's current position on the instrument.
    void RefreshGr();
    // Renames the current cell's entry (user bank only): the rename box over its name.
    void StartRename();

    bool userBankShown() const { return bank_ == PatchBank::User; }
    // The grid's current row, for performances the index of the current cell; -1 for none.
    int currentPass() const;
    // The patch row last chosen (the category menu's row).
    int selectedRow() const { return selectedRow_; }
    const std::vector<BankEntry>& rows() const { return rows_; }

    Grid* grid() const { return grid_; }
    QLineEdit* renameBox() const { return renTxt_; }
    QCheckBox* autoDisplay() const { return autoDp_; }
    QWidget* toolStrip() const { return tool_; }
    // Bank button `i` (`PBnCom(i)`) and the list of button `i` (`BNList(i)`; nullptr without one).
    PushPanel* bankButton(int i) const { return banks_->member(i); }
    QListWidget* bankList(int i) const;
    QLabel* receivePicture() const { return recMen_; }
    PushPanel* windowButton(int i) const { return i == 1 ? winMax_ : winHide_; }

    void userNameChanged(Area area, int n) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void chooseButton(int button);
    void chooseItem(int button, int item);
    void showBank(PatchBank bank, int item);
    void markShownBank();
    void fillGrid();
    void showRow(int row);
    void hideLists();
    void rename(const QString& text);
    void finishRename();
    void chooseCategory();
    void receiveNames();
    bool gridKey(QKeyEvent* e);
    void activated();
    void fitGrid();
    QWidget* editorWindow() const;
    // What the copy and paste menu and keys get for entry `pass`.
    EditMenuCall menuCall(int pass);
    int nameColumn() const;

    Editor& editor_;
    MainWindow& frame_;
    const BankKind kind_;
    QWidget* tool_;
    QCheckBox* autoDp_;
    OptionGroup* banks_;
    std::vector<QListWidget*> lists_;  // by button; nullptr for a button without a list
    QLabel* recMen_;
    PushPanel* winMax_;
    PushPanel* winHide_;
    Grid* grid_;
    QLineEdit* renTxt_;

    PatchBank bank_ = PatchBank::User;  // the bank the grid shows
    int item_ = 0;
    std::vector<BankEntry> rows_;
    int selectedRow_ = -1;
    int renameIndex_ = -1;
    bool pressing_ = false;  // a mouse button is down on the grid: the click chooses
};

// Makes the three bank windows children of the frame (hidden until shown).
void InstallBankWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
