// The windows the performance window opens by name: voice reserve
// (`D_Reserv`), MIDI receive switches (`D_Midi`), part key zones (`D_Zones`)
// and the part's patch selection (`D_PatchSel`).
#pragma once

namespace melkora {

class Editor;
class MainWindow;

// Creates the four windows as hidden child windows of the frame.
void InstallPerformanceSubWindows(Editor& editor, MainWindow& frame);

// The instrument's temporary performance, block by block, through the
// receive path as if it had just been received (the picture run's windows
// show it).
void ReceiveInstrumentPerformance(Editor& editor);

}  // namespace melkora
