// How the model tells the windows what changed. Views implement the calls
// they care about and register with ViewEvents; a window that is not open is
// not listening, so notifications to it simply go nowhere.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ground/address_map.h"

namespace melkora {

// The three effect blocks of performances, patches and rhythm sets.
enum class EffectKind { Mfx, Chorus, Reverb };
// Which window's effect summary labels a received effect block fills.
enum class SummaryWindow { Patch, Rhythm };

// A parameter now shows `text` for `value`: sent by every edit and every
// show operation. `displaying` is set while windows are being filled from
// the images (controls then move to the value); `source` is the control that
// made the edit, which already shows the value (nullptr for any other origin).
struct ParamShown {
    BlockRef ref;
    int offset = 0;
    int value = 0;
    std::string_view text;
    bool displaying = false;
    const void* source = nullptr;
};

// The patch or rhythm set a bank selection names, as the number, name and
// category labels show it.
struct SelectionShown {
    bool rhythm = false;
    std::string number, name, category;
};

// The patch columns of a performance part's row: what offsets 4..6 select.
struct PartPatchShown {
    int part = 0;          // 0..31
    bool rhythm = false;   // the "Tp" column: "RM" for a rhythm set, else "PT"
    std::string tag, bank, program, name, category;
};

class ViewListener {
public:
    virtual ~ViewListener() = default;
    // Main window status bar: field 1..4.
    virtual void statusField(int /*field*/, const std::string& /*text*/) {}
    // The message line on the main window's toolbar.
    virtual void messageLine(const std::string& /*text*/) {}
    // The MIDI setup window's title.
    virtual void setupTitle(const std::string& /*text*/) {}
    // A block of the images was replaced (received, loaded, pasted).
    virtual void blockRefreshed(const BlockRef& /*ref*/) {}
    // The text of the last received block.
    virtual void statusText(const std::string& /*text*/) {}
    // A message box text for the user.
    virtual void message(const std::string& /*text*/) {}
    // A request went unanswered and is asked again: one line for the user.
    virtual void answerMissing(const std::string& /*text*/) {}
    // The user name lists changed for user entry n of a user area (bank
    // browsers, write window).
    virtual void userNameChanged(Area /*area*/, int /*n*/) {}
    // Effect summary labels 0.. of the patch or rhythm window.
    virtual void effectSummary(SummaryWindow /*window*/, EffectKind /*kind*/,
                               const std::vector<std::string>& /*labels*/) {}
    // An effect window waiting for its block: the block's bytes with one 00 appended.
    virtual void effectWindowLoad(EffectKind /*kind*/, const Bytes& /*data*/) {}
    // The rhythm window's key list shows `name` for key k (mode rhythm receive).
    virtual void rhythmKeyName(int /*key*/, const std::string& /*name*/) {}
    // The receive window's choices, buttons, status line or progress changed.
    virtual void receiveWindowChanged() {}
    // A request chain has ended: the progress window hides.
    virtual void progressWindowClose() {}
    // The play channel or play velocity was changed by the keyboard player.
    virtual void playValues(int /*channel*/, int /*velocity*/) {}
    // One parameter's value and text (see ParamShown).
    virtual void parameterShown(const ParamShown& /*shown*/) {}
    // A window must open (and fill itself) or close, if it exists.
    virtual void openWindow(const std::string& /*name*/) {}
    virtual void closeWindow(const std::string& /*name*/) {}
    // The current tone, split key, part or rhythm key changed.
    virtual void editPositionChanged() {}
    // The editor must switch to mode 1 performance, 2 patch, 3 rhythm (the frame arranges its windows).
    virtual void selectMode(int /*mode*/) {}
    // A patch or rhythm set was selected by bank select and program number.
    virtual void selectionShown(const SelectionShown& /*shown*/) {}
    // Insert key of the player: the MIDI command log (Shift) or the last-command window.
    virtual void openCommandWindow(bool /*midiLog*/) {}
    // An envelope editor let go of a slider or handle, or was deactivated, in
    // patch mode: the tone overview redraws that envelope's small picture
    // (0 pitch, 1 filter, 2 amplitude).
    virtual void envelopeReleased(int /*envelope*/) {}
    // A performance part's patch columns (bank, program, name, category, kind).
    virtual void partPatchShown(const PartPatchShown& /*shown*/) {}
    // The performance window's number and name labels for a stored performance.
    virtual void perfNumberShown(const std::string& /*number*/, const std::string& /*name*/) {}
    // The voices left to reserve over parts 1..16 (the voice reserve window's caption).
    virtual void voiceReserveRest(int /*rest*/) {}
    // The chorus or reverb type of the section the performance's source points at.
    virtual void perfEffectType(EffectKind /*kind*/, const std::string& /*type*/) {}
};

class ViewEvents {
public:
    void add(ViewListener* l) { listeners_.push_back(l); }
    // During a notification a removed listener's place is only emptied (and
    // it gets nothing more); the places are dropped when the outermost
    // notification ends.
    void remove(ViewListener* l) {
        if (depth_ == 0) return void(std::erase(listeners_, l));
        std::replace(listeners_.begin(), listeners_.end(), l, static_cast<ViewListener*>(nullptr));
        emptied_ = true;
    }

    // Calls `f` for each listener present when the notification starts and
    // not removed since.
    template <class F>
    void each(F&& f) const {
        ++depth_;
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (ViewListener* l = listeners_[i]) f(*l);
        if (--depth_ == 0 && emptied_) {
            std::erase(listeners_, nullptr);
            emptied_ = false;
        }
    }

    void statusField(int field, const std::string& text) const { each([&](ViewListener& l) { l.statusField(field, text); }); }
    void messageLine(const std::string& text) const { each([&](ViewListener& l) { l.messageLine(text); }); }
    void setupTitle(const std::string& text) const { each([&](ViewListener& l) { l.setupTitle(text); }); }
    void blockRefreshed(const BlockRef& ref) const { each([&](ViewListener& l) { l.blockRefreshed(ref); }); }
    void statusText(const std::string& text) const { each([&](ViewListener& l) { l.statusText(text); }); }
    void message(const std::string& text) const { each([&](ViewListener& l) { l.message(text); }); }
    void answerMissing(const std::string& text) const { each([&](ViewListener& l) { l.answerMissing(text); }); }
    void userNameChanged(Area area, int n) const { each([&](ViewListener& l) { l.userNameChanged(area, n); }); }
    void effectSummary(SummaryWindow w, EffectKind k, const std::vector<std::string>& labels) const {
        each([&](ViewListener& l) { l.effectSummary(w, k, labels); });
    }
    void effectWindowLoad(EffectKind k, const Bytes& data) const { each([&](ViewListener& l) { l.effectWindowLoad(k, data); }); }
    void rhythmKeyName(int key, const std::string& name) const { each([&](ViewListener& l) { l.rhythmKeyName(key, name); }); }
    void receiveWindowChanged() const { each([&](ViewListener& l) { l.receiveWindowChanged(); }); }
    void progressWindowClose() const { each([&](ViewListener& l) { l.progressWindowClose(); }); }
    void playValues(int channel, int velocity) const { each([&](ViewListener& l) { l.playValues(channel, velocity); }); }
    void parameterShown(const ParamShown& shown) const { each([&](ViewListener& l) { l.parameterShown(shown); }); }
    void openWindow(const std::string& name) const { each([&](ViewListener& l) { l.openWindow(name); }); }
    void closeWindow(const std::string& name) const { each([&](ViewListener& l) { l.closeWindow(name); }); }
    void editPositionChanged() const { each([&](ViewListener& l) { l.editPositionChanged(); }); }
    void selectMode(int mode) const { each([&](ViewListener& l) { l.selectMode(mode); }); }
    void selectionShown(const SelectionShown& shown) const { each([&](ViewListener& l) { l.selectionShown(shown); }); }
    void openCommandWindow(bool midiLog) const { each([&](ViewListener& l) { l.openCommandWindow(midiLog); }); }
    void envelopeReleased(int envelope) const { each([&](ViewListener& l) { l.envelopeReleased(envelope); }); }
    void partPatchShown(const PartPatchShown& shown) const { each([&](ViewListener& l) { l.partPatchShown(shown); }); }
    void perfNumberShown(const std::string& number, const std::string& name) const {
        each([&](ViewListener& l) { l.perfNumberShown(number, name); });
    }
    void voiceReserveRest(int rest) const { each([&](ViewListener& l) { l.voiceReserveRest(rest); }); }
    void perfEffectType(EffectKind kind, const std::string& type) const {
        each([&](ViewListener& l) { l.perfEffectType(kind, type); });
    }

private:
    mutable std::vector<ViewListener*> listeners_;
    mutable int depth_ = 0;
    mutable bool emptied_ = false;
};

}  // namespace melkora
