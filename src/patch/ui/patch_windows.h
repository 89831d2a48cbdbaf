// The patch editor windows built from binding lists: the common output
// editor and the tone slider editors.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <span>
#include <vector>

class QGridLayout;

#include "catalogues/wave_select.h"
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

// What an editor window edits: the block kind, the block the mode and the
// current position choose now, the family's apply operation and the window
// caption; whether it has the four tone buttons, and what it asks of the
// instrument when it is shown and when the current tone or key moves while
// it is shown (nothing where empty).
struct EditorFamily {
    const BlockKind* kind = nullptr;
    std::function<BlockRef()> block;
    ParamPanel::Apply apply;
    std::function<QString()> caption;
    bool toneButtons = false;
    std::function<void()> requestOnShow, requestOnMove;
};

// One editor of the family's block: a patch's common block, the current tone
// (with the four tone buttons) or split key, or the current rhythm key.
// Filled when shown and whenever the current tone, key, part or mode changes
// while it is shown.
class PatchEditorWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    enum class Block { Common, Tone, SplitKey };
    PatchEditorWindow(Editor& editor, const QString& name, Block block, const QString& title,
                      std::span<const PanelDecl> panels, QWidget* parent = nullptr);
    PatchEditorWindow(Editor& editor, const QString& name, EditorFamily family, std::span<const PanelDecl> panels,
                      QWidget* parent = nullptr);
    ~PatchEditorWindow() override;

    const std::vector<ParamPanel*>& panels() const { return panels_; }
    // The panel that binds `offset`; nullptr when none does.
    ParamPanel* panelOf(int offset) const;
    OptionGroup* toneButtons() const { return toneButtons_; }
    // G_Split's key label `ToneNum` ("21: A0"); nullptr in the other windows.
    QLabel* keyLabel() const { return keyLabel_; }
    // The block the window shows now: the common block, the current tone, split key or rhythm key.
    BlockRef shownBlock() const { return family_.block(); }
    // Caption as the mode and tone or key make it.
    QString caption() const { return family_.caption(); }
    const EditorFamily& family() const { return family_; }
    virtual void fill();

    void editPositionChanged() override;
    // The receive of the rhythm set shows only names; a rhythm key's editor
    // shows the current key anew when it arrives.
    void rhythmKeyName(int key, const std::string& name) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // Closed by its frame, the window hides (so that it opens again when asked).
    void closeEvent(QCloseEvent* e) override;
    // The window's grid, for windows that add controls of their own beside the panels.
    QGridLayout* grid() const { return grid_; }
    Editor& editor() const { return editor_; }

private:
    Editor& editor_;
    QString name_;
    EditorFamily family_;
    QGridLayout* grid_;
    OptionGroup* toneButtons_ = nullptr;
    QLabel* keyLabel_ = nullptr;
    std::vector<ParamPanel*> panels_;
};

// The family of a patch block's editors, captioned with `title`.
EditorFamily PatchFamily(Editor& editor, PatchEditorWindow::Block block, const QString& title);

// Opens the wave selection for a tone's wave (side 0 L, 1 R) or a split key's sample.
void OpenWaveSelection(MainWindow& frame, WaveSelectType type, int side);

// Creates the windows, the envelope editors among them, as child windows of
// the frame (hidden until opened through ShowPatchEditor).
void InstallPatchWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
