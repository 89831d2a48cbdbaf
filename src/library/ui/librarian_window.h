// The three librarian windows `Lib_Ptch`, `Lib_FX` and `Lib_Rhm`: a list of
// library files above the entries of the chosen file, a drag bar between
// them, the window's own status line with the chosen file's path, and the
// File, Edit and (patch) Send menus. The lists and their operations are the
// editor's Librarian model; the window shows them and passes the commands on.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <functional>

#include "library/library_files.h"
#include "shell/ui/controls.h"

namespace melkora {

class Editor;
class MainWindow;
class Librarian;

// Window names by kind: "Lib_Ptch", "Lib_FX", "Lib_Rhm".
const char* LibrarianWindowName(LibKind kind);

class LibrarianWindow : public QWidget {
    Q_OBJECT
public:
    LibrarianWindow(Editor& editor, MainWindow& frame, LibKind kind);

    Grid* fileGrid() const { return fileGrid_; }
    Grid* entryGrid() const { return entryGrid_; }
    QLineEdit* renameBox() const { return renText_; }
    QMenuBar* menus() const { return menuBar_; }
    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* editMenu() const { return editMenu_; }
    // The patch and MFX libraries' send menus; the rhythm-tone library's one-command pop-up.
    QMenu* sendMenu() const { return sendMenu_; }
    QWidget* splitBar() const { return splitBar_; }
    QString statusLine() const { return status_->fullText(); }
    // A menu action by its caption ("&New", "Send Whole Patch", ...); nullptr when none.
    QAction* action(const QString& caption) const;

    // Asks whether a changed list is to be saved first: QMessageBox's Yes, No
    // or Cancel. Tests answer it themselves.
    std::function<int(const QString& question)> ask;

    // ---- the commands, as the menus, the grids and drops run them
    void chooseFileRow(int row);
    void newLibrary();
    void openLibrary();
    // Returns false when the save was cancelled or failed.
    bool saveLibrary();
    void removeFile();
    void dropFile(const QString& path);
    void copyEntries();
    void pasteEntries();
    void cutEntries();
    void deleteEntries();
    void addCurrent();
    // Asks for every changed list of this librarian; false when cancelled.
    bool offerSaves();
    // Shows the current list (`DisplayLibPatch` and its twins).
    void displayList();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void buildMenus();
    void layOut();
    void fillFileGrid();
    void clickPicture(int row);
    void finishRename();
    void selectRows(int first, int last, bool scrollToTop);
    // Pastes `entries` at the current row (or appends them) and chooses them.
    void paste(const EntryList& entries);
    // The lower and upper of the current row and the selection's end; false when no row is chosen.
    bool selectedRange(int& first, int& last) const;
    bool renaming() const { return renText_->isVisible(); }
    // Asks for the list of `row` when it has changes; false when cancelled.
    bool offerSave(int row);

    Editor& editor_;
    MainWindow& frame_;
    LibKind kind_;
    Librarian& lib_;
    QMenuBar* menuBar_;
    QMenu* fileMenu_;
    QMenu* editMenu_;
    QMenu* sendMenu_ = nullptr;
    Grid* fileGrid_;
    Grid* entryGrid_;
    QWidget* splitBar_;
    ElidedLabel* status_;
    QLineEdit* renText_;
    QAction* removeAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* addAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* cutAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* splitKeysAction_ = nullptr;
    QMenu* toneMenu_ = nullptr;
    QAction* rhythmSendAction_ = nullptr;
    int fileListHeight_;  // pixels
    int dragStart_ = -1;
    bool opened_ = false;
};

// Makes the three librarian windows children of the frame, and asks for
// changed lists when the frame closes.
void InstallLibrarianWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
