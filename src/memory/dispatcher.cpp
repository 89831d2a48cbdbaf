/*
 * Takes data-set (DT1) messages from the instrument or from a file, stores their payload in the
 * memory images and updates whatever shows the affected block. dispatch checks each message, then
 * uses its address and length to decide between a whole block and a single parameter. Parameters
 * are queued for onTimerPara through the TimerPara timer. Whole blocks are decoded, clipped to
 * their block, stored, refreshed on screen, given effect-window extras, reported in the status
 * field and finally passed to the sequencer. The context's displayInProgress flag is raised around
 * each refresh and then restored. The free functions build the status texts and the effect summary
 * labels.
 */
#include "memory/dispatcher.h"

#include <algorithm>

#include "catalogues/value_lists.h"
#include "device_link/sysex.h"
#include "shell/editor.h"

namespace melkora {

namespace {

std::string Num(int v) { return std::to_string(v); }

// The areas whose blocks include MFX, chorus and reverb sections; system and keyboard-set blocks
// never count as effects.
bool IsEffectArea(Area area) {
    return area == Area::TempPerformance || area == Area::UserPerformance || area == Area::PatchSlot ||
           area == Area::UserPatch || area == Area::RhythmSlot || area == Area::UserRhythm;
}

const char* EffectWord(EffectKind k) {
    switch (k) {
        case EffectKind::Mfx: return "MFX";
        case EffectKind::Chorus: return "Chorus";
        case EffectKind::Reverb: return "Reverb";
    }
    return "";
}

// The temporary keyboard set is reported as part of the temporary performance. Blocks without a
// text give an empty string. Example: user performance selector 4, part index 2 gives "
// Performance: 5 Part: 3 Received".
std::string PerformanceText(const BlockRef& r) {
    const bool temp = r.area == Area::TempPerformance || (r.area == Area::KeyboardSet && r.selector == TempKeyboardSet);
    EffectKind k;
    if (temp) {
        if (r.block == block::Common) return " Performance Comm Buffer Received";
        if (EffectOfBlock(r, k)) return std::string(" Performance ") + EffectWord(k) + " Buffer Received";
        if (r.block == block::Keyboard) return " Performance KeyB Buffer Received";
        if (r.block == block::Zone) return " Performance Zone " + Num(r.index) + " Buffer Received";
        if (r.block == block::Midi) return " Performance Midi:" + Num(r.index + 1) + " Buffer Received";
        if (r.block == block::Part) return " Performance Part: " + Num(r.index + 1) + " Buffer Received";
        return "";
    }
    const std::string head = " Performance: " + Num(r.selector + 1);
    if (r.block == block::Common) return head + " Comm Received";
    if (EffectOfBlock(r, k)) return head + " " + EffectWord(k) + " Received";
    if (r.block == block::Keyboard) return head + " Keyboard Received";
    if (r.block == block::Zone) return head + " Zone " + Num(r.index + 1) + " Received";
    if (r.block == block::Midi) return head + " Midi: " + Num(r.index + 1) + " Received";
    if (r.block == block::Part) return head + " Part: " + Num(r.index + 1) + " Received";
    return "";
}

// Three headings: the mode slot ("Buffer Patch"), a part slot, or a user patch. The mode slot's
// MFX text carries the first data byte, or no number when the data is empty. Split keys are
// numbered from 21, so index 0 reads "S-Key: 21".
std::string PatchText(const BlockRef& r, std::span<const std::uint8_t> data) {
    EffectKind k;
    std::string head;
    if (r.area == Area::PatchSlot && r.selector == ModeSlot) {
        if (r.block == block::Common) return "Buffer Patch Comm Received";
        if (r.block == block::Mfx) return "Buffer Patch MFX " + (data.empty() ? std::string() : Num(data[0])) + " Received";
        head = "Buffer Patch ";
    } else if (r.area == Area::PatchSlot) {
        head = " Part: " + Num(r.selector + 1) + " Patch ";
    } else {
        head = " Patch: " + Num(r.selector + 1) + " ";
    }
    if (r.block == block::Common) return head + "Comm Received";
    if (EffectOfBlock(r, k)) return head + EffectWord(k) + " Received";
    if (r.block == block::Tmt) return head + "TMT Received";
    if (r.block == block::Tone) return head + "Tone: " + Num(r.index + 1) + " Received";
    if (r.block == block::SKey) return head + "S-Key: " + Num(r.index + 21) + " Received";
    return "";
}

// Slot keys are shown as "Tone: index+1", and user rhythm keys as "T-Key: index+21". For example,
// index 0 gives "Tone: 1" in a slot and "T-Key: 21" in a user rhythm set.
std::string RhythmText(const BlockRef& r) {
    EffectKind k;
    std::string head;
    std::string key;
    if (r.area == Area::RhythmSlot && r.selector == ModeSlot) {
        head = " Buffer Rhythm ";
        key = "Tone: " + Num(r.index + 1);
    } else if (r.area == Area::RhythmSlot) {
        head = " Part: " + Num(r.selector + 1) + " Rhythm ";
        key = "Tone: " + Num(r.index + 1);
    } else {
        head = " Rhythm: " + Num(r.selector + 1) + " ";
        key = "T-Key: " + Num(r.index + 21);
    }
    if (r.block == block::Common) return head + "Comm Received";
    if (EffectOfBlock(r, k)) return head + EffectWord(k) + " Received";
    if (r.block == block::Key) return head + key + " Received";
    return "";
}

}  // namespace

// `kind` is written only when the result is true; callers must not read it otherwise.
bool EffectOfBlock(const BlockRef& ref, EffectKind& kind) {
    if (!IsEffectArea(ref.area)) return false;
    switch (ref.block) {
        case block::Mfx: kind = EffectKind::Mfx; return true;
        case block::Chorus: kind = EffectKind::Chorus; return true;
        case block::Reverb: kind = EffectKind::Reverb; return true;
        default: return false;
    }
}

// Bytes beyond the span give -1 to the list lookups and an empty text for numbers. Short data
// therefore still yields a full row: five labels for MFX, four for chorus, three for reverb.
std::vector<std::string> EffectSummaryLabels(EffectKind kind, std::span<const std::uint8_t> b, const ValueLists& lists) {
    auto byte = [&](std::size_t i) { return i < b.size() ? static_cast<int>(b[i]) : -1; };
    auto number = [&](std::size_t i) { return i < b.size() ? Num(b[i]) : std::string(); };
    switch (kind) {
        case EffectKind::Mfx:
            return {ListText(lists.MfxTypeList, byte(0)), number(1), number(2), number(3),
                    ListText(lists.EffectOutputList, byte(4))};
        case EffectKind::Chorus:
            return {ListText(lists.ChorusTypeList, byte(0)), number(1), ListText(lists.EffectOutputList, byte(2)),
                    ListText(lists.ChorusOutputList, byte(3))};
        case EffectKind::Reverb:
            return {ListText(lists.ReverbTypeList, byte(0)), number(1), ListText(lists.EffectOutputList, byte(2))};
    }
    return {};
}

// Reads the first five bytes from the images. When `offset` falls inside the bytes fetched,
// `value` replaces the image byte there, so the summary can show a value not yet stored. An offset
// outside that range leaves the image bytes as they are.
std::vector<std::string> StoredEffectSummary(const MemoryImages& images, const ValueLists& lists, const BlockRef& ref,
                                             int offset, int value) {
    EffectKind kind;
    if (!EffectOfBlock(ref, kind)) return {};
    constexpr int SummaryBytes = 5;
    Bytes head = images.FetchBlock(ref.area, ref.selector, ref.block, 0, 0, SummaryBytes);
    if (offset >= 0 && offset < static_cast<int>(head.size())) head[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
    return EffectSummaryLabels(kind, head, lists);
}

// Only mode-slot effect blocks have summary windows; patch and rhythm slots each feed their own.
void ShowStoredSummary(ViewListener& to, const MemoryImages& images, const ValueLists& lists, const BlockRef& ref,
                       int offset, int value) {
    EffectKind kind;
    if (ref.selector != ModeSlot || !EffectOfBlock(ref, kind)) return;
    if (ref.area == Area::PatchSlot)
        to.effectSummary(SummaryWindow::Patch, kind, StoredEffectSummary(images, lists, ref, offset, value));
    if (ref.area == Area::RhythmSlot)
        to.effectSummary(SummaryWindow::Rhythm, kind, StoredEffectSummary(images, lists, ref, offset, value));
}

// Keyboard-set blocks are reported with the performance texts.
std::string ReceivedText(const BlockRef& ref, std::span<const std::uint8_t> data) {
    switch (ref.area) {
        case Area::System:
            if (ref.block == block::Common) return " System Comm Received";
            if (ref.block == block::ScaleTune) return " System Part " + Num(ref.index + 1) + " Received";
            return "";
        case Area::TempPerformance:
        case Area::UserPerformance:
        case Area::KeyboardSet: return PerformanceText(ref);
        case Area::PatchSlot:
        case Area::UserPatch: return PatchText(ref, data);
        case Area::RhythmSlot:
        case Area::UserRhythm: return RhythmText(ref);
    }
    return "";
}

// Only a trailing "Received" becomes "Sent". For example, " Patch: 3 Comm Received" becomes "
// Patch: 3 Comm Sent", and an empty text stays empty.
std::string SentText(const BlockRef& ref, std::span<const std::uint8_t> data) {
    std::string text = ReceivedText(ref, data);
    constexpr std::string_view received = "Received";
    if (text.ends_with(received)) text.replace(text.size() - received.size(), received.size(), "Sent");
    return text;
}

// Incoming messages are checked against the link's device id; file messages are checked with no
// device id.
void Dispatcher::DispatchIncoming(const Bytes& m) { dispatch(m, ed_.link.deviceId()); }

void Dispatcher::DispatchFromFile(const Bytes& m) { dispatch(m, std::nullopt); }

void Dispatcher::dispatch(const Bytes& m, std::optional<std::uint8_t> deviceId) {
    // Only data sets of this instrument, intact, reach the images: another
    // synthesizer on the same input or a damaged message changes nothing.
    const Dt1Fault fault = CheckDT1(m, deviceId);
    // A checksum error is reported only while a sequence is running; every other fault, and a
    // checksum error when idle, is dropped silently.
    if (fault == Dt1Fault::BadChecksum && ed_.sequenceState != SeqIdle) {
        // The chain waits for this answer in vain; say why it stopped.
        ed_.events.statusField(4, ChecksumErrorText);
    }
    if (fault != Dt1Fault::None) return;
    const std::size_t length = m.size();
    // Bytes are numbered from 1 at F0: byte 6 the command, 7..10 the address.
    const Address a{m[6], m[7], m[8], m[9]};

    bool whole;
    // Addresses with a first byte of 0x20 or more, or 0x10 with a third byte of 0x40 or more,
    // always count as whole. Otherwise the length decides. For example, a 157-byte message at an
    // MFX address is a block, while a shorter one is a parameter. Elsewhere, 30 bytes is a block,
    // and 15 or 21 bytes is a parameter.
    if (a[0] >= 0x20 || (a[0] == 0x10 && a[2] >= 0x40)) whole = true;
    else if (a[1] == 0x00 && a[2] == 0x02) whole = length == 157;  // an MFX block
    else if (a[1] == 0x00 && a[2] == 0x04) whole = length == 64;   // a chorus block
    else if (a[1] == 0x00 && a[2] == 0x06) whole = length > 64;    // a reverb block
    else whole = !(length < 20 || length == 21 || length == 25);   // 21, 25: a tone's wave groups
    if (!whole) {
        queueParameter(m);
        return;
    }
    // Parameters that came first are applied first.
    if (!parameterQueue.empty() && onTimerPara) onTimerPara();
    // The payload leaves out the ten header bytes and the last two. For example, a 157-byte MFX
    // message yields 145 data bytes.
    DecodeBlock(a, std::span<const std::uint8_t>(m).subspan(10, length - 12));
}

void Dispatcher::queueParameter(const Bytes& m) {
    // Queues the message from index 6, the address, to its end, keeping the last two bytes. A
    // message of six bytes or fewer gives an empty entry.
    parameterQueue.emplace_back(m.size() > 6 ? m.begin() + 6 : m.end(), m.end());
    // The callback does nothing while onTimerPara is unset.
    ed_.scheduler->start("TimerPara", 1, [this] {
        if (onTimerPara) onTimerPara();
    });
}

// An unknown address, or the second system block, still repaints the status with the text already
// held.
void Dispatcher::DecodeBlock(const Address& address, std::span<const std::uint8_t> data) {
    const auto where = DecodeAddress(address);
    // The second system block has no receiver: it enters the image only from a file.
    if (!where || (where->ref.area == Area::System && where->ref.block == block::SysBlock2)) {
        showStatusText();
        return;
    }
    receiveBlock(*where, data);
}

void Dispatcher::setStatusText(const std::string& text) {
    statusText_ = text;
    showStatusText();
}

// The status goes to the transfer window while it is open, otherwise to field 4 of the status bar.
void Dispatcher::showStatusText() {
    if (ed_.sequencer.transferWindowOpen) ed_.sequencer.showReceiveStatus(statusText_);
    else ed_.events.statusField(4, statusText_);
}

// The order matters: the block is stored before the refresh reads it from the images, and the
// sequencer, which may send the next request, comes last.
void Dispatcher::receiveBlock(const BlockLocation& where, std::span<const std::uint8_t> data) {
    const BlockRef& ref = where.ref;
    // A message never writes past the block its address names.
    const std::size_t room = static_cast<std::size_t>(std::max(0, where.size - where.offset));
    data = data.first(std::min(data.size(), room));
    ed_.images.StoreBlock(ref.area, ref.selector, ref.block, ref.index, where.offset, data);

    // The flag is saved and restored rather than cleared, so a refresh nested inside another
    // display keeps the outer state.
    const bool wasDisplaying = ed_.ctx.displayInProgress;
    ed_.ctx.displayInProgress = true;
    refresh(ref);
    effectExtras(ref, where.offset, data);
    ed_.ctx.displayInProgress = wasDisplaying;

    statusText_ = ReceivedText(ref, data);
    // Shown before the sequencer runs, so that the end of a transfer ("Received!") stays visible.
    showStatusText();
    ed_.sequencer.BlockReceived(ref);
}

// Repaints a block already in the images, without storing, status text or sequencer. Effect blocks
// outside the user areas also notify the listeners, and mode-slot effect blocks refill their
// summary window.
void Dispatcher::ShowStoredBlock(const BlockRef& ref) {
    if (!IsValidBlock(ref)) return;
    const bool wasDisplaying = ed_.ctx.displayInProgress;
    ed_.ctx.displayInProgress = true;
    refresh(ref);
    EffectKind kind;
    if (EffectOfBlock(ref, kind) && !IsUserArea(ref.area)) {
        ed_.events.blockRefreshed(ref);
        if (ref.selector == ModeSlot && ref.area == Area::PatchSlot) showSummary(ref, kind, SummaryWindow::Patch);
        if (ref.selector == ModeSlot && ref.area == Area::RhythmSlot) showSummary(ref, kind, SummaryWindow::Rhythm);
    }
    ed_.ctx.displayInProgress = wasDisplaying;
}

// For user areas, only a common block matters: it renames the catalogue entry. Other user blocks
// show nowhere.
void Dispatcher::refresh(const BlockRef& ref) {
    const int state = ed_.sequenceState;
    if (IsUserArea(ref.area)) {
        if (ref.block == block::Common) {
            ed_.catalogues.refreshUserName(ed_.images, ref.area, ref.selector);
            ed_.events.userNameChanged(ref.area, ref.selector);
        }
        return;
    }
    EffectKind kind;
    const bool effect = EffectOfBlock(ref, kind);
    switch (ref.area) {
        case Area::System:
            if (ref.block == block::Common) ed_.system.ShowSystemCommon();
            if (ref.block == block::ScaleTune) ed_.system.ShowScaleTunePart(ref.index);
            ed_.events.blockRefreshed(ref);
            return;
        case Area::TempPerformance: showPerfBlock(ref); return;
        case Area::KeyboardSet:
            // Temporary performance keyboard; zones and user keyboard sets show nowhere.
            if (ref.selector == TempKeyboardSet && ref.block == block::Keyboard) ed_.events.blockRefreshed(ref);
            return;
        case Area::PatchSlot:
            if (ref.selector == ModeSlot) {
                if (effect) return;  // effect summary, below
                // While the mode patch sequence runs, only the tone being edited is shown; the
                // others are stored silently.
                if (ref.block == block::Tone && state == SeqModePatch && ref.index != ed_.ctx.currentTone) return;
                showPatchBlock(ref);
                return;
            }
            // Effect and split-key blocks of part slots have no display here.
            if (effect || ref.block == block::SKey) return;
            showPatchBlock(ref);
            return;
        case Area::RhythmSlot:
            if (ref.selector == ModeSlot) {
                if (effect) return;
                // During the mode rhythm sequence a key block only updates that key's name, read
                // as the first NameLength bytes of the stored key.
                if (ref.block == block::Key && state == SeqModeRhythm) {
                    ed_.events.rhythmKeyName(ref.index, NameText(ed_.images.FetchBlock(ref.area, ref.selector, block::Key,
                                                                                       ref.index, 0, NameLength)));
                    return;
                }
                showRhythmBlock(ref);
                return;
            }
            if (effect) return;
            showRhythmBlock(ref);
            return;
        default: return;
    }
}

void Dispatcher::showPatchBlock(const BlockRef& ref) {
    PatchOps& patch = ed_.patch;
    switch (ref.block) {
        case block::Common: patch.ShowPatchCommon(ref.selector); break;
        case block::Tmt: patch.ShowTmt(ref.selector); break;
        case block::Tone: patch.ShowTone(ref.selector, ref.index); break;
        case block::SKey: patch.ShowSplitKey(ref.selector, ref.index); break;
        default: break;
    }
    ed_.events.blockRefreshed(ref);
}

void Dispatcher::showRhythmBlock(const BlockRef& ref) {
    if (ref.block == block::Common) ed_.rhythm.ShowRhythmCommon(ref.selector);
    else if (ref.block == block::Key) ed_.rhythm.ShowRhythmKey(ref.selector, ref.index);
    ed_.events.blockRefreshed(ref);
}

void Dispatcher::showPerfBlock(const BlockRef& ref) {
    // The effect sections show through their own receivers.
    switch (ref.block) {
        case block::Common: ed_.perf.ShowPerfCommon(); break;
        case block::Midi: ed_.perf.LoadMidiChannel(ref.index); break;
        case block::Part: ed_.perf.ShowPerfPart(ref.index); break;
        default: break;
    }
    ed_.events.blockRefreshed(ref);
}

// Effect blocks of the temporary performance and of patch or rhythm slots are "buffer" blocks.
// While an effect load sequence runs, the effect window gets a copy of the received bytes with a
// 0x00 byte appended.
void Dispatcher::effectExtras(const BlockRef& ref, int offset, std::span<const std::uint8_t> data) {
    EffectKind kind;
    if (!EffectOfBlock(ref, kind)) return;
    const int state = ed_.sequenceState;
    const bool buffer = ref.area == Area::TempPerformance || ref.area == Area::PatchSlot || ref.area == Area::RhythmSlot;
    if (buffer && (state == SeqMfxLoad || state == SeqChorusLoad || state == SeqReverbLoad)) {
        Bytes loaded(data.begin(), data.end());
        loaded.push_back(0x00);
        ed_.events.effectWindowLoad(kind, loaded);
        // The receiver applies what it is given to the effect target: a block
        // of another performance, patch or rhythm set must not land there.
        if (ref == ed_.effects.target(kind)) ed_.effects.ShowEffectSection(kind, offset, data);
    }
    // An open effect window showing this block refills itself.
    if (buffer) ed_.events.blockRefreshed(ref);
    // The mode summaries refresh only during the mode patch or mode rhythm sequence states,
    // including their head states.
    const bool modePatch = ref.area == Area::PatchSlot && ref.selector == ModeSlot &&
                           (state == SeqModePatch || state == SeqModePatchHead);
    const bool modeRhythm = ref.area == Area::RhythmSlot && ref.selector == ModeSlot &&
                            (state == SeqModeRhythm || state == SeqModeRhythmHead);
    if (modePatch || modeRhythm) showSummary(ref, kind, modePatch ? SummaryWindow::Patch : SummaryWindow::Rhythm);
}

void Dispatcher::showSummary(const BlockRef& ref, EffectKind kind, SummaryWindow window) {
    ed_.events.effectSummary(window, kind, StoredEffectSummary(ed_.images, ed_.lists, ref));
}

}  // namespace melkora
