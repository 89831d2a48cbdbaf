/*
 * Applies edits reported from the instrument's panel. ApplyParameter accepts a queued DT1 only for
 * routed address prefixes, decodes it to a block, clips the data to that block and hands it to a
 * Receiver. The Receiver runs each parameter through the family operation a window uses when the
 * block is being shown, or stores the bytes into the image, and records each step as a
 * PanelOutcome. Effect blocks, three-byte selections and wave choices take their own paths before
 * the row walk.
 */
#include "shell/panel_edits.h"

#include <algorithm>

#include "memory/patch_structures.h"
#include "patch/patch_params.h"
#include "rhythm/rhythm_params.h"
#include "shell/editor.h"
#include "shell/modes.h"
#include "shell/param_families.h"
#include "system_performance/perf_params.h"
#include "system_performance/system_params.h"

namespace melkora {

namespace {

// Linear search of the family table by kind address; with no family, applyRows stores every
// complete row instead of applying it.
const ParamFamily* FamilyOf(const BlockKind& kind) {
    for (const ParamFamily& f : ParamFamilies())
        if (f.kind == &kind) return &f;
    return nullptr;
}

// The parameter kind of a block the receiver applies through rows; nullptr
// for blocks it only stores.
const BlockKind* KindOf(const BlockRef& ref) {
    switch (ref.area) {
        case Area::System:
            return ref.block == block::Common ? &SystemCommonKind : ref.block == block::ScaleTune ? &ScaleTuneKind : nullptr;
        case Area::TempPerformance:
            return ref.block == block::Common ? &PerfCommonKind
                 : ref.block == block::Midi   ? &PerfMidiKind
                 : ref.block == block::Part   ? &PerfPartKind
                                              : nullptr;
        case Area::PatchSlot:
            return ref.block == block::Common ? &PatchCommonKind
                 : ref.block == block::Tmt    ? &PatchTmtKind
                 : ref.block == block::Tone   ? &PatchToneKind
                                              : nullptr;
        case Area::RhythmSlot:
            return ref.block == block::Common ? &RhythmCommonKind : ref.block == block::Key ? &RhythmKeyKind : nullptr;
        default: return nullptr;
    }
}

class Receiver {
public:
    Receiver(Editor& ed, const BlockLocation& where, std::span<const std::uint8_t> data)
        : ed_(ed), ref_(where.ref), start_(where.offset), data_(data) {}

    std::vector<PanelOutcome> run();

private:
    bool current() const;
    void store(int offset, std::span<const std::uint8_t> bytes);
    void applied(int offset, std::span<const std::uint8_t> bytes) { note(PanelOutcome::Applied, offset, bytes); }
    void note(PanelOutcome::Kind kind, int offset, std::span<const std::uint8_t> bytes);
    // Converts a block offset to a position in data_; callers keep offset - start_ + count within
    // data_.
    std::span<const std::uint8_t> at(int offset, int count) const {
        return data_.subspan(static_cast<std::size_t>(offset - start_), static_cast<std::size_t>(count));
    }
    int end() const { return start_ + static_cast<int>(data_.size()); }
    // Each parameter the bytes cover through its row's operation; bytes no
    // row or operation takes are stored.
    void applyRows(const BlockKind& kind, int from, int to);
    bool special(int offset, int& taken);

    Editor& ed_;
    BlockRef ref_;
    int start_;
    std::span<const std::uint8_t> data_;
    std::vector<PanelOutcome> out_;
};

// System and performance blocks count as current; a patch or rhythm block must belong to the edit
// slot, and a tone or key block must also be the tone or key on show.
bool Receiver::current() const {
    const EditContext& ctx = ed_.ctx;
    if (ref_.area != Area::PatchSlot && ref_.area != Area::RhythmSlot) return true;
    if (ref_.selector != ctx.editSlot()) return false;
    if (ref_.area == Area::PatchSlot && ref_.block == block::Tone) return ref_.index == ctx.currentTone;
    if (ref_.area == Area::RhythmSlot && ref_.block == block::Key) return ref_.index == ctx.currentKey;
    return true;
}

// Positions are buffer image offsets: the block's image offset plus the block offset.
void Receiver::note(PanelOutcome::Kind kind, int offset, std::span<const std::uint8_t> bytes) {
    out_.push_back({kind, MemoryImages::ImageOffset(ref_.area, ref_.selector, ref_.block, ref_.index) + offset,
                    Bytes(bytes.begin(), bytes.end())});
}

void Receiver::store(int offset, std::span<const std::uint8_t> bytes) {
    ed_.images.StoreBlock(ref_.area, ref_.selector, ref_.block, ref_.index, offset, bytes);
    note(PanelOutcome::Stored, offset, bytes);
}

std::vector<PanelOutcome> Receiver::run() {
    // Effect blocks skip KindOf and the row walk; their outcome is one Applied or Stored entry
    // covering all the data.
    EffectKind effect;
    if (EffectOfBlock(ref_, effect)) {
        // Stored in the block the address names; shown when that block is the one being edited.
        ed_.images.StoreBlock(ref_.area, ref_.selector, ref_.block, ref_.index, start_, data_);
        if (ed_.effects.target(effect) == ref_) {
            ed_.effects.ShowEffectSection(effect, start_, data_);
            applied(start_, data_);
        } else {
            note(PanelOutcome::Stored, start_, data_);
        }
        return out_;
    }
    const BlockKind* kind = KindOf(ref_);
    // Unknown kinds and blocks the editor is not showing are stored as a single outcome, so no
    // window changes.
    if (!kind || !current()) {
        store(start_, data_);
        return out_;
    }
    // The tone mix table, the keyboard ranges of a part and the system mode
    // are stored before their operations run (their range rules read the image).
    const bool storeFirst = kind == &PatchTmtKind || (kind == &PerfPartKind && (start_ == 23 || start_ == 24)) ||
                            (kind == &SystemCommonKind && start_ == sys_common::SoundMode);
    if (storeFirst) ed_.images.StoreBlock(ref_.area, ref_.selector, ref_.block, ref_.index, start_, data_);
    applyRows(*kind, start_, end());
    return out_;
}

// Messages that carry several values the block's rows do not describe one
// by one, and values whose operation is not the one a window's edit uses.
// True when it took `taken` bytes from `offset` (and applied them).
bool Receiver::special(int offset, int& taken) {
    const int left = end() - offset;
    // A wave choice is recognised only when exactly the short or long wave byte count remains;
    // otherwise waveBytes is 0 and both wave cases decline.
    const int waveBytes = left == patch_tone::WaveBytesShort || left == patch_tone::WaveBytesLong ? left : 0;
    // Records the bytes as Applied and returns true; in `operation && took(n)` a refused operation
    // leaves taken at 0 and the rows get the bytes.
    auto took = [&](int count) {
        taken = count;
        applied(offset, at(offset, count));
        return true;
    };
    switch (ref_.area) {
        case Area::System:
            if (ref_.block != block::Common) return false;
            if (offset == sys_common::PatchSelect && left >= 3) {
                const auto b = at(offset, 3);
                ed_.selector.SelectPatch(b[0], b[1], b[2]);
                return took(3);
            }
            if (offset == sys_common::PerformanceSelect && left >= 3) {
                if (ed_.ctx.mode != PerformanceMode) {
                    ApplyEditMode(ed_, PerformanceMode);
                    ed_.events.selectMode(PerformanceMode);
                    note(PanelOutcome::ModeChange, offset, {});
                }
                const auto b = at(offset, 3);
                ed_.perf.ShowPerfNumber(b[0], b[1], b[2]);
                return took(3);
            }
            // A reported master switch inverts the stored one, whatever value it carries.
            if (sys_common::IsEffectSwitch(offset)) return ed_.system.ApplySystemValue(offset, data_[0]) && took(1);
            return false;
        case Area::TempPerformance:
            if (ref_.block != block::Part || offset != perf_part::BankMsb || left < 3) return false;
            // Three bytes from the part's bank MSB offset go to ApplyPartPatch together; shorter
            // messages fall to the rows.
            return ed_.perf.ApplyPartPatch(ref_.index, at(offset, 3)[0], at(offset, 3)[1], at(offset, 3)[2]) && took(3);
        case Area::PatchSlot:
            if (ref_.block != block::Tone || offset != patch_tone::WaveGroupType || !waveBytes) return false;
            return ed_.patch.SetToneWave(ref_.selector, ref_.index, at(offset, waveBytes)) && took(waveBytes);
        case Area::RhythmSlot: {
            // Field is the offset inside the run of wave slots; a match needs it in range and on a
            // slot's group-type byte, and the slot number is field / WaveSlotSize.
            const int field = offset - rhythm_key::FirstWaveSlot;
            if (ref_.block != block::Key || field < 0 || offset >= rhythm_key::AfterWaveSlots ||
                field % rhythm_key::WaveSlotSize != rhythm_key::GroupTypeField || !waveBytes)
                return false;
            return ed_.rhythm.SetRhythmWave(ref_.selector, ref_.index, field / rhythm_key::WaveSlotSize,
                                            at(offset, waveBytes)) &&
                   took(waveBytes);
        }
        default: return false;
    }
}

void Receiver::applyRows(const BlockKind& kind, int from, int to) {
    const ParamFamily* family = FamilyOf(kind);
    // Every index of the target is the block index, so whichever one the family reads names this
    // block.
    const EditTarget target{ref_.index, ref_.index, ref_.index, ref_.index};
    const Row* name = kind.row(0);
    if (name && name->width != Width::Name) name = nullptr;
    // Special units first, then name characters, then one row at a time; offsets without a row
    // move on by a single byte.
    for (int offset = from; offset < to;) {
        int taken = 0;
        if (special(offset, taken)) {
            offset += taken;
            continue;
        }
        // A name arrives a character at a time; each is shown in the whole name.
        if (name && offset < NameLength) {
            const auto b = at(offset, 1);
            if (ed_.edits.applyNameChar(kind, ref_, 0, offset, b[0])) applied(offset, b);
            else store(offset, b);
            ++offset;
            continue;
        }
        const Row* row = kind.row(offset);
        // A row cut short by the message end is narrowed to the bytes left, so at never reads past
        // data_.
        const int width = row ? std::min(WidthBytes(row->width), to - offset) : 1;
        const auto bytes = at(offset, width);
        // Only a complete row is decoded and applied; a partial row, a missing family or a refused
        // value is stored.
        const bool whole = row && width == WidthBytes(row->width);
        if (whole && family && family->apply(ed_, target, offset, Decode(row->width, bytes))) applied(offset, bytes);
        else store(offset, bytes);
        offset += width;
    }
}

}  // namespace

std::vector<PanelOutcome> ApplyParameter(Editor& editor, std::span<const std::uint8_t> q) {
    editor.events.messageLine(MessageLineText(q));
    // Seven bytes are four address bytes, one data byte, checksum and F7; fewer gives one Ignored
    // outcome.
    if (q.size() < 7) return {PanelOutcome{}};  // no data byte
    DisplayGuard guard(editor.ctx);
    const Address address{q[0], q[1], q[2], q[3]};
    const std::uint8_t a1 = address[0], a2 = address[1];
    // Only these prefixes are decoded: 00 00, 10 00, 1F with 00, 10 or 11, and 11..18 when the
    // second byte modulo 32 is 0, 16 or 17, so 11 20 passes and 11 21 does not; others give one
    // Ignored outcome.
    const bool routed = (a1 == 0x00 && a2 == 0x00) || (a1 == 0x10 && a2 == 0x00) ||
                        (a1 >= 0x11 && a1 <= 0x18 && (a2 % 32 == 0 || a2 % 32 == 16 || a2 % 32 == 17)) ||
                        (a1 == 0x1F && (a2 == 0x00 || a2 == 0x10 || a2 == 0x11));
    const auto where = routed ? DecodeAddress(address) : std::nullopt;
    if (!where) return {PanelOutcome{}};
    // The second system block is known but not kept from the instrument: nothing to do.
    if (where->ref.area == Area::System && where->ref.block == block::SysBlock2) return {};
    // Never past the block the address names.
    auto data = q.subspan(4, q.size() - 6);
    // Clipped to the bytes left in the block from the decoded offset, so a message running past
    // the block end loses its tail.
    data = data.first(std::min<std::size_t>(data.size(), static_cast<std::size_t>(where->size - where->offset)));
    return Receiver(editor, *where, data).run();
}

void ApplyQueuedParameters(Editor& editor) {
    // Each message is moved out and popped before it is applied; the outcomes are discarded.
    auto& queue = editor.dispatcher.parameterQueue;
    while (!queue.empty()) {
        const Bytes q = std::move(queue.front());
        queue.pop_front();
        ApplyParameter(editor, q);
    }
}

}  // namespace melkora
