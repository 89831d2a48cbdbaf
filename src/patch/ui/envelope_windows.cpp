/*
 * Provides the three envelope editor windows and their graph. EnvelopeGraph draws the segments and
 * up to five handles in drawing-area units and reports handle drags as unit coordinates.
 * EnvelopeWindow turns each drag into time and level values through DragHandle and sets them on
 * the matching parameter sliders. The changes it is told about come back through parameterShown to
 * update the graph. Two group sliders shift every time or every level by the same amount from
 * remembered baseline values. Releases and hiding notify the tone overview so its picture redraws.
 */
#include "patch/ui/envelope_windows.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "patch/patch_params.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {

using C = Ctl;

const QColor EnvelopeLine{0, 255, 0};
const QColor HandleFace{192, 192, 192};
// A handle is 105 by 120 twips; it is placed 4 units left and 2 units above
// its point (handle 0: at the left edge, 4 units above the start).
constexpr int HandleWidth = px(105), HandleHeight = px(120);
// Group sliders rest at mid-range so a group can be pushed up or down by about the same distance.
constexpr int GroupStart = 64;

// ---- E_PIT ---------------------------------------------------------------------
constexpr Binding PitchOthers[] = {
    {58, C::HSlider, 0, 0, {}, "Env Depth"},      {59, C::HSlider, 1, 0, {}, "Velocity Sens"},
    {60, C::HSlider, 2, 0, {}, "Time 1 Vel Sen"}, {61, C::HSlider, 3, 0, {}, "Time 4 Vel Sen"},
    {62, C::HSlider, 4, 0, {}, "Time Keyfollow"},
};
// ---- E_TVF ---------------------------------------------------------------------
constexpr Binding FilterOthers[] = {
    {72, C::Label, 0, 0, FilterTypeMenu, "Filter Type"},       {73, C::HSlider, 1, 0, {}, "Frequency"},
    {74, C::HSlider, 2, 0, {}, "Keyfollow"},       {75, C::HSlider, 3, 0, {}, "Velocity Curve"},
    {76, C::HSlider, 4, 0, {}, "Velocity Sens"},   {77, C::HSlider, 5, 0, {}, "Resonance"},
    {78, C::HSlider, 6, 0, {}, "Res. Vel Sens"},   {79, C::HSlider, 7, 0, {}, "Env Depth"},
    {80, C::HSlider, 8, 0, {}, "Velocity Curve"},  {81, C::HSlider, 9, 0, {}, "Velocity Sens"},
    {82, C::HSlider, 10, 0, {}, "Time 1 Vel Sen"}, {83, C::HSlider, 11, 0, {}, "Time 4 Vel Sen"},
    {84, C::HSlider, 12, 0, {}, "Time Keyfollow"},
};
// ---- E_TVA ---------------------------------------------------------------------
constexpr Binding AmplitudeOthers[] = {
    {94, C::HSlider, 0, 0, {}, "Bias Level"},       {95, C::HSlider, 1, 0, {}, "Bias Position"},
    {96, C::Label, 2, 0, {}, "Bias Direction"},     {97, C::HSlider, 3, 0, {}, "Level Vel. Curve"},
    {98, C::HSlider, 4, 0, {}, "Level Vel Sens"},   {99, C::HSlider, 5, 0, {}, "Time 1 Vel Sen"},
    {100, C::HSlider, 6, 0, {}, "Time 4 Vel Sen"},  {101, C::HSlider, 7, 0, {}, "Time Keyfollow"},
};

using namespace envelope_grid;
constexpr auto PitchPanels = EnvelopePanels(EnvelopeTimes<63>, EnvelopeFiveLevels<67>, PitchOthers);
constexpr auto FilterPanels = EnvelopePanels(EnvelopeTimes<85>, EnvelopeFiveLevels<89>, FilterOthers);
constexpr auto AmplitudePanels = EnvelopePanels(EnvelopeTimes<102>, EnvelopeThreeLevels<106>, AmplitudeOthers);

// One row per window: the registered name, the envelope it edits, its title and its slider panels.
struct EnvelopeDecl {
    const char* name;
    EnvelopeKind kind;
    const char* title;
    std::span<const PanelDecl> panels;
};
constexpr EnvelopeDecl Envelopes[] = {
    {"E_PIT", EnvelopeKind::Pitch, "Pitch Envelope", PitchPanels},
    {"E_TVF", EnvelopeKind::Filter, " TVF Envelope", FilterPanels},
    {"E_TVA", EnvelopeKind::Amplitude, "TVA Envelope", AmplitudePanels},
};

}  // namespace

// ---- EnvelopeGraph -----------------------------------------------------------------

EnvelopeGraph::EnvelopeGraph(EnvelopeKind kind, QWidget* parent, EnvelopeOwner owner) : QWidget(parent) {
    envelope_.kind = kind;
    envelope_.owner = owner;
    setObjectName("envA");
    setToolTip("Click and drag");
    setMouseTracking(true);  // moves arrive whether or not a button is reported down
    // The fixed size covers the margins plus the full drawing area, 626 units wide from AreaScale,
    // so every point and the rightmost segment end fit inside.
    setFixedSize(static_cast<int>(std::ceil((LeftMargin + AreaScale.right) * PixelsPerTime)),
                 static_cast<int>(std::ceil((TopMargin + HeightUnits) * PixelsPerLevel)));
}

void EnvelopeGraph::setEnvelope(const Envelope& envelope) {
    envelope_ = envelope;
    update();
}

bool EnvelopeGraph::setValue(int offset, int value) {
    if (!envelope_.set(offset, value)) return false;
    update();
    return true;
}

QPointF EnvelopeGraph::toPixels(const EnvelopePoint& p) const {
    return {(p.x + LeftMargin) * PixelsPerTime, (p.y + TopMargin) * PixelsPerLevel};
}

// The exact inverse of toPixels; dragged positions come back in the same units that PointsOf and
// DragHandle use.
EnvelopePoint EnvelopeGraph::toUnits(const QPointF& p) const {
    return {p.x() / PixelsPerTime - LeftMargin, p.y() / PixelsPerLevel - TopMargin};
}

QRect EnvelopeGraph::handleRect(int handle) const {
    // An unused handle gets a rectangle wholly left of the widget, so it neither paints inside nor
    // catches a click.
    if (!HandleInUse(envelope_.kind, handle)) return {-HandleWidth - 1, 0, HandleWidth, HandleHeight};
    const EnvelopePoint p = HandlePoint(points(), handle);
    // A point at (50, 30) units puts the handle's corner at (46, 28); handle 0 keeps x at 0 so it
    // stays inside the left edge.
    const EnvelopePoint corner = handle == 0 ? EnvelopePoint{0, p.y - 4} : EnvelopePoint{p.x - 4, p.y - 2};
    return {toPixels(corner).toPoint(), QSize(HandleWidth, HandleHeight)};
}

int EnvelopeGraph::handleAt(const QPoint& p) const {
    // The later handles lie on top, so handles that meet can always be pulled apart.
    for (int h = 4; h >= 0; --h)
        if (HandleInUse(envelope_.kind, h) && handleRect(h).contains(p)) return h;
    return -1;
}

void EnvelopeGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QPen(EnvelopeLine, 1));
    // Segments rather than points are drawn, so a rhythm tone's amplitude shows its last segment
    // lying on level 0.
    for (const EnvelopeSegment& s : SegmentsOf(envelope_, AreaScale))
        painter.drawLine(toPixels(s.from), toPixels(s.to));
    painter.setPen(Qt::white);
    for (int h = 0; h < 5; ++h) {
        if (!HandleInUse(envelope_.kind, h)) continue;
        const QRect r = handleRect(h);
        painter.fillRect(r, HandleFace);
        // Shrinking by one pixel keeps the one-pixel outline on the filled area, since Qt draws a
        // rectangle's outline one pixel wider and taller.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void EnvelopeGraph::mousePressEvent(QMouseEvent* e) {
    // A left press away from any handle stores -1, so later moves are ignored; other buttons leave
    // the current drag alone.
    if (e->button() == Qt::LeftButton) dragging_ = handleAt(e->position().toPoint());
    e->accept();
}

void EnvelopeGraph::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_ < 0) return;
    const EnvelopePoint u = toUnits(e->position());
    // Positions outside the drawing area are passed on unclamped; DragHandle holds each value to
    // its slider's range.
    emit dragged(dragging_, u.x, u.y);
}

void EnvelopeGraph::mouseReleaseEvent(QMouseEvent* e) {
    // Only the left button ends a drag, and only a drag that actually grabbed a handle emits
    // released.
    if (e->button() != Qt::LeftButton || dragging_ < 0) return;
    dragging_ = -1;
    emit released();
}

// ---- EnvelopeWindow ----------------------------------------------------------------

EnvelopeWindow::EnvelopeWindow(Editor& editor, const QString& name, EnvelopeKind kind, const QString& title,
                               std::span<const PanelDecl> panels, QWidget* parent)
    : EnvelopeWindow(editor, name, PatchFamily(editor, Block::Tone, title), kind, EnvelopeOwner::PatchTone, panels,
                     parent) {}

EnvelopeWindow::EnvelopeWindow(Editor& editor, const QString& name, EditorFamily family, EnvelopeKind kind,
                               EnvelopeOwner owner, std::span<const PanelDecl> panels, QWidget* parent)
    : PatchEditorWindow(editor, name, std::move(family), panels, parent), kind_(kind), owner_(owner),
      graph_(new EnvelopeGraph(kind, this, owner)),
      groupTime_(new ParamSlider(Qt::Horizontal, &editor.ctx.displayInProgress)),
      groupLevel_(new ParamSlider(Qt::Vertical, &editor.ctx.displayInProgress)) {
    grid()->addWidget(graph_, GraphRow, 0, Qt::AlignTop | Qt::AlignLeft);
    connect(graph_, &EnvelopeGraph::dragged, this, &EnvelopeWindow::drag);
    connect(graph_, &EnvelopeGraph::released, this, &EnvelopeWindow::released);

    auto* timeBox = new QWidget(this);
    auto* h = new QHBoxLayout(timeBox);
    h->addWidget(new QLabel("Group Time Slider", timeBox));
    groupTime_->setParent(timeBox);
    groupTime_->setObjectName("HSlider1");
    groupTime_->setMinimumWidth(150);
    h->addWidget(groupTime_, 1);
    grid()->addWidget(timeBox, GroupTimeRow, 0, Qt::AlignTop);
    grid()->setRowStretch(GroupTimeRow, 1);  // extra height goes below the group time slider

    auto* levelBox = new QWidget(this);
    auto* v = new QVBoxLayout(levelBox);
    auto* levelCaption = new QLabel("Group Level Slider", levelBox);
    levelCaption->setAlignment(Qt::AlignCenter);
    levelCaption->setWordWrap(true);
    levelCaption->setFixedWidth(70);
    v->addWidget(levelCaption);
    groupLevel_->setParent(levelBox);
    groupLevel_->setObjectName("VSlider1");
    groupLevel_->setMinimumHeight(130);
    v->addWidget(groupLevel_, 1, Qt::AlignHCenter);
    grid()->addWidget(levelBox, GraphRow, GroupLevelColumn, Qt::AlignTop);

    // A zero-valued envelope of this kind serves only to look up offsets. Levels the tone does not
    // store (offset -1) are skipped, so the amplitude's level group has three members.
    const Envelope shape{kind, {}, {}, owner};
    times_.slider = groupTime_;
    levels_.slider = groupLevel_;
    for (int n = 0; n < 4; ++n) times_.offsets.push_back(shape.timeOffset(n));
    for (int n = 0; n < 5; ++n)
        if (const int offset = shape.levelOffset(n); offset >= 0) levels_.offsets.push_back(offset);
    for (Group* g : {&times_, &levels_}) {
        g->slider->setRange(0, EnvelopeMax);
        g->slider->show(GroupStart);
        g->slider->installEventFilter(this);
        // Moving a group slider shifts its members; a right press sets every member to the group
        // slider's current value.
        connect(g->slider, &ParamSlider::edited, this, [this, g](int position) { moveGroup(*g, position); });
        connect(g->slider, &ParamSlider::rightPressed, this, [this, g] { setAll(*g, g->slider->value()); });
        connect(g->slider, &ParamSlider::released, this, &EnvelopeWindow::released);
        for (int offset : g->offsets)
            if (ParamSlider* s = slider(offset)) connect(s, &ParamSlider::released, this, &EnvelopeWindow::released);
        // A baseline is taken at once so that a group move before any fill has values to work
        // from.
        remember(*g);
    }
}

// Returns null when no panel holds the offset; every caller skips such offsets.
ParamSlider* EnvelopeWindow::slider(int offset) const {
    ParamPanel* panel = panelOf(offset);
    return panel ? panel->slider(offset) : nullptr;
}

void EnvelopeWindow::fill() {
    PatchEditorWindow::fill();
    const BlockRef ref = shownBlock();
    // The whole tone block, sized by the window family's kind, is read so FromTone finds every
    // time and level offset.
    const Bytes tone = editor().images.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, family().kind->size);
    graph_->setEnvelope(Envelope::FromTone(kind_, tone, owner_));
    // A refill resets both baselines, so group moves start from the newly shown values.
    remember(times_);
    remember(levels_);
}

void EnvelopeWindow::parameterShown(const ParamShown& shown) {
    // Changes to another block, or to offsets that are not this envelope's times or levels, leave
    // the graph and baselines alone.
    if (!(shown.ref == shownBlock()) || !graph_->setValue(shown.offset, shown.value)) return;
    // A change from anywhere but the group slider itself is the new start of a group move.
    if (!groupMoving_) {
        remember(times_);
        remember(levels_);
    }
}

// The baseline pairs each member's current graph value with the group slider's position at that
// moment.
void EnvelopeWindow::remember(Group& g) {
    g.remembered.clear();
    for (int offset : g.offsets) g.remembered.push_back(graph_->envelope().at(offset));
    g.position = g.slider->value();
}

// Each member becomes its baseline plus the group slider's travel, clamped to its slider's range.
// With a time of 100 and a baseline of 64, position 80 sets 116 and position 100 sets 127. Because
// the baseline is kept, returning to 64 restores 100.
void EnvelopeWindow::moveGroup(Group& g, int position) {
    // While this is set, parameterShown leaves the baselines alone, so a clamped member is not
    // re-based partway through a move.
    groupMoving_ = true;
    for (std::size_t i = 0; i < g.offsets.size(); ++i)
        if (ParamSlider* s = slider(g.offsets[i]))
            s->setValue(std::clamp(g.remembered[i] + position - g.position, s->minimum(), s->maximum()));
    groupMoving_ = false;
}

void EnvelopeWindow::setAll(Group& g, int value) {
    for (int offset : g.offsets)
        if (ParamSlider* s = slider(offset)) s->setValue(value);
    // Re-basing at the group slider's current position makes further moves shift from the common
    // value.
    remember(g);
}

bool EnvelopeWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // A left press on a group slider takes a fresh baseline before the drag starts, picking up
        // edits made since the last one.
        if (watched == groupTime_) remember(times_);
        if (watched == groupLevel_) remember(levels_);
    }
    return PatchEditorWindow::eventFilter(watched, e);
}

void EnvelopeWindow::drag(int handle, double x, double y) {
    const EnvelopeDrag d = DragHandle(graph_->envelope(), handle, x, y);
    // Time and level are each optional; a -1 offset or a missing slider leaves that value
    // unchanged. The values are set on the sliders, not on the graph.
    if (ParamSlider* s = d.timeOffset >= 0 ? slider(d.timeOffset) : nullptr) s->setValue(d.time);
    if (ParamSlider* s = d.levelOffset >= 0 ? slider(d.levelOffset) : nullptr) s->setValue(d.level);
}

void EnvelopeWindow::released() {
    // The overview of the mode's tone redraws its small picture.
    const int overviewMode = owner_ == EnvelopeOwner::PatchTone ? PatchMode : RhythmMode;
    // Only the tone overview of the current mode is told, using the envelope kind as an integer.
    if (editor().ctx.mode == overviewMode) editor().events.envelopeReleased(static_cast<int>(kind_));
}

void EnvelopeWindow::hideEvent(QHideEvent* e) {
    PatchEditorWindow::hideEvent(e);
    // Hiding the window counts as a release, so a drag cut short by closing still redraws the
    // overview.
    released();
}

void InstallEnvelopeWindows(Editor& editor, MainWindow& frame) {
    for (const EnvelopeDecl& d : Envelopes) {
        // One patch-tone window per Envelopes row, each added to the frame under its registered
        // name.
        auto* window = new EnvelopeWindow(editor, d.name, d.kind, d.title, d.panels);
        frame.addChildWindow(d.name, window);
    }
}

}  // namespace melkora
