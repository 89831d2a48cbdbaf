// The rhythm tone editors of the current rhythm key: the slider editors
// R_TonePar, R_Send and R_WMT (the patch tone editors' family, without tone
// buttons, each with a play picture), the envelope editors R_PIT, R_TVF and
// R_TVA, and what they share with the overview R_Tone: the family, the play
// picture and the wave display.
#pragma once

#include <functional>

#include "patch/ui/patch_windows.h"
#include "rhythm/ui/rhythm_set_parts.h"

namespace melkora {

class Editor;
class MainWindow;
class ValuePanel;

// The editors of the current rhythm key of the set the mode chooses:
// captioned "RT:" + note, with " - " + the tone name when `withName`, then
// " [Part n]" in performance mode, then `title`; edits go through
// SetRhythmToneParam or, inside the wave slots, SetRhythmWaveParam; shown,
// the window asks the instrument for the key.
EditorFamily RhythmToneFamily(Editor& editor, const QString& title, bool withName = false);

// True for a tone offset inside the four wave slots.
bool InRhythmWaveSlots(int offset);

// The wave display of one key: each of the group type, group ID, wave L
// and wave R labels of every slot reads a blank and its text (the group ID
// " OFF" for 0). `label(offset)` gives the label of an offset, or nullptr.
bool IsRhythmWaveLabel(int offset);
void ShowRhythmWaveLabels(Editor& editor, const BlockRef& key, const std::function<ValuePanel*(int)>& label);
void ShowRhythmWaveLabel(ValuePanel* label, std::string_view text);

// `BeatMe`: held down with the left button, it plays the current rhythm key.
PlayPicture* NewBeatMe(Editor& editor, QWidget* parent);

// A slider editor of the current rhythm key. The wave mix table shows the
// wave display, opens the wave selection from its wave names and refuses to
// close while it is open but not the active window.
class RhythmToneEditor : public PatchEditorWindow {
    Q_OBJECT
public:
    RhythmToneEditor(Editor& editor, MainWindow& frame, const QString& name, EditorFamily family,
                     std::span<const PanelDecl> panels, QWidget* parent = nullptr);
    PlayPicture* playPicture() const { return play_; }
    void fill() override;
    void parameterShown(const ParamShown& shown) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    // R_Send holds the rhythm tone key menu.
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool labelClicked(int offset);
    bool waveMixTable() const;

    MainWindow& frame_;
    PlayPicture* play_;
};

// Creates the six editors as hidden child windows of the frame (opened
// through ShowRhythmEditor).
void InstallRhythmToneEditors(Editor& editor, MainWindow& frame);

}  // namespace melkora
