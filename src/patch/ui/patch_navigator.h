// `N_Patch` ("Patch Navigator"): in performance mode, the patch the current
// part plays: its bank and number, name, category and type, the tone
// selector, the wave names of its four tones and the buttons that open the
// patch editors for it.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>

#include "ground/view_events.h"
#include "shell/ui/controls.h"
#include "shell/ui/name_label.h"
#include "system_performance/perf_params.h"

namespace melkora {

class Editor;
class MainWindow;

class PatchNavigator : public QWidget, public ViewListener {
    Q_OBJECT
public:
    PatchNavigator(Editor& editor, MainWindow& frame, QWidget* parent = nullptr);
    ~PatchNavigator() override;

    // Activation: fills from the image, then asks the instrument for the
    // part's whole patch; each block that arrives fills the window again.
    void Set_Form();
    // Type 0 (4-TONES): wave labels and tone editor buttons; any other
    // (MULTI-PARTIAL): "Key Split" instead.
    void SetNavigatorType(int type);

    QLabel* numberLabel() const { return patchNo_; }
    QLabel* nameLabel() const { return patchName_; }
    QLineEdit* renameBox() const { return patchName_->box(); }
    ValuePanel* categoryLabel() const { return category_; }
    ValuePanel* typeLabel() const { return type_; }
    OptionGroup* toneButtons() const { return toneButtons_; }
    ValuePanel* waveLabel(int i) const { return waves_.at(i); }
    // The editor button of a `ShowPatchEditor` code (0, 1, 2, 3, 12, 13, 20, 22, 30, 40, 41, 42).
    PushPanel* editorButton(int code) const;
    PushPanel* transferButton(int i) const { return transfer_.at(i); }
    // The part whose patch the window shows; -1 before the first fill.
    int shownPart() const { return part_; }

    void parameterShown(const ParamShown& shown) override;
    void partPatchShown(const PartPatchShown& shown) override;
    void editPositionChanged() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void fill();
    void rename(const QString& text);
    void selectTone(int tone);
    void chooseWave(int label);
    void showWave(int tone, int side);
    void showNumber();

    Editor& editor_;
    MainWindow& frame_;
    int part_ = -1;
    QLabel* patchNo_;
    NameLabel* patchName_;
    ValuePanel* category_;
    ValuePanel* type_;
    OptionGroup* toneButtons_;
    std::array<ValuePanel*, 8> waves_{};
    std::vector<std::pair<int, PushPanel*>> editors_;
    std::array<PushPanel*, 2> transfer_{};
    // The bank and program texts of every part, as the parts grid shows them.
    std::array<QString, PerfParts> numbers_;
};

void InstallPatchNavigator(Editor& editor, MainWindow& frame);

}  // namespace melkora
