/*
 * Keeps four transfer settings in the editor and in the data folder's INI preferences file.
 * LoadTransferSettings reads the saved values once, at install. It clamps each value into the
 * range the dialog's spin boxes allow, and uses the editor's current value for a missing key. The
 * dialog copies the editor's values into its boxes on every show, and only OK writes them back to
 * the editor and the file. Cancel leaves both untouched.
 */
#include "memory/ui/transfer_settings.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSettings>
#include <QSpinBox>
#include <memory>

#include "shell/editor.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {

constexpr const char* MarginKey = "transfer/answerMarginMs";
constexpr const char* RetriesKey = "transfer/retries";
constexpr const char* GapKey = "transfer/gapMs";
constexpr const char* VerifyKey = "transfer/verifyTransmits";

std::unique_ptr<QSettings> Preferences(const Editor& editor) {
    // An empty data folder means there is no preferences file; both callers then skip reading and
    // saving.
    if (editor.dataFolder.empty()) return nullptr;
    return std::make_unique<QSettings>(QString::fromStdString(editor.dataFolder) + "/" + MainWindow::PreferencesFileName,
                                       QSettings::IniFormat);
}

QSpinBox* NumberBox(const char* name, int minimum, int maximum, const char* suffix, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setSuffix(suffix);
    return box;
}

}  // namespace

void LoadTransferSettings(Editor& editor) {
    const auto prefs = Preferences(editor);
    if (!prefs) return;
    // A saved margin of 50 becomes 100, and 90000 becomes 60000. A value that is not a number
    // gives 0 from toInt, so it is clamped up to 100.
    editor.sequencer.answerMarginMs = std::clamp(prefs->value(MarginKey, editor.sequencer.answerMarginMs).toInt(), 100, 60000);
    editor.sequencer.retries = std::clamp(prefs->value(RetriesKey, editor.sequencer.retries).toInt(), 0, 10);
    // The file holds milliseconds, the editor microseconds. The default is the current gap divided
    // by 1000, so 2500 µs reads as 2 ms. A saved 5 becomes 5000 µs.
    editor.transmit.gapMicros = std::clamp(prefs->value(GapKey, editor.transmit.gapMicros / 1000).toInt(), 0, 1000) * 1000;
    editor.transmit.verify = prefs->value(VerifyKey, editor.transmit.verify).toBool();
}

TransferSettingsWindow::TransferSettingsWindow(Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName("TransferSettings");
    setWindowTitle("Transfer Settings");
    auto* form = new QFormLayout(this);
    margin_ = NumberBox("AnswerMargin", 100, 60000, " ms", this);
    // Steps of 100 start from the minimum of 100, so stepping gives 200, 300 and so on.
    margin_->setSingleStep(100);
    margin_->setToolTip("How much longer than the cable takes the editor waits for each answer");
    retries_ = NumberBox("Retries", 0, 10, "", this);
    retries_->setToolTip("How often a missing answer is asked for again before the transfer stops");
    gap_ = NumberBox("Gap", 0, 1000, " ms", this);
    gap_->setToolTip("A pause after every message of a transmit, for slow interfaces and instruments");
    verify_ = new QCheckBox("Read bank transmits back and compare", this);
    verify_->setObjectName("VerifyTransmits");
    form->addRow("Wait for an answer, beyond the cable time:", margin_);
    form->addRow("Ask again when no answer comes:", retries_);
    form->addRow("Pause between transmitted messages:", gap_);
    form->addRow(verify_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    // apply runs before accept, so the editor and the file already hold the new values when the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TransferSettingsWindow::showEvent(QShowEvent* e) {
    margin_->setValue(editor_.sequencer.answerMarginMs);
    retries_->setValue(editor_.sequencer.retries);
    // The division truncates, so a gap of 2500 µs shows as 2 ms. Pressing OK then stores 2000 µs.
    gap_->setValue(editor_.transmit.gapMicros / 1000);
    verify_->setChecked(editor_.transmit.verify);
    QDialog::showEvent(e);
}

void TransferSettingsWindow::apply() {
    editor_.sequencer.answerMarginMs = margin_->value();
    editor_.sequencer.retries = retries_->value();
    editor_.transmit.gapMicros = gap_->value() * 1000;
    editor_.transmit.verify = verify_->isChecked();
    // Without a data folder only the editor changes; nothing is saved.
    if (const auto prefs = Preferences(editor_)) {
        prefs->setValue(MarginKey, margin_->value());
        prefs->setValue(RetriesKey, retries_->value());
        prefs->setValue(GapKey, gap_->value());
        prefs->setValue(VerifyKey, verify_->isChecked());
    }
}

void InstallTransferSettings(Editor& editor, MainWindow& frame) {
    // Loaded at install, so the dialog's first show already displays the saved values.
    LoadTransferSettings(editor);
    auto* w = new TransferSettingsWindow(editor, &frame);
    frame.bindEntry("mnuTransferSettings", [w] {
        w->show();
        w->raise();
        w->activateWindow();
    });
}

}  // namespace melkora
