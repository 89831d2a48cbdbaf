/*
 * Builds the editor's whole window set for one frame by calling each area's own install function
 * in turn. Each one creates its windows against the shared Editor and hands them to the frame, so
 * a new window area takes one more call here.
 */
#include "app/ui/every_window.h"

#include "catalogues/ui/expansion_boards_window.h"
#include "effects/ui/effect_windows.h"
#include "library/ui/bank_window.h"
#include "library/ui/librarian_window.h"
#include "memory/ui/receive_window.h"
#include "memory/ui/transfer_settings.h"
#include "memory/ui/transmit_window.h"
#include "memory/ui/write_history_window.h"
#include "patch/ui/patch_navigator.h"
#include "patch/ui/patch_window.h"
#include "patch/ui/patch_windows.h"
#include "patch/ui/tone_windows.h"
#include "rhythm/ui/rhythm_window.h"
#include "rhythm/ui/tone_overview.h"
#include "shell/ui/history_window.h"
#include "shell/ui/mixer_panel.h"
#include "system_performance/ui/arp_window.h"
#include "system_performance/ui/perf_subwindows.h"
#include "system_performance/ui/perform_window.h"
#include "system_performance/ui/system_window.h"

namespace melkora {

void InstallEveryWindow(Editor& editor, MainWindow& frame) {
    InstallReceiveWindows(editor, frame);
    InstallTransmitWindows(editor, frame);
    InstallWriteHistoryWindow(editor, frame);
    InstallTransferSettings(editor, frame);
    InstallHistory(editor, frame);
    InstallPatchWindows(editor, frame);
    InstallToneWindows(editor, frame);
    InstallRhythmToneWindows(editor, frame);
    InstallPatchWindow(editor, frame);
    InstallPatchNavigator(editor, frame);
    InstallRhythmSetWindows(editor, frame);
    // The WaveWindows pointers it returns are dropped here. The wave selection window is a child
    // window of the frame, the board window has the frame as its parent, and the menu entry's
    // lambda keeps its own copy of the board pointer.
    InstallWaveWindows(editor, frame);
    InstallPerformanceWindows(editor, frame);
    InstallPerformanceSubWindows(editor, frame);
    InstallArpWindow(editor, frame);
    InstallSystemWindows(editor, frame);
    InstallEffectWindows(editor, frame);
    InstallMixer(editor, frame);
    InstallLibrarianWindows(editor, frame);
    InstallBankWindows(editor, frame);
}

}  // namespace melkora
