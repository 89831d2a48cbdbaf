// The write window `WriteToXV`: the record being edited (patch, rhythm set or
// performance) renamed and written to a user location of the instrument. The
// write itself is a job of the progress window ("WR_PT_XV", "WR_RM_XV",
// "WR_PF_XV") with the chosen location.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ground/images.h"

namespace melkora {

class Editor;

class WriteWindow : public QDialog {
    Q_OBJECT
public:
    explicit WriteWindow(Editor& editor, QWidget* parent = nullptr);

    // The write window of the frame that holds `anyWindow`.
    static WriteWindow* of(QWidget* anyWindow);

    // Fills the window for a record kind and shows it modally.
    void openFor(RecordKind kind);

    RecordKind kind() const { return kind_; }
    QLineEdit* renameBox() const { return rename_; }
    QLabel* locationLabel() const { return label_; }
    QListWidget* locations() const { return list_; }
    QPushButton* writeButton() const { return write_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void writeChosen();

    Editor& editor_;
    RecordKind kind_ = RecordKind::Patch;
    QLineEdit* rename_;
    QLabel* label_;
    QListWidget* list_;
    QPushButton* write_;
    QPushButton* cancel_;
    bool filling_ = false;
};

// What the "WRITE" buttons of the patch, rhythm and performance windows do.
void OpenWriteWindow(QWidget* anyWindow, RecordKind kind);

}  // namespace melkora
