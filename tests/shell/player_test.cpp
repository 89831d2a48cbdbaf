/*
 * Drives the Player through computer-key presses and on-screen piano drags, and checks the short
 * MIDI messages it sends and the status text it reports. CapturingOutput receives everything sent
 * through the editor's link, and StatusRecorder listens on the editor's events. Key presses return
 * 0 when consumed and the key itself when the key should pass on. Note keys are placed relative to
 * a base note that the octave keys set.
 */
#include "shell/player.h"

#include <gtest/gtest.h>

#include <tuple>

#include "../ui/shell_capture.h"
#include "shell/editor.h"

namespace melkora {
namespace {

using Short = SentShort;

// Keeps only the text of status field 3, the last channel and velocity pair shown, and the log
// flag of each command window opened.
class StatusRecorder : public ViewListener {
public:
    void statusField(int field, const std::string& text) override {
        if (field == 3) panel3 = text;
    }
    void playValues(int channel, int velocity) override { shown = {channel, velocity}; }
    void openCommandWindow(bool midiLog) override { commandWindows.push_back(midiLog); }
    std::string panel3;
    std::pair<int, int> shown{-1, -1};
    std::vector<bool> commandWindows;
};

// The output and the listener are attached in the constructor, before any test body runs, so every
// message and status update is seen. player is simply the editor's own Player.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        editor.link.setOutput(&out);
        editor.events.add(&status);
    }
    Editor editor;
    CapturingOutput out;
    StatusRecorder status;
    Player& player = editor.player;
};

// With base note 48, 'V' plays 52 (shown as E3) on channel 1 at the default velocity 100. Repeats
// of a held key send nothing and return the key, and only the release sends the note-off.
TEST_F(PlayerTest, HeldKeyRepeatSendsOneNoteOnAndOneNoteOff) {
    EXPECT_EQ(player.PlayerKeyDown('V', false), 0);
    // The key's automatic repeat is not swallowed, it just plays nothing.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(player.PlayerKeyDown('V', false), 'V');
    player.PlayerKeyUp('V');
    EXPECT_EQ(out.shorts, (std::vector<Short>{{144, 52, 100}, {128, 52, 0}}));
    EXPECT_EQ(status.panel3, "Play Chn. 1 K: E3 V: 100");
    // Released: the next press plays again.
    player.PlayerKeyDown('V', false);
    EXPECT_EQ(out.shorts.back(), (Short{144, 52, 100}));
}

// The cases fit a base note of 12 × (octave + 2): octave 2 gives 48 for 'X', and octave -2 gives
// 12 for the period key, one octave above the base. Octave 6 gives 108, and the comma at octave 0
// gives 24 + 11 = 35. Octave keys report a nonzero result.
TEST_F(PlayerTest, OctaveThenNoteKeys) {
    struct Case {
        int octaveKey, noteKey, note;
        const char* octaveText;
    };
    const Case cases[] = {
        {'T', 'X', 48, "Octave 2"}, {'Q', vk::Period, 12, "Octave -2"},
        {'O', vk::Period, 108, "Octave 6"}, {'E', vk::Comma, 35, "Octave 0"},
    };
    for (const auto& c : cases) {
        out.shorts.clear();
        EXPECT_NE(player.PlayerKeyDown(c.octaveKey, false), 0);
        EXPECT_EQ(status.panel3, c.octaveText);
        player.PlayerKeyDown(c.noteKey, false);
        player.PlayerKeyUp(c.noteKey);
        EXPECT_EQ(out.shorts, (std::vector<Short>{{144, c.note, 100}, {128, c.note, 0}})) << c.octaveText;
    }
}

// The note-off uses the base note current at release, so 'C' starts 50 but ends as 62 after 'Y'.
// Space then sends controller 123 with value 0 on all 16 channels and is consumed.
TEST_F(PlayerTest, OctaveChangeWhileHeldReleasesInNewOctaveAndSpaceSilencesAll) {
    player.PlayerKeyDown('C', false);  // 50
    player.PlayerKeyDown('Y', false);  // base 60
    player.PlayerKeyUp('C');
    EXPECT_EQ(out.shorts, (std::vector<Short>{{144, 50, 100}, {128, 62, 0}}));
    out.shorts.clear();
    EXPECT_EQ(player.PlayerKeyDown(vk::Space, false), 0);
    ASSERT_EQ(out.shorts.size(), 16u);
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(out.shorts[ch], (Short{176 + ch, 123, 0}));
}

// Keypad plus and minus step the velocity by 5 only while the result stays within 0..126, so 122
// and 4 are left unchanged. Multiply and divide step the zero-based channel within 0..15, and the
// text shows the channel one-based.
TEST_F(PlayerTest, KeypadVelocityAndChannelLimits) {
    struct Case {
        int key, velocityBefore, channelBefore, velocityAfter, channelAfter;
        const char* text;
    };
    const Case cases[] = {
        {vk::Add, 121, 0, 126, 0, "Note Vel: 126"},
        {vk::Add, 122, 0, 122, 0, "Note Vel: 122"},
        {vk::Subtract, 5, 0, 0, 0, "Note Vel: 0"},
        {vk::Subtract, 4, 0, 4, 0, "Note Vel: 4"},
        {vk::Multiply, 100, 15, 100, 15, "Play Chn: 16"},
        {vk::Multiply, 100, 3, 100, 4, "Play Chn: 5"},
        {vk::Divide, 100, 0, 100, 0, "Play Chn: 1"},
        {vk::Divide, 100, 9, 100, 8, "Play Chn: 9"},
    };
    for (const auto& c : cases) {
        editor.ctx.playVelocity = c.velocityBefore;
        editor.ctx.playChannel = c.channelBefore;
        status.shown = {-1, -1};
        player.PlayerKeyDown(c.key, false);
        EXPECT_EQ(editor.ctx.playVelocity, c.velocityAfter) << c.text;
        EXPECT_EQ(editor.ctx.playChannel, c.channelAfter) << c.text;
        EXPECT_EQ(status.panel3, c.text);
        EXPECT_EQ(status.shown, std::make_pair(c.channelAfter, c.velocityAfter)) << c.text;
    }
    EXPECT_TRUE(out.shorts.empty());
}

// Channel 9 makes the status bytes 153 and 137 and is shown as 10. Digits and unmapped letters
// return their key, send nothing and leave the base note at 48.
TEST_F(PlayerTest, NotesUsePlayChannelAndVelocityDigitsAndOtherKeysPassThrough) {
    editor.ctx.playChannel = 9;
    editor.ctx.playVelocity = 64;
    player.PlayerKeyDown('B', false);
    player.PlayerKeyUp('B');
    EXPECT_EQ(out.shorts, (std::vector<Short>{{153, 53, 64}, {137, 53, 0}}));
    EXPECT_EQ(status.panel3, "Play Chn. 10 K: F3 V: 64");
    out.shorts.clear();
    for (int key : {'0', '5', '9', 'A', 'Z'}) EXPECT_EQ(player.PlayerKeyDown(key, false), key);
    player.PlayerKeyUp('A');
    EXPECT_TRUE(out.shorts.empty());
    EXPECT_EQ(player.baseNote(), 48);
}

// The second argument of the key press is passed on as the command window's MIDI-log flag.
TEST_F(PlayerTest, InsertOpensCommandWindows) {
    player.PlayerKeyDown(vk::Insert, false);
    player.PlayerKeyDown(vk::Insert, true);
    EXPECT_EQ(status.commandWindows, (std::vector<bool>{false, true}));
}

// An entered key that repeats the previous one is ignored, so seven entries play five notes. The
// release returns the played keys in order, sends one note-off each and empties the list.
TEST_F(PlayerTest, OnScreenDragPlaysEachEnteredKeyOnceUntilRelease) {
    for (int key : {60, 60, 61, 62, 62, 63, 64}) player.PianoKeyEntered(key);
    EXPECT_EQ(out.shorts.size(), 5u);
    EXPECT_EQ(out.shorts.front(), (Short{144, 60, 100}));
    EXPECT_EQ(status.panel3, " Key: E4");
    out.shorts.clear();
    EXPECT_EQ(player.PianoRelease(), (std::vector<int>{60, 61, 62, 63, 64}));
    EXPECT_EQ(out.shorts.size(), 5u);
    EXPECT_EQ(out.shorts.back(), (Short{128, 64, 0}));
    EXPECT_TRUE(player.playedKeys().empty());
    // Re-entering the same key after a release plays it again.
    EXPECT_TRUE(player.PianoKeyEntered(64));
}

// Alternating 1 and 2 keeps each entry different from the one before it, so every entry counts.
// The new key's note-on comes first, followed by a note-off for key 1, the key it displaces.
TEST_F(PlayerTest, FullPlayedListReleasesTheOverwrittenKey) {
    for (std::size_t i = 0; i < Player::PlayedKeyLimit; ++i) player.PianoKeyEntered(i % 2 ? 1 : 2);
    out.shorts.clear();
    player.PianoKeyEntered(70);
    EXPECT_EQ(player.playedKeys().size(), Player::PlayedKeyLimit);
    EXPECT_EQ(player.playedKeys().back(), 70);
    EXPECT_EQ(out.shorts, (std::vector<Short>{{144, 70, 100}, {128, 1, 0}}));
}

}  // namespace
}  // namespace melkora
