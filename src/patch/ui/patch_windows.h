// The patch editor windows built from binding lists: the common output
// editor and the tone slider editors.
#pragma once

#include <QString>
#include <QWidget>
#include <span>
#include <vector>

class QGridLayout;

#include "ground/view_events.h"
#include "shell/ui/param_panel.h"

namespace melkora {

class Editor;
class MainWindow;

// A titled group of bindings inside an editor window.
struct PanelDecl {
    const char* group;  // group caption; empty for none
    std::span<const Binding> bindings;
    // Cell of the window's grid (row 0 holds the tone buttons); a negative
    // row places the panels two to a row in declaration order.
    int row = -1, column = 0, rowSpan = 1, columnSpan = 1;
};

// One patch editor: the patch the mode and part choose, its common block or
// the current tone (with the four tone buttons). Filled when shown and
// whenever the current tone, part or mode changes while it is shown.
class PatchEditorWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    enum class Block { Common, Tone, SplitKey };
    PatchEditorWindow(Editor& editor, const QString& name, Block block, const QString& title,
                      std::span<const PanelDecl> panels, QWidget* parent = nullptr);
    ~PatchEditorWindow() override;

    const std::vector<ParamPanel*>& panels() const { return panels_; }
    // The panel that binds `offset`; nullptr when none does.
    ParamPanel* panelOf(int offset) const;
    OptionGroup* toneButtons() const { return toneButtons_; }
    // The block the window shows now: the common block, the current tone or split key.
    BlockRef shownBlock() const;
    // Caption as the mode and tone make it.
    QString caption() const;
    virtual void fill();

    void editPositionChanged() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // The window's grid, for windows that add controls of their own beside the panels.
    QGridLayout* grid() const { return grid_; }
    Editor& editor() const { return editor_; }

private:
    Editor& editor_;
    QString name_;
    Block block_;
    QString title_;
    QGridLayout* grid_;
    OptionGroup* toneButtons_ = nullptr;
    std::vector<ParamPanel*> panels_;
};

// Creates the windows, the envelope editors among them, as child windows of
// the frame (hidden until opened through ShowPatchEditor).
void InstallPatchWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
