// `R_pMix` ("Rhythm Parameter Mix"): one rhythm tone parameter, chosen from
// a list, edited across 16 keys at once; `VSL` chooses the first key.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QWidget>
#include <array>

#include "ground/view_events.h"
#include "rhythm/rhythm_mix_list.h"
#include "shell/ui/controls.h"

namespace melkora {

class Editor;

class RhythmMixWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    explicit RhythmMixWindow(Editor& editor, QWidget* parent = nullptr);
    ~RhythmMixWindow() override;

    // Chooses list entry `entry` (0..63) and fills the values; the list shows the choice.
    void choose(int entry);
    int startKey() const { return start_; }
    // The tone offset the rows edit.
    int offset() const { return offset_; }

    QListWidget* list() const { return list_; }
    QLabel* caption() const { return paraLab_; }
    QScrollBar* startSlider() const { return vsl_; }
    QLabel* noteNumber(int row) const { return rows_.at(row).number; }
    QLabel* noteName(int row) const { return rows_.at(row).note; }
    QLabel* toneName(int row) const { return rows_.at(row).name; }
    ValuePanel* valueLabel(int row) const { return rows_.at(row).value; }
    ParamSlider* slider(int row) const { return rows_.at(row).slider; }

    void parameterShown(const ParamShown& shown) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    struct MixRow {
        QLabel* number = nullptr;  // TPg: the note number
        QLabel* note = nullptr;    // TPn: the note name; pressing it plays the note
        QLabel* name = nullptr;    // TPl: the key's tone name
        ValuePanel* value = nullptr;
        ParamSlider* slider = nullptr;
    };
    // Names, notes and values of the rows from the start key on.
    void fillRows();
    void fillValues();
    void showValue(int row, int value, bool moveSlider);
    BlockRef keyBlock(int key) const;
    void play(int row, bool down);

    Editor& editor_;
    QListWidget* list_;
    QLabel* paraLab_;
    QScrollBar* vsl_;
    std::array<MixRow, RhythmMixRows> rows_;
    int start_ = 0;
    int offset_ = -1;
};

}  // namespace melkora
