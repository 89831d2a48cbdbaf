/*
 * Turns computer-keyboard keys and on-screen keyboard clicks into MIDI notes on the play channel,
 * and reports each change on status field 3. Note keys are offsets from baseNote_, set by the
 * octave keys, and held_ stops a key's autorepeat from sending the note again; played_ keeps the
 * on-screen notes sounding until PianoRelease sends their note-offs.
 */
#include "shell/player.h"

#include <algorithm>

#include "catalogues/value_lists.h"
#include "device_link/midi_output.h"
#include "device_link/sysex.h"
#include "ground/edit_context.h"
#include "ground/view_events.h"

namespace melkora {

const std::array<NoteKey, 13> PlayerNoteKeys{{
    {'X', 0}, {'D', 1}, {'C', 2}, {'F', 3}, {'V', 4}, {'B', 5}, {'H', 6},
    {'N', 7}, {'J', 8}, {'M', 9}, {'K', 10}, {vk::Comma, 11}, {vk::Period, 12},
}};

const std::array<OctaveKey, 9> PlayerOctaveKeys{{
    {'Q', 0, "Octave -2"}, {'W', 12, "Octave -1"}, {'E', 24, "Octave 0"},
    {'R', 36, "Octave 1"}, {'T', 48, "Octave 2"}, {'Y', 60, "Octave 3"},
    {'U', 72, "Octave 4"}, {'I', 84, "Octave 5"}, {'O', 96, "Octave 6"},
}};

namespace {
const NoteKey* findNoteKey(int keyCode) {
    for (const auto& k : PlayerNoteKeys)
        if (k.keyCode == keyCode) return &k;
    return nullptr;
}
}  // namespace

// Note names are looked up one past the note number, so note 0 is list entry 1.
std::string Player::nameOf(int note) const { return ListText(lists_.NoteNameList, note + 1); }

void Player::SendShortMessage(int status, int data1, int data2) {
    // Without an output nothing is sent; values are masked, so data bytes stay within 0..127.
    if (MidiOutput* out = link_.output())
        out->sendShort(static_cast<std::uint8_t>(status & 0xFF), static_cast<std::uint8_t>(data1 & 0x7F),
                       static_cast<std::uint8_t>(data2 & 0x7F));
}

int Player::PlayerKeyDown(int keyCode, bool shift) {
    // Digits are returned untouched and make no sound.
    if (keyCode >= vk::Digit0 && keyCode <= vk::Digit9) return keyCode;
    if (keyCode == vk::Space) {
        // Space sends controller 123 (all notes off) on all 16 channels; held_ is left as it is.
        for (int channel = 0; channel < 16; ++channel) SendShortMessage(176 + channel, 123, 0);
        return 0;
    }
    const NoteKey* key = findNoteKey(keyCode);
    if (key && !held_[key->semitone]) {
        // For example with octave key E (base 24) and key F (semitone 3) the note is 27.
        const int note = baseNote_ + key->semitone;
        SendShortMessage(144 + ctx_.playChannel, note, ctx_.playVelocity);
        held_[key->semitone] = true;
        events_.statusField(3, "Play Chn. " + std::to_string(ctx_.playChannel + 1) + " K: " + nameOf(note) +
                                   " V: " + std::to_string(ctx_.playVelocity));
        return 0;
    }
    if (keyCode == vk::Insert) {
        events_.openCommandWindow(shift);
        return keyCode;
    }
    for (const auto& o : PlayerOctaveKeys)
        if (o.keyCode == keyCode) {
            baseNote_ = o.baseNote;
            events_.statusField(3, o.text);
            return keyCode;
        }
    if (keyCode == vk::Add || keyCode == vk::Subtract) {
        // Steps of 5 with limits: 121 becomes 126 and goes no higher, and 4 cannot step down.
        if (keyCode == vk::Add && ctx_.playVelocity <= 121) ctx_.playVelocity += 5;
        if (keyCode == vk::Subtract && ctx_.playVelocity >= 5) ctx_.playVelocity -= 5;
        events_.statusField(3, "Note Vel: " + std::to_string(ctx_.playVelocity));
        events_.playValues(ctx_.playChannel, ctx_.playVelocity);
    } else if (keyCode == vk::Multiply || keyCode == vk::Divide) {
        if (keyCode == vk::Multiply && ctx_.playChannel < 15) ++ctx_.playChannel;
        if (keyCode == vk::Divide && ctx_.playChannel > 0) --ctx_.playChannel;
        events_.statusField(3, "Play Chn: " + std::to_string(ctx_.playChannel + 1));
        events_.playValues(ctx_.playChannel, ctx_.playVelocity);
    }
    // Any key not played as a note, a held note key's repeat included, returns its code for the
    // caller.
    return keyCode;
}

void Player::PlayerKeyUp(int keyCode) {
    const NoteKey* key = findNoteKey(keyCode);
    if (!key) return;
    SendShortMessage(128 + ctx_.playChannel, baseNote_ + key->semitone, 0);
    held_[key->semitone] = false;
}

bool Player::holdsKey(int keyCode) const {
    const NoteKey* key = findNoteKey(keyCode);
    return key && held_[key->semitone];
}

bool Player::PianoKeyEntered(int key) {
    if (key < 0 || key > 127) return false;
    // A repeat of the last entered key is ignored and sends nothing.
    if (!played_.empty() && played_.back() == key) return false;
    events_.statusField(3, " Key: " + nameOf(key));
    SendShortMessage(144 + ctx_.playChannel, key, ctx_.playVelocity);
    if (played_.size() < PlayedKeyLimit)
        played_.push_back(key);
    else {
        // The list is full: the entry overwritten must not keep sounding.
        SendShortMessage(128 + ctx_.playChannel, played_.back(), 0);
        played_.back() = key;
    }
    return true;
}

std::vector<int> Player::PianoRelease() {
    std::vector<int> released;
    // Swapping empties played_ before the note-offs go out, and the returned list names the keys
    // stopped.
    released.swap(played_);
    for (int key : released) SendShortMessage(128 + ctx_.playChannel, key, 0);
    return released;
}

// Both setters clamp rather than refuse: 200 becomes 127, -1 becomes 0.
void Player::setPlayVelocity(int velocity) { ctx_.playVelocity = std::clamp(velocity, 0, 127); }
void Player::setPlayChannel(int channel) { ctx_.playChannel = std::clamp(channel, 0, 15); }

}  // namespace melkora
