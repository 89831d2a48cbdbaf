/*
 * Turns stored name bytes into label text and gives the rhythm windows two shared pictures.
 * OneShotPicture reads offset 16 of the common block of whichever slot its `slot_` function
 * returns at that moment, sends a flipped value on a click, and changes its text only when a
 * matching parameterShown event arrives. PlayPicture calls its `play_` function with true on a
 * left press and false on the matching release.
 */
#include "rhythm/ui/rhythm_set_parts.h"

#include <QMouseEvent>

#include "ground/display_rules.h"
#include "memory/patch_structures.h"
#include "rhythm/rhythm_params.h"
#include "shell/editor.h"

namespace melkora {

namespace {
constexpr int OneShotOffset = 16;
}

QString PrintableName(std::string_view bytes) {
    QString text;
    // The text is exactly as long as the input, one character per byte.
    text.reserve(static_cast<int>(bytes.size()));
    // A tab byte (9) becomes a blank and 'A' stays 'A'; bytes from 127 up also become blanks,
    // whether char is signed (negative, under 32) or unsigned (over 126).
    for (const char c : bytes) text += (c >= 32 && c <= 126) ? QChar(c) : QChar(' ');
    return text;
}

QString RhythmKeyName(const Editor& editor, int slot, int key) {
    // The name is NameLength bytes from offset 0 of key block `key`.
    const Bytes name = editor.images.FetchBlock(Area::RhythmSlot, slot, block::Key, key, 0, NameLength);
    return PrintableName({reinterpret_cast<const char*>(name.data()), name.size()});
}

QString RhythmKeyText(int key) {
    // Key 0 is note 21, so the number shown is always key + 21.
    return QString("%1:  %2").arg(key + 21).arg(QString::fromStdString(NoteName(key + 21)));
}

OneShotPicture::OneShotPicture(Editor& editor, std::function<int()> slot, const QString& caption, QWidget* parent)
    : PushPanel("OFF", parent), editor_(editor), slot_(std::move(slot)), caption_(new QLabel(caption, parent)) {
    setObjectName("PC_Cmi16");
    caption_->setObjectName("PC_Cml16");
    setMinimumWidth(48);
    hide();
    caption_->hide();
    // The click sends the opposite of the value last shown, passing the picture itself as the
    // sender; the text changes only when parameterShown reports the stored value.
    connect(this, &PushPanel::clicked, this,
            [this] { editor_.rhythm.SetRhythmCommonParam(OneShotOffset, value_ ? 0 : 1, this); });
    // The matching remove is in the destructor, so no event reaches a deleted picture.
    editor_.events.add(this);
}

OneShotPicture::~OneShotPicture() { editor_.events.remove(this); }

void OneShotPicture::refresh() {
    // The slot function is called on every refresh and every event, so the picture follows
    // whichever slot it names at that time.
    show(editor_.images.FetchByte(Area::RhythmSlot, slot_(), block::Common, 0, OneShotOffset));
}

void OneShotPicture::show(int value) {
    value_ = value;
    setText(value ? "ON" : "OFF");
    setForeground(value ? colours::GroupChosen : colours::GroupMember);
}

void OneShotPicture::parameterShown(const ParamShown& s) {
    if (s.ref == BlockRef{Area::RhythmSlot, slot_(), block::Common, 0} && s.offset == OneShotOffset) show(s.value);
}

PlayPicture::PlayPicture(const QString& caption, std::function<void(bool)> play, QWidget* parent)
    : PushPanel(caption, parent), play_(std::move(play)) {}

void PlayPicture::mousePressEvent(QMouseEvent* e) {
    PushPanel::mousePressEvent(e);
    // The base handler runs first; a second press while already down, or a press on a disabled
    // panel, starts no note.
    if (e->button() != Qt::LeftButton || down_ || !isEnabled()) return;
    down_ = true;
    play_(true);
}

void PlayPicture::mouseReleaseEvent(QMouseEvent* e) {
    PushPanel::mouseReleaseEvent(e);
    // The release is not gated on isEnabled, so a note started before the panel was disabled is
    // still ended.
    if (e->button() != Qt::LeftButton || !down_) return;
    down_ = false;
    play_(false);
}

}  // namespace melkora
