// The instrument and the editing position of the commands that work on the
// instrument's memory through the editor (lib send/add, copy, bank): the
// MIDI choice (--port NAME or --virtual, with --virtual-load, --virtual-save
// and --fault), --mode, --part, --tone and --key.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/cli.h"
#include "device_link/rtmidi_backend.h"
#include "ground/scheduler.h"
#include "memory/data_files.h"
#include "shell/editor.h"

namespace melkora {

// A whole decimal number, or nothing.
std::optional<int> CliNumber(const std::string& text);
// A name as the commands print it: without its trailing blanks.
std::string Trimmed(std::string name);

// The options whose value follows them, shared by every command of a session.
const std::vector<std::string>& SessionOptions();

// Prepares the data folder and starts the editor as the windows start it:
// the data folder's settings and images, for the model --model names (the
// settings' model without it). Empty when started, else the problem.
std::string StartCliEditor(Editor& editor, const CliArgs& args, const char* command);

struct CliSession {
    RtMidiBackend hardware;
    Editor editor;
    SteadyScheduler clock;
    bool useVirtual = false;
    bool midiOpen = false;
    int channel = 0;  // --channel 1..16, as 0..15
    std::string save;
    std::optional<FileKind> saveKind;
    std::vector<Bytes> sent;  // every DT1 sent since open

    // Sets the position (--mode, --part, --tone, --key, --channel), starts
    // the editor (--model) and opens the instrument (--port NAME or
    // --virtual with --virtual-load and --virtual-save); without either the
    // session has no instrument when `midiOptional`. In performance mode the
    // parts and the effect sources are taken from the stored performance, as
    // the performance window shows them. Empty when the session is open,
    // else the problem and the exit status.
    std::pair<std::string, int> open(const CliArgs& args, const char* command, bool midiOptional = false);
    // Runs the editor's work until the instrument is quiet or `done` says so.
    void runUntil(std::chrono::milliseconds silence, const std::function<bool()>& done = {});
    // Lets the last messages arrive, prints what was sent, saves the
    // instrument's memory when asked and the images. The exit status.
    int close(const char* command);
};

}  // namespace melkora
