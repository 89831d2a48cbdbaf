// Start-up and shutdown of the editor without its windows: settings, model,
// memory images from and to their files in the data folder, the data file
// named on the command line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ground/images.h"
#include "memory/file_io.h"

namespace melkora {

class Editor;

inline constexpr const char* AlreadyRunningText = "MELKORA IS ALREADY RUNNING!";
inline constexpr const char* KeyboardImageFileName = "XV_88set.dat";

// " Ver. 1.0.1": the program's major, minor and revision numbers.
std::string VersionText();

// The model's image file suffix: the all-user-data extension ("x88", "_xv").
std::string ImageSuffix(const std::string& model);
std::string BufferImageFileName(const std::string& model);  // "buffx88.dat"
std::string UserImageFileName(const std::string& model);    // "userx88.dat"
// The edit journal kept with a model's images (undo goes on after a restart).
std::string EditJournalFileName(const std::string& model);  // "editsx88.txt"

// The sample / name list file of settings line 49; a relative path is
// taken from the data folder.
std::filesystem::path SampleListPath(const Editor& editor);

// Reads the settings (recreating a missing file), selects the model from
// them, creates the keyboard image with its default block, then reads the
// three images from their files in `editor.dataFolder`. A file that can be
// read replaces its image whatever its length; otherwise the buffer and user
// images are zero bytes of their full size. Then fills the value lists for
// the model and the name catalogues. Installs `editor.writeSettings`.
// Returns the problems worth telling the user (a settings file that could
// not be recreated, an image file that exists but could not be read).
// `model` ("XV-88" or "XV-3080"), when given, is chosen instead of the
// settings' model, before its images are read.
std::vector<std::string> StartUp(Editor& editor, const std::string& model = {});

// The data-file path of a command line: nothing for fewer than 5
// characters; surrounding double quotes removed.
std::string CommandLinePath(std::string_view commandLine);

// Loads the command line's data file, if any, and shows its path in status
// field 4 (followed by " Not Loaded." when it could not be loaded). Returns
// true when a file was loaded.
bool LoadCommandLineFile(Editor& editor, std::string_view commandLine);

// The editor's built-in instrument keeps its memory in the data folder between
// runs, as two data files: its user memory ("XV User Data") and its temporary
// memory ("XV Buffer"), both with the keyboard sets, whatever the model.
inline constexpr const char* InstrumentUserFileName = "virtual_instrument.x88";
inline constexpr const char* InstrumentBufferFileName = "virtual_instrument.xb8";

// Loads the files the instrument's memory was saved in; a missing file (the
// first run) leaves that part of `memory` as it is, silently. A file that
// cannot be read, has the wrong length or is damaged also leaves it, and
// its problem is returned, to tell the user.
std::vector<std::string> LoadInstrumentMemory(MemoryImages& memory, const std::string& folder);
// Saves the instrument's memory in `folder`; one text per file that could not be written.
std::vector<std::string> SaveInstrumentMemory(const MemoryImages& memory, const std::string& folder);

// Writes the settings, then the user, buffer and keyboard images under the
// current model's file names. Empty images are not written. Returns one text
// per file that could not be written (the old file then stays as it was).
std::vector<std::string> ShutDown(Editor& editor, const WriteOptions& options = {});

}  // namespace melkora
