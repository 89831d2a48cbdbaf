#include "memory/command_line_file.h"

#include "memory/startup.h"
#include "shell/editor.h"

namespace melkora {

namespace {
constexpr const char* TimerName = "CommandLineFile";
}

CommandLineFile::CommandLineFile(Editor& editor) : editor_(editor) { editor_.events.add(this); }

CommandLineFile::~CommandLineFile() {
    editor_.events.remove(this);
    editor_.scheduler->stop(TimerName);
}

bool CommandLineFile::load(std::string_view commandLine) {
    const std::string path = CommandLinePath(commandLine);
    if (path.empty()) return false;
    if (!LoadCommandLineFile(editor_, commandLine)) {
        editor_.events.message("File not Loaded");
        return false;
    }
    pending_ = path;
    return true;
}

void CommandLineFile::blockRefreshed(const BlockRef& ref) {
    if (pending_.empty() || ref.area != Area::System || ref.block != block::Common) return;
    // The receiver shows its status text after refreshing the windows: the
    // path follows on the next turn of the loop.
    editor_.scheduler->start(TimerName, 0, [this] {
        editor_.events.statusField(4, pending_);
        pending_.clear();
    });
}

}  // namespace melkora
