// `D_Perform`, the performance window of performance mode: the name and
// number of the temporary performance, the select switch, the command
// panels, the MFX control channel, the effect sources with the chorus and
// reverb summary, and the system's effect switches.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <map>

#include "ground/view_events.h"
#include "shell/ui/effect_switch.h"
#include "shell/ui/name_label.h"
#include "shell/ui/controls.h"

namespace melkora {

class Editor;
class MainWindow;
class PartMenu;

// Runs a request job of the progress window (through the window when the
// frame of `anyWindow` has one, so that it shows while the chain runs).
void RunRequestJob(Editor& editor, QWidget* anyWindow, const QString& code);

// Receives the temporary performance (common to MIDI, then the parts) and
// runs the event loop until the instrument has answered or five seconds
// have passed: the pictures of the performance windows show what arrived.
void ReceivePerformanceNow(Editor& editor, QWidget* anyWindow);

class PerformWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    static constexpr int Commands = 8;

    PerformWindow(Editor& editor, MainWindow& frame, PartMenu& menu, QWidget* parent = nullptr);
    ~PerformWindow() override;

    // Fills the window from the buffer image; sends nothing.
    void Set_Form();
    // Editing on (the commands, sources and name take clicks) or off (the
    // "Common" heading is stretched over the whole window).
    void Enable_Select(bool enable);

    QLabel* nameLabel() const { return perfName_; }
    QLabel* numberLabel() const { return perfNo_; }
    QLineEdit* renameBox() const { return perfName_->box(); }
    PushPanel* selectSwitch() const { return selectSw_; }
    PushPanel* command(int i) const { return commands_.at(i); }
    // PF_Cmv(offset): the value of common offset 12, 13 or 48..52.
    ValuePanel* commonValue(int offset) const;
    // PF_Cmi(14), PF_Cmi(15).
    PushPanel* controlMidi(int offset) const { return controlMidi_.at(offset - 14); }
    PushPanel* sourceSelect(int offset) const { return sourceSelect_.at(offset - 48); }
    // RecLab(1..3): "MultiFX", "Chorus", "Reverb".
    QLabel* sectionHeading(int i) const { return headings_.at(i - 1); }
    // PF_ChV(0..3), PF_RvV(0..2).
    ValuePanel* chorusValue(int i) const { return chorus_.at(i); }
    ValuePanel* reverbValue(int i) const { return reverb_.at(i); }
    // S_Ci(10..12).
    EffectSwitchPanel* systemSwitch(int offset) const { return systemSwitches_.at(offset - 10); }
    QLabel* commonHeading() const { return commonHead_; }

    void parameterShown(const ParamShown& shown) override;
    void perfNumberShown(const std::string& number, const std::string& name) override;
    void perfEffectType(EffectKind kind, const std::string& type) override;
    void blockRefreshed(const BlockRef& ref) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void toggleSelect();
    void showModel();
    void showControlMidi(int offset, int value);
    void showEffectSummary(EffectKind kind);
    void placeCommonHeading();

    Editor& editor_;
    MainWindow& frame_;
    PartMenu& menu_;
    QLabel* perfNo_;
    NameLabel* perfName_;
    PushPanel* selectSw_;
    QLabel* commonHead_;
    QWidget* commonPlace_;  // where the heading sits while editing is on
    bool editing_ = true;
    std::array<PushPanel*, Commands> commands_{};
    std::map<int, ValuePanel*> values_;  // PF_Cmv by common offset
    std::array<PushPanel*, 2> controlMidi_{};
    std::array<int, 2> controlMidiValue_{};
    std::array<PushPanel*, 5> sourceSelect_{};
    std::array<QLabel*, 3> headings_{};
    std::array<ValuePanel*, 4> chorus_{};
    std::array<ValuePanel*, 3> reverb_{};
    std::array<EffectSwitchPanel*, 3> systemSwitches_{};
};

// Creates `D_Perform`, `D_Part` and the part menu `D__Menu` as child windows
// of the frame (hidden until performance mode shows them).
void InstallPerformanceWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
