/*
 * Carries out each edit of the temporary performance. An Apply function checks offset and value,
 * updates the copies the windows read (part states, MIDI switches, effect sources) and hands the
 * byte to path_ to show, store and send. byte() reads values back from the buffer image, so the
 * Show functions and LoadMidiChannel refill the windows by replaying stored bytes through the same
 * Apply functions inside a DisplayGuard. ReceivePerfParam routes a reported parameter to those
 * functions by its section byte.
 */
#include "system_performance/perf_ops.h"

#include "catalogues/value_lists.h"
#include "library/preset_catalogues.h"
#include "patch/patch_selection.h"

namespace melkora {

namespace {

using namespace perf_common;
using namespace perf_part;

// System common offsets: sound mode and the current performance's bank and program.
constexpr int SoundModeOffset = 0, PerformanceSelectOffset = 14;
// Written into the system block's sound mode byte when ShowPerfNumber makes a performance current.
constexpr int SoundModePerformance = 0;

// Takes offsets 0..15 and the effect sources 48..52. The voice reserves 16..47 are refused here
// and go through ApplyVoiceReserve instead.
bool IsCommonValue(int offset) {
    return (offset >= 0 && offset <= MfxControlMidi2) || (offset >= FirstSource && offset <= ReverbSource);
}

// Keeps the low seven bits, so a value above 127 wraps rather than failing: 200 becomes 72.
std::uint8_t Byte7(int v) { return static_cast<std::uint8_t>(v & 0x7F); }

}  // namespace

// An unlabelled bank keeps previousGroup as its catalogue column. MSB 86 with LSB 34 gives column
// 12. Any other bank takes DecodeBankSelect's group.
PartPatch DecodePartPatch(int msb, int lsb, int program, int previousGroup) {
    const BankSelection s = DecodeBankSelect(msb, lsb, program);
    PartPatch p;
    p.rhythm = s.kind == SelectionKind::Rhythm;
    p.bank = s.bankText;
    p.index = s.number;
    // The rhythm card banks are numbered like the patch card banks.
    p.group = s.bankText.empty() ? previousGroup : msb == 86 && lsb >= 32 && lsb <= 39 ? lsb - 22 : s.group;
    return p;
}

std::string VoiceReserveCaption(int rest) { return "Voice Reserve  - rest: " + std::to_string(rest); }

// A block the image has no place for reads as 0, so a Show function then sees zeros instead of
// failing.
int PerfOps::byte(const BlockRef& ref, int offset) const {
    const int at = MemoryImages::ImageOffset(ref.area, ref.selector, ref.block, ref.index);
    return at < 0 ? 0 : images_.byteAt(LayoutOf(ref.area).image, at + offset);
}

bool PerfOps::ApplyPerfCommon(int offset, int value, const void* source) {
    if (!IsCommonValue(offset)) return false;
    // Each of offsets 0..11 is one name character, checked by applyNameChar and not by the 0..127
    // test below.
    if (offset < SoloPart) return path_.applyNameChar(PerfCommonKind, commonBlock(), Name, offset, value, source);
    if (value < 0 || value > 0x7F) return false;
    // sources_ holds offsets 48..52 at 0..4. A chorus or reverb source also announces the effect
    // type that source now gives.
    if (offset >= FirstSource) {
        sources_[offset - FirstSource] = value;
        if (offset == ChorusSource) events_.perfEffectType(EffectKind::Chorus, sourceType(EffectKind::Chorus, value));
        if (offset == ReverbSource) events_.perfEffectType(EffectKind::Reverb, sourceType(EffectKind::Reverb, value));
    }
    return path_.apply(PerfCommonKind, commonBlock(), offset, value, source);
}

// Source 0 reads type byte 0 from the performance's own section. Source n up to 32 reads it from
// slot n - 1 of the patch or rhythm slots, chosen by part n's mirrored rhythm flag, so source 3
// reads slot 2. Larger sources give empty text.
std::string PerfOps::sourceType(EffectKind kind, int source) const {
    const int section = kind == EffectKind::Chorus ? block::Chorus : block::Reverb;
    int type = 0;
    if (source == 0) type = byte({Area::TempPerformance, 0, section, 0}, 0);
    else if (source <= PerfParts)
        type = byte({parts_[source - 1].patch.rhythm ? Area::RhythmSlot : Area::PatchSlot, source - 1, section, 0}, 0);
    else return "";
    return ListText(kind == EffectKind::Chorus ? lists_.ChorusTypeList : lists_.ReverbTypeList, type);
}

// The rest is announced after each accepted store, even for parts 17..32, which the rest does not
// count.
bool PerfOps::ApplyVoiceReserve(int part, int value, const void* source) {
    if (part < 0 || part >= PerfParts) return false;
    if (!path_.apply(PerfCommonKind, commonBlock(), VoiceReserve(part), value, source)) return false;
    events_.voiceReserveRest(VoiceReserveRest());
    return true;
}

// Reads the stored reserves rather than the mirrors and does not clamp: four shown parts at 20
// each leave 64 - 80 = -16.
int PerfOps::VoiceReserveRest() const {
    int rest = FullReserve;
    for (int p = 0; p < PerfShownParts; ++p) rest -= byte(commonBlock(), VoiceReserve(p));
    return rest;
}

// Index 30 is channel 2, offset 6 (Volume). The mirror changes only after path_ accepts the value.
bool PerfOps::ApplyMidiSwitch(int index, int value, const void* source) {
    if (index < 0 || index >= PerfMidiSwitches) return false;
    if (!path_.apply(PerfMidiKind, midiBlock(index / PerfMidiSize), index % PerfMidiSize, value, source)) return false;
    midiSwitches_[index] = value;
    return true;
}

void PerfOps::LoadMidiChannel(int channel) {
    if (channel < 0 || channel >= PerfMidiChannels) return;
    DisplayGuard guard(ctx_);
    for (int offset = 0; offset < PerfMidiSize; ++offset)
        ApplyMidiSwitch(PerfMidiSize * channel + offset, byte(midiBlock(channel), offset));
}

// The value is bounded by WidthMax of the row's width, not by the row's own range. Offsets without
// a row, the patch bytes 4..6 and 16, are refused.
bool PerfOps::ApplyPerfPart(int part, int offset, int value, const void* source) {
    if (part < 0 || part >= PerfParts) return false;
    const Row* row = PerfPartKind.row(offset);
    if (!row || value < 0 || value > WidthMax(row->width)) return false;
    // The key range keeps its lower limit at or below its upper one.
    const BlockRef ref = partBlock(part);
    // Compared with the other limit as stored: with 60 stored as upper, a lower of 70 is dropped
    // while 60 passes.
    if (offset == KeyLower && value > byte(ref, KeyUpper)) return false;
    if (offset == KeyUpper && value < byte(ref, KeyLower)) return false;
    PerfPartState& state = parts_[part];
    if (offset == Channel) state.channel = value;
    if (offset == ReceiveSwitch) state.receive = value;
    if (offset == KeyLower) state.lower = value;
    if (offset == KeyUpper) state.upper = value;
    return path_.apply(PerfPartKind, ref, offset, value, source);
}

// Nothing changes unless all three bytes are 0..127. The window is told before the three bytes are
// stored and sent from offset 4 as one message.
bool PerfOps::ApplyPartPatch(int part, int msb, int lsb, int program) {
    if (part < 0 || part >= PerfParts) return false;
    for (int v : {msb, lsb, program})
        if (v < 0 || v > 0x7F) return false;
    parts_[part].patch = DecodePartPatch(msb, lsb, program, parts_[part].patch.group);
    showPartPatch(part);
    const std::uint8_t bytes[3] = {Byte7(msb), Byte7(lsb), Byte7(program)};
    path_.storeAndSend(partBlock(part), BankMsb, bytes);
    return true;
}

// Below 128 the program number list names the program; above it the number is written plus one, so
// GM2 sound 200 shows as 201.
void PerfOps::showPartPatch(int part) {
    const PartPatch& patch = parts_[part].patch;
    PartPatchShown shown;
    shown.part = part;
    shown.rhythm = patch.rhythm;
    shown.tag = ListText(lists_.PatchRhythmTagList, patch.rhythm ? 1 : 0);
    shown.bank = patch.bank;
    shown.program = patch.index < 128 ? ListText(lists_.ProgramNumberList, patch.index) : std::to_string(patch.index + 1);
    // A bank without a label (the expansion boards) has no name here: the
    // group kept from the previous patch would name a sound of another bank.
    if (!patch.bank.empty()) {
        // Catalogue positions restart at 128, so index 200 looks up position 72.
        const int position = patch.index >= 128 ? patch.index - 128 : patch.index;
        shown.name = (patch.rhythm ? catalogues_.rhythmNames : catalogues_.patchNames).at(patch.group, position);
        if (patch.rhythm) shown.category = "RHYTHM";
        else if (patch.group >= 0 && patch.group < CatalogueColumns && position >= 0 && position < CataloguePositions)
            shown.category = ListText(lists_.PatchCategoryList, catalogues_.patchCategories[patch.group][position]);
    } else if (patch.rhythm) {
        shown.category = "RHYTHM";
    }
    events_.partPatchShown(shown);
}

void PerfOps::ShowPerfPart(int part) {
    if (part < 0 || part >= PerfParts) return;
    DisplayGuard guard(ctx_);
    const BlockRef ref = partBlock(part);
    PerfPartState& state = parts_[part];
    state.patch = DecodePartPatch(byte(ref, BankMsb), byte(ref, BankLsb), byte(ref, Program), state.patch.group);
    state.channel = byte(ref, Channel);
    state.receive = byte(ref, ReceiveSwitch);
    state.lower = byte(ref, KeyLower);
    state.upper = byte(ref, KeyUpper);
    showPartPatch(part);
    path_.show(PerfPartKind, ref);
}

void PerfOps::RenamePerformance(std::string_view text) { path_.applyName(PerfCommonKind, commonBlock(), Name, text); }

// The LSB alone picks the catalogue column and bank label: LSB 35 gives column 5 and label 13, and
// LSB 65 gives column 1, label 2 and entry program + 32. Any other LSB leaves number and name
// empty, yet the selection is still stored and sent.
void PerfOps::ShowPerfNumber(int msb, int lsb, int program) {
    int group = -1, bankLabel = -1, index = program;
    if (lsb == 0) group = 0, bankLabel = 0;
    else if (lsb >= 32 && lsb <= 40) group = lsb - 30, bankLabel = lsb - 22;
    else if (lsb == 64) group = 1, bankLabel = 1;
    else if (lsb == 65) group = 1, bankLabel = 2, index = program + 32;
    std::string number, name;
    if (group >= 0) {
        number = ListText(lists_.BankNameList, bankLabel) + ": " + ListText(lists_.ProgramNumberList, program);
        name = catalogues_.performanceNames.at(group, index);
    }
    events_.perfNumberShown(number, name);

    const BlockRef system{Area::System, 0, block::Common, 0};
    const std::uint8_t mode = SoundModePerformance;
    // The sound mode byte goes straight into the image, not through path_. Only the three
    // selection bytes from offset 14 go to path_.
    images_.StoreBlock(system.area, system.selector, system.block, system.index, SoundModeOffset, {&mode, 1});
    const std::uint8_t bytes[3] = {Byte7(msb), Byte7(lsb), Byte7(program)};
    path_.storeAndSendSelection(system, PerformanceSelectOffset, bytes);
}

// Replays offsets 12..15, 48..52 and the first sixteen reserves. path_ shows the name, and the
// reserves of parts 17..32 are not replayed.
void PerfOps::ShowPerfCommon() {
    DisplayGuard guard(ctx_);
    for (int offset = SoloPart; offset <= MfxControlMidi2; ++offset) ApplyPerfCommon(offset, byte(commonBlock(), offset));
    for (int offset = FirstSource; offset <= ReverbSource; ++offset) ApplyPerfCommon(offset, byte(commonBlock(), offset));
    for (int p = 0; p < PerfShownParts; ++p) ApplyVoiceReserve(p, byte(commonBlock(), VoiceReserve(p)));
    path_.show(PerfCommonKind, commonBlock(), Name, Name);
}

// Only the first data byte counts, except for the three patch bytes and the portamento time, whose
// nibbles join as 16 * high + low (0x08, 0x00 gives 128). Too few bytes for either returns false.
// Common offsets 16..47 are the reserves of parts 0..31.
bool PerfOps::ReceivePerfParam(int section, int offset, std::span<const std::uint8_t> data) {
    if (data.empty()) return false;
    DisplayGuard guard(ctx_);
    const int first = data[0];
    if (section == block::Common) {
        if (offset >= VoiceReserve(0) && offset < FirstSource) return ApplyVoiceReserve(offset - VoiceReserve(0), first);
        return ApplyPerfCommon(offset, first);
    }
    if (section >= block::Midi && section < block::Midi + PerfMidiChannels)
        return ApplyMidiSwitch(PerfMidiSize * (section - block::Midi) + offset, first);
    if (section >= block::Part && section < block::Part + PerfParts) {
        const int part = section - block::Part;
        if (offset == BankMsb) return data.size() >= 3 && ApplyPartPatch(part, data[0], data[1], data[2]);
        if (offset == PortamentoTime) return data.size() >= 2 && ApplyPerfPart(part, offset, 16 * data[0] + data[1]);
        return ApplyPerfPart(part, offset, first);
    }
    return false;
}

}  // namespace melkora
