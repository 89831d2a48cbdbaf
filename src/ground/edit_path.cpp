/*
 * Applies an edit to the memory images, the display and the instrument in one place. Each apply
 * method checks the value against its row and announces the shown text through notify. It then
 * journals the change, stores the bytes and sends them as a DT1 to the block's address. remember
 * reads the journal's before bytes from the images, so it runs ahead of every store. While
 * displayInProgress is set, edits are shown and stored but neither journaled nor sent.
 */
#include "ground/edit_path.h"

namespace melkora {

// Name rows are refused here and go through applyName; values must fit the row's width.
bool EditPath::apply(const BlockKind& kind, const BlockRef& ref, int offset, int value, const void* source) {
    const Row* row = kind.row(offset);
    if (!row || row->width == Width::Name || value < 0 || value > WidthMax(row->width)) return false;
    const std::string shown = text(kind, *row, value, ref);
    notify(ref, offset, value, shown, source);
    const Encoded bytes = Encode(row->width, value);
    if (journal && !ctx_.displayInProgress)
        remember(ref, offset, bytes.span(), row->caption, text(kind, *row, this->value(*row, ref), ref), shown);
    storeAndSendQuiet(ref, offset, bytes.span());
    // A new wave group type renames the waves of the block.
    for (const Row& r : kind.rows)
        if (r.rule == Rule::WaveName && r.groupTypeOffset == offset) show(kind, ref, r.offset, r.offset);
    return true;
}

bool EditPath::applyName(const BlockKind& kind, const BlockRef& ref, int offset, std::string_view name,
                         const void* source) {
    const Row* row = kind.row(offset);
    if (!row || row->width != Width::Name) return false;
    std::uint8_t bytes[WidthBytes(Width::Name)];
    std::string shown;
    for (int i = 0; i < WidthBytes(Width::Name); ++i) {
        const unsigned char c = i < static_cast<int>(name.size()) ? name[i] : ' ';
        // The name is padded to full width with spaces, and bytes outside printable ASCII become
        // spaces: "Pi\tano" stores "Pi ano" and trailing spaces.
        bytes[i] = c >= 32 && c <= 126 ? c : ' ';
        shown.push_back(static_cast<char>(bytes[i]));
    }
    notify(ref, offset, 0, shown, source);
    if (journal && !ctx_.displayInProgress) {
        const Bytes old = images_.FetchBlock(ref.area, ref.selector, ref.block, ref.index, offset, WidthBytes(Width::Name));
        remember(ref, offset, bytes, row->caption, "'" + std::string(old.begin(), old.end()) + "'", "'" + shown + "'");
    }
    storeAndSendQuiet(ref, offset, bytes);
    return true;
}

bool EditPath::applyNameChar(const BlockKind& kind, const BlockRef& ref, int offset, int index, int code,
                             const void* source) {
    const Row* row = kind.row(offset);
    constexpr int length = WidthBytes(Width::Name);
    if (!row || row->width != Width::Name || index < 0 || index >= length || code < 0 || code > 0x7F) return false;
    const Bytes name = images_.FetchBlock(ref.area, ref.selector, ref.block, ref.index, offset, length);
    std::string shown(name.begin(), name.end());
    shown.resize(length, ' ');
    shown[index] = static_cast<char>(code);
    notify(ref, offset, 0, shown, source);
    // Typing a name is one edit of the whole name.
    if (journal && !ctx_.displayInProgress)
        remember(ref, offset, std::span(reinterpret_cast<const std::uint8_t*>(shown.data()), shown.size()), row->caption,
                 "'" + std::string(name.begin(), name.end()) + "'", "'" + shown + "'");
    // Only the typed byte is stored and sent, at offset + index, while the journal holds the whole
    // name, so quick successive characters meet record's same-offset, same-length test and merge
    // into one step.
    const std::uint8_t byte = static_cast<std::uint8_t>(code);
    storeAndSendQuiet(ref, offset + index, {&byte, 1});
    return true;
}

bool EditPath::applyBytes(const BlockKind& kind, const BlockRef& ref, int offset, std::span<const std::uint8_t> data) {
    // The bytes must start at a row and end inside the block, and any byte above 0x7F refuses the
    // whole write.
    if (!kind.row(offset) || data.empty() || offset + static_cast<int>(data.size()) > kind.size) return false;
    for (std::uint8_t b : data)
        if (b > 0x7F) return false;
    if (journal && !ctx_.displayInProgress) remember(ref, offset, data, kind.row(offset)->caption);
    images_.StoreBlock(ref.area, ref.selector, ref.block, ref.index, offset, data);
    // Every row starting in the written range is shown again from the stored image.
    show(kind, ref, offset, offset + static_cast<int>(data.size()) - 1);
    if (!ctx_.displayInProgress) sender_.SendDT1(BlockAddress(ref, offset), data);
    return true;
}

void EditPath::storeAndSend(const BlockRef& ref, int offset, std::span<const std::uint8_t> bytes) {
    // The journal entry comes first because remember reads the old bytes from the images.
    if (journal && !ctx_.displayInProgress) remember(ref, offset, bytes);
    storeAndSendQuiet(ref, offset, bytes);
}

void EditPath::storeAndSendQuiet(const BlockRef& ref, int offset, std::span<const std::uint8_t> bytes) {
    images_.StoreBlock(ref.area, ref.selector, ref.block, ref.index, offset, bytes);
    send(ref, offset, bytes);
}

void EditPath::record(const BlockRef& ref, int offset, std::span<const std::uint8_t> after, std::string_view label) {
    // Journals bytes the caller stores itself; it must run before that store.
    if (journal && !ctx_.displayInProgress) remember(ref, offset, after, label);
}

void EditPath::remember(const BlockRef& ref, int offset, std::span<const std::uint8_t> after, std::string_view label,
                        const std::string& beforeText, const std::string& afterText) {
    Bytes before = images_.FetchBlock(ref.area, ref.selector, ref.block, ref.index, offset, static_cast<int>(after.size()));
    journal->record(ref, offset, std::move(before), Bytes(after.begin(), after.end()), std::string(label), beforeText,
                    afterText);
}

void EditPath::send(const BlockRef& ref, int offset, std::span<const std::uint8_t> bytes) {
    if (!ctx_.displayInProgress) sender_.SendDT1(BlockAddress(ref, offset), bytes);
}

void EditPath::notify(const BlockRef& ref, int offset, int value, std::string_view text, const void* source) const {
    events_.parameterShown({ref, offset, value, text, ctx_.displayInProgress, source});
}

int EditPath::value(const Row& row, const BlockRef& ref) const {
    // A negative offset means the block has no place in an image; its value reads as 0.
    const int at = MemoryImages::ImageOffset(ref.area, ref.selector, ref.block, ref.index);
    if (at < 0) return 0;
    const ImageId image = LayoutOf(ref.area).image;
    std::uint8_t bytes[4] = {};
    // A name row yields only its first byte here.
    const int n = row.width == Width::Name ? 1 : WidthBytes(row.width);
    for (int i = 0; i < n; ++i) bytes[i] = images_.byteAt(image, at + row.offset + i);
    return Decode(row.width, std::span<const std::uint8_t>(bytes, n));
}

std::string EditPath::text(const BlockKind& kind, const Row& row, int value, const BlockRef& ref) const {
    int groupType = 0;
    if (row.rule == Rule::WaveName)
        if (const Row* group = kind.row(row.groupTypeOffset)) groupType = this->value(*group, ref);
    return RowText(row, value, lists_, groupType);
}

void EditPath::show(const BlockKind& kind, const BlockRef& ref) { show(kind, ref, 0, kind.size - 1); }

void EditPath::show(const BlockKind& kind, const BlockRef& ref, int first, int last) {
    DisplayGuard guard(ctx_);
    // The block's bytes, read once; what lies past an image's end reads as 0.
    const Bytes block = images_.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, kind.size);
    // Bytes past what FetchBlock returned read as 0.
    const auto byte = [&block](int at) { return at < static_cast<int>(block.size()) ? block[static_cast<std::size_t>(at)] : 0; };
    const auto valueOf = [&byte](const Row& row) {
        std::uint8_t bytes[4] = {};
        const int n = WidthBytes(row.width);
        for (int i = 0; i < n; ++i) bytes[i] = byte(row.offset + i);
        return Decode(row.width, std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(n)));
    };
    for (const Row& row : kind.rows) {
        // A row is shown when its first byte lies in the range; a longer row starting before
        // `first` is skipped.
        if (row.offset < first || row.offset > last) continue;
        if (row.width == Width::Name) {
            std::string shown(WidthBytes(Width::Name), ' ');
            for (int i = 0; i < WidthBytes(Width::Name) && row.offset + i < static_cast<int>(block.size()); ++i)
                shown[static_cast<std::size_t>(i)] = static_cast<char>(block[static_cast<std::size_t>(row.offset + i)]);
            // Names go out as their raw characters with value 0; here every notification has a
            // null source.
            notify(ref, row.offset, 0, shown, nullptr);
            continue;
        }
        const int v = valueOf(row);
        int groupType = 0;
        if (row.rule == Rule::WaveName)
            if (const Row* group = kind.row(row.groupTypeOffset)) groupType = valueOf(*group);
        notify(ref, row.offset, v, RowText(row, v, lists_, groupType), nullptr);
    }
}

}  // namespace melkora
