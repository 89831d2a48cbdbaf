// The data file named on the editor's command line, loaded once the frame is
// up. The start-up receive (the instrument's answer to the identity request:
// its system common block) arrives a moment later and writes its own text in
// status field 4, so a loaded file's path is shown there again after it.
#pragma once

#include <string>
#include <string_view>

#include "ground/view_events.h"

namespace melkora {

class Editor;

class CommandLineFile : public ViewListener {
public:
    explicit CommandLineFile(Editor& editor);
    ~CommandLineFile() override;
    CommandLineFile(const CommandLineFile&) = delete;
    CommandLineFile& operator=(const CommandLineFile&) = delete;

    // Loads the command line's data file, if it names one (LoadCommandLineFile).
    // A file that cannot be loaded gets the message box of the load window,
    // "File not Loaded". Returns true when a file was loaded.
    bool load(std::string_view commandLine);

    // ViewListener: the first system common block received shows the loaded
    // file's path again, once the receive's own status text is out.
    void blockRefreshed(const BlockRef& ref) override;

private:
    Editor& editor_;
    std::string pending_;  // the path still to show after the start-up receive
};

}  // namespace melkora
