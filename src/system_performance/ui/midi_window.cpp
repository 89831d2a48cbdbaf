/*
 * Shows the MIDI receive switches as a grid with one row per switch of the block and one column
 * per channel. On/off rows use a switch picture, and the velocity curve row uses a clickable text
 * panel. Clicks go to editor_.perf.ApplyMidiSwitch with the flat index PerfMidiSize * channel +
 * row, and the cells change when parameterShown reports the switch. Showing the window first
 * redraws the stored switches and then requests fresh ones.
 */
#include "system_performance/ui/midi_window.h"

#include <QGridLayout>
#include <QLabel>

#include "shell/editor.h"
#include "system_performance/ui/switch_picture.h"

namespace melkora {

namespace {
using perf_midi::VelocityCurve;
constexpr int FirstRow = 2;  // grid rows 0 and 1 hold the headings and channel numbers

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
}  // namespace

MidiFilterWindow::MidiFilterWindow(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setWindowTitle("Performance Midi Filters");
    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(2);
    layout->setVerticalSpacing(1);
    layout->addWidget(Heading("Receive", this), 0, 0);
    layout->addWidget(Heading("Midi Channel", this), 0, 1, 1, PerfMidiChannels, Qt::AlignHCenter);
    receive_ = new PushPanel("Receive", this);
    receive_->setObjectName("SSRec");
    receive_->setToolTip("Receive Midi Filters from XV");
    receive_->setAlignment(Qt::AlignCenter);
    layout->addWidget(receive_, 1, 0);
    connect(receive_, &PushPanel::clicked, this, &MidiFilterWindow::receive);
    for (int ch = 0; ch < PerfMidiChannels; ++ch)
        layout->addWidget(new QLabel(QString::number(ch + 1), this), 1, ch + 1, Qt::AlignCenter);
    for (int row = 0; row < PerfMidiSize; ++row) {
        layout->addWidget(new QLabel(QString::fromLatin1(PerfMidiKind.row(row)->caption.data(),
                                                         static_cast<int>(PerfMidiKind.row(row)->caption.size())),
                                     this),
                          FirstRow + row, 0);
        for (int ch = 0; ch < PerfMidiChannels; ++ch) {
            // This is the flat switch index. For example, with 12 rows per channel, channel 2 row
            // 3 is 27.
            const int index = PerfMidiSize * ch + row;
            if (row == VelocityCurve) {
                auto* curve = new ValuePanel(this);
                curve->setObjectName(QString("PMv%1").arg(ch));
                curve->setAlignment(Qt::AlignCenter);
                curve->setMinimumWidth(22);
                curve->setMinimumHeight(curve->fontMetrics().height() + 2 * curve->frameWidth() + 2);
                curves_[ch] = curve;
                layout->addWidget(curve, FirstRow + row, ch + 1);
                // The curves cycle 0, 1, 2, 3, 4 and back to 0.
                connect(curve, &ValuePanel::clicked, this, [this, index] {
                    // The next curve is taken from the stored switch, not from the label text.
                    editor_.perf.ApplyMidiSwitch(index, (editor_.perf.midiSwitch(index) + 1) % 5);
                });
                // The curve row has no picture, so its pictures_ slot stays null and
                // parameterShown uses curves_ for it.
                continue;
            }
            auto* picture = new SwitchPicture(this);
            picture->setObjectName(QString("PMi%1").arg(index));
            pictures_[index] = picture;
            layout->addWidget(picture, FirstRow + row, ch + 1, Qt::AlignCenter);
            connect(picture, &SwitchPicture::clicked, this,
                    [this, index, picture] { editor_.perf.ApplyMidiSwitch(index, picture->isOn() ? 0 : 1); });
        }
    }
    editor_.events.add(this);
}

MidiFilterWindow::~MidiFilterWindow() { editor_.events.remove(this); }

void MidiFilterWindow::Set_Form() {
    DisplayGuard guard(editor_.ctx);
    // Under the display guard, each channel is loaded first. Then every stored switch is reapplied
    // with its own value, so all cells are redrawn from the store.
    for (int ch = 0; ch < PerfMidiChannels; ++ch) editor_.perf.LoadMidiChannel(ch);
    for (int i = 0; i < PerfMidiSwitches; ++i) editor_.perf.ApplyMidiSwitch(i, editor_.perf.midiSwitch(i));
}

void MidiFilterWindow::receive() {
    // The sequence state is set to single before the request for the channel 0 block.
    editor_.sequenceState = SeqSingle;
    editor_.requests.Request(PerfOps::midiBlock(0));
}

void MidiFilterWindow::parameterShown(const ParamShown& s) {
    if (s.ref.area != Area::TempPerformance || s.ref.block != block::Midi) return;
    // Indexes outside the channel or row range are dropped before they can index curves_ or
    // pictures_.
    if (s.ref.index < 0 || s.ref.index >= PerfMidiChannels || s.offset < 0 || s.offset >= PerfMidiSize) return;
    if (s.offset == VelocityCurve)
        curves_[s.ref.index]->setText(QString::fromLatin1(s.text.data(), static_cast<int>(s.text.size())));
    else
        pictures_[PerfMidiSize * s.ref.index + s.offset]->setOn(s.value != 0);
}

void MidiFilterWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    editor_.windows.set("D_Midi", WindowActive);
    // Stored switches are shown at once, then the instrument is asked for fresh ones.
    Set_Form();
    receive();
}

void MidiFilterWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("D_Midi", WindowLoaded);
}

}  // namespace melkora
