// The envelope editors E_PIT, E_TVF and E_TVA: the tone's envelope drawn as a
// line graph with draggable handles, beside the sliders of its times, levels
// and modifiers and the two group sliders.
#pragma once

#include <array>
#include <vector>

#include "patch/envelope_geometry.h"
#include "patch/ui/patch_windows.h"

namespace melkora {

// The drawing area `envA`: black, the six segments in green, the handles
// `PPP(0..4)` as small bordered boxes. Pressing on a handle and moving the
// mouse reports where it is dragged, in the area's own units.
class EnvelopeGraph : public QWidget {
    Q_OBJECT
public:
    // Pixels per unit of the area's coordinates, and the margins (units)
    // that keep handles at the edges visible.
    static constexpr double PixelsPerTime = 1, PixelsPerLevel = 2;
    static constexpr double LeftMargin = 4, TopMargin = 4;
    static constexpr double HeightUnits = 130;

    explicit EnvelopeGraph(EnvelopeKind kind, QWidget* parent = nullptr);

    // `DrawEnv`: takes the envelope, redraws the graph and places the handles.
    void setEnvelope(const Envelope& envelope);
    // One time or level by tone offset; false for any other offset.
    bool setValue(int offset, int value);
    const Envelope& envelope() const { return envelope_; }
    EnvelopePoints points() const { return PointsOf(envelope_, AreaScale); }

    QPointF toPixels(const EnvelopePoint& p) const;
    EnvelopePoint toUnits(const QPointF& p) const;
    // Where handle h is drawn; an unused handle lies outside the area.
    QRect handleRect(int handle) const;

signals:
    void dragged(int handle, double x, double y);
    void released();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int handleAt(const QPoint& p) const;
    Envelope envelope_;
    int dragging_ = -1;
};

class EnvelopeWindow : public PatchEditorWindow {
    Q_OBJECT
public:
    EnvelopeWindow(Editor& editor, const QString& name, EnvelopeKind kind, const QString& title,
                   std::span<const PanelDecl> panels, QWidget* parent = nullptr);

    EnvelopeKind kind() const { return kind_; }
    EnvelopeGraph* graph() const { return graph_; }
    ParamSlider* groupTimeSlider() const { return groupTime_; }
    ParamSlider* groupLevelSlider() const { return groupLevel_; }
    // The slider of a tone offset this window shows; nullptr for none.
    ParamSlider* slider(int offset) const;

    void fill() override;
    void parameterShown(const ParamShown& shown) override;

protected:
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The time sliders T1..T4 and the level sliders the envelope stores.
    struct Group {
        ParamSlider* slider = nullptr;
        std::vector<int> offsets;  // tone offsets of the sliders it moves
        std::vector<int> remembered;
        int position = 0;
    };
    void remember(Group& g);
    void moveGroup(Group& g, int position);
    void setAll(Group& g, int value);
    void drag(int handle, double x, double y);
    void released();

    EnvelopeKind kind_;
    EnvelopeGraph* graph_;
    ParamSlider* groupTime_;
    ParamSlider* groupLevel_;
    Group times_, levels_;
    bool groupMoving_ = false;
};

// Creates E_PIT, E_TVF and E_TVA as hidden child windows of the frame.
void InstallEnvelopeWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
