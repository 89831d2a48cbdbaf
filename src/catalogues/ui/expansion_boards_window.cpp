/*
 * Builds the modal Expansion Boards Setup dialog with two blocks of three slot rows: SRX from grid
 * column 0 and SR-JV80 from column 3. Each row has a board combo box and a label with the bank
 * select numbers. Choosing a board writes straight into editor.boards and redraws that row.
 * Showing the dialog redraws every row from editor.boards and marks the window active; hiding it
 * marks it not loaded and reloads the expansion board data. InstallWaveWindows ties the dialog to
 * the wave selection window and to a menu entry.
 */
#include "catalogues/ui/expansion_boards_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "catalogues/ui/wave_select_window.h"
#include "shell/editor.h"
#include "shell/modes.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {
// Combo index 0 is "-None-", so index b stands for board b: 1..5 for SRX and 1..65 for SR-JV80.
constexpr int SrxBoards = 5, SrjvBoards = 65;
}  // namespace

ExpansionBoardsWindow::ExpansionBoardsWindow(Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName("SetEx");
    setWindowTitle("Expansion Boards Setup");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    const struct {
        BoardKind kind;
        const char* heading;
        int column;
    } kinds[] = {{BoardKind::Srx, "SRX Boards", 0}, {BoardKind::Srjv, "SR-JV80 Boards", 3}};
    for (const auto& k : kinds) {
        auto* heading = new QLabel(k.heading, this);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, k.column, 1, 3);
        auto& combos = k.kind == BoardKind::Srx ? srx_ : srjv_;
        auto& labels = k.kind == BoardKind::Srx ? srxBanks_ : srjvBanks_;
        const QString prefix = k.kind == BoardKind::Srx ? "Srx" : "Srjv";
        for (int slot = 0; slot < WindowSlots; ++slot) {
            auto* name = new QLabel(QString("Slot %1").arg(QChar('A' + slot)), this);
            auto* combo = new QComboBox(this);
            // Names such as SrxSlot0 or SrjvBank2 identify each widget by its kind and slot.
            combo->setObjectName(QString("%1Slot%2").arg(prefix).arg(slot));
            combo->setMaxVisibleItems(16);
            combo->setMinimumContentsLength(10);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->addItem("-None-");
            if (k.kind == BoardKind::Srx)
                for (int b = 1; b <= SrxBoards; ++b) combo->addItem(QString("SRX -%1").arg(b));
            else
                for (int b = 1; b <= SrjvBoards; ++b) combo->addItem(QString("SR-JV80-%1").arg(b));
            auto* bank = new QLabel(this);
            bank->setObjectName(QString("%1Bank%2").arg(prefix).arg(slot));
            // Sized to the widest expected text plus 8 pixels, so the grid does not change width
            // as the numbers change.
            bank->setMinimumWidth(fontMetrics().horizontalAdvance("Patch 89/126  Rhythm 88/126") + 8);
            const BoardKind kind = k.kind;
            // activated fires only on a user choice, not on setCurrentIndex, so the redraw in
            // showSlot never feeds back into boards.choose.
            connect(combo, &QComboBox::activated, this, [this, kind, slot](int board) {
                editor_.boards.choose(kind, slot, board);
                showSlot(kind, slot);
            });
            combos[slot] = combo;
            labels[slot] = bank;
            grid->addWidget(name, 1 + slot, k.column);
            grid->addWidget(combo, 1 + slot, k.column + 1);
            grid->addWidget(bank, 1 + slot, k.column + 2);
        }
    }
    layout->addLayout(grid);
    auto* note = new QLabel("Bank select (MSB/LSB) of the patches and rhythm sets of each board.", this);
    note->setObjectName("Note");
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    close_ = new QPushButton("OK", this);
    close_->setObjectName("CloseSetEx");
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
}

void ExpansionBoardsWindow::showSlot(BoardKind kind, int slot) {
    const BoardSlot& s = editor_.boards.boardSlots(kind)[slot];
    QComboBox* combo = choices(kind)[slot];
    // A board number outside the combo shows "-None-". For example, board 70 against the 66
    // SR-JV80 entries, or a negative number, selects index 0.
    combo->setCurrentIndex(s.board >= 0 && s.board < combo->count() ? s.board : 0);
    banks(kind)[slot]->setText(QString("Patch %1/%2  Rhythm %3/%4").arg(s.patchMsb).arg(s.patchLsb).arg(s.rhythmMsb).arg(s.rhythmLsb));
}

void ExpansionBoardsWindow::showEvent(QShowEvent* e) {
    for (BoardKind kind : {BoardKind::Srx, BoardKind::Srjv})
        for (int slot = 0; slot < WindowSlots; ++slot) showSlot(kind, slot);
    editor_.windows.set("SetEx", WindowActive);
    QDialog::showEvent(e);
}

// The button, Escape and the frame all end in a hide.
void ExpansionBoardsWindow::hideEvent(QHideEvent* e) {
    editor_.windows.set("SetEx", WindowNotLoaded);
    // Runs on every hide, whether by OK, Escape or the frame, so the names and wave lists always
    // follow the last choice.
    ReloadExpansionBoards(editor_);
    QDialog::hideEvent(e);
}

WaveWindows InstallWaveWindows(Editor& editor, MainWindow& frame) {
    WaveWindows w{new WaveSelectWindow(editor), new ExpansionBoardsWindow(editor, &frame)};
    frame.addChildWindow("W_WaveSel", w.waveSelect)->resize(780, 560);
    // New boards, new lists: an open wave selection shows them at once.
    QObject::connect(w.boards, &QDialog::finished, w.waveSelect, [wave = w.waveSelect] {
        if (wave->isVisible()) wave->fill();
    });
    // Raising and activating as well brings a dialog that is already open back to the front.
    frame.bindEntry("mnuBoards", [boards = w.boards] {
        boards->show();
        boards->raise();
        boards->activateWindow();
    });
    return w;
}

}  // namespace melkora
