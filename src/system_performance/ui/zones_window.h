// `D_Zones`, the key ranges of sixteen parts (1..16 or 17..32) as strips of
// 128 keys with a lower and an upper marker to drag, the parts' receive
// switches, and a status line that says what lies under the pointer.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

#include "ground/view_events.h"
#include "shell/ui/controls.h"
#include "system_performance/zone_geometry.h"

namespace melkora {

class Editor;
class SwitchPicture;

// One part's strip (`PianoScale`): the keys, the bar from the lower to the
// upper key (`TML`) and the two limit markers (`LimL`, `LimU`).
class ZoneStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr double WhiteWidth = 8.0;
    static constexpr double MarkerWidth = 5.0;
    explicit ZoneStrip(QWidget* parent = nullptr);

    int lower() const { return lower_; }
    int upper() const { return upper_; }
    void setLimits(int lower, int upper);
    // The marker of a limit, in the strip's coordinates.
    QRect markerRect(zones::Marker marker) const;
    // The x of key `note`'s left edge and of its centre.
    static int keyLeft(int note);
    static int keyCentre(int note);
    QSize sizeHint() const override;

signals:
    // A marker was dragged to a note it accepts.
    void limitDragged(zones::Marker marker, int note);
    // While dragging: the note under the pointer (for the guide line); -1 when the drag ends.
    void guide(int note);
    // Without a button held: whether the pointer is over a marker.
    void overMarker(bool over);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int lower_ = 0, upper_ = zones::Keys - 1;
    zones::Marker dragging_ = zones::Marker::None;
};

class ZonesWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    explicit ZonesWindow(Editor& editor, QWidget* parent = nullptr);
    ~ZonesWindow() override;

    // Parts 0..15 (first = 0) or 16..31 (first = 16).
    void chooseGroup(int first);
    int firstPart() const { return first_; }

    PushPanel* groupPanel(int first) const { return first == 0 ? groups_[0] : groups_[1]; }
    ZoneStrip* strip(int row) const { return rows_.at(row).strip; }
    SwitchPicture* receiveSwitch(int row) const { return rows_.at(row).receive; }
    QLabel* lowerName(int row) const { return rows_.at(row).lowerName; }
    QLabel* upperName(int row) const { return rows_.at(row).upperName; }
    QLabel* statusLabel() const { return status_; }
    QWidget* guideLine() const { return guide_; }

    void parameterShown(const ParamShown& shown) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    struct Row {
        QLabel* number;
        SwitchPicture* receive;
        QLabel* lowerName;
        ZoneStrip* strip;
        QLabel* upperName;
    };
    void showRow(int row);
    void moveGuide(int row, int note);

    Editor& editor_;
    std::array<PushPanel*, 2> groups_{};
    std::array<Row, 16> rows_{};
    QLabel* status_;
    QWidget* guide_;
    int first_ = 0;
};

}  // namespace melkora
