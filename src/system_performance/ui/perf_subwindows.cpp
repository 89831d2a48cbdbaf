/*
 * Registers the four performance dialog windows with the frame under the names they are opened by.
 * Only the patch selection window gets the frame, and its size is set to 480 by 440 here.
 */
#include "system_performance/ui/perf_subwindows.h"

#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/midi_window.h"
#include "system_performance/ui/patch_select_window.h"
#include "system_performance/ui/reserve_window.h"
#include "system_performance/ui/zones_window.h"

namespace melkora {

void InstallPerformanceSubWindows(Editor& editor, MainWindow& frame) {
    frame.addChildWindow("D_Reserv", new VoiceReserveWindow(editor));
    frame.addChildWindow("D_Midi", new MidiFilterWindow(editor));
    frame.addChildWindow("D_Zones", new ZonesWindow(editor));
    frame.addChildWindow("D_PatchSel", new PatchSelectWindow(editor, frame))->resize(480, 440);
}

}  // namespace melkora
