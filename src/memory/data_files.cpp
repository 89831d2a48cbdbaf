/*
 * Describes each data-file kind as a list of image slices and moves bytes between files and the
 * memory images. The Kinds table holds each kind's description, its extensions for the two model
 * families and its dialog-title suffix, indexed in FileKind order. KindLayout builds a kind's
 * slices from the area layouts, adding keyboard-set slices on request. MatchLength recognises a
 * file by comparing its length with every kind's layout, with and without keyboard sets;
 * LayoutForLength and StoreDataFile use that match to place bytes. BuildDataFile reads the same
 * slices back, and RecordsOfLayout lists the whole records a layout covers, with their offsets in
 * the file.
 */
#include "memory/data_files.h"

#include <algorithm>
#include <cctype>

namespace melkora {

namespace {

struct KindInfo {
    std::string_view description;
    std::string_view ext3080;
    std::string_view ext88;
    std::string_view titleText;  // follows the model name in the dialog title
};

// Info indexes this table by the FileKind value, so the rows must stay in the enum's order.
constexpr std::array<KindInfo, FileKindCount> Kinds{{
    {"XV User Data", "_xv", "x88", ""},
    {"XV Buffer", "xvb", "xb8", " Buffer Data File"},
    {"Performance Bank", "xbp", "88p", " Performance User Bank Data File"},
    {"Patch Bank", "xbt", "xbt", " Patch User Bank Data File"},
    {"Rhythm Bank", "xbr", "xbr", " Rhythm User Bank Data File"},
    {"Single Performance", "xvp", "x8p", " Single Performance File"},
    {"Single Patch", "xvt", "xvt", " Single Patch File"},
    {"Single Rhythm", "xvr", "xvr", " Single Rhythm File"},
    {"XV System", "xvs", "xvs", " System Data File"},
}};

const KindInfo& Info(FileKind kind) { return Kinds[static_cast<std::size_t>(kind)]; }

FileSlice Slice(ImageId image, long offset, long length) { return {image, offset, length}; }

// `count` records of an area from `first` on, as one slice.
FileSlice RecordsSlice(Area area, int first, int count) {
    const AreaLayout& a = LayoutOf(area);
    // The slice starts at base + stride * first, and its length counts RecordSize per record. For
    // first 2 and count 3, it starts at base + 2 * stride and is 3 * RecordSize long.
    return {a.image, a.base + static_cast<long>(a.stride) * first, static_cast<long>(RecordSize(a.record)) * count};
}
FileSlice RecordSlice(Area area, int selector) { return RecordsSlice(area, selector, 1); }

// The keyboard sets of the user performances, and the temporary performance's.
FileSlice UserKeyboardSets() { return RecordsSlice(Area::KeyboardSet, 0, TempKeyboardSet); }
FileSlice TempKeyboardSlice() { return RecordSlice(Area::KeyboardSet, TempKeyboardSet); }

FileLayout PerformanceLayout(bool keyboard) {
    FileLayout l{RecordSlice(Area::TempPerformance, 0)};
    if (keyboard) l.push_back(TempKeyboardSlice());
    return l;
}
FileLayout PatchLayout(const EditContext& ctx) {
    // In the wrong mode the layout is empty, so a file of this kind is stored nowhere and saving
    // it writes nothing.
    if (ctx.mode == RhythmMode) return {};
    return {RecordSlice(Area::PatchSlot, ctx.editSlot())};
}
FileLayout RhythmLayout(const EditContext& ctx) {
    if (ctx.mode == PatchMode) return {};
    return {RecordSlice(Area::RhythmSlot, ctx.editSlot())};
}
FileLayout UserPerformancesLayout(bool keyboard) {
    FileLayout l{RecordsSlice(Area::UserPerformance, 0, UserPerformances)};
    if (keyboard) l.push_back(UserKeyboardSets());
    return l;
}
FileLayout UserLayout(bool keyboard) {
    FileLayout l{Slice(ImageId::User, 0, UserImageSize)};
    if (keyboard) l.push_back(UserKeyboardSets());
    return l;
}
FileLayout BufferLayout(bool keyboard) {
    FileLayout l{Slice(ImageId::Buffer, 0, BufferImageSize)};
    if (keyboard) l.push_back(TempKeyboardSlice());
    return l;
}

FileLayout KindLayout(FileKind kind, const EditContext& ctx, bool keyboard) {
    switch (kind) {
        case FileKind::AllUserData: return UserLayout(keyboard);
        case FileKind::Buffer: return BufferLayout(keyboard);
        case FileKind::PerformanceBank: return UserPerformancesLayout(keyboard);
        // Banks of patches and rhythm sets never carry keyboard sets, whatever the flag says.
        case FileKind::PatchBank: return {RecordsSlice(Area::UserPatch, 0, UserPatches)};
        case FileKind::RhythmBank: return {RecordsSlice(Area::UserRhythm, 0, UserRhythmSets)};
        case FileKind::SinglePerformance: return PerformanceLayout(keyboard);
        case FileKind::SinglePatch: return PatchLayout(ctx);
        case FileKind::SingleRhythm: return RhythmLayout(ctx);
        case FileKind::System: return {RecordSlice(Area::System, 0)};
    }
    return {};
}

// The kind of a file of `length` bytes and whether it holds keyboard sets:
// the lengths are those of the kinds' layouts, with and without keyboard sets.
struct LengthMatch {
    FileKind kind;
    bool keyboard;
};
std::optional<LengthMatch> MatchLength(std::size_t length) {
    // Length matching must not depend on the current mode, or a single patch in rhythm mode would
    // match no length; the current ctx is applied only when the layout is built.
    const EditContext performance;  // every single kind has content in performance mode
    for (FileKind k : AllFileKinds)
        for (bool keyboard : {false, true})
            if (LayoutLength(KindLayout(k, performance, keyboard)) == length) return LengthMatch{k, keyboard};
    return std::nullopt;
}

}  // namespace

std::string_view KindDescription(FileKind kind) { return Info(kind).description; }

std::string_view KindExtension(FileKind kind, std::string_view model) {
    return IsXV88Model(model) ? Info(kind).ext88 : Info(kind).ext3080;
}

std::optional<FileKind> KindForExtension(std::string_view ext) {
    // The dot is optional and case is ignored, so ".XVT" and "xvt" both give the first kind with
    // that extension.
    if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
    std::string lower(ext);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (FileKind k : AllFileKinds)
        if (lower == Info(k).ext3080 || lower == Info(k).ext88) return k;
    return std::nullopt;
}

std::optional<FileKind> KindForLength(std::size_t length) {
    const auto match = MatchLength(length);
    if (!match) return std::nullopt;
    return match->kind;
}

std::string DialogTitle(std::string_view verb, FileKind kind, std::string_view model) {
    std::string t(verb);
    // With verb "Open", the result is "Open All User <model> Data" for all user data, and
    // otherwise "Open <model>" followed by the kind's title text.
    if (kind == FileKind::AllUserData) {
        t += " All User ";
        t += model;
        t += " Data";
    } else {
        t += " ";
        t += model;
        t += Info(kind).titleText;
    }
    return t;
}

std::string DialogFilter(FileKind kind, std::string_view model) {
    const std::string ext(KindExtension(kind, model));
    // The filter has the form "Patch Bank (*.xbt)|*.xbt|": description, pattern and a closing bar.
    return std::string(KindDescription(kind)) + " (*." + ext + ")|*." + ext + "|";
}

std::optional<FileLayout> LayoutForLength(std::size_t length, const EditContext& ctx) {
    const auto match = MatchLength(length);
    if (!match) return std::nullopt;
    // The kind and keyboard flag come from the length, the slices from ctx; a single patch length
    // in rhythm mode therefore gives an empty layout.
    return KindLayout(match->kind, ctx, match->keyboard);
}

// Keyboard sets are written only for XV-88 contexts.
FileLayout LayoutForKind(FileKind kind, const EditContext& ctx) { return KindLayout(kind, ctx, ctx.isXV88()); }

std::size_t LayoutLength(const FileLayout& layout) {
    std::size_t n = 0;
    for (const FileSlice& s : layout) n += static_cast<std::size_t>(s.length);
    return n;
}

bool StoreDataFile(MemoryImages& images, const EditContext& ctx, std::span<const std::uint8_t> bytes) {
    const auto layout = LayoutForLength(bytes.size(), ctx);
    // Bytes above 7F are rejected before anything is written, so a refused file leaves the images
    // unchanged.
    if (!layout || !SevenBit(bytes)) return false;
    std::size_t pos = 0;
    for (const FileSlice& s : *layout) {
        // The file is consumed slice by slice, in layout order. An empty layout writes nothing and
        // still returns true.
        ClippedWrite(images.image(s.image), s.offset, bytes.subspan(pos, static_cast<std::size_t>(s.length)));
        pos += static_cast<std::size_t>(s.length);
    }
    return true;
}

Bytes BuildDataFile(const MemoryImages& images, const EditContext& ctx, FileKind kind) {
    const FileLayout layout = LayoutForKind(kind, ctx);
    Bytes out;
    out.reserve(LayoutLength(layout));
    for (const FileSlice& s : layout) {
        Bytes part = ClippedRead(images.image(s.image), s.offset, s.length);
        // Zeros pad whatever ClippedRead could not supply, so the output is always the layout's
        // full length.
        part.resize(static_cast<std::size_t>(s.length), 0);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::vector<FileRecord> RecordsOfLayout(const FileLayout& layout) {
    std::vector<FileRecord> out;
    long fileStart = 0;
    for (const FileSlice& s : layout) {
        std::vector<FileRecord> inSlice;
        for (Area area : AllAreas) {
            const AreaLayout& a = LayoutOf(area);
            if (a.image != s.image) continue;
            const long size = RecordSize(a.record);
            for (int sel = 0; sel < a.selectors; ++sel) {
                const long base = a.base + static_cast<long>(a.stride) * sel;
                // Only records lying wholly inside the slice count. Their file offset is the
                // slice's start in the file plus the record's distance from the slice's offset.
                if (base >= s.offset && base + size <= s.offset + s.length)
                    inSlice.push_back({area, sel, fileStart + base - s.offset});
            }
        }
        // Areas are visited in AllAreas order; sorting by offset puts each slice's records in file
        // order.
        std::stable_sort(inSlice.begin(), inSlice.end(),
                         [](const FileRecord& x, const FileRecord& y) { return x.fileOffset < y.fileOffset; });
        out.insert(out.end(), inSlice.begin(), inSlice.end());
        fileStart += s.length;
    }
    return out;
}

}  // namespace melkora
