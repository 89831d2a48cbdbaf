// The mixer: one parameter across several instances at once, one slider per
// instance. In performance mode a part parameter of parts 1..16, in patch
// mode a tone parameter of the current patch's four tones, in rhythm mode a
// wave-slot parameter of the current rhythm key's four wave slots; the tone
// and rhythm strips have a master slider that moves their four together.
// The mixer edits only through the families' operations and follows every
// change they announce, so it always mirrors the images.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "ground/view_events.h"

namespace melkora {

class Editor;
struct BlockKind;

enum class MixerStrip { Performance, Tone, Rhythm };
constexpr int MixerStripCount = 3;
constexpr int MixerMaxInstances = 16;

// One row of a strip's parameter list: the part offset, the tone offset, or
// the field of a rhythm wave slot.
struct MixerRow {
    int offset;
    std::string_view name;
};

struct MixerRange {
    int lo = 0, hi = 127, ticks = 11;
};

std::span<const MixerRow> MixerRows(MixerStrip strip);
// 16 parts or 4 tones or wave slots.
int MixerInstances(MixerStrip strip);
// The strip the editing mode shows.
MixerStrip MixerStripFor(int mode);
// The slider range and tick marks of a row, from the family's parameter table.
MixerRange MixerRowRange(MixerStrip strip, int row, const Editor& editor);

class Mixer : public ViewListener {
public:
    explicit Mixer(Editor& editor);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    struct Strip {
        int row = -1;  // the chosen row, -1 before the first choice
        MixerRange range;
        std::array<int, MixerMaxInstances> values{};  // slider positions
        std::array<std::string, MixerMaxInstances> texts;  // value labels
        int master = 64;
        // The four sliders and the master as the last press or row choice left them.
        std::array<int, 4> remembered{};
        int rememberedMaster = 64;
    };
    const Strip& strip(MixerStrip s) const { return strips_[static_cast<int>(s)]; }

    // Chooses a row: the sliders take its range and each instance's stored
    // value (a value outside the range shows its own text with the slider
    // at the nearer end). Nothing is stored or sent.
    void chooseRow(MixerStrip s, int row);
    // Reads the chosen row again from the images, sending nothing: the
    // strip is shown again or the records it shows changed.
    void reread(MixerStrip s);
    // The strip of the current mode, re-read (on a mode change or when the
    // panel is shown); a strip without a chosen row gets its first row.
    void refresh();
    // Asks the instrument for the blocks the current mode's strip shows (the
    // answers re-read the strip): when the panel is shown or the mode changes.
    void requestShown();

    // The user moved instance i's slider to `value`: applied through the
    // family's operation, which stores and sends it. Nothing happens without
    // a chosen row or while the windows are being filled.
    void move(MixerStrip s, int instance, int value);

    // A press (mouse or key) on a strip's master: the sliders and the master
    // are remembered.
    void pressMaster(MixerStrip s);
    // The master moved: each slider goes to its remembered value plus the
    // master's move, held to the range; each slider that changes is applied.
    void moveMaster(MixerStrip s, int value);
    // Right button on the master: every slider takes the master's value.
    void masterToAll(MixerStrip s);

    // While the user moves a slider, mirrors change its label but not its
    // position (instance -1: none is moving).
    void setUserMoving(MixerStrip s, int instance);

    // Told after the values or texts of a strip changed (instance -1: all
    // of them and the range).
    std::function<void(MixerStrip, int instance)> changed;

    // The mixer's edits of part parameters carry this source.
    const void* source() const { return this; }

    // ViewListener
    void parameterShown(const ParamShown& shown) override;
    void blockRefreshed(const BlockRef& ref) override;
    void editPositionChanged() override;

private:
    struct Target {
        const BlockKind* kind;
        BlockRef ref;
        int offset;
    };
    Target target(MixerStrip s, int instance) const;
    void readInstance(MixerStrip s, int instance);
    void tell(MixerStrip s, int instance) const;
    Strip& mutableStrip(MixerStrip s) { return strips_[static_cast<int>(s)]; }

    Editor& editor_;
    std::array<Strip, MixerStripCount> strips_;
    MixerStrip moving_ = MixerStrip::Performance;
    int movingInstance_ = -1;
};

}  // namespace melkora
