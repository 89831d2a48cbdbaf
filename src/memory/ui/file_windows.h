// Loading and saving data files: the load and save dialogs of each file
// kind, and the two small windows File_Load ("Load  XV File") and File_Save
// ("Save XV File") that pick the kind.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <array>
#include <functional>

#include "memory/data_file_ops.h"
#include "memory/data_files.h"
#include "shell/ui/file_dialogs.h"

namespace melkora {

class Editor;
class MainWindow;

// The open and save dialogs of the file kinds (the X_FileLoad operations).
class DataFileDialogs {
public:
    // `dialogs` is asked for the dialogs each time one is shown, so that a
    // frame whose dialogs are replaced (tests, screenshots) is followed.
    DataFileDialogs(Editor& editor, std::function<FileDialogs&()> dialogs, QWidget* parent = nullptr)
        : editor_(editor), dialogs_(std::move(dialogs)), parent_(parent) {}

    // The dialog request of a kind: title, filter (the kind's extension of
    // the current model, then .syx), default extension, the kind's last path
    // and its folder (else the folder last used for any kind; the user's
    // documents folder until a data file was loaded or saved).
    FileDialogRequest request(const QString& verb, FileKind kind) const;

    // Open dialog for `kind`, then LoadData and ReportLoad; "File not
    // Loaded" when the file could not be loaded. Returns true when it was.
    bool OpenLoadDialog(FileKind kind);
    // After a load: status field 4 says what the file held, and the user is
    // asked whether to send it (a single record goes at once, a bank or the
    // buffer through the transmit window); without `askToSend` nothing is
    // sent, and the status says so.
    void ReportLoad(const QString& path, const LoadedData& loaded);

    // Yes (true) or no to sending what was loaded.
    std::function<bool(const QString& question)> askToSend;
    // Opens the transmit window with a choice checked.
    std::function<void(int choice)> openTransmit;
    // Save dialog for `kind`, then writes its content (as .syx when that
    // suffix is chosen). A failed write is reported. Returns true when written.
    bool SaveDataFile(FileKind kind);

private:
    QString run(bool save, const FileDialogRequest& request);

    Editor& editor_;
    std::function<FileDialogs&()> dialogs_;
    QWidget* parent_;
    QString lastFolder_;  // of the last data file loaded or saved, any kind
};

// File_Load and File_Save: eight boxes, exactly one checked, "OK" and "Cancel".
class FileWindow : public QDialog {
    Q_OBJECT
public:
    enum Purpose { Load, Save };
    FileWindow(Purpose purpose, DataFileDialogs& files, QWidget* parent = nullptr);

    // Checks box `index` (0..7) and shows the window modally.
    void SelectFile(int index);
    // Checks box `index` without showing the window.
    void check(int index);
    int checkedIndex() const;

    QCheckBox* box(int index) const { return boxes_.at(static_cast<std::size_t>(index)); }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void onOk();

    Purpose purpose_;
    DataFileDialogs& files_;
    std::array<QCheckBox*, 8> boxes_{};
    QPushButton* ok_;
    QPushButton* cancel_;
};

// The box texts, index 0..7.
extern const std::array<const char*, 8> FileBoxTexts;

// Creates the two windows for the frame, binds "&Load XV Data File" and
// "&Save XV Data File" to SelectFile(0) and makes dropped files load.
struct FileWindows {
    FileWindows(Editor& editor, MainWindow& frame);
    DataFileDialogs dialogs;
    FileWindow* load;
    FileWindow* save;
};

}  // namespace melkora
