// The tone overview `E_Tone` and the multi-partial key list `G_Partial`.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "ground/view_events.h"
#include "shell/ui/controls.h"

namespace melkora {

class Editor;
class MainWindow;
class ParamPanel;

// The tone edit menu `mnuEditT` of the tone windows and the patch navigator:
// "&Copy Tone" copies the current tone, "&Paste Tone" pastes the copied tone
// into it.
void ShowToneMenu(Editor& editor, QWidget* parent, const QPoint& globalPos);

// Every parameter of the current tone as text, grouped; a click on a value or
// a group caption opens that group's editor.
class ToneOverviewWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    ToneOverviewWindow(Editor& editor, MainWindow& frame, QWidget* parent = nullptr);
    ~ToneOverviewWindow() override;

    // Makes tone t current, fills the window and asks the instrument for the tone.
    void Select_Tone(int tone);
    void fill();
    QString text(int offset) const;
    ValuePanel* valueLabel(int offset) const;
    PushPanel* groupCaption(int group) const { return groups_.at(group); }
    OptionGroup* toneButtons() const { return toneButtons_; }
    QString toneNumber() const { return toneNo_->text(); }
    class EnvelopePicture* envelopePicture(int envelope) const { return pictures_.at(envelope); }

    void editPositionChanged() override;
    void parameterShown(const ParamShown& shown) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    Editor& editor_;
    MainWindow& frame_;
    QLabel* toneNo_;
    OptionGroup* toneButtons_;
    std::vector<ParamPanel*> panels_;
    std::vector<PushPanel*> groups_;
    std::array<class EnvelopePicture*, 3> pictures_{};
};

// Keys 21..108 as pictures; a left click selects a key, which gets a border.
class KeyStrip : public QWidget {
    Q_OBJECT
public:
    explicit KeyStrip(QWidget* parent = nullptr);
    void mark(int note);
    int marked() const { return marked_; }
    int noteAt(QPointF p) const;
    QRectF keyRect(int note) const;
    QSize sizeHint() const override { return {720, 56}; }

signals:
    void chosen(int note);
    void rightPressed(int note);
    void rightReleased(int note);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int marked_ = -1;
};

// The 88 split keys of a MULTI-PARTIAL patch: a keyboard, a grid with a play
// cell per key and a scroll bar; selecting a key makes it the current split key.
class PartialWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    PartialWindow(Editor& editor, QWidget* parent = nullptr);
    ~PartialWindow() override;

    void selectKey(int key);
    Grid* grid() const { return grid_; }
    KeyStrip* keys() const { return keys_; }
    QString toneNumber() const { return toneNum_->text(); }

    void parameterShown(const ParamShown& shown) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void showSample(int key, int number);

    Editor& editor_;
    KeyStrip* keys_;
    Grid* grid_;
    QLabel* toneNum_;
    class QScrollBar* scroll_;
    int playing_ = -1;
};

void InstallToneWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
