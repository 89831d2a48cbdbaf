// "Transfer Settings": how long the editor waits for each answer, how often
// it asks again, the pause between the messages of a transmit, and whether
// bank transmits are read back. Kept in the data folder's preferences.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace melkora {

class Editor;
class MainWindow;

// Applies the saved settings to the editor (the defaults where none are saved).
void LoadTransferSettings(Editor& editor);

class TransferSettingsWindow : public QDialog {
    Q_OBJECT
public:
    TransferSettingsWindow(Editor& editor, QWidget* parent = nullptr);

    QSpinBox* marginBox() const { return margin_; }
    QSpinBox* retriesBox() const { return retries_; }
    QSpinBox* gapBox() const { return gap_; }
    QCheckBox* verifyBox() const { return verify_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Applies the boxes' values to the editor and saves them.
    void apply();

    Editor& editor_;
    QSpinBox* margin_;
    QSpinBox* retries_;
    QSpinBox* gap_;
    QCheckBox* verify_;
};

// Creates the window for `frame`, binds "Transfer &Settings..." and applies the saved settings.
void InstallTransferSettings(Editor& editor, MainWindow& frame);

}  // namespace melkora
