/*
 * Routes edits of the three effects (MFX, chorus, reverb) to the block that owns them: the patch
 * or rhythm slot in those modes, otherwise the performance part or the performance itself as named
 * by the performance's source settings. Apply* methods check a value, show its text through the
 * view events and store and send it through the edit path. Show*Section methods store received
 * bytes into the images and then, when the effect's window is loaded, replay the stored values
 * through the Apply* methods under a DisplayGuard so the controls follow. Change*Type methods
 * group a type change and its consequences into one journal step. MFX defaults come from a preset
 * file read once on first use.
 */
#include "effects/effect_ops.h"

#include <algorithm>

#include "catalogues/value_lists.h"
#include "effects/mfx_catalogue.h"
#include "memory/file_io.h"
#include "system_performance/perf_ops.h"

namespace melkora {

namespace {

// A kind outside the three falls back to the MFX block number.
int BlockNumber(EffectKind kind) {
    switch (kind) {
        case EffectKind::Mfx: return block::Mfx;
        case EffectKind::Chorus: return block::Chorus;
        case EffectKind::Reverb: return block::Reverb;
    }
    return block::Mfx;
}

// An unknown kind has size 0, which makes InBlock return an empty span, so nothing is stored or
// sent.
int BlockSize(EffectKind kind) {
    switch (kind) {
        case EffectKind::Mfx: return MfxBlockSize;
        case EffectKind::Chorus: return ChorusBlockSize;
        case EffectKind::Reverb: return ReverbBlockSize;
    }
    return 0;
}

// The source index of PerfOps::source for an effect: MFX units 1..3, chorus, reverb.
constexpr int ChorusSourceIndex = 3, ReverbSourceIndex = 4;

// The received bytes that fall inside a block of `size` bytes from `start`.
std::span<const std::uint8_t> InBlock(int start, std::span<const std::uint8_t> data, int size) {
    // A start outside the block gives nothing; otherwise the span is cut at the block's end, e.g.
    // size 20, start 18 and 5 bytes keep 2.
    if (start < 0 || start >= size) return {};
    return data.first(std::min<std::size_t>(data.size(), static_cast<std::size_t>(size - start)));
}

// Calls `each(slot)` for every parameter slot the bytes [start, end) touch.
template <class F>
void EachSlot(int start, int end, int firstSlot, int slots, F each) {
    // Slots are 4 bytes wide from firstSlot; a slot is picked when its bytes overlap [start, end),
    // e.g. firstSlot 17 and bytes [20, 22) touch slot 0 (17..20) and slot 1 (21..24).
    for (int s = 0; s < slots; ++s) {
        const int at = firstSlot + 4 * s;
        if (at < end && at + 4 > start) each(s);
    }
}

}  // namespace

// An unknown kind gives an empty name, which no loaded window is expected to carry.
const char* EffectWindowName(EffectKind kind) {
    switch (kind) {
        case EffectKind::Mfx: return MfxWindowName;
        case EffectKind::Chorus: return ChorusWindowName;
        case EffectKind::Reverb: return ReverbWindowName;
    }
    return "";
}

// Holds references only, so every object passed in must outlive this one; the preset file path
// starts in the default resource folder.
EffectOps::EffectOps(EditPath& path, MemoryImages& images, EditContext& ctx, const ViewEvents& events,
                     const WindowRegistry& windows, const PerfOps& perf, const ValueLists& lists)
    : presetFile(DefaultResourceFolder() / MfxPresetFileName),
      path_(path), images_(images), ctx_(ctx), events_(events), windows_(windows), perf_(perf), lists_(lists) {}

// Recomputed on every call, so a change of mode or of the performance's sources redirects every
// later read, store and send.
BlockRef EffectOps::target(EffectKind kind) const {
    const int number = BlockNumber(kind);
    if (ctx_.mode == PatchMode) return {Area::PatchSlot, ModeSlot, number, 0};
    if (ctx_.mode == RhythmMode) return {Area::RhythmSlot, ModeSlot, number, 0};
    // mfxUnit is clamped, so 0 uses unit 1 and 5 uses unit 3 (source indexes 0..2).
    const int index = kind == EffectKind::Mfx ? std::clamp(mfxUnit, 1, 3) - 1
                      : kind == EffectKind::Chorus ? ChorusSourceIndex
                                                   : ReverbSourceIndex;
    const int source = perf_.source(index);
    // Sources name parts 1..16; any other value is the performance's own block.
    if (source < 1 || source > PerfShownParts) return {Area::TempPerformance, 0, number, 0};
    const int slot = source - 1;
    // The part's rhythm flag picks the rhythm or patch slot, and source 4 names slot 3.
    return {perf_.part(slot).patch.rhythm ? Area::RhythmSlot : Area::PatchSlot, slot, number, 0};
}

bool EffectOps::loaded(EffectKind kind) const { return windows_.loaded(EffectWindowName(kind)); }

int EffectOps::byte(EffectKind kind, int offset) const {
    const BlockRef ref = target(kind);
    return images_.FetchByte(ref.area, ref.selector, ref.block, ref.index, offset);
}

void EffectOps::store(EffectKind kind, int offset, std::span<const std::uint8_t> bytes) {
    const BlockRef ref = target(kind);
    images_.StoreBlock(ref.area, ref.selector, ref.block, ref.index, offset, InBlock(offset, bytes, BlockSize(kind)));
}

void EffectOps::send(EffectKind kind, int offset, std::span<const std::uint8_t> bytes) {
    bytes = InBlock(offset, bytes, BlockSize(kind));
    if (!bytes.empty()) path_.send(target(kind), offset, bytes);
}

void EffectOps::StoreMfx(int offset, std::span<const std::uint8_t> bytes) { store(EffectKind::Mfx, offset, bytes); }
void EffectOps::StoreChorus(int offset, std::span<const std::uint8_t> bytes) { store(EffectKind::Chorus, offset, bytes); }
void EffectOps::StoreReverb(int offset, std::span<const std::uint8_t> bytes) { store(EffectKind::Reverb, offset, bytes); }
void EffectOps::SendMfx(int offset, std::span<const std::uint8_t> bytes) { send(EffectKind::Mfx, offset, bytes); }
void EffectOps::SendChorus(int offset, std::span<const std::uint8_t> bytes) { send(EffectKind::Chorus, offset, bytes); }
void EffectOps::SendReverb(int offset, std::span<const std::uint8_t> bytes) { send(EffectKind::Reverb, offset, bytes); }

// The shown event carries the context's displayInProgress flag with the value, its text and the
// caller's source.
void EffectOps::show(const BlockRef& ref, int offset, int value, const std::string& text, const void* source) const {
    events_.parameterShown({ref, offset, value, text, ctx_.displayInProgress, source});
}

// Only records the type and shows its name; mfxType_ then selects the destination words and
// parameter texts, and nothing is stored or sent here.
void EffectOps::ShowMfxType(int type) {
    mfxType_ = type;
    show(target(EffectKind::Mfx), mfx::Type, type, ListText(lists_.MfxTypeList, type), nullptr);
}

// Validation against the block kind and the store and send are all left to the edit path's apply.
bool EffectOps::applyByte(const BlockKind& kind, EffectKind effect, int offset, int value, const void* source) {
    return path_.apply(kind, target(effect), offset, value, source);
}

// The value must fit the four-byte FxQuad width; an empty text skips the show, and the encoded
// four bytes are stored and sent at once.
bool EffectOps::applyQuad(EffectKind kind, int offset, int value, const std::string& text, const void* source) {
    if (value < 0 || value > WidthMax(Width::FxQuad)) return false;
    const BlockRef ref = target(kind);
    if (!text.empty()) show(ref, offset, value, text, source);
    path_.storeAndSend(ref, offset, Encode(Width::FxQuad, value).span());
    return true;
}

// Bytes before the first destination, except the type, go through the checked MFX common path; the
// type byte and the destination bytes are stored and sent as given after the 0..7F check.
bool EffectOps::ApplyMfxByte(int offset, int value, const void* source) {
    if (offset < 0 || offset > mfx::LastByte || value < 0 || value > 0x7F) return false;
    const BlockRef ref = target(EffectKind::Mfx);
    if (offset != mfx::Type && offset < mfx::Destination(0)) return path_.apply(MfxCommonKind, ref, offset, value, source);
    // The type's name is shown by ShowMfxType; a destination names an entry
    // of the current type's list.
    if (offset != mfx::Type)
        show(ref, offset, value, value == 0 ? "OFF" : std::string(WordAt(MfxDestinationWords(mfxType_), value - 1)), source);
    const std::uint8_t b = static_cast<std::uint8_t>(value);
    path_.storeAndSend(ref, offset, {&b, 1});
    return true;
}

// MfxParamText may change the value as well as give its text; without it the raw value is sent and
// nothing is shown.
bool EffectOps::ApplyMfxParam(int slot, int value, const void* source) {
    if (!loaded(EffectKind::Mfx) || slot < 0 || slot >= MfxSlots) return false;
    const auto shown = MfxParamText(mfxType_, slot, value, lists_);
    return applyQuad(EffectKind::Mfx, mfx::Slot(slot), shown ? shown->value : value, shown ? shown->text : "", source);
}

// chorusType_ changes only when the edit path accepted the byte, so a rejected type leaves the
// slot mapping as it was.
bool EffectOps::ApplyChorusType(int type, const void* source) {
    if (!applyByte(ChorusCommonKind, EffectKind::Chorus, chorus::Type, type, source)) return false;
    chorusType_ = type;
    return true;
}
bool EffectOps::ApplyChorusLevel(int value, const void* source) {
    return applyByte(ChorusCommonKind, EffectKind::Chorus, chorus::Level, value, source);
}
bool EffectOps::ApplyChorusOutput(int value, const void* source) {
    return applyByte(ChorusCommonKind, EffectKind::Chorus, chorus::Output, value, source);
}
bool EffectOps::ApplyChorusSelect(int value, const void* source) {
    return applyByte(ChorusCommonKind, EffectKind::Chorus, chorus::Select, value, source);
}

// ChorusSlot gives a negative slot for a control the type lacks; a missing parameter entry sends
// the value without shown text.
bool EffectOps::ApplyChorusParam(int type, int control, int value, const void* source) {
    const int slot = ChorusSlot(type, control);
    if (!loaded(EffectKind::Chorus) || slot < 0) return false;
    const FxParam* p = FindChorusParam(type, control);
    return applyQuad(EffectKind::Chorus, chorus::Slot(slot), value, p ? FxRuleText(p->rule, value, p->words, lists_) : "",
                     source);
}

// As with the chorus, reverbType_ follows only an accepted type.
bool EffectOps::ApplyReverbType(int type, const void* source) {
    if (!applyByte(ReverbCommonKind, EffectKind::Reverb, reverb::Type, type, source)) return false;
    reverbType_ = type;
    return true;
}
bool EffectOps::ApplyReverbLevel(int value, const void* source) {
    return applyByte(ReverbCommonKind, EffectKind::Reverb, reverb::Level, value, source);
}
bool EffectOps::ApplyReverbOutput(int value, const void* source) {
    return applyByte(ReverbCommonKind, EffectKind::Reverb, reverb::Output, value, source);
}

bool EffectOps::ApplyReverbParam(int type, int slot, int value, const void* source) {
    if (!loaded(EffectKind::Reverb) || slot < 0 || slot >= ReverbControls) return false;
    const FxParam* p = FindReverbParam(type, slot);
    return applyQuad(EffectKind::Reverb, reverb::Slot(slot), value, p ? FxRuleText(p->rule, value, p->words, lists_) : "",
                     source);
}

// While a display is in progress only the type name is shown; otherwise the type byte, the
// journalled defaults and the refreshed controls all fall into one undo step, with ShowMfxSection
// also storing the defaults into the images.
bool EffectOps::ChangeMfxType(int type) {
    if (type < 0 || type >= MfxTypes) return false;
    ShowMfxType(type);
    if (ctx_.displayInProgress) return true;
    EditJournal::Step step(path_.journal, "MFX Type");  // the type and its defaults are one undo step
    ApplyMfxByte(mfx::Type, type);
    const auto defaults = MfxDefaults(type);
    path_.record(target(EffectKind::Mfx), mfx::FirstSlot, defaults);
    SendMfx(mfx::FirstSlot, defaults);
    ShowMfxSection(mfx::FirstSlot, defaults);
    return true;
}

// Unlike the MFX, the journal step is opened and the type applied even while a display is in
// progress; only the defaults are skipped then.
bool EffectOps::ChangeChorusType(int type) {
    if (type < chorus::Off || type > chorus::Delay) return false;
    EditJournal::Step step(path_.journal, "Chorus Type");  // the type and its defaults are one undo step
    ApplyChorusType(type);
    if (ctx_.displayInProgress) return true;
    const auto defaults = ChorusDefaults(type);
    path_.record(target(EffectKind::Chorus), chorus::FirstSlot, defaults);
    SendChorus(chorus::FirstSlot, defaults);
    ShowChorusSection(chorus::FirstSlot, defaults);
    return true;
}

// The type's range is left to ApplyReverbType; values the type keeps are clamped into 0..hi, e.g.
// a stored 200 with hi 127 is applied as 127, and slots without a parameter for the new type are
// left alone.
bool EffectOps::ChangeReverbType(int type) {
    EditJournal::Step step(path_.journal, "Reverb Type");  // the type and the values it holds are one undo step
    if (!ApplyReverbType(type)) return false;
    if (ctx_.displayInProgress) return true;
    const BlockRef ref = target(EffectKind::Reverb);
    for (int s = 0; s < ReverbControls; ++s) {
        const FxParam* p = FindReverbParam(type, s);
        if (!p) continue;
        // The value is read back from the images, so it is the one held before this type change.
        const int stored = Decode(Width::FxQuad, images_.FetchBlock(ref.area, ref.selector, ref.block, ref.index, reverb::Slot(s), 4));
        const int held = std::clamp(stored, 0, p->hi);
        if (held != stored) ApplyReverbParam(type, s, held);
    }
    return true;
}

// The bytes are stored whether or not the window is loaded; the controls are replayed only when it
// is, reading every value back from the images rather than from `data`.
void EffectOps::ShowMfxSection(int start, std::span<const std::uint8_t> data) {
    data = InBlock(start, data, MfxBlockSize);
    if (data.empty()) return;
    StoreMfx(start, data);
    if (!loaded(EffectKind::Mfx)) return;
    DisplayGuard guard(ctx_);
    const int end = start + static_cast<int>(data.size());
    // The type name is refreshed only when the section starts at the type byte.
    if (start == mfx::Type) ShowMfxType(byte(EffectKind::Mfx, mfx::Type));
    for (int offset = start; offset < end && offset <= mfx::LastByte; ++offset)
        ApplyMfxByte(offset, byte(EffectKind::Mfx, offset));
    const BlockRef ref = target(EffectKind::Mfx);
    // Each slot the section touches is decoded whole from the images, so a section that covers
    // part of a slot still shows its full value.
    EachSlot(start, end, mfx::FirstSlot, MfxSlots, [&](int s) {
        const Bytes quad = images_.FetchBlock(ref.area, ref.selector, ref.block, ref.index, mfx::Slot(s), 4);
        ApplyMfxParam(s, Decode(Width::FxQuad, quad));
    });
}

// The common bytes before FirstSlot are applied first, so a type inside the section updates
// chorusType_ before the slots are mapped to its controls.
void EffectOps::ShowChorusSection(int start, std::span<const std::uint8_t> data) {
    data = InBlock(start, data, ChorusBlockSize);
    if (data.empty()) return;
    StoreChorus(start, data);
    if (!loaded(EffectKind::Chorus)) return;
    DisplayGuard guard(ctx_);
    const int end = start + static_cast<int>(data.size());
    for (int offset = start; offset < end && offset < chorus::FirstSlot; ++offset) {
        const int v = byte(EffectKind::Chorus, offset);
        switch (offset) {
            case chorus::Type: ApplyChorusType(v); break;
            case chorus::Level: ApplyChorusLevel(v); break;
            case chorus::Output: ApplyChorusOutput(v); break;
            case chorus::Select: ApplyChorusSelect(v); break;
            default: break;
        }
    }
    const BlockRef ref = target(EffectKind::Chorus);
    // Slots that map to no control of the current type are skipped.
    EachSlot(start, end, chorus::FirstSlot, ChorusSlots, [&](int s) {
        const int control = ChorusControl(chorusType_, s);
        const Bytes quad = images_.FetchBlock(ref.area, ref.selector, ref.block, ref.index, chorus::Slot(s), 4);
        if (control >= 0) ApplyChorusParam(chorusType_, control, Decode(Width::FxQuad, quad));
    });
}

// Same order as the chorus: the type inside the section sets reverbType_ before the slots are
// replayed with it.
void EffectOps::ShowReverbSection(int start, std::span<const std::uint8_t> data) {
    data = InBlock(start, data, ReverbBlockSize);
    if (data.empty()) return;
    StoreReverb(start, data);
    if (!loaded(EffectKind::Reverb)) return;
    DisplayGuard guard(ctx_);
    const int end = start + static_cast<int>(data.size());
    for (int offset = start; offset < end && offset < reverb::FirstSlot; ++offset) {
        const int v = byte(EffectKind::Reverb, offset);
        switch (offset) {
            case reverb::Type: ApplyReverbType(v); break;
            case reverb::Level: ApplyReverbLevel(v); break;
            case reverb::Output: ApplyReverbOutput(v); break;
            default: break;
        }
    }
    const BlockRef ref = target(EffectKind::Reverb);
    EachSlot(start, end, reverb::FirstSlot, ReverbControls, [&](int s) {
        const Bytes quad = images_.FetchBlock(ref.area, ref.selector, ref.block, ref.index, reverb::Slot(s), 4);
        ApplyReverbParam(reverbType_, s, Decode(Width::FxQuad, quad));
    });
}

void EffectOps::ShowEffectSection(EffectKind kind, int start, std::span<const std::uint8_t> data) {
    switch (kind) {
        case EffectKind::Mfx: ShowMfxSection(start, data); break;
        case EffectKind::Chorus: ShowChorusSection(start, data); break;
        case EffectKind::Reverb: ShowReverbSection(start, data); break;
    }
}

// Replays the whole stored block from offset 0, which also brings the cached types up to date.
void EffectOps::ShowEffectTarget(EffectKind kind) {
    const BlockRef ref = target(kind);
    ShowEffectSection(kind, 0, images_.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, BlockSize(kind)));
}

// The target is refreshed first so the cached types are current before the value is checked
// against them; out-of-range values and unknown indexes return false.
bool EffectOps::EditAsWindow(EffectKind kind, bool param, int index, int value) {
    if (!loaded(kind)) return false;
    ShowEffectTarget(kind);
    // A parameter of a chorus or reverb type inside its range.
    auto offered = [&](const FxParam* p) { return p && value >= 0 && value <= p->hi; };
    switch (kind) {
        case EffectKind::Mfx:
            if (param) {
                const MfxParam* p = FindMfxParam(mfxType_, index);
                return p && value >= 0 && value <= p->max() && ApplyMfxParam(index, value);
            }
            // An MFX type goes through ChangeMfxType, so its defaults follow, while a destination
            // must be below the count of the type's destinations.
            if (index == mfx::Type) return ChangeMfxType(value);
            if (index >= mfx::Destination(0) && value >= static_cast<int>(MfxDestinations(mfxType_).size())) return false;
            return ApplyMfxByte(index, value);
        case EffectKind::Chorus:
            if (param) {
                const int control = ChorusControl(chorusType_, index);
                return offered(FindChorusParam(chorusType_, control)) && ApplyChorusParam(chorusType_, control, value);
            }
            switch (index) {
                case chorus::Type: return ChangeChorusType(value);
                case chorus::Level: return ApplyChorusLevel(value);
                case chorus::Output: return ApplyChorusOutput(value);
                case chorus::Select: return ApplyChorusSelect(value);
                default: return false;
            }
        case EffectKind::Reverb:
            if (param) return offered(FindReverbParam(reverbType_, index)) && ApplyReverbParam(reverbType_, index, value);
            switch (index) {
                // The reverb type is only range-checked and applied here; it does not go through
                // ChangeReverbType's clamping.
                case reverb::Type: return value >= reverb::Off && value <= reverb::SrvPlate && ApplyReverbType(value);
                case reverb::Level: return ApplyReverbLevel(value);
                case reverb::Output: return ApplyReverbOutput(value);
                default: return false;
            }
    }
    return false;
}

// Turns a parameter slot index into its byte offset in the block; -1 for an unknown kind.
int EffectOps::ParamOffset(EffectKind kind, int index) const {
    switch (kind) {
        case EffectKind::Mfx: return mfx::Slot(index);
        case EffectKind::Chorus: return chorus::Slot(index);
        case EffectKind::Reverb: return reverb::Slot(index);
    }
    return -1;
}

// presetsRead_ is set before reading, so the file is read at most once and every later call
// returns true even after a failed read.
bool EffectOps::LoadMfxPresets() {
    if (presetsRead_) return true;
    presetsRead_ = true;
    std::string error;
    const auto bytes = ReadFileBytes(presetFile.string(), &error, static_cast<std::size_t>(MfxTypes) * MfxPresetRecordSize);
    int supplied = 0;
    for (int t = 0; bytes && t < MfxTypes; ++t) {
        // Each record's first byte is skipped, e.g. type 2's defaults start at 2 *
        // MfxPresetRecordSize + 1.
        const std::size_t at = static_cast<std::size_t>(t) * MfxPresetRecordSize + 1;
        // A short file stops the scan at the first record that does not fit.
        if (at + MfxDefaultBytes > bytes->size()) break;
        const auto record = std::span<const std::uint8_t>(*bytes).subspan(at, MfxDefaultBytes);
        // A byte above 7F cannot be sent: such a record is not used.
        if (std::any_of(record.begin(), record.end(), [](std::uint8_t b) { return b > 0x7F; })) continue;
        std::copy(record.begin(), record.end(), presets_[t].begin());
        ++supplied;
    }
    // Any shortfall is reported to the user, naming the file and either the count found or that it
    // is missing.
    if (supplied == MfxTypes) return true;
    events_.message("File: " + presetFile.string() + "\n" +
                    (bytes ? "Holds " + std::to_string(supplied) + " of the " + std::to_string(MfxTypes) + " MFX types"
                           : std::string("Not Found!")));
    return false;
}

// The span points into this object's own defaults table, valid while it lives; a type out of range
// gives an empty span.
std::span<const std::uint8_t> EffectOps::MfxDefaults(int type) {
    LoadMfxPresets();
    if (type < 0 || type >= MfxTypes) return {};
    return presets_[type];
}

}  // namespace melkora
