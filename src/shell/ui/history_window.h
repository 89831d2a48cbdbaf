// "History": every edit step of the journal, oldest first, with its parameter
// and values ("Tone 1 Cutoff Frequency 64 -> 90"); the current point is
// marked, and a click on a row undoes or redoes everything up to it.
// Also binds Edit > Undo and Redo, whose texts name the step they take.
#pragma once

#include <QDialog>

class QListWidget;

namespace melkora {

class Editor;
class MainWindow;

class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    HistoryWindow(Editor& editor, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    QListWidget* list() const { return list_; }
    // Reads the journal again.
    void refresh();

private:
    Editor& editor_;
    QListWidget* list_;
};

// Creates the window for `frame` and binds Edit > Undo, Redo and History.
void InstallHistory(Editor& editor, MainWindow& frame);

}  // namespace melkora
