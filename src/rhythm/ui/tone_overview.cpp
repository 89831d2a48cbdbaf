/*
 * Builds R_Tone: a head with the key number and name, play and close pictures, a key strip and
 * scroll bar, then five columns of read-only label panels laid out from Sections, with group
 * captions, wave tiles and envelope pictures. Captions, tiles, value labels and envelope pictures
 * each lead to frame_.ShowRhythmEditor with a code; EditorCodeOf gives the code for a value
 * label's offset. fill shows the current key from the image, and the listener methods registered
 * with editor_.events keep it current while visible. Both key selectors end in selectKey, which
 * does nothing while ctx.displayInProgress is set; fill sets the scroll bar under a DisplayGuard
 * on that same context.
 */
#include "rhythm/ui/tone_overview.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ground/typed_name.h"
#include "patch/ui/envelope_picture.h"
#include "patch/ui/tone_windows.h"
#include "rhythm/rhythm_key_select.h"
#include "rhythm/ui/tone_editors.h"
#include "rhythm/ui/tone_key_menu.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/name_label.h"
#include "shell/ui/param_panel.h"

namespace melkora {

namespace {

using C = Ctl;
using namespace rhythm_key;

// Given only to the Assign Type binding; labelClicked answers false for offset 12.
constexpr const char* AssignMenu[] = {"SINGLE", "MULTI"};

// All read-only labels in one column; unlike the slider editor, Level (14) sits in the row
// sequence.
constexpr Binding Tone[] = {
    {12, C::Label, 0, 0, AssignMenu, "Assign Type"}, {13, C::Label, 1, 0, {}, "Mute Group"},
    {14, C::Label, 2, 0, {}, "Level"},               {15, C::Label, 3, 0, {}, "Coarse Tune"},
    {16, C::Label, 4, 0, {}, "Fine Tune"},           {17, C::Label, 5, 0, {}, "Rand Pit Dpth"},
    {18, C::Label, 6, 0, {}, "Pan"},                 {19, C::Label, 7, 0, {}, "Rand Pan Dph"},
    {20, C::Label, 8, 0, {}, "Alt Pan Depth"},       {21, C::Label, 9, 0, {}, "Env Mode"},
    {27, C::Label, 10, 0, {}, "Output Assign"},      {32, C::Label, 11, 0, {}, "WTM Vel Cntr"},
};
constexpr Binding Sends[] = {
    {22, C::Label, 0, 0, {}, "Dry"},         {23, C::Label, 1, 0, {}, "Chorus MFX"},
    {24, C::Label, 2, 0, {}, "Reverb MFX"},  {25, C::Label, 3, 0, {}, "Chorus nMFX"},
    {26, C::Label, 4, 0, {}, "Reverb nMFX"},
};
// Expression and Hold-1 are switches among the labels.
constexpr Binding Receive[] = {
    {28, C::Label, 0, 0, {}, "Bender"}, {29, C::Switch, 1, 0, {}, "Expression"},
    {30, C::Switch, 2, 0, {}, "Hold-1"}, {31, C::Label, 3, 0, {}, "Pan Mode"},
};
// Field 25 is the lower velocity limit, 26 the upper.
template <int W>
constexpr int F(int field) { return WaveSlot(W) + field; }
// The upper limit (26) comes before the lower (25), so the "Velocity Range: Upper" caption heads a
// row followed by "Lower"; ten of the slot's fields are shown.
template <int W>
constexpr Binding Wave[] = {
    {F<W>(0), C::Switch, 0, 0, {}, "Switch"},      {F<W>(1), C::Label, 1, 0, {}, "Group Type"},
    {F<W>(2), C::Label, 2, 0, {}, "ID"},           {F<W>(6), C::Label, 3, 0, {}, "Wave Left"},
    {F<W>(10), C::Label, 4, 0, {}, "Wave Right"},  {F<W>(14), C::Label, 5, 0, {}, "Wav Gain"},
    {F<W>(21), C::Label, 6, 0, {}, "Pan"},         {F<W>(24), C::Label, 7, 0, {}, "Level"},
    {F<W>(26), C::Label, 8, 0, {}, "Velocity Range: Upper"}, {F<W>(25), C::Label, 9, 0, {}, "Lower"},
};
// An envelope's times on one row and its levels on the next, captioned once.
constexpr Binding Pitch[] = {
    {149, C::Label, 0, 0, {}, "Depth"},      {150, C::Label, 1, 0, {}, "Vel Sens"},
    {151, C::Label, 2, 0, {}, "Time 1 V S"}, {152, C::Label, 3, 0, {}, "Time 4 V S"},
    {153, C::Label, 4, 0, {}, "Time"},  {154, C::Label, 4, 1, {}, ""}, {155, C::Label, 4, 2, {}, ""},
    {156, C::Label, 4, 3, {}, ""},      {157, C::Label, 5, 0, {}, "Level"}, {158, C::Label, 5, 1, {}, ""},
    {159, C::Label, 5, 2, {}, ""},      {160, C::Label, 5, 3, {}, ""}, {161, C::Label, 5, 4, {}, ""},
};
// Rows 0 to 10 hold single values; row 11 holds four times and row 12 five levels.
constexpr Binding Filter[] = {
    {162, C::Label, 0, 0, {}, "Filter Type"},   {163, C::Label, 1, 0, {}, "Cutoff Freq"},
    {164, C::Label, 2, 0, {}, "Cutoff V Curv"}, {165, C::Label, 3, 0, {}, "Cutoff V Sen"},
    {166, C::Label, 4, 0, {}, "Resonance"},     {167, C::Label, 5, 0, {}, "Res Vel S."},
    {168, C::Label, 6, 0, {}, "Depth"},         {169, C::Label, 7, 0, {}, "Vel Curve"},
    {170, C::Label, 8, 0, {}, "Vel Sens"},      {171, C::Label, 9, 0, {}, "Time 1 V S"},
    {172, C::Label, 10, 0, {}, "Time 4 V S"},
    {173, C::Label, 11, 0, {}, "Time"}, {174, C::Label, 11, 1, {}, ""}, {175, C::Label, 11, 2, {}, ""},
    {176, C::Label, 11, 3, {}, ""},     {177, C::Label, 12, 0, {}, "Level"}, {178, C::Label, 12, 1, {}, ""},
    {179, C::Label, 12, 2, {}, ""},     {180, C::Label, 12, 3, {}, ""}, {181, C::Label, 12, 4, {}, ""},
};
// Times on row 4 in four columns; the levels on row 5 fill only three.
constexpr Binding Amplitude[] = {
    {182, C::Label, 0, 0, {}, "Level Vel Curv"}, {183, C::Label, 1, 0, {}, "Level Vel Sens"},
    {184, C::Label, 2, 0, {}, "Time 1 V S"},     {185, C::Label, 3, 0, {}, "Time 4 V S"},
    {186, C::Label, 4, 0, {}, "Time"},  {187, C::Label, 4, 1, {}, ""}, {188, C::Label, 4, 2, {}, ""},
    {189, C::Label, 4, 3, {}, ""},      {190, C::Label, 5, 0, {}, "Level"}, {191, C::Label, 5, 1, {}, ""},
    {192, C::Label, 5, 2, {}, ""},
};

// The overview's sections: group caption `Tn_G(n)` (n < 0: none), the code a
// click on the caption passes to ShowRhythmEditor, the labels, the column,
// the wave slot (-1: none, else its tile heads it) and the envelope picture
// under it (-1: none).
struct Section {
    const char* caption;
    int n, code;
    std::span<const Binding> labels;
    int column, waveSlot, envelope;
};
// Within a column sections stack in table order: column 0 gets Tone, Send and Receive, column 1
// the Waves caption with slots 1 and 2, column 2 slots 3 and 4, column 3 Pitch then TVA, column 4
// TVF. Envelope 2 (TVA) has group 6 and picture name TnEn6.
constexpr Section Sections[] = {
    {"", -1, 0, Tone, 0, -1, -1},
    {"Send Level", 1, 4, Sends, 0, -1, -1},
    {"Receive", 2, 3, Receive, 0, -1, -1},
    {"Waves", 0, 2, Wave<0>, 1, 0, -1},
    {"", -1, 0, Wave<1>, 1, 1, -1},
    {"", -1, 0, Wave<2>, 2, 2, -1},
    {"", -1, 0, Wave<3>, 2, 3, -1},
    {"Pitch Envelope", 4, 40, Pitch, 3, -1, 0},
    {"TVA Envelope", 6, 42, Amplitude, 3, -1, 2},
    {"TVF Envelope", 5, 41, Filter, 4, -1, 1},
};
// Must exceed every Section column; the head rows span this many columns.
constexpr int Columns = 5;

// Where a click on the label of tone offset n leads: the ShowRhythmEditor code.
int EditorCodeOf(int offset) {
    // Offset 12, like 27, falls through to -1; labelClicked handles both before calling this.
    if (offset >= 13 && offset <= 21) return 2;
    if (offset >= 22 && offset <= 26) return 4;
    if (offset >= 28 && offset <= 31) return 3;
    if (offset == 32) return 2;
    // Same code as the wave tiles.
    if (offset >= FirstWaveSlot && offset < AfterWaveSlots) return 10;
    // The three envelope codes match the section codes and eventFilter's 40 + i.
    if (offset >= 149 && offset <= 161) return 40;
    if (offset >= 162 && offset <= 181) return 41;
    if (offset >= 182 && offset <= 192) return 42;
    // No editor: labelClicked then opens nothing but still reports the click handled.
    return -1;
}

}  // namespace

RhythmToneOverview::RhythmToneOverview(Editor& editor, MainWindow& frame, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame) {
    setWindowTitle("Rhythm Tone");
    auto* layout = new QGridLayout(this);
    layout->setVerticalSpacing(2);

    // The head: key number and name, the play and close pictures, the key selectors.
    auto* head = new QHBoxLayout;
    toneNum_ = new QLabel(this);
    toneNum_->setObjectName("ToneNum");
    toneNum_->setMinimumWidth(90);
    QFont big = toneNum_->font();
    big.setBold(true);
    // The number is bold and 1.3 times the label's default point size.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    toneNum_->setFont(big);
    name_ = new NameLabel("ToneName", "", 160, this);
    name_->onRename = [this](const QString& t) { rename(t); };
    play_ = NewBeatMe(editor_, this);
    close_ = new PushPanel("X", this);
    close_->setObjectName("WinM2");
    close_->setFixedSize(24, 24);
    // Hides through the frame, as closeEvent does, so the window is never destroyed.
    connect(close_, &PushPanel::clicked, this, [this] { frame_.hideChild("R_Tone"); });
    head->addWidget(toneNum_);
    head->addWidget(name_);
    head->addWidget(play_);
    head->addStretch(1);
    head->addWidget(close_);
    layout->addLayout(head, 0, 0, 1, Columns);
    keys_ = new KeyStrip(this);
    keys_->setObjectName("PianoG");
    layout->addWidget(keys_, 1, 0, 1, Columns);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName("KeyP");
    // The scroll value is the key index itself, from 0 to RhythmKeys - 1.
    scroll_->setRange(0, RhythmKeys - 1);
    scroll_->setInvertedControls(false);  // Right goes up the keyboard, as the keys lie
    layout->addWidget(scroll_, 2, 0, 1, Columns);
    // The scroll bar gives a key, the strip a note; subtracting 21 makes both paths meet in
    // selectKey with a key.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int key) { selectKey(key); });
    connect(keys_, &KeyStrip::chosen, this, [this](int note) { selectKey(note - 21); });

    // Row 3 of the grid holds the columns, below the head (0), key strip (1) and scroll bar (2).
    std::array<QVBoxLayout*, Columns> columns{};
    for (int c = 0; c < Columns; ++c) {
        columns[c] = new QVBoxLayout;
        columns[c]->setSpacing(0);
        layout->addLayout(columns[c], 3, c, Qt::AlignTop);
    }
    // Only block and apply are used; their lambdas follow the current key, so all panels share
    // them.
    const EditorFamily family = RhythmToneFamily(editor_, "");
    for (const Section& s : Sections) {
        if (s.n >= 0) {
            auto* caption = new PushPanel(s.caption, this);
            caption->setObjectName(QString("Tn_G%1").arg(s.n));
            // The code is copied into the lambda, one per caption.
            connect(caption, &PushPanel::clicked, this, [this, code = s.code] { frame_.ShowRhythmEditor(code); });
            groups_.emplace_back(s.n, caption);
            columns[s.column]->addWidget(caption);
        }
        // The tile heads its slot's labels; tiles_ is indexed by slot 0 to 3.
        if (s.waveSlot >= 0) {
            auto* tile = new PushPanel(QString("WAVE %1").arg(s.waveSlot + 1), this);
            tile->setObjectName(QString("TileW%1").arg(s.waveSlot));
            connect(tile, &PushPanel::clicked, this, [this] { frame_.ShowRhythmEditor(10); });
            tiles_[s.waveSlot] = tile;
            columns[s.column]->addWidget(tile);
        }
        auto* panel = new ParamPanel(editor_, RhythmKeyKind, family.block, family.apply, s.labels, this);
        panel->setLabelAction([this](int offset) { return labelClicked(offset); });
        panels_.push_back(panel);
        columns[s.column]->addWidget(panel);
        // A click on a caption acts as one on its value.
        panel->setCaptionAction([this](int offset) {
            // Emitting the value's clicked signal sends the caption click down the same path as a
            // value click.
            if (ValuePanel* v = valueLabel(offset)) emit v->clicked();
        });
        if (s.envelope >= 0) {
            auto* picture = new EnvelopePicture(static_cast<EnvelopeKind>(s.envelope), this, EnvelopeOwner::RhythmTone);
            picture->setObjectName(QString("TnEn%1").arg(s.envelope + 4));
            picture->setCursor(Qt::PointingHandCursor);
            // Pictures reach eventFilter, where a left-button release opens their editor.
            picture->installEventFilter(this);
            pictures_[s.envelope] = picture;
            columns[s.column]->addWidget(picture);
        }
    }
    // The stretch keeps every column's content at the top.
    for (QVBoxLayout* c : columns) c->addStretch(1);
    // Registered for view events until the destructor removes it.
    editor_.events.add(this);
}

RhythmToneOverview::~RhythmToneOverview() { editor_.events.remove(this); }

bool RhythmToneOverview::shows(const BlockRef& ref) const {
    // Matches only the current key's block, so events for other keys are ignored.
    return ref == editor_.rhythm.rhythmBlock(block::Key, editor_.ctx.currentKey);
}

void RhythmToneOverview::selectKey(int key) {
    // Hides the name edit box even when the call returns early.
    name_->box()->hide();
    if (editor_.ctx.displayInProgress) return;
    // Key 0 marks note 21 on the strip.
    keys_->mark(key + 21);
    SelectRhythmKey(editor_, key);  // shows the key, so this window fills, then asks for it
}

void RhythmToneOverview::fill() {
    // Outside rhythm mode the window keeps whatever it showed last.
    if (editor_.ctx.mode != RhythmMode) return;
    const int key = editor_.ctx.currentKey;
    const BlockRef ref = editor_.rhythm.rhythmBlock(block::Key, key);
    DisplayGuard guard(editor_.ctx);
    scroll_->setValue(key);
    keys_->mark(key + 21);
    toneNum_->setText(toneNumber());
    // The whole key, from offset 0, for the envelope pictures.
    const Bytes tone = editor_.images.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, RhythmKeySize);
    name_->setText(RhythmKeyName(editor_, ref.selector, key));
    for (ParamPanel* p : panels_) p->fill();
    // After the panels fill, so the wave labels end up with the edit text.
    ShowRhythmWaveLabels(editor_, ref, [this](int offset) { return valueLabel(offset); });
    for (EnvelopePicture* p : pictures_) p->setTone(tone);
}

QString RhythmToneOverview::toneNumber() const { return RhythmKeyText(editor_.ctx.currentKey); }

void RhythmToneOverview::rename(const QString& text) {
    if (editor_.ctx.mode != RhythmMode) return;
    // A name with a character outside printable ASCII is refused, never sent.
    if (const auto name = TypedName(text.toUtf8().toStdString())) {
        editor_.rhythm.SetRhythmToneName(editor_.ctx.currentKey, *name);
        name_->setText(QString::fromStdString(*name));
    }
}

bool RhythmToneOverview::labelClicked(int offset) {
    name_->box()->hide();
    // False leaves these two labels to their own menus; everything else is taken here.
    if (offset == 12 || offset == 27) return false;  // the assign-type and output menus ("TONE" included)
    if (const int code = EditorCodeOf(offset); code >= 0) frame_.ShowRhythmEditor(code);
    return true;
}

void RhythmToneOverview::parameterShown(const ParamShown& s) {
    // A hidden window, or a change to another key, is ignored.
    if (!isVisible() || !shows(s.ref)) return;
    if (IsRhythmWaveLabel(s.offset)) ShowRhythmWaveLabel(valueLabel(s.offset), s.text);
    if (s.offset == Name) name_->setText(QString::fromUtf8(s.text.data(), static_cast<int>(s.text.size())));
    // Every picture gets every change; which offsets it uses is left to the picture.
    for (EnvelopePicture* p : pictures_) p->setValue(s.offset, s.value);
}

// The name argument is unused: the whole key is refilled.
void RhythmToneOverview::rhythmKeyName(int key, const std::string&) {
    // The rhythm set's receive shows only names; the current key is shown whole.
    if (isVisible() && key == editor_.ctx.currentKey) fill();
}

void RhythmToneOverview::envelopeReleased(int envelope) {
    // The index is checked before pictures_ is used.
    if (!isVisible() || envelope < 0 || envelope >= 3 || editor_.ctx.mode != RhythmMode) return;
    const BlockRef ref = editor_.rhythm.rhythmBlock(block::Key, editor_.ctx.currentKey);
    // The picture gets the key's bytes again from the image.
    pictures_[envelope]->setTone(editor_.images.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, RhythmKeySize));
}

void RhythmToneOverview::editPositionChanged() {
    if (isVisible()) fill();
}

// A right press on the window, a label, a picture or a key opens the tone key menu.
void RhythmToneOverview::contextMenuEvent(QContextMenuEvent* e) { ShowToneKeyMenu(editor_, this, e->globalPos()); }

bool RhythmToneOverview::eventFilter(QObject* watched, QEvent* e) {
    // Only left-button releases are handled; everything else takes the default path.
    if (e->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, e);
    // Picture i opens code 40 + i: pitch 40, TVF 41, TVA 42, matching EditorCodeOf.
    for (int i = 0; i < 3; ++i)
        if (watched == pictures_[i]) {
            name_->box()->hide();
            frame_.ShowRhythmEditor(40 + i);
            return true;
        }
    return QWidget::eventFilter(watched, e);
}

// Panels are searched in Sections order; the first one holding the offset wins.
ValuePanel* RhythmToneOverview::valueLabel(int offset) const {
    for (ParamPanel* p : panels_)
        if (ValuePanel* v = p->valueLabel(offset)) return v;
    return nullptr;
}

PushPanel* RhythmToneOverview::switchPanel(int offset) const {
    for (ParamPanel* p : panels_)
        if (PushPanel* s = p->switchPanel(offset)) return s;
    return nullptr;
}

QLabel* RhythmToneOverview::caption(int offset) const {
    for (ParamPanel* p : panels_)
        if (QLabel* l = p->caption(offset)) return l;
    return nullptr;
}
// Sections with n < 0 are never stored, so such values find nothing.
PushPanel* RhythmToneOverview::groupCaption(int n) const {
    for (const auto& [index, caption] : groups_)
        if (index == n) return caption;
    return nullptr;
}

// Empty when no panel shows the offset.
QString RhythmToneOverview::text(int offset) const {
    const ValuePanel* v = valueLabel(offset);
    return v ? v->text() : QString();
}

void RhythmToneOverview::closeEvent(QCloseEvent* e) {
    // The window only hides and keeps receiving events.
    e->ignore();
    frame_.hideChild("R_Tone");
}

void RhythmToneOverview::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    editor_.windows.set("R_Tone", WindowActive);
    // The window is marked active even outside rhythm mode; the rest only runs in rhythm mode.
    if (editor_.ctx.mode != RhythmMode) return;
    fill();
    editor_.sequenceState = SeqIdle;
    // fill has just set the scroll bar to the current key, so this selects that key again and asks
    // the instrument for it.
    selectKey(scroll_->value());
}

void RhythmToneOverview::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Loaded rather than active while hidden.
    editor_.windows.set("R_Tone", WindowLoaded);
}

void InstallRhythmToneWindows(Editor& editor, MainWindow& frame) {
    // The overview is registered before the editors.
    frame.addChildWindow("R_Tone", new RhythmToneOverview(editor, frame));
    InstallRhythmToneEditors(editor, frame);
}

}  // namespace melkora
