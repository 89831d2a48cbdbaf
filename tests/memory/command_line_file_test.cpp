// The data file named on the command line, loaded as the editor starts while
// the instrument's answer to the identity request is still on its way.
#include <gtest/gtest.h>

#include "memory/command_line_file.h"
#include "memory/startup.h"
#include "shell/editor.h"
#include "temp_folder.h"

using namespace melkora;
using melkora::testing::TempFolder;

namespace {

struct Recorder : ViewListener {
    std::vector<std::string> field4;
    std::vector<std::string> messages;
    void statusField(int field, const std::string& text) override {
        if (field == 4) field4.push_back(text);
    }
    void message(const std::string& text) override { messages.push_back(text); }
};

Bytes Pattern(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 3 + 1) % 128);
    return b;
}

}  // namespace

TEST(CommandLineFile, OutcomeStaysVisibleAfterTheStartUpReceive) {
    TempFolder dir;
    dir.write("sys.xvs", Pattern(447));
    dir.write("bad.xvs", Pattern(446));
    const std::string received = " System Comm Received";
    const struct {
        std::string commandLine;
        bool loads;
        std::vector<std::string> messages;
        // Status field 4 from loading the file to the end of the start-up receive.
        std::vector<std::string> field4;
    } cases[] = {
        {"\"" + dir.file("sys.xvs") + "\"", true, {}, {dir.file("sys.xvs"), received, dir.file("sys.xvs")}},
        {dir.file("bad.xvs"), false, {"File not Loaded"}, {dir.file("bad.xvs") + " Not Loaded.", received}},
        {dir.file("missing.xvs"), false, {"File not Loaded"}, {dir.file("missing.xvs") + " Not Loaded.", received}},
        {"abc", false, {}, {received}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        Editor editor;
        editor.dataFolder = dir.path();
        StartUp(editor);
        // The frame opens the ports: the identity request goes out, the answer waits in the queue.
        editor.midi.Load();
        ASSERT_TRUE(editor.midi.MidiOutX.isOpen());
        Recorder seen;
        editor.events.add(&seen);
        // The instrument's answers and the timers they start, until all is quiet.
        const auto settle = [&editor] {
            while (editor.uiQueue.runPending() > 0) editor.manualScheduler.advance(1);
            editor.manualScheduler.advance(1);
        };
        CommandLineFile file(editor);
        EXPECT_EQ(file.load(c.commandLine), c.loads);
        settle();
        EXPECT_EQ(seen.messages, c.messages);
        EXPECT_EQ(seen.field4, c.field4);

        // Later receives keep their own text.
        seen.field4.clear();
        editor.link.SendIdentityRequest();
        settle();
        EXPECT_EQ(seen.field4, std::vector<std::string>{received});
        editor.events.remove(&seen);
    }
}
