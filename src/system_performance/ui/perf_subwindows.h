// The windows the performance window opens by name: voice reserve
// (`D_Reserv`), MIDI receive switches (`D_Midi`), part key zones (`D_Zones`)
// and the part's patch selection (`D_PatchSel`).
#pragma once

namespace melkora {

class Editor;
class MainWindow;

// Creates the four windows as hidden child windows of the frame.
void InstallPerformanceSubWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
