// Every child window of the editor, made for one frame: what the program
// shows, and what the tests that walk all windows walk.
#pragma once

namespace melkora {

class Editor;
class MainWindow;

// Creates the editor's windows for `frame`, which owns them (the load and
// save windows of data files excepted: see FileWindows).
void InstallEveryWindow(Editor& editor, MainWindow& frame);

}  // namespace melkora
