/*
 * Builds a window over the rhythm set's common block: a parameter panel, a one-shot picture and a
 * play picture, each reading its slot from the editor context whenever it needs one. Set_Form runs
 * on every show. It marks the window active, captions it with the current part in performance
 * mode, and refills the panel and picture from the image. A hide marks the window as loaded again.
 */
#include "rhythm/ui/rhythm_common_window.h"

#include <QGridLayout>

#include "rhythm/rhythm_params.h"
#include "rhythm/ui/rhythm_set_parts.h"
#include "shell/editor.h"
#include "shell/ui/param_panel.h"

namespace melkora {

namespace {

using C = Ctl;

// A click on the level or tempo value steps its slider; clock source and output open their menus.
constexpr Binding CommonOutput[] = {
    {13, C::Label, 0, 0, {}, "Clock Source"}, {17, C::Label, 1, 0, {}, "Output Assign -->"},
    {14, C::HSlider, 2, 0, {}, "Tempo"},      {12, C::VSlider, 0, 1, {}, "Level"},
};

}  // namespace

RhythmCommonWindow::RhythmCommonWindow(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setWindowTitle("RT Common");
    auto* layout = new QGridLayout(this);
    // The panel's block reference and the one-shot picture share this lambda, so both use
    // editor_.ctx.editSlot() at the moment they read, not its value at construction.
    auto slot = [this] { return editor_.ctx.editSlot(); };
    common_ = new ParamPanel(
        editor_, RhythmCommonKind, [slot] { return BlockRef{Area::RhythmSlot, slot(), block::Common, 0}; },
        [this](int o, int v, const void* s) { return editor_.rhythm.SetRhythmCommonParam(o, v, s); }, CommonOutput, this);
    layout->addWidget(common_, 0, 0, 1, 3);
    oneShot_ = new OneShotPicture(editor_, slot, "One Shot", this);
    layout->addWidget(oneShot_->caption(), 1, 0);
    layout->addWidget(oneShot_, 1, 1);
    // Press sends 144 and release sends 128: the MIDI note-on and note-off status values.
    beatMe_ = new PlayPicture(
        QString::fromUtf8("\u266A Play"), [this](bool down) { editor_.rhythm.PlayRhythmKey(down ? 144 : 128); }, this);
    beatMe_->setObjectName("BeatMe");
    beatMe_->setFixedSize(64, 28);
    layout->addWidget(beatMe_, 1, 2, Qt::AlignRight);
}

void RhythmCommonWindow::Set_Form() {
    editor_.windows.set("RR_ComOut", WindowActive);
    // Parts are shown one-based, so currentPart 0 gives "RT [Part 1] Common".
    setWindowTitle(editor_.ctx.mode == PerformanceMode
                       ? QString("RT [Part %1] Common").arg(editor_.ctx.currentPart + 1)
                       : QString("RT Common"));
    common_->fill();
    oneShot_->refresh();
}

void RhythmCommonWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Set_Form();
}

void RhythmCommonWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("RR_ComOut", WindowLoaded);
}

}  // namespace melkora
