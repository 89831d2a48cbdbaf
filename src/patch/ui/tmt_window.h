// The tone mix table editor `F_TMT`: structure types with their diagrams,
// boosters, switches, a keyboard of 128 keys with each tone's key range and a
// velocity picture with each tone's velocity range, both dragged by their
// handles, and the fade widths.
#pragma once

#include <QWidget>
#include <array>

#include "ground/view_events.h"
#include "patch/ui/tmt_geometry.h"
#include "shell/ui/controls.h"

class QMenu;

namespace melkora {

class Editor;
class MainWindow;
class ParamPanel;

// One structure diagram (type 0..9) for the tone pair starting at `firstTone`.
class StructurePicture : public QWidget {
    Q_OBJECT
public:
    StructurePicture(int firstTone, QWidget* parent = nullptr);
    void setType(int type);
    int type() const { return type_; }
    QSize sizeHint() const override { return {250, 84}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int firstTone_;
    int type_ = 0;
};

// The 128 key pictures, with the guide line of a key drag.
class KeyboardPicture : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardPicture(double whiteWidth, QWidget* parent = nullptr);
    // The guide line at the middle of `key`; -1 hides it.
    void setGuide(int key);
    int guide() const { return guide_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double whiteWidth_;
    int guide_ = -1;
};

// One tone's range on the keyboard (horizontal) or on the velocity picture
// (vertical): two handles and a bar, dragged by the handles. The values it
// shows come from the notifications; the limit tables it is held to are the
// patch operations' own.
class RangeStrip : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Keys, Velocity };
    RangeStrip(Editor& editor, Kind kind, int tone, double whiteWidth, QWidget* parent = nullptr);

    void setValues(int lower, int upper);
    void setLower(int v) { setValues(v, upper_); }
    void setUpper(int v) { setValues(lower_, v); }
    int lower() const { return lower_; }
    int upper() const { return upper_; }
    // Pixels per velocity step, worked out when the window is activated.
    void setScale(double scale);
    double scale() const { return scale_; }
    // Where the handle of `value` starts along the strip, and how far it reaches.
    double handleStart(int value) const;
    double handleExtent() const;
    // The guide line of a drag (a key, or a velocity); -1 while none is shown.
    int guide() const { return guide_; }
    QSize sizeHint() const override;

signals:
    void guideMoved(int value);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    double along(const QPointF& p) const;
    int valueAt(double position) const;
    void take(tmt::Grab grab, int value);
    void setGuide(int value);

    Editor& editor_;
    Kind kind_;
    int tone_;
    double whiteWidth_;
    double scale_ = 1.0;
    int lower_ = 0, upper_ = 127;
    tmt::Grab taken_ = tmt::Grab::None;
    int guide_ = -1;
};

class TmtWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    TmtWindow(Editor& editor, QWidget* parent = nullptr);
    ~TmtWindow() override;

    void fill();
    QString caption() const;

    ParamPanel* structurePanel() const { return structure_; }
    ParamPanel* tonePanel(int tone) const { return tonePanels_.at(tone); }
    ParamPanel* switchPanel(int tone) const { return switchPanels_.at(tone); }
    StructurePicture* diagram(int pair) const { return diagrams_.at(pair); }
    KeyboardPicture* keyboard() const { return keyboard_; }
    RangeStrip* keyStrip(int tone) const { return keyStrips_.at(tone); }
    RangeStrip* velocityStrip(int tone) const { return velocityStrips_.at(tone); }
    ValuePanel* keyLower(int tone) const { return keyLower_.at(tone); }
    ValuePanel* keyUpper(int tone) const { return keyUpper_.at(tone); }
    ValuePanel* velocityLower(int tone) const { return velocityLower_.at(tone); }
    ValuePanel* velocityUpper(int tone) const { return velocityUpper_.at(tone); }

    void parameterShown(const ParamShown& shown) override;
    void editPositionChanged() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // A right click on the window, a caption or the keyboard opens the copy-and-paste menu.
    void mousePressEvent(QMouseEvent* e) override;

private:
    bool apply(int offset, int value, const void* source);

    Editor& editor_;
    ParamPanel* structure_;
    ParamPanel* control_;
    std::array<ParamPanel*, 4> tonePanels_{};
    std::array<ParamPanel*, 4> switchPanels_{};
    std::array<StructurePicture*, 2> diagrams_{};
    KeyboardPicture* keyboard_;
    std::array<RangeStrip*, 4> keyStrips_{};
    std::array<RangeStrip*, 4> velocityStrips_{};
    std::array<ValuePanel*, 4> keyLower_{}, keyUpper_{}, velocityLower_{}, velocityUpper_{};
};

void InstallTmtWindow(Editor& editor, MainWindow& frame);

}  // namespace melkora
