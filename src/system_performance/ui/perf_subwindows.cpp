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

void ReceiveInstrumentPerformance(Editor& editor) {
    auto receive = [&editor](int blockNumber, int count) {
        for (int i = 0; i < count; ++i) {
            const BlockRef ref{Area::TempPerformance, 0, blockNumber, i};
            const int size = RequestSize(ref);
            const Bytes data = editor.virtualXV.memory.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, size);
            editor.dispatcher.DispatchIncoming(BuildDT1(editor.link.deviceId(), BlockAddress(ref, 0), data));
        }
    };
    receive(block::Common, 1);
    receive(block::Midi, PerfMidiChannels);
    receive(block::Part, PerfParts);
}

}  // namespace melkora
