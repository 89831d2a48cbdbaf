#include "memory/bulk_receive.h"

#include <algorithm>

#include "shell/editor.h"

namespace melkora {

FileKind FileKindOfChoice(int choice) {
    switch (choice) {
        case ReceivePerformanceBank: return FileKind::PerformanceBank;
        case ReceivePatchBank: return FileKind::PatchBank;
        case ReceiveRhythmBank: return FileKind::RhythmBank;
        case ReceivePerformanceBuffer: return FileKind::Buffer;
        default: return FileKind::AllUserData;
    }
}

void RunUntilQuiet(Editor& editor, bool virtualInstrument, std::chrono::milliseconds silence, SteadyScheduler* clock,
                   const std::function<bool()>& done) {
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        if (done && done()) return;
        if (editor.uiQueue.runPending() > 0 || (clock && clock->RunDue() > 0)) {
            last = std::chrono::steady_clock::now();
            continue;
        }
        // The virtual instrument is quiet when no answer is on its way and
        // no timer waits (an answer's deadline, after which it is asked for again).
        if (virtualInstrument && editor.virtualXV.answersWaiting() == 0 && !(clock && clock->NextDue())) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - last > silence) return;
        // Wake when an answer is posted, for the next timer (an answer on
        // the wire), or after a millisecond.
        auto wake = now + std::chrono::milliseconds(1);
        if (clock)
            if (const auto due = clock->NextDue()) wake = std::min(wake, *due);
        editor.uiQueue.waitUntil(wake);
    }
}

BulkReceiveResult RunBulkReceive(Editor& editor, int choice, bool virtualInstrument, std::chrono::milliseconds silence,
                                 const std::function<void(int, int)>& progress, SteadyScheduler* clock,
                                 const std::function<void(const std::string&)>& notice) {
    struct Counter : ViewListener {
        const ReceiveWindowModel& r;
        const std::function<void(int, int)>& report;
        int shown = -1;
        const std::function<void(const std::string&)>& notice;
        Counter(const ReceiveWindowModel& m, const std::function<void(int, int)>& f,
                const std::function<void(const std::string&)>& n)
            : r(m), report(f), notice(n) {}
        void answerMissing(const std::string& text) override {
            if (notice) notice(text);
        }
        void receiveWindowChanged() override {
            if (r.progress == shown || !report) return;
            shown = r.progress;
            report(r.progress, r.maximum);
        }
    };
    Sequencer& s = editor.sequencer;
    s.ReceiveOpenFromMenu();
    s.ReceiveLoad();
    s.ReceiveActivate();
    s.ReceiveCheck(choice);
    Counter counter(s.receive, progress, notice);
    editor.events.add(&counter);
    s.ReceiveStart();
    // A bank's chain ends with "Received!"; the buffer's has no such mark
    // and ends when the instrument falls silent.
    RunUntilQuiet(editor, virtualInstrument, silence, clock,
                  [&] { return choice != ReceivePerformanceBuffer && s.receive.statusLine == "Received!"; });
    editor.events.remove(&counter);

    BulkReceiveResult result;
    if (choice == ReceivePerformanceBuffer) {
        result.complete = s.receive.progress == 31 && s.receive.secondButton == "STOP" && s.receive.choice == choice;
        if (result.complete) s.ReceiveSecondButton();  // STOP
    } else {
        result.complete = s.receive.statusLine == "Received!";
    }
    result.lastStatus = s.receive.statusLine;
    s.ReceiveClose();
    return result;
}

}  // namespace melkora
