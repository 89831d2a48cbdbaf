// The program as a whole: the one object that owns the images, the device
// link, the current editing position and everything else that lives for the
// whole run. Passed by reference; never a global.
#pragma once

#include "device_link/port_settings.h"
#include "device_link/sysex.h"
#include "memory/device_requests.h"
#include "memory/edit_context.h"
#include "memory/images.h"
#include "shell/modes.h"
#include "shell/player.h"
#include "shell/scheduler.h"
#include "shell/view_events.h"
#include "shell/window_registry.h"

namespace melkora {

// Codes of the bulk-request sequence state.
enum SequenceCode {
    SeqIdle = 0, SeqSingle = 1, SeqScaleTunes = 2, SeqBulk = 3,
    SeqModePatch = 11, SeqModePatchHead = 12, SeqPerformanceHead = 21,
    SeqChorusLoad = 51, SeqReverbLoad = 52, SeqMfxLoad = 60,
    SeqCopyBlock = 77, SeqCopyWhole = 88, SeqAddToLibrary = 89,
    SeqNames = 100, SeqModeRhythm = 101, SeqModeRhythmHead = 102, SeqWriteWhole = 999,
};

class Editor {
public:
    Editor() {
        link.onSequenceIdle = [this] { sequenceState = SeqIdle; };
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    ViewEvents events;
    MemoryImages images;
    EditContext ctx;
    SysexLink link{events};
    DeviceRequests requests{link, ctx};
    int sequenceState = SeqIdle;
    PortSettings ports;
    // The computer-keyboard player and the on-screen keyboard's notes.
    Player player{ctx, link, events};
    // Which child windows exist and which one is active.
    WindowRegistry windows;
    // Data-file extensions of the current instrument model.
    ModelFileParts fileParts = FilePartsFor("XV-88");

    // Single-shot timers; the application installs Qt timers, tests a manual clock.
    Scheduler* scheduler = &manualScheduler;
    ManualScheduler manualScheduler;
};

}  // namespace melkora
