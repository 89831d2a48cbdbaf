// "Write History": every write to a user slot the journal keeps, newest
// first, and the button that writes a slot's earlier content back.
#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace melkora {

class Editor;
class MainWindow;

class WriteHistoryWindow : public QDialog {
    Q_OBJECT
public:
    WriteHistoryWindow(Editor& editor, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QPushButton* restoreButton() const { return restore_; }
    // Reads the journal again.
    void refresh();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void restoreChosen();

    Editor& editor_;
    QTableWidget* table_;
    QPushButton* restore_;
};

// Creates the window for `frame` and binds the menu entry "Write &History...".
void InstallWriteHistoryWindow(Editor& editor, MainWindow& frame);

}  // namespace melkora
