// A receive of the receive window run to its end without the window: the
// command-line tool's receive. The chain is the window's: same states, same
// requests, same progress counter.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "memory/data_files.h"

namespace melkora {

class Editor;
class SteadyScheduler;

// The data-file kind that holds what a receive choice receives.
FileKind FileKindOfChoice(int choice);

struct BulkReceiveResult {
    bool complete = false;   // every block of the choice arrived
    std::string lastStatus;  // the status line at the end
};

// Opens the receive choice as the window does, presses START and runs the
// UI-thread work until the chain ends: with the virtual instrument when it
// has no answer on its way, with a port after `silence` without an answer.
// A bank ends with "Received!"; the performance buffer ends at 31 of 32 and
// STOP is pressed for it, as the user does. `progress` sees every move of
// the counter. With `clock` (the editor's scheduler on the steady clock)
// its timers run as they fall due, the virtual instrument's wire among them.
// `notice` sees a line for every request asked again after a missed answer.
BulkReceiveResult RunBulkReceive(Editor& editor, int choice, bool virtualInstrument,
                                 std::chrono::milliseconds silence,
                                 const std::function<void(int value, int maximum)>& progress = {},
                                 SteadyScheduler* clock = nullptr,
                                 const std::function<void(const std::string&)>& notice = {});

// Runs the UI-thread work until the instrument is quiet (see RunBulkReceive;
// with `clock`, the virtual instrument is not quiet while a timer waits) or
// `done` says the work has come to its end.
void RunUntilQuiet(Editor& editor, bool virtualInstrument, std::chrono::milliseconds silence,
                   SteadyScheduler* clock = nullptr, const std::function<bool()>& done = {});

}  // namespace melkora
