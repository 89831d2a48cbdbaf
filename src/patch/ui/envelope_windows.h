// The envelope editors E_PIT, E_TVF and E_TVA: the tone's envelope drawn as a
// line graph with draggable handles, beside the sliders of its times, levels
// and modifiers and the two group sliders.
#pragma once

#include <array>
#include <vector>

#include "patch/envelope_geometry.h"
#include "patch/ui/patch_windows.h"

namespace melkora {

// The filter-type menu of the filter windows, as the windows spell it.
inline constexpr const char* FilterTypeMenu[] = {"OFF", "LFP", "BFP", "HPF", "PKG", "LPF2", "LPF3"};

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

    explicit EnvelopeGraph(EnvelopeKind kind, QWidget* parent = nullptr,
                           EnvelopeOwner owner = EnvelopeOwner::PatchTone);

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

// The time sliders "Tm 1".."Tm 4" from tone offset First on, and the level
// sliders "Lv 0".."Lv 4" (pitch and filter) or "Lv 1".."Lv 3" (amplitude).
template <int First>
constexpr Binding EnvelopeTimes[] = {
    {First, Ctl::HSlider, 0, 0, {}, "Tm 1"},     {First + 1, Ctl::HSlider, 1, 0, {}, "Tm 2"},
    {First + 2, Ctl::HSlider, 2, 0, {}, "Tm 3"}, {First + 3, Ctl::HSlider, 3, 0, {}, "Tm 4"},
};
template <int First>
constexpr Binding EnvelopeFiveLevels[] = {
    {First, Ctl::VSlider, 0, 0, {}, "Lv 0"},     {First + 1, Ctl::VSlider, 0, 1, {}, "Lv 1"},
    {First + 2, Ctl::VSlider, 0, 2, {}, "Lv 2"}, {First + 3, Ctl::VSlider, 0, 3, {}, "Lv 3"},
    {First + 4, Ctl::VSlider, 0, 4, {}, "Lv 4"},
};
template <int First>
constexpr Binding EnvelopeThreeLevels[] = {
    {First, Ctl::VSlider, 0, 0, {}, "Lv 1"}, {First + 1, Ctl::VSlider, 0, 1, {}, "Lv 2"},
    {First + 2, Ctl::VSlider, 0, 2, {}, "Lv 3"},
};
// Grid of an envelope window: row 0 the tone buttons; row 1 the graph, the
// level sliders and the group level slider; rows 2 and 3 the time sliders
// with the group time slider under them, and the other sliders.
namespace envelope_grid {
constexpr int GraphRow = 1, TimesRow = 2, GroupTimeRow = 3;
constexpr int LevelsColumn = 1, GroupLevelColumn = 2;
}  // namespace envelope_grid
// The panels of an envelope window: times, levels, the other sliders.
constexpr std::array<PanelDecl, 3> EnvelopePanels(std::span<const Binding> times, std::span<const Binding> levels,
                                                  std::span<const Binding> others) {
    using namespace envelope_grid;
    return {{{"", times, TimesRow, 0}, {"", levels, GraphRow, LevelsColumn}, {"", others, TimesRow, 1, 2, 2}}};
}

class EnvelopeWindow : public PatchEditorWindow {
    Q_OBJECT
public:
    // A patch tone's envelope editor.
    EnvelopeWindow(Editor& editor, const QString& name, EnvelopeKind kind, const QString& title,
                   std::span<const PanelDecl> panels, QWidget* parent = nullptr);
    // The editor of the envelope of the family's tone, stored as `owner` stores it.
    EnvelopeWindow(Editor& editor, const QString& name, EditorFamily family, EnvelopeKind kind, EnvelopeOwner owner,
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
    EnvelopeOwner owner_;
    EnvelopeGraph* graph_;
    ParamSlider* groupTime_;
    ParamSlider* groupLevel_;
    Group times_, levels_;
    bool groupMoving_ = false;
};

// Creates E_PIT, E_TVF and E_TVA as hidden child windows of the frame.
void InstallEnvelopeWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
