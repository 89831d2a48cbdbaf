/*
 * Tests the data-file layer. StoreDataFile uses a file's length to decide where its bytes go in
 * the Buffer, User and Keyboard images; for single records it also uses the mode and the current
 * part. BuildDataFile produces the file for each FileKind, and further helpers supply dialog
 * titles, filters, extensions and record layouts. Expected destinations come from a hand-written
 * table, and a build, store and rebuild round trip checks that saving and loading agree. Unknown
 * lengths must leave the images untouched, and images shorter than full size keep their length on
 * load and are padded on save.
 */
#include <gtest/gtest.h>

#include "memory/data_files.h"

namespace melkora {
namespace {

// Every byte lies between 1 and 126 and is never zero, so a copied slice always differs from a
// zero-filled image; with seed 1, bytes 0 and 1 are 2 and 9.
Bytes Pattern(std::size_t n, int seed = 1) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(1 + (i * 7 + seed) % 126);
    return b;
}

// A run of file bytes that lands at offset in one image.
struct Piece {
    ImageId image;
    long offset;
    long length;
};

// length selects the file kind; mode and part only matter for single records.
struct LoadCase {
    std::size_t length;
    int mode;
    int part;
    std::vector<Piece> pieces;  // file order; empty = stored nowhere
};

// Expected destinations written out from the image layout, independently of the code under test.
const std::vector<LoadCase> LoadCases{
    {447, PerformanceMode, 0, {{ImageId::Buffer, 0, 447}}},
    {1581, PerformanceMode, 0, {{ImageId::Buffer, 447, 1581}}},
    {1819, PatchMode, 0, {{ImageId::Buffer, 447, 1581}, {ImageId::Keyboard, 15232, 238}}},
    {2004, PerformanceMode, 5, {{ImageId::Buffer, 2028 + 2004 * 5, 2004}}},
    {2004, PatchMode, 5, {{ImageId::Buffer, 66156, 2004}}},
    {2004, RhythmMode, 5, {}},
    {17282, PerformanceMode, 31, {{ImageId::Buffer, 68160 + 17282 * 31, 17282}}},
    {17282, RhythmMode, 3, {{ImageId::Buffer, 621184, 17282}}},
    {17282, PatchMode, 3, {}},
    {69128, PerformanceMode, 0, {{ImageId::User, 357696, 69128}}},
    {101184, PerformanceMode, 0, {{ImageId::User, 0, 101184}}},
    {116416, PerformanceMode, 0, {{ImageId::User, 0, 101184}, {ImageId::Keyboard, 0, 15232}}},
    {256512, PerformanceMode, 0, {{ImageId::User, 101184, 256512}}},
    {426825, PerformanceMode, 0, {{ImageId::User, 0, 426825}}},
    {442057, PerformanceMode, 0, {{ImageId::User, 0, 426825}, {ImageId::Keyboard, 0, 15232}}},
    {638467, PerformanceMode, 0, {{ImageId::Buffer, 0, 638467}}},
    {638705, RhythmMode, 0, {{ImageId::Buffer, 0, 638467}, {ImageId::Keyboard, 15232, 238}}},
};

TEST(DataFiles, EveryLoadLengthStoresItsSlicesWithEitherModel) {
    for (const char* model : {"XV-88", "XV-3080"}) {
        for (const LoadCase& c : LoadCases) {
            SCOPED_TRACE(std::string(model) + " length " + std::to_string(c.length) + " mode " + std::to_string(c.mode));
            EditContext ctx;
            ctx.model = model;
            ctx.mode = c.mode;
            ctx.currentPart = c.part;
            MemoryImages images;
            MemoryImages expected;
            const Bytes file = Pattern(c.length);
            long pos = 0;
            for (const Piece& p : c.pieces) {
                // Pieces consume the file in order; for length 1819, bytes 0–1580 go to Buffer
                // offset 447 and the next 238 to Keyboard offset 15232, leaving pos at 1819.
                std::copy_n(file.begin() + pos, p.length, expected.image(p.image).begin() + p.offset);
                pos += p.length;
            }
            // No pieces means the record has no home in this mode, as with a single patch in
            // rhythm mode; the load then succeeds without changing anything.
            if (!c.pieces.empty()) {
                EXPECT_EQ(static_cast<std::size_t>(pos), c.length);
            }
            EXPECT_TRUE(StoreDataFile(images, ctx, file));
            EXPECT_TRUE(images.BufferImage == expected.BufferImage);
            EXPECT_TRUE(images.UserImage == expected.UserImage);
            EXPECT_TRUE(images.KeyboardImage == expected.KeyboardImage);
            // Storing never changes the buffer's size.
            EXPECT_EQ(images.BufferImage.size(), static_cast<std::size_t>(BufferImageSize));
        }
    }
}

TEST(DataFiles, UnknownLengthsFailAndChangeNothing) {
    EditContext ctx;
    // Zero, one byte, a length just either side of each known size, and one far too long.
    for (std::size_t len : {0u, 1u, 446u, 448u, 1580u, 2003u, 2005u, 17281u, 426824u, 638466u, 638706u, 700000u}) {
        SCOPED_TRACE(len);
        MemoryImages images;
        const MemoryImages before = images;
        EXPECT_FALSE(StoreDataFile(images, ctx, Pattern(len)));
        EXPECT_TRUE(images.BufferImage == before.BufferImage);
        EXPECT_TRUE(images.UserImage == before.UserImage);
        EXPECT_TRUE(images.KeyboardImage == before.KeyboardImage);
    }
}

TEST(DataFiles, ShortImagesKeepTheirLength) {
    EditContext ctx;
    MemoryImages images;
    // The images are deliberately shorter than full size: 100 buffer bytes, and 15300 keyboard
    // bytes, which is still enough for offset 15232.
    images.BufferImage.assign(100, 9);
    images.KeyboardImage.assign(15300, 0);
    ASSERT_TRUE(StoreDataFile(images, ctx, Pattern(638705)));
    // Only the first 100 file bytes land, and the buffer does not grow.
    EXPECT_EQ(images.BufferImage.size(), 100u);
    EXPECT_EQ(images.BufferImage[99], Pattern(100)[99]);
    EXPECT_EQ(images.KeyboardImage.size(), 15300u);
    // The tail of the 638705-byte file starts at file offset 638467 and lands at keyboard offset
    // 15232.
    EXPECT_EQ(images.KeyboardImage[15232], Pattern(638705)[638467]);
}

struct SaveCase {
    FileKind kind;
    std::size_t xv88;
    std::size_t xv3080;
};

// Where the two models differ, the XV-88 file carries keyboard data: 442057 − 426825 = 15232
// bytes, a full keyboard image, and 1819 − 1581 = 238 bytes for a single performance.
TEST(DataFiles, SavedContentLengthPerKindAndModel) {
    const std::vector<SaveCase> cases{
        {FileKind::AllUserData, 442057, 426825},   {FileKind::Buffer, 638705, 638467},
        {FileKind::PerformanceBank, 116416, 101184}, {FileKind::PatchBank, 256512, 256512},
        {FileKind::RhythmBank, 69128, 69128},       {FileKind::SinglePerformance, 1819, 1581},
        {FileKind::SinglePatch, 2004, 2004},        {FileKind::SingleRhythm, 17282, 17282},
        {FileKind::System, 447, 447},
    };
    MemoryImages images;
    for (const SaveCase& c : cases) {
        EditContext ctx;
        ctx.model = "XV-88";
        EXPECT_EQ(BuildDataFile(images, ctx, c.kind).size(), c.xv88) << KindDescription(c.kind);
        ctx.model = "XV-3080";
        EXPECT_EQ(BuildDataFile(images, ctx, c.kind).size(), c.xv3080) << KindDescription(c.kind);
        // Both models' lengths map back to the same kind, so loading does not need the model to
        // find the kind.
        EXPECT_EQ(KindForLength(c.xv88), c.kind);
        EXPECT_EQ(KindForLength(c.xv3080), c.kind);
    }
}

TEST(DataFiles, SingleRecordsFollowTheModeAndEmptyWhereNoneIsEdited) {
    MemoryImages images;
    images.BufferImage = Pattern(BufferImageSize, 3);
    EditContext ctx;
    ctx.currentPart = 7;
    const Bytes perfPatch = BuildDataFile(images, ctx, FileKind::SinglePatch);
    // In the default mode the single patch is part 7's slot, at 2028 + 2004 × 7 = 16056.
    EXPECT_TRUE(std::equal(perfPatch.begin(), perfPatch.end(), images.BufferImage.begin() + 2028 + 2004 * 7));
    ctx.mode = PatchMode;
    const Bytes modePatch = BuildDataFile(images, ctx, FileKind::SinglePatch);
    // In patch mode it is the 33rd patch slot: 2028 + 2004 × 32 = 66156.
    EXPECT_TRUE(std::equal(modePatch.begin(), modePatch.end(), images.BufferImage.begin() + 66156));
    // No rhythm set is being edited in patch mode, so that file is empty.
    EXPECT_TRUE(BuildDataFile(images, ctx, FileKind::SingleRhythm).empty());
    ctx.mode = RhythmMode;
    const Bytes modeRhythm = BuildDataFile(images, ctx, FileKind::SingleRhythm);
    // The rhythm slots start at 2028 + 2004 × 33 = 68160, and the mode rhythm is the 33rd one:
    // 68160 + 17282 × 32 = 621184.
    EXPECT_TRUE(std::equal(modeRhythm.begin(), modeRhythm.end(), images.BufferImage.begin() + 621184));
    EXPECT_TRUE(BuildDataFile(images, ctx, FileKind::SinglePatch).empty());
}

TEST(DataFiles, SaveThenLoadRestoresEveryKind) {
    for (const char* model : {"XV-88", "XV-3080"}) {
        EditContext ctx;
        ctx.model = model;
        ctx.currentPart = 4;
        MemoryImages source;
        source.BufferImage = Pattern(BufferImageSize, 1);
        source.UserImage = Pattern(UserImageSize, 2);
        source.KeyboardImage = Pattern(KeyboardImageSize, 3);
        // Part 4 is fixed so the single-record kinds find the same slot on save and on load.
        for (FileKind k : AllFileKinds) {
            SCOPED_TRACE(std::string(model) + " " + std::string(KindDescription(k)));
            const Bytes file = BuildDataFile(source, ctx, k);
            MemoryImages target;
            ASSERT_TRUE(StoreDataFile(target, ctx, file));
            // Rebuilding from the freshly loaded images must give identical bytes, so each kind's
            // load and save cover the same ranges.
            EXPECT_EQ(BuildDataFile(target, ctx, k), file);
        }
    }
}

TEST(DataFiles, ShortImageSavesAFullLengthFile) {
    MemoryImages images;
    images.BufferImage.assign(100, 5);
    EditContext ctx;
    const Bytes file = BuildDataFile(images, ctx, FileKind::Buffer);
    ASSERT_EQ(file.size(), 638705u);
    // Bytes the short image does not have are written as zero.
    EXPECT_EQ(file[99], 5);
    EXPECT_EQ(file[100], 0);
}

TEST(DataFiles, TitlesFiltersAndExtensions) {
    EXPECT_EQ(DialogTitle("Load", FileKind::Buffer, "XV-88"), "Load XV-88 Buffer Data File");
    EXPECT_EQ(DialogTitle("Save", FileKind::AllUserData, "XV-3080"), "Save All User XV-3080 Data");
    EXPECT_EQ(DialogTitle("Save", FileKind::PerformanceBank, "XV-88"), "Save XV-88 Performance User Bank Data File");
    EXPECT_EQ(DialogTitle("Load", FileKind::System, "XV-3080"), "Load XV-3080 System Data File");
    EXPECT_EQ(DialogFilter(FileKind::Buffer, "XV-88"), "XV Buffer (*.xb8)|*.xb8|");
    EXPECT_EQ(DialogFilter(FileKind::AllUserData, "XV-3080"), "XV User Data (*._xv)|*._xv|");
    EXPECT_EQ(KindExtension(FileKind::SinglePerformance, "XV-88"), "x8p");
    EXPECT_EQ(KindExtension(FileKind::SinglePerformance, "XV-3080"), "xvp");
    // The test expects a model that is not recognised to get the XV-88 extension.
    EXPECT_EQ(KindExtension(FileKind::PerformanceBank, "something"), "88p");
    // Matching ignores case and accepts a leading dot.
    EXPECT_EQ(KindForExtension(".XB8"), FileKind::Buffer);
    EXPECT_EQ(KindForExtension("xbt"), FileKind::PatchBank);
    EXPECT_EQ(KindForExtension("syx"), std::nullopt);
}

TEST(DataFiles, RecordsOfABufferFileInFileOrder) {
    EditContext ctx;
    const auto recs = RecordsOfLayout(LayoutForKind(FileKind::Buffer, ctx));
    // system, temporary performance, 33 patch slots, 33 rhythm slots, keyboard set 64
    ASSERT_EQ(recs.size(), 1u + 1u + 33u + 33u + 1u);
    EXPECT_EQ(recs[0].area, Area::System);
    EXPECT_EQ(recs[2].area, Area::PatchSlot);
    // The first patch slot follows the system and temporary performance records at file offset
    // 2028.
    EXPECT_EQ(recs[2].fileOffset, 2028);
    EXPECT_EQ(recs[67].area, Area::RhythmSlot);
    EXPECT_EQ(recs[67].selector, 32);
    EXPECT_EQ(recs[68].area, Area::KeyboardSet);
    EXPECT_EQ(recs[68].selector, 64);
    // The keyboard set starts where the buffer file's last 238 bytes begin: 638705 − 638467.
    EXPECT_EQ(recs[68].fileOffset, 638467);
}

}  // namespace
}  // namespace melkora
