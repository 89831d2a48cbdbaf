// `R_Tone`, the overview of the current rhythm key in rhythm mode: chooses
// the key (scroll bar and key pictures), renames its tone, shows every
// parameter as text with the three envelopes as small pictures, and opens the
// rhythm tone editors from its values and captions.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "ground/view_events.h"

class QLabel;
class QScrollBar;

namespace melkora {

class Editor;
class EnvelopePicture;
class KeyStrip;
class MainWindow;
class NameLabel;
class ParamPanel;
class PlayPicture;
class PushPanel;
class ValuePanel;

class RhythmToneOverview : public QWidget, public ViewListener {
    Q_OBJECT
public:
    RhythmToneOverview(Editor& editor, MainWindow& frame, QWidget* parent = nullptr);
    ~RhythmToneOverview() override;

    // Makes `key` the current rhythm key: shown at once from the image, then
    // asked of the instrument. Nothing while the display flag is set.
    void selectKey(int key);
    // Shows the current key from the image (rhythm mode only; sends nothing).
    void fill();

    QString text(int offset) const;
    ValuePanel* valueLabel(int offset) const;
    // The caption of an offset's value or switch; nullptr for none.
    QLabel* caption(int offset) const;
    PushPanel* switchPanel(int offset) const;
    // Group caption `Tn_G(n)`: 0 "Waves", 1 "Send Level", 2 "Receive", 4..6 the envelopes.
    PushPanel* groupCaption(int n) const;
    EnvelopePicture* envelopePicture(int envelope) const { return pictures_.at(envelope); }
    PushPanel* waveTile(int w) const { return tiles_.at(w); }
    KeyStrip* keys() const { return keys_; }
    QScrollBar* keyScroll() const { return scroll_; }
    NameLabel* toneName() const { return name_; }
    QString toneNumber() const;
    PlayPicture* playPicture() const { return play_; }
    PushPanel* closePicture() const { return close_; }

    void editPositionChanged() override;
    void parameterShown(const ParamShown& shown) override;
    void rhythmKeyName(int key, const std::string& name) override;
    void envelopeReleased(int envelope) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // Closed by its frame it only hides, as by its close picture.
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool labelClicked(int offset);
    void rename(const QString& text);
    bool shows(const BlockRef& ref) const;

    Editor& editor_;
    MainWindow& frame_;
    QLabel* toneNum_;
    NameLabel* name_;
    QScrollBar* scroll_;
    KeyStrip* keys_;
    PlayPicture* play_;
    PushPanel* close_;
    std::vector<ParamPanel*> panels_;
    std::vector<std::pair<int, PushPanel*>> groups_;
    std::array<EnvelopePicture*, 3> pictures_{};
    std::array<PushPanel*, 4> tiles_{};
};

// Creates `R_Tone` (the rhythm mode places it) and the rhythm tone editors
// as hidden child windows of the frame.
void InstallRhythmToneWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
