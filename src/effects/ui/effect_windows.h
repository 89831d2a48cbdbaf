// The effect windows: `H_MFX` (the MFX of the effect target, laid out per
// type), `H_Chorus`, `H_Revb`, and `D_MFXsource`, which chooses the source
// of a performance's MFX, chorus or reverb. They hold no parameter data:
// every edit goes through the effect operations, and they show what those
// operations report.
#pragma once

#include <QWidget>
#include <array>
#include <string_view>
#include <vector>

#include "effects/mfx_catalogue.h"
#include "ground/view_events.h"
#include "shell/ui/controls.h"

class QListWidget;
class QMenu;

namespace melkora {

class Editor;
class MainWindow;
class EffectSwitchPanel;

// One parameter row: label, value label and slider.
struct EffectRow {
    QLabel* label = nullptr;
    ValuePanel* value = nullptr;
    ParamSlider* slider = nullptr;
    int slot = -1;  // what the slider edits (MFX slot, chorus control, reverb slot)
    void place(int x, int y, bool visible);
};

// What the three effect windows share: state, caption, activation (fill,
// then ask the instrument), following the target, keys.
class EffectWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    EffectWindow(Editor& editor, MainWindow& frame, EffectKind kind);
    ~EffectWindow() override;

    // Fills the window from the effect target in the buffer; sends nothing.
    void Set_Form();
    // Asks the instrument for the target block (the reply fills the window).
    void requestBlock();

    void parameterShown(const ParamShown& shown) override;
    void blockRefreshed(const BlockRef& ref) override;

protected:
    // A value of the target block was shown.
    virtual void showValue(const ParamShown& shown) = 0;
    virtual void deactivated() {}
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    EffectRow makeRow(const QString& name, int width, int maxDefault);
    static QString Text(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

    Editor& editor_;
    MainWindow& frame_;
    const EffectKind kind_;
    EffectSwitchPanel* switch_ = nullptr;
    BlockRef shownTarget_;

private:
    void activate();
};

class MfxWindow : public EffectWindow {
    Q_OBJECT
public:
    MfxWindow(Editor& editor, MainWindow& frame);

    // Lays the parameter area out for `type`; sends nothing.
    void SetMFXList(int type);
    void OutAss(int index);
    int laidOutType() const { return type_; }
    const EffectRow& row(int control) const { return rows_[control]; }
    QLabel* heading(int i) const { return headings_[i]; }
    QListWidget* typeList() const { return typeList_; }
    QListWidget* sourceList() const { return sourceList_; }
    QListWidget* destinationList() const { return destList_; }
    ValuePanel* sourcePanel(int r) const { return sources_[r]; }
    ValuePanel* destinationPanel(int r) const { return dests_[r]; }
    ParamSlider* sendSlider(int k) const { return sends_[k].slider; }
    ParamSlider* sensSlider(int r) const { return sens_[r].slider; }
    void copy();
    void paste();

protected:
    void showValue(const ParamShown& shown) override;
    void deactivated() override { hideLists(); }
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void hideLists();
    void openList(QListWidget* list, QWidget* panel, int offset);

    std::array<EffectRow, MfxLeftParams + MfxRightParams> rows_;
    std::vector<QLabel*> headings_;
    std::array<EffectRow, 3> sends_;
    std::array<EffectRow, 4> sens_;
    std::array<ValuePanel*, 4> sources_{}, dests_{};
    OptionGroup* outputs_;
    std::vector<PushPanel*> outputPanels_;
    ValuePanel* typePanel_;
    QListWidget* typeList_;
    int columnX_[2] = {};  // left edges of the two parameter columns
    QListWidget* sourceList_;
    QListWidget* destList_;
    QMenu* editMenu_;
    QAction* pasteAction_;
    int type_ = -1;
    int listOffset_ = -1;
};

class ChorusReverbWindow : public EffectWindow {
    Q_OBJECT
public:
    ChorusReverbWindow(Editor& editor, MainWindow& frame, EffectKind kind);

    // Lays the window out for a chorus type, or for a reverb type and character.
    void ChorusTypeSet(int type);
    void ReverbSet(int type, int character);
    void OutAss(int index);
    void OutSel(int index);
    const EffectRow& row(int i) const { return rows_[i]; }
    QListWidget* typeList() const { return typeList_; }
    QListWidget* characterList() const { return characterList_; }
    ParamSlider* levelSlider() const { return level_.slider; }
    void copy();
    void paste();

protected:
    void showValue(const ParamShown& shown) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool chorus() const { return kind_ == EffectKind::Chorus; }
    int typeShown() const;
    void chooseType(int type);

    std::vector<EffectRow> rows_;
    EffectRow level_;
    QListWidget* typeList_;
    QListWidget* characterList_ = nullptr;
    OptionGroup* outputs_;
    OptionGroup* selects_ = nullptr;
    QLabel* outputCaption_;
    QMenu* editMenu_;
    QAction* pasteAction_;
    int type_ = -1;
};

// `D_MFXsource`: the performance's source for common offset 48..52 (the
// window's "offset" property, set by whoever opens it).
class MfxSourceWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    explicit MfxSourceWindow(Editor& editor);
    ~MfxSourceWindow() override;
    Grid* grid() const { return grid_; }
    int offset() const { return offset_; }

    void parameterShown(const ParamShown& shown) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void followRow(int value);

    Editor& editor_;
    Grid* grid_;
    int offset_ = 48;
};

// The window caption of an effect window for the edit mode and source; of
// the source window for a common offset.
std::string EffectWindowCaption(EffectKind kind, int mode, int source);
std::string SourceWindowCaption(int offset);

// Creates the four windows as hidden child windows of the frame.
void InstallEffectWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
