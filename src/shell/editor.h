// The program as a whole: the one object that owns the images, the device
// link, the current editing position and everything else that lives for the
// whole run. Passed by reference; never a global.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "catalogues/value_lists.h"
#include "device_link/midi_port.h"
#include "device_link/midi_setup.h"
#include "device_link/port_settings.h"
#include "device_link/sysex.h"
#include "device_link/virtual_instrument.h"
#include "effects/effect_ops.h"
#include "effects/effect_clipboard.h"
#include "library/clipboard.h"
#include "library/copy_paste.h"
#include "library/librarian.h"
#include "library/library_ops.h"
#include "library/preset_catalogues.h"
#include "patch/patch_ops.h"
#include "patch/patch_selection.h"
#include "rhythm/rhythm_ops.h"
#include "system_performance/perf_ops.h"
#include "system_performance/system_ops.h"
#include "ground/edit_path.h"
#include "memory/data_files.h"
#include "memory/device_requests.h"
#include "memory/dispatcher.h"
#include "ground/edit_context.h"
#include "ground/images.h"
#include "memory/patch_structures.h"
#include "memory/sequencer.h"
#include "memory/settings.h"
#include "memory/transmit.h"
#include "shell/editor_lists.h"
#include "shell/modes.h"
#include "shell/panel_edits.h"
#include "shell/player.h"
#include "ground/scheduler.h"
#include "ground/view_events.h"
#include "ground/window_registry.h"

namespace melkora {

// Codes of the bulk-request sequence state.
enum SequenceCode {
    SeqIdle = 0, SeqSingle = 1, SeqScaleTunes = 2, SeqBulk = 3,
    SeqModePatch = 11, SeqModePatchHead = 12, SeqPerformanceHead = 21,
    SeqChorusLoad = 51, SeqReverbLoad = 52, SeqMfxLoad = 60,
    SeqCopyBlock = 77, SeqCopyWhole = 88, SeqAddToLibrary = 89,
    SeqNames = 100, SeqModeRhythm = 101, SeqModeRhythmHead = 102, SeqReadBack = 998, SeqWriteWhole = 999,
};

class Editor {
public:
    Editor() {
        // The identity exchange clears a state left armed; a chain still
        // waiting for its answer goes on (it has its own deadline).
        link.onSequenceIdle = [this] {
            if (!sequencer.awaitingAnswer()) sequenceState = SeqIdle;
        };
        midiSystem.addBackend(&virtualXV.backend());
        setPost(uiQueue.poster());
        edits.journal = &journal;
        onIncomingSysex = [this](const Bytes& m) {
            // A block from the instrument makes the earlier edits of it history.
            if (m.size() > 12 && m[5] == CmdDT1)
                if (const auto where = DecodeAddress({m[6], m[7], m[8], m[9]})) journal.received(where->ref);
            dispatcher.DispatchIncoming(m);
        };
        dispatcher.onTimerPara = [this] { ApplyQueuedParameters(*this); };
        patch.loopBack = [this](const Bytes& m) { dispatcher.DispatchIncoming(m); };
        rhythm.sendShort = [this](int status, int data1, int data2) { player.SendShortMessage(status, data1, data2); };
        InstallCopyPaste(*this);
        InstallLibraryHooks(*this);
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
    // Value texts shared by every editor; rebuild the output-assign list
    // when ctx.model changes.
    ValueLists lists;
    // Expansion boards installed (kept with the settings) and the name
    // catalogues; LoadCatalogues runs at start-up once the images are loaded.
    ExpansionBoards boards;
    PresetCatalogues catalogues;

    // Files: the data folder (settings and images), the settings lines, the
    // last path loaded or saved per data-file kind.
    std::string dataFolder;
    EditorSettings settings;
    std::array<std::string, FileKindCount> lastDataPath;
    // Writes "melkora.ini" now (the MIDI setup window's "Enable " calls it).
    std::function<void()> writeSettings;
    // Switches the message events of the MIDI inputs off (false) and on
    // again (true), around modal file dialogs; installed by the MIDI layer.
    std::function<void(bool)> setMidiInputEvents;
    // Asks the user a question answered Yes or No; true for Yes. Installed by
    // the main window; without it every answer is No.
    std::function<bool(const std::string& question)> ask;
    // Asks before a write overwrites a user slot; true to go ahead. Installed
    // by the main window (which keeps the user's "don't ask again"); without
    // it every write goes ahead, as the command line's do.
    std::function<bool(const std::string& question)> askOverwrite;

    // The structure byte of each patch as the request chains recorded it.
    PatchStructureList structures;
    // Receives every incoming DT1; the request chains and the receive window.
    Dispatcher dispatcher{*this};
    Sequencer sequencer{*this};
    // The computer-keyboard player and the on-screen keyboard's notes.
    Player player{ctx, link, events, lists};
    // Which child windows exist and which one is active.
    WindowRegistry windows;
    // The value lists with the wave lists of every group type, as the parameter tables read them.
    EditorLists listSource{lists, catalogues};
    // Every parameter edit of every family goes through this path.
    EditJournal journal;  // the user's edits, for undo and redo
    EditPath edits{images, ctx, events, link, listSource};
    PatchOps patch{edits, images, ctx, events, windows, link};
    RhythmOps rhythm{edits, images, ctx};
    PatchSelector selector{images, ctx, events, link, catalogues, lists};
    PerfOps perf{edits, images, ctx, events, catalogues, lists};
    SystemOps system{edits, images};
    // The clipboard slots of every kind, shared by the librarians and copy and paste.
    Clipboard clipboard;
    EffectClipboards& effectClips = clipboard.effects;
    // The patch, MFX and rhythm-tone librarians' files and entry lists.
    Librarians libraries;
    // The MFX, chorus and reverb of the block the mode and the performance's sources choose.
    EffectOps effects{edits, images, ctx, events, windows, perf, lists};
    // Data-file extensions of the current instrument model.
    ModelFileParts fileParts = FilePartsFor("XV-88");

    // Single-shot timers; the application installs Qt timers, tests a manual clock.
    Scheduler* scheduler = &manualScheduler;
    ManualScheduler manualScheduler;

    // How MIDI input reaches the UI thread: the application posts to its
    // event loop; by default work waits in uiQueue until it is run.
    PostQueue uiQueue;
    void setPost(UiPost post) {
        midiSystem.post = post;
        virtualXV.setPost(std::move(post));
    }

    // Every System Exclusive message from the instrument that is not an
    // identity reply goes here: the receive dispatcher (set in the constructor).
    std::function<void(const Bytes&)> onIncomingSysex;

    // The MIDI ports and the built-in virtual instrument; the application
    // adds the hardware backend.
    VirtualInstrument virtualXV;
    MidiSystem midiSystem;
    MidiSetup midi{*this};
    // Transmitting the images and writing records to user memory.
    Transmitter transmit{*this};
};

}  // namespace melkora
