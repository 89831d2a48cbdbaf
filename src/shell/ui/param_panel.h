// A block's controls declared as a binding list: each binding names a row of
// the block's table and the control that shows it. Caption, range and value
// texts come from the row; edits go through the family's apply operation;
// the panel follows every notification for its block, so all windows that
// show a parameter stay in step.
#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <span>

#include "ground/param_table.h"
#include "ground/view_events.h"
#include "shell/ui/controls.h"

class QGridLayout;
class QLabel;

namespace melkora {

class Editor;

enum class Ctl {
    VSlider,  // caption, value label and a vertical slider
    HSlider,  // caption, horizontal slider, value label
    Label,    // caption and value label (a list parameter opens its menu on a click)
    Switch,   // caption and an on/off panel
};

struct Binding {
    int offset;
    Ctl ctl;
    int row, column;  // place in the panel's grid
    // Entries of the parameter's menu where they differ from its value texts
    // (entry i sets value i); empty: the row's texts.
    std::span<const char* const> menu = {};
    // The window's own caption for the parameter; nullptr: the row's caption.
    const char* caption = nullptr;
};

class ParamPanel : public QWidget, public ViewListener {
    Q_OBJECT
public:
    // The block the panel shows now (it may follow the mode, part, tone or key).
    using Resolve = std::function<BlockRef()>;
    // The family's apply operation; `source` is the control that made the edit.
    using Apply = std::function<bool(int offset, int value, const void* source)>;

    ParamPanel(Editor& editor, const BlockKind& kind, Resolve resolve, Apply apply, std::span<const Binding> bindings,
               QWidget* parent = nullptr);
    ~ParamPanel() override;

    // Shows every bound parameter from the image; sends nothing.
    void fill();
    // A click on a value label runs `action(offset)` first; when it returns
    // true the label's own menu or slider step is skipped.
    void setLabelAction(std::function<bool(int offset)> action) { labelAction_ = std::move(action); }
    // A click on a parameter's caption runs `action(offset)`; without an
    // action the captions are plain text.
    void setCaptionAction(std::function<void(int offset)> action);

    QLabel* caption(int offset) const;

    ParamSlider* slider(int offset) const;
    ValuePanel* valueLabel(int offset) const;
    PushPanel* switchPanel(int offset) const;
    QString text(int offset) const;

    void parameterShown(const ParamShown& shown) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Controls {
        const Row* row = nullptr;
        QLabel* caption = nullptr;
        ParamSlider* slider = nullptr;
        ValuePanel* value = nullptr;
        PushPanel* toggle = nullptr;
        std::span<const char* const> menu;
        int current = 0;
    };
    void build(std::span<const Binding> bindings);
    void show(Controls& c, int value, const QString& text, bool moveSlider);
    void edit(int offset, int value, const void* source);
    void openMenu(Controls& c);

    Editor& editor_;
    const BlockKind& kind_;
    Resolve resolve_;
    Apply apply_;
    QGridLayout* grid_;
    std::map<int, Controls> controls_;
    std::function<bool(int)> labelAction_;
    std::function<void(int)> captionAction_;
};

}  // namespace melkora
