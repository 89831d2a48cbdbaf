// The application frame `AMAIN`: menus, the toolbar of mode buttons with the
// message line, the four-panel status bar, the on-screen keyboard panel and
// the child windows in an MDI area. It keeps the editing mode and arranges
// the windows that belong to each mode.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>
#include <array>
#include <functional>
#include <map>

#include "shell/ui/controls.h"
#include "shell/ui/file_dialogs.h"
#include "ground/view_events.h"

class QAction;
class QLineEdit;
class QDockWidget;
class QTableWidget;

namespace melkora {

class Editor;
class VirtualPiano;
class MessageWindow;
class HelpWindow;
class LastComWindow;
class LogMidiWindow;
class MidiSetupWindow;

class MainWindow : public QMainWindow, public ViewListener {
    Q_OBJECT
public:
    explicit MainWindow(Editor& editor, QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* mdi() const { return mdi_; }
    // Status bar panel 1..4.
    QString statusPanel(int field) const;
    // The message line's whole text (a long one is shown elided).
    QString messageLineText() const { return spyLab_->fullText(); }

    // The MIDI setup window, loaded with the frame (menu item "&Midi Setup ").
    MidiSetupWindow* midiSetup() const { return midiSetup_; }
    void showMidiSetup();
    // "Edit Sysex Command" (Insert) and "Midi Command Log" (Shift+Insert),
    // filled anew each time they are opened.
    void showLastCommand();
    void showMidiLog();
    LastComWindow* lastCommandWindow() const { return lastCom_; }
    LogMidiWindow* midiLogWindow() const { return logMidi_; }
    // The text of the last message shown to the user.
    QString lastMessage() const { return lastMessage_; }

    // ---- child windows -------------------------------------------------------
    // Makes `window` the child window called `name` (hidden until shown),
    // registers it as loaded and enables the menu entries that open it.
    QMdiSubWindow* addChildWindow(const QString& name, QWidget* window);
    QMdiSubWindow* child(const QString& name) const;
    // Each of these is skipped when the window does not exist.
    void showChild(const QString& name);
    void hideChild(const QString& name);
    void placeChild(const QString& name, QPoint topLeft);
    bool childVisible(const QString& name) const;

    // A menu entry (by object name, e.g. "mnuReceive") gets its action and is enabled.
    void bindEntry(const QString& entry, std::function<void()> action);
    QAction* entry(const QString& name) const;

    // ---- window operations -------------------------------------------------
    void SelectMode(int mode);
    void CloseModeWindows(int group);
    void ShowPatchEditor(int code);
    void ShowRhythmEditor(int code);
    void ShowNameWindow(int kind);
    void FitWindows(int selector);
    static void SetWindowState(QWidget* window, int state);
    // In-place rename of a name label / edit of the current grid cell.
    static void StartLabelRename(QWidget* window, QLabel* label, QLineEdit* box);
    static void StartCellEdit(QWidget* window, QTableWidget* grid, QLineEdit* box);
    // Removes the selected grid rows; `removeItem(row)` drops the list entry of grid row `row`.
    static void DeleteGridSelection(QTableWidget* grid, const std::function<void(int row)>& removeItem);
    // The message window; never blocks (a waiting message is application-modal).
    MessageWindow* ShowMessage(const QString& text, bool wait);
    void chooseModel(const QString& model);
    void showAbout();
    void showHelp();
    HelpWindow* helpWindow() const;

    // Loading a dropped data file; until it is set, drops are refused.
    void setDataFileLoader(std::function<bool(const QString&)> loader) { loadDataFile_ = std::move(loader); }
    void dropDataFile(const QString& path);

    void setFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }
    FileDialogs& fileDialogs() { return *dialogs_; }

    VirtualPiano* piano() const { return piano_; }
    QDockWidget* pianoPanel() const { return pianoDock_; }
    QToolButton* modeButton(int mode) const { return modeButtons_.at(mode & 3); }

    // ViewListener
    void statusField(int field, const std::string& text) override;
    void messageLine(const std::string& text) override;
    void answerMissing(const std::string& text) override;
    // The question before a write overwrites a user slot, with "Don't ask
    // again"; true to go ahead.
    bool AskOverwrite(const std::string& question);
    static constexpr const char* PreferencesFileName = "melkora-preferences.ini";
    static constexpr const char* AskOverwriteKey = "askBeforeOverwrite";
    void message(const std::string& text) override;
    void playValues(int channel, int velocity) override;
    void openCommandWindow(bool midiLog) override;
    void openWindow(const std::string& name) override;
    void closeWindow(const std::string& name) override;
    void selectMode(int mode) override { SelectMode(mode); }

signals:
    // The editing mode changed (the mixer and the system window's sound-mode marks follow).
    void modeChanged(int mode);
    // The instrument model changed (model-dependent lists and buttons follow).
    void modelChanged(const QString& model);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

    Editor& editor_;

private:
    void buildMenus();
    void buildToolbar();
    void updateEntries();
    QAction* addEntry(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key = {});
    // Menu entries that open a child window, by window name.
    void linkEntryToWindow(const QString& entry, const QString& window);
    // Registers a sub-window made elsewhere under `name`.
    void adoptChild(const QString& name, QMdiSubWindow* sub);
    // A child window is hiding: focus inside it goes to the active child
    // window or the frame, so that no hidden widget keeps the keyboard.
    void returnFocusFrom(QMdiSubWindow* hiding);
    // Focus goes to the active child window (unless it is `except`), else the frame.
    void focusActiveChild(QMdiSubWindow* except = nullptr);
    // The frame's shortcuts that the window holding `focus` has of its own
    // give way while it has focus, so that no key is claimed twice.
    void yieldShortcuts(QWidget* focus);
    // Esc that no control of a child window took closes the window, as it
    // closes a dialog (the windows a mode arranges stay).
    bool closeOnEscape(QMdiSubWindow* sub, QEvent* e);

    QMdiArea* mdi_;
    ElidedLabel* spyLab_;
    PanelStatusBar* status_;
    std::array<QToolButton*, 4> modeButtons_{};
    VirtualPiano* piano_;
    QDockWidget* pianoDock_;
    std::map<QString, QPointer<QMdiSubWindow>> children_;
    std::map<QString, QAction*> entries_;
    std::map<QAction*, QList<QKeySequence>> entryKeys_;  // each entry's own shortcuts
    QObject* dialogFocus_ = nullptr;              // gives focus back after modal windows
    std::map<QString, QString> entryWindows_;  // entry -> window it opens
    std::map<QString, bool> bound_;            // entries with an action of their own
    QAction* model88_ = nullptr;
    QAction* model3080_ = nullptr;
    QPointer<HelpWindow> help_;
    std::function<bool(const QString&)> loadDataFile_;
    DesktopFileDialogs desktopDialogs_;
    FileDialogs* dialogs_ = &desktopDialogs_;
    MidiSetupWindow* midiSetup_ = nullptr;
    LastComWindow* lastCom_ = nullptr;
    LogMidiWindow* logMidi_ = nullptr;
    QString lastMessage_;
};

}  // namespace melkora
