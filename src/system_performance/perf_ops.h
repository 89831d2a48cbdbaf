// The performance buffer operations: one edit of a common, voice reserve,
// MIDI receive or part parameter (Apply...), a part's patch selection, the
// name, and filling the windows after a receive (Show...). They act on the
// temporary performance of the buffer image and keep, for the windows, the
// values each part and the whole performance derive from it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "ground/edit_path.h"
#include "system_performance/perf_params.h"

namespace melkora {

class PresetCatalogues;
class ValueLists;

// What a part's bank select MSB, LSB and program number select.
struct PartPatch {
    bool rhythm = false;
    int group = 0;   // the name catalogue column
    int index = 0;   // program 0..127, a GM2 sound 0..255 or a GM drum set 0..8
    std::string bank;  // "USER", "PR-A".., "CD-A".., "GM-1", "GM-2", "GM-R" or empty
};

// Decodes a part's patch bytes; banks without a label keep `previousGroup`.
PartPatch DecodePartPatch(int msb, int lsb, int program, int previousGroup);

// The values the windows read per part, copies of the image.
struct PerfPartState {
    int channel = 0;
    int receive = 0;
    int lower = 0, upper = 0;
    PartPatch patch;
};

// The voice reserve window's caption for a rest.
std::string VoiceReserveCaption(int rest);

class PerfOps {
public:
    PerfOps(EditPath& path, MemoryImages& images, EditContext& ctx, const ViewEvents& events,
            const PresetCatalogues& catalogues, const ValueLists& lists)
        : path_(path), images_(images), ctx_(ctx), events_(events), catalogues_(catalogues), lists_(lists) {}

    static BlockRef commonBlock() { return {Area::TempPerformance, 0, block::Common, 0}; }
    static BlockRef midiBlock(int channel) { return {Area::TempPerformance, 0, block::Midi, channel}; }
    static BlockRef partBlock(int part) { return {Area::TempPerformance, 0, block::Part, part}; }

    // Common offsets 0..11 (one character of the name), 12..15 and 48..52.
    // Every operation shows, stores and sends unless the display flag is set,
    // and returns false, doing nothing, for an offset or value it cannot take.
    bool ApplyPerfCommon(int offset, int value, const void* source = nullptr);
    // The voice reserve of part 0..31 (common offset 16 + part); tells the
    // rest of parts 1..16.
    bool ApplyVoiceReserve(int part, int value, const void* source = nullptr);
    // Switch 12 * channel + offset of the MIDI receive sections.
    bool ApplyMidiSwitch(int index, int value, const void* source = nullptr);
    // Shows a channel's twelve stored switches (nothing is sent).
    void LoadMidiChannel(int channel);
    // Part 0..31, any part offset but the patch bytes 4..6 and 16 (portamento
    // time is one value at 15). A lower key limit above the upper one, or an
    // upper below the lower, is dropped.
    bool ApplyPerfPart(int part, int offset, int value, const void* source = nullptr);
    // The part's bank select MSB, LSB and program as one change.
    bool ApplyPartPatch(int part, int msb, int lsb, int program);
    // Shows a part's row from the image (nothing is sent).
    void ShowPerfPart(int part);
    // The name, cut or padded to 12 characters, as one message.
    void RenamePerformance(std::string_view text);
    // Shows which stored performance is current, remembers it in the system
    // block and tells the instrument.
    void ShowPerfNumber(int msb, int lsb, int program);
    // Shows the common section after it arrived (nothing is sent).
    void ShowPerfCommon();
    // One parameter the instrument reported: section byte (00, 10..1F,
    // 20..3F), offset and data bytes. Shown and stored, never sent back;
    // false for what no performance operation takes (the effect sections).
    bool ReceivePerfParam(int section, int offset, std::span<const std::uint8_t> data);

    // 64 less the stored voice reserves of parts 1..16.
    int VoiceReserveRest() const;

    const PerfPartState& part(int p) const { return parts_.at(p); }
    int midiSwitch(int index) const { return midiSwitches_.at(index); }
    // Sources of MFX 1..3, chorus and reverb: 0 the performance, n part n.
    int source(int n) const { return sources_.at(n); }

private:
    int byte(const BlockRef& ref, int offset) const;
    void showPartPatch(int part);
    std::string sourceType(EffectKind kind, int source) const;

    EditPath& path_;
    MemoryImages& images_;
    EditContext& ctx_;
    const ViewEvents& events_;
    const PresetCatalogues& catalogues_;
    const ValueLists& lists_;

    std::array<PerfPartState, PerfParts> parts_{};
    std::array<int, PerfMidiSwitches> midiSwitches_{};
    std::array<int, 5> sources_{};
};

}  // namespace melkora
