// The computer-keyboard player and the on-screen keyboard's note logic:
// note and octave keys, keypad velocity and channel, all-notes-off, and the
// played-key list of a drag across the on-screen keys. Sends plain channel
// messages through the MIDI output on the play channel with the play velocity.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace melkora {

class SysexLink;
class ValueLists;
class ViewEvents;
struct EditContext;

// Key codes as the player sees them (the desktop's virtual-key numbers).
namespace vk {
constexpr int Space = 32, Insert = 45, Digit0 = 48, Digit9 = 57;
constexpr int Multiply = 106, Add = 107, Subtract = 109, Divide = 111;
constexpr int Comma = 188, Period = 190;
}  // namespace vk

struct NoteKey {
    int keyCode;
    int semitone;
};
// X D C F V B H N J M K , .  ->  semitones 0..12 above the base note.
extern const std::array<NoteKey, 13> PlayerNoteKeys;

struct OctaveKey {
    int keyCode;
    int baseNote;
    const char* text;
};
// Q W E R T Y U I O  ->  base notes 0..96.
extern const std::array<OctaveKey, 9> PlayerOctaveKeys;

class Player {
public:
    Player(EditContext& ctx, SysexLink& link, const ViewEvents& events, const ValueLists& lists)
        : ctx_(ctx), link_(link), events_(events), lists_(lists) {}

    // Returns the key code to pass on: 0 when the player swallowed the key.
    int PlayerKeyDown(int keyCode, bool shift);
    void PlayerKeyUp(int keyCode);
    // One three-byte channel message through the MIDI output.
    void SendShortMessage(int status, int data1, int data2);

    // On-screen keyboard: the pointer entered `key` with the button held.
    // Returns true when the key was played (false: it is the last played key).
    bool PianoKeyEntered(int key);
    // The pointer moved over the keys with no button held: every played key
    // gets its note-off; returns the keys released.
    std::vector<int> PianoRelease();
    const std::vector<int>& playedKeys() const { return played_; }

    // Slider changes of the keyboard panel.
    void setPlayVelocity(int velocity);
    void setPlayChannel(int channel);

    int baseNote() const { return baseNote_; }
    bool held(int semitone) const { return held_.at(semitone); }
    // True when `keyCode` is a note key that is down (its note sounds).
    bool holdsKey(int keyCode) const;

    static constexpr std::size_t PlayedKeyLimit = 750;

private:
    std::string nameOf(int note) const;

    EditContext& ctx_;
    SysexLink& link_;
    const ViewEvents& events_;
    const ValueLists& lists_;
    int baseNote_ = 48;
    std::array<bool, 13> held_{};
    std::vector<int> played_;
};

}  // namespace melkora
