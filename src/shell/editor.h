// The program as a whole: the one object that owns the images, the device
// link, the current editing position and everything else that lives for the
// whole run. Passed by reference; never a global.
#pragma once

#include "device_link/port_settings.h"
#include "device_link/sysex.h"
#include "memory/device_requests.h"
#include "memory/dispatcher.h"
#include "memory/edit_context.h"
#include "memory/images.h"
#include "memory/sequencer.h"
#include "memory/user_names.h"
#include "shell/scheduler.h"
#include "shell/view_events.h"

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
        onIncomingSysex = [this](const Bytes& m) { dispatcher.DispatchIncoming(m); };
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

    // User names as last received, and the structure byte of each patch.
    UserNameLists names;
    PatchStructureList structures;
    // Receives every incoming DT1; the request chains and the receive window.
    Dispatcher dispatcher{*this};
    Sequencer sequencer{*this};
    // Called by the System Exclusive input handler with each complete message.
    std::function<void(const Bytes&)> onIncomingSysex;

    // Single-shot timers; the application installs Qt timers, tests a manual clock.
    Scheduler* scheduler = &manualScheduler;
    ManualScheduler manualScheduler;
};

}  // namespace melkora
