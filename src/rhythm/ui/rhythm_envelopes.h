// The rhythm tone's envelope editors R_PIT, R_TVF and R_TVA: the patch tone's
// envelope editors on the rhythm tone offsets, without keyfollow and bias.
#pragma once

namespace melkora {

class Editor;
class MainWindow;

// Creates the three editors as hidden child windows of the frame.
void InstallRhythmEnvelopeWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
