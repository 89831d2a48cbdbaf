// The wave selection window `W_WaveSel` ("Wave Select"): chooses the wave of
// a patch tone ("T"), of a rhythm wave slot ("R") or a split key's sample
// ("S") from the wave list of a group, and applies the choice at once.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QMenu>
#include <QWidget>
#include <array>

#include "catalogues/wave_select.h"

class QLabel;

namespace melkora {

class Editor;
class OptionGroup;
class ParamSlider;
class PushPanel;
class ValuePanel;

// The lines of a wave list, made when they are shown: line n is wave n.
class WaveListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    // Shows `list` (which must outlive the model or the next call) as group `groupType`.
    void setList(const WaveList* list, int groupType);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const WaveList* list_ = nullptr;
    int groupType_ = 0;
};

// The wave list: lines in columns, chosen by a click. It does nothing with
// keys of its own, so typed letters never jump in the list and every key
// reaches the keyboard player.
class WaveListView : public QListView {
    Q_OBJECT
public:
    explicit WaveListView(QWidget* parent = nullptr);
    void keyboardSearch(const QString&) override {}
    void setList(const WaveList* list, int groupType) { model_->setList(list, groupType); }

    int count() const { return model_->rowCount(); }
    QModelIndex line(int row) const { return model_->index(row); }
    QString lineText(int row) const { return line(row).data().toString(); }
    QRect lineRect(int row) const { return visualRect(line(row)); }
    int currentRow() const { return currentIndex().row(); }
    void setCurrentRow(int row);

    // Lines are laid out in this many columns across the list's width.
    void setColumns(int columns);
    int columns() const { return columns_; }
    // Scrolls so that the column of line `row` is the first one shown.
    void jumpTo(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fitGrid();
    WaveListModel* model_;
    int columns_ = 1;
};

class WaveSelectWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaveSelectWindow(Editor& editor, QWidget* parent = nullptr);

    // Sets the selection type and side (0 L, 1 R; "S" is always L), then
    // shows the window filled for the current tone, wave slot or split key.
    void open(WaveSelectType type, int side);
    // Fills every control from the images with the display flag set.
    void fill();

    WaveSelectType type() const { return type_; }
    int side() const { return side_; }
    const WaveChoice& choice() const { return choice_; }

    WaveListView* list() const { return list_; }
    OptionGroup* groupButtons() const { return groups_; }
    OptionGroup* toneButtons() const { return tones_; }
    ParamSlider* groupIdSlider() const { return grs_; }
    QLabel* groupIdLabel() const { return grv_; }
    ValuePanel* waveName(int side) const { return waveN_.at(side); }
    PushPanel* categoryButton(int i) const { return cats_.at(i); }
    QMenu* categoryMenu(int i) const { return menus_.at(i); }
    PushPanel* preview() const { return beatMe_; }
    // The wave number of the first line the list shows.
    int firstVisibleWave() const;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void chooseGroup(int groupType);
    void chooseSide(int side);
    void chooseWave(int number);
    void chooseTone(int index);
    void jumpTo(int wave);
    void showNames();
    void fitColumns();
    const WaveList& listOf(int groupType) const;

    Editor& editor_;
    WaveSelectType type_ = WaveSelectType::Tone;
    int side_ = 0;
    WaveChoice choice_;

    QLabel* toneCaption_;
    OptionGroup* tones_;
    OptionGroup* groups_;
    ParamSlider* grs_;
    QLabel* grv_;
    std::array<ValuePanel*, 2> waveN_{};
    std::array<QLabel*, 2> pointers_{};
    std::array<PushPanel*, 11> cats_{};
    std::array<QMenu*, 11> menus_{};
    PushPanel* beatMe_;
    QWidget* groupRow_;
    QWidget* categoryRow_;
    WaveListView* list_;
};

}  // namespace melkora
