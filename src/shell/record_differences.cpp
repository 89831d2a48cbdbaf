/*
 * Compares two record images block by block and reports each parameter whose bytes differ, with
 * its block title, row caption and both value texts. RecordDifferences runs CompareRecord on the
 * main record and then, when both buffers go on past RecordSize by a whole keyboard set, on that
 * trailing part. CompareRecord visits every instance of each layout block that fits in both
 * buffers and hands it to CompareBlock. CompareBlock steps through the block one row at a time, or
 * one byte at a time where no table or row applies.
 */
#include "shell/record_differences.h"

#include <algorithm>
#include <cstdio>

#include "effects/effect_params.h"
#include "ground/edit_journal.h"
#include "patch/patch_params.h"
#include "rhythm/rhythm_params.h"
#include "system_performance/perf_params.h"

namespace melkora {

namespace {

// The table of a record's block; nullptr where the block has none.
const BlockKind* KindOfBlock(RecordKind record, int number) {
    // The effect blocks have the same tables in every kind but the keyboard set, so they are
    // matched before the switch on the record kind.
    if (record != RecordKind::KeyboardSet) {
        if (number == block::Mfx) return &MfxCommonKind;
        if (number == block::Chorus) return &ChorusCommonKind;
        if (number == block::Reverb) return &ReverbCommonKind;
    }
    switch (record) {
        case RecordKind::Patch:
            if (number == block::Common) return &PatchCommonKind;
            if (number == block::Tmt) return &PatchTmtKind;
            if (number == block::Tone) return &PatchToneKind;
            if (number == block::SKey) return &PatchSplitKeyKind;
            return nullptr;
        case RecordKind::Rhythm:
            if (number == block::Common) return &RhythmCommonKind;
            if (number == block::Key) return &RhythmKeyKind;
            return nullptr;
        case RecordKind::Performance:
            if (number == block::Common) return &PerfCommonKind;
            if (number == block::Midi) return &PerfMidiKind;
            if (number == block::Part) return &PerfPartKind;
            return nullptr;
        default: return nullptr;
    }
}

std::string ByteText(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The value text of a row: the table's text, or the number when the value
// lies outside what the row names.
std::string ValueText(const Row& row, std::span<const std::uint8_t> bytes, const ListSource& lists, int groupType) {
    // A name row is shown whole in quotes, with any byte outside printable ASCII replaced by '?'.
    if (row.width == Width::Name) {
        std::string name(bytes.begin(), bytes.end());
        for (char& c : name)
            if (c < ' ' || c > '~') c = '?';  // a name of other bytes stays on its line
        return "'" + name + "'";
    }
    const int value = Decode(row.width, bytes);
    const std::string text = RowText(row, value, lists, groupType);
    // An empty RowText means the row names no text for this value, so the plain decimal number is
    // shown.
    return text.empty() ? std::to_string(value) : text;
}

void CompareBlock(const BlockLayout& layout, const BlockKind* kind, std::span<const std::uint8_t> a,
                  std::span<const std::uint8_t> b, const std::string& name, const ListSource& lists,
                  std::vector<ParamDifference>& out) {
    // `o` advances by the width of the row found there. For example, a 2-byte row at offset 4
    // compares bytes 4 and 5 as one parameter, and the next step starts at 6.
    for (int o = 0; o < layout.size;) {
        const Row* row = kind ? kind->row(o) : nullptr;
        const int width = row ? WidthBytes(row->width) : 1;
        // Clipping to what remains keeps a row wider than the block's tail from reading past
        // layout.size.
        const int n = std::min(width, layout.size - o);
        const auto x = a.subspan(static_cast<std::size_t>(o), static_cast<std::size_t>(n));
        const auto y = b.subspan(static_cast<std::size_t>(o), static_cast<std::size_t>(n));
        if (!std::equal(x.begin(), x.end(), y.begin())) {
            if (row) {
                // The group-type byte is read from each record on its own, since the two texts may
                // depend on different group types. A negative offset means the row has none, and 0
                // is used.
                auto group = [&](std::span<const std::uint8_t> bytes) {
                    return row->groupTypeOffset >= 0 ? bytes[static_cast<std::size_t>(row->groupTypeOffset)] : 0;
                };
                out.push_back({name, std::string(row->caption), ValueText(*row, x, lists, group(a)),
                               ValueText(*row, y, lists, group(b))});
            } else {
                // With no row, the width is 1, so the single byte is reported in hex under its
                // offset.
                out.push_back({name, "offset " + std::to_string(o), ByteText(x[0]), ByteText(y[0])});
            }
        }
        o += n;
    }
}

void CompareRecord(RecordKind kind, std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                   const ListSource& lists, std::vector<ParamDifference>& out) {
    for (const BlockLayout& layout : RecordLayout(kind)) {
        const BlockKind* table = KindOfBlock(kind, layout.number);
        for (int i = 0; i < layout.count; ++i) {
            // Instance i starts at offset + i * stride; for example, offset 0x100 and stride 0x40
            // put instance 2 at 0x180.
            const auto at = static_cast<std::size_t>(layout.offset + i * layout.stride);
            // An instance that does not fit wholly in the shorter buffer is skipped without a
            // report, so a truncated record only compares its complete blocks.
            if (at + static_cast<std::size_t>(layout.size) > std::min(a.size(), b.size())) continue;
            const std::string name = BlockTitle(kind, layout.number, i);
            CompareBlock(layout, table, a.subspan(at, static_cast<std::size_t>(layout.size)),
                         b.subspan(at, static_cast<std::size_t>(layout.size)), name, lists, out);
        }
    }
}

}  // namespace

std::vector<ParamDifference> RecordDifferences(RecordKind kind, std::span<const std::uint8_t> before,
                                               std::span<const std::uint8_t> after, const ListSource& lists) {
    std::vector<ParamDifference> out;
    CompareRecord(kind, before, after, lists, out);
    // The keyboard set starts right after RecordSize bytes. It is compared only when both buffers
    // hold all of it, and its differences come after those of the main record.
    const auto size = static_cast<std::size_t>(RecordSize(kind));
    if (before.size() >= size + KeyboardSetSize && after.size() >= size + KeyboardSetSize)
        CompareRecord(RecordKind::KeyboardSet, before.subspan(size), after.subspan(size), lists, out);
    return out;
}

}  // namespace melkora
