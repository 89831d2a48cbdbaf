// `D_Midi`, the MIDI receive switches of the sixteen channels: a lamp for
// each on/off switch and a label for each channel's velocity curve.
#pragma once

#include <QWidget>
#include <array>

#include "ground/view_events.h"
#include "shell/ui/controls.h"
#include "system_performance/perf_params.h"

namespace melkora {

class Editor;
class SwitchPicture;

class MidiFilterWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    explicit MidiFilterWindow(Editor& editor, QWidget* parent = nullptr);
    ~MidiFilterWindow() override;

    // Shows the 192 stored switches; sends nothing.
    void Set_Form();
    // Asks the instrument for the sixteen MIDI receive sections.
    void receive();

    // Switch 12 * channel + row: the picture of rows 0..10, the label of row 11.
    SwitchPicture* picture(int index) const { return pictures_.at(index); }
    ValuePanel* curveLabel(int channel) const { return curves_.at(channel); }
    PushPanel* receiveButton() const { return receive_; }

    void parameterShown(const ParamShown& shown) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    Editor& editor_;
    std::array<SwitchPicture*, PerfMidiSwitches> pictures_{};
    std::array<ValuePanel*, PerfMidiChannels> curves_{};
    PushPanel* receive_;
};

}  // namespace melkora
