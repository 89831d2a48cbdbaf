// The mixer panel `Mixer`, docked in the frame: the strip of the editing
// mode (`MixerP` parts 1..16, `MixerT` tones 1..4 with a master, `MixerR`
// wave slots 1..4 with a master) and the strip's parameter list (`MXGrid`,
// `TNGrid`, `RNGrid`). The sliders show the Mixer model and report user
// moves to it; everything else lives in the model.
#pragma once

#include <QDockWidget>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "mixer/mixer_model.h"

namespace melkora {

class Editor;
class MainWindow;
class Grid;
class ParamSlider;
class ValuePanel;

class MixerPanel : public QWidget {
    Q_OBJECT
public:
    explicit MixerPanel(Editor& editor, QWidget* parent = nullptr);
    ~MixerPanel() override;

    Mixer& model() { return *mixer_; }
    // The strip's widget, list, the slider and value label of an instance
    // (instance MasterInstance: the master, which has no value label).
    static constexpr int MasterInstance = MixerMaxInstances;
    QWidget* strip(MixerStrip s) const { return strips_[index(s)].widget; }
    Grid* list(MixerStrip s) const { return strips_[index(s)].list; }
    ParamSlider* slider(MixerStrip s, int instance) const;
    ValuePanel* valueLabel(MixerStrip s, int instance) const;

    // Shows the strip of the current mode at the top-left, re-read from the
    // images, and asks the instrument for the blocks it shows.
    void RefreshMixer();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct StripWidgets {
        QWidget* widget = nullptr;
        Grid* list = nullptr;
        std::vector<ParamSlider*> sliders;
        std::vector<ValuePanel*> values;
        ParamSlider* master = nullptr;
    };
    static int index(MixerStrip s) { return static_cast<int>(s); }
    void buildStrip(MixerStrip s, const char* name, const char* listName, int listWidth);
    void showStrip(MixerStrip s, int instance);

    Editor& editor_;
    std::unique_ptr<Mixer> mixer_;
    std::array<StripWidgets, MixerStripCount> strips_;
};

// The docked panel, the "MIXER" menu (shows and hides it), the mode changes
// it follows, and the File menu's exports of the sequencer name files.
QDockWidget* InstallMixer(Editor& editor, MainWindow& frame);

}  // namespace melkora
