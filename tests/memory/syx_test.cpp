/*
 * Tests the conversion between data files and SysEx. BuildDataFile produces a kind's file from
 * images, and DataFileToSyx or DataFileToSyxMessages turns it into DT1 messages placed by the
 * layout for that kind. LoadSyxIntoEditor and LoadDataFile parse files back into the images, count
 * loaded messages and report each problem by message number and byte. WriteDataFile chooses the
 * format by suffix, and LoadData with SendRouteOf describes what a load held and how it may be
 * sent.
 */
#include <gtest/gtest.h>

#include "device_link/sysex.h"
#include "memory/data_file_ops.h"
#include "memory/syx_exchange.h"
#include "shell/editor.h"
#include "temp_folder.h"

namespace melkora {
namespace {

using testing::TempFolder;

// Byte i is (i*11 + seed) % 128, so all bytes are valid seven-bit SysEx data.
Bytes Pattern(std::size_t n, int seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 11 + seed) % 128);
    return b;
}

// File positions that the receive path never stores: the second system block and spare bytes.
std::vector<std::pair<long, long>> Unstored(FileKind kind) {
    // Pairs are (file offset, byte count). A round trip cannot bring these bytes back, so both
    // files have them blanked before comparing.
    switch (kind) {
        case FileKind::System: return {{30, 33}};
        case FileKind::Buffer: return {{30, 33}, {638466, 1}};
        case FileKind::AllUserData: return {{426824, 1}};
        default: return {};
    }
}

void Blank(Bytes& file, FileKind kind) {
    // A range reaching past the end of a shorter file is skipped, not cut, so Blank never writes
    // out of bounds.
    for (auto [from, n] : Unstored(kind))
        if (from + n <= static_cast<long>(file.size())) std::fill_n(file.begin() + from, n, 0);
}

// For each model, kind and mode, a file is built from patterned images, converted to SysEx with
// the default device ID and loaded into a fresh editor with the same context. The rebuilt file
// must match the original apart from the unstored bytes.
TEST(Syx, DataFileToSyxToDataFileIsIdenticalForEveryKind) {
    for (const char* model : {"XV-88", "XV-3080"}) {
        for (FileKind kind : AllFileKinds) {
            for (int mode : {PerformanceMode, PatchMode, RhythmMode}) {
                SCOPED_TRACE(std::string(model) + " " + std::string(KindDescription(kind)) + " mode " + std::to_string(mode));
                Editor source;
                source.ctx.model = model;
                source.ctx.mode = mode;
                source.ctx.currentPart = 9;
                source.images.BufferImage = Pattern(BufferImageSize, 1);
                source.images.UserImage = Pattern(UserImageSize, 2);
                source.images.KeyboardImage = Pattern(KeyboardImageSize, 3);
                Bytes file = BuildDataFile(source.images, source.ctx, kind);
                // An empty file means the kind has nothing built in this mode, so that case is
                // skipped.
                if (file.empty()) continue;  // nothing is edited of this kind in this mode
                const Bytes syx = DataFileToSyx(file, LayoutForKind(kind, source.ctx), DefaultDeviceId);

                Editor target;
                // The whole context is copied, so mode, model and current part 9 choose the same
                // places for the loaded blocks.
                target.ctx = source.ctx;
                const SyxLoadResult r = LoadSyxIntoEditor(target, syx);
                EXPECT_TRUE(r.problems.empty()) << r.summary();
                Bytes back = BuildDataFile(target.images, target.ctx, kind);
                Blank(file, kind);
                Blank(back, kind);
                ASSERT_EQ(back.size(), file.size());
                // EXPECT_TRUE on == prints only the expression on failure, not both large buffers.
                EXPECT_TRUE(back == file);
            }
        }
    }
}

TEST(Syx, APatchIsEveryBlockInRecordOrderAtItsAddresses) {
    EditContext ctx;
    ctx.mode = PatchMode;
    MemoryImages images;
    images.BufferImage = Pattern(BufferImageSize, 5);
    const Bytes file = BuildDataFile(images, ctx, FileKind::SinglePatch);
    // Bytes 6 to 9 of each message are the address, byte 2 is the device ID, and the data runs
    // from byte 10 to two bytes before the end. That is 12 bytes around the data, as the size
    // check below shows.
    const auto messages = DataFileToSyxMessages(file, LayoutForKind(FileKind::SinglePatch, ctx), 0x10);
    // common, MFX, chorus, reverb, tone mix table, 4 tones, 88 split keys
    ASSERT_EQ(messages.size(), 97u);
    const std::vector<std::pair<std::size_t, Address>> expected{
        {0, {0x1F, 0x00, 0x00, 0x00}}, {1, {0x1F, 0x00, 0x02, 0x00}}, {4, {0x1F, 0x00, 0x10, 0x00}},
        {5, {0x1F, 0x00, 0x20, 0x00}}, {8, {0x1F, 0x00, 0x26, 0x00}}, {9, {0x1F, 0x00, 0x30, 0x00}},
        {10, {0x1F, 0x00, 0x30, 0x20}}, {13, {0x1F, 0x00, 0x31, 0x00}}, {96, {0x1F, 0x00, 0x45, 0x60}},
    };
    // Only the listed indices are checked: the first of each block group and the last split key,
    // message 96.
    for (const auto& [i, a] : expected) {
        const Bytes& m = messages[i];
        EXPECT_EQ(Address({m[6], m[7], m[8], m[9]}), a) << i;
    }
    // The first tone's bytes travel unchanged.
    const Bytes& tone = messages[5];
    ASSERT_EQ(tone.size(), 137u + 12u);
    // The first tone starts at offset 400 of the single patch file.
    EXPECT_TRUE(std::equal(tone.begin() + 10, tone.end() - 2, file.begin() + 400));
    EXPECT_EQ(tone[2], 0x10);
}

TEST(Syx, KeyboardSetsGoToTheirPerformanceAddresses) {
    EditContext ctx;  // XV-88
    MemoryImages images;
    const auto perf = DataFileToSyxMessages(BuildDataFile(images, ctx, FileKind::SinglePerformance),
                                            LayoutForKind(FileKind::SinglePerformance, ctx), 0x10);
    // 4 + 16 + 32 performance blocks, keyboard block and 16 zones
    ASSERT_EQ(perf.size(), 4u + 16u + 32u + 17u);
    EXPECT_EQ(Address({perf[52][6], perf[52][7], perf[52][8], perf[52][9]}), (Address{0x10, 0x00, 0x40, 0x00}));
    EXPECT_EQ(Address({perf[68][6], perf[68][7], perf[68][8], perf[68][9]}), (Address{0x10, 0x00, 0x5F, 0x00}));
    const auto bank = DataFileToSyxMessages(BuildDataFile(images, ctx, FileKind::PerformanceBank),
                                            LayoutForKind(FileKind::PerformanceBank, ctx), 0x10);
    // In the bank, the last message is the last zone of the last performance.
    const Bytes& lastZone = bank.back();
    EXPECT_EQ(Address({lastZone[6], lastZone[7], lastZone[8], lastZone[9]}), (Address{0x20, 0x3F, 0x5F, 0x00}));
}

TEST(Syx, DamagedMessagesAreReportedAndTheRestLoaded) {
    // Six messages are joined and a stray 0x55 follows them: good, bad checksum (the byte before
    // F7 flipped), cut by four bytes, good, a request (RQ1) and a data byte of 0x90.
    const Bytes good1 = BuildDT1(0x10, {0x00, 0x00, 0x00, 0x00}, Pattern(30, 1));
    Bytes badSum = BuildDT1(0x10, {0x00, 0x00, 0x10, 0x00}, Pattern(12, 2));
    badSum[badSum.size() - 2] ^= 1;
    Bytes truncated = BuildDT1(0x10, {0x00, 0x00, 0x11, 0x00}, Pattern(12, 3));
    truncated.resize(truncated.size() - 4);
    const Bytes good2 = BuildDT1(0x10, {0x00, 0x00, 0x12, 0x00}, Pattern(12, 4));
    const Bytes rq1 = BuildRQ1(0x10, {0x00, 0x00, 0x00, 0x00}, SizeBytes(30));
    Bytes high = BuildDT1(0x10, {0x00, 0x00, 0x13, 0x00}, Pattern(12, 5));
    high[12] = 0x90;
    Bytes file;
    for (const Bytes* m : std::initializer_list<const Bytes*>{&good1, &badSum, &truncated, &good2, &rq1, &high}) file.insert(file.end(), m->begin(), m->end());
    file.push_back(0x55);
    Editor editor;
    const SyxLoadResult r = LoadSyxIntoEditor(editor, file);
    // Only the two good messages load. The second is still found after the cut message because
    // parsing picks up again at its start.
    EXPECT_EQ(r.loaded, 2);
    ASSERT_EQ(r.problems.size(), 5u);
    EXPECT_EQ(r.problems[0].reason, "bad checksum");
    EXPECT_EQ(r.problems[0].message, 2);
    EXPECT_EQ(r.problems[1].reason, "truncated message");
    EXPECT_EQ(r.problems[2].reason, "not a data set (DT1)");
    EXPECT_EQ(r.problems[3].reason, "data byte above 7F");
    // The fifth problem, after the four damaged messages, carries message number 0.
    EXPECT_EQ(r.problems[4].message, 0);
    // Addresses 00 00 10 00, 11 00 and 12 00 land 12 bytes apart from buffer offset 63, so the
    // second good message is at 63 + 24. The two damaged ones stay zero.
    const auto stored = [&](int offset, int n) {
        return Bytes(editor.images.BufferImage.begin() + offset, editor.images.BufferImage.begin() + offset + n);
    };
    EXPECT_EQ(stored(0, 30), Pattern(30, 1));
    EXPECT_EQ(stored(63 + 24, 12), Pattern(12, 4));
    EXPECT_EQ(stored(63, 12), Bytes(12, 0));
    EXPECT_EQ(stored(63 + 12, 12), Bytes(12, 0));
    EXPECT_NE(r.summary().find("2 messages loaded, 5 problems"), std::string::npos);
}

TEST(Syx, LoadDataFileTakesSyxByContentAndSaveBySuffix) {
    TempFolder dir;
    Editor editor;
    editor.ctx.mode = PatchMode;
    editor.images.BufferImage = Pattern(BufferImageSize, 8);
    // The suffix decides the format and its case does not matter: p.SYX is 2004 data bytes plus 12
    // for each of 97 messages (3168 bytes), and p.xvt is the plain 2004.
    ASSERT_EQ(WriteDataFile(editor, FileKind::SinglePatch, dir.file("p.SYX")), SaveOutcome::Written);
    ASSERT_EQ(WriteDataFile(editor, FileKind::SinglePatch, dir.file("p.xvt")), SaveOutcome::Written);
    EXPECT_EQ(dir.size("p.xvt"), 2004u);
    EXPECT_EQ(dir.size("p.SYX"), 2004u + 97u * 12u);
    // A single rhythm in patch mode has nothing to save, and no file is created.
    EXPECT_EQ(WriteDataFile(editor, FileKind::SingleRhythm, dir.file("r.xvr")), SaveOutcome::NothingToSave);
    EXPECT_FALSE(dir.exists("r.xvr"));

    Editor other;
    other.ctx.mode = PatchMode;
    std::string detail;
    // Named without the suffix: recognised by its first byte.
    std::filesystem::rename(dir.file("p.SYX"), dir.file("patchdump"));
    EXPECT_TRUE(LoadDataFile(other, dir.file("patchdump"), &detail));
    EXPECT_EQ(detail, "");
    EXPECT_TRUE(std::equal(other.images.BufferImage.begin() + 66156, other.images.BufferImage.begin() + 66156 + 2004,
                           editor.images.BufferImage.begin() + 66156));
}

// A damaged file is checked whole first: nothing of it is applied unless the
// user answers that its good messages should be.
TEST(Syx, APartlyDamagedFileIsAppliedOnlyWhenTheUserSaysSo) {
    TempFolder dir;
    // A 30-byte message (42 bytes with header) is followed by a fragment with no end, so the
    // broken message starts at byte 42.
    Bytes file = BuildDT1(0x10, {0x00, 0x00, 0x00, 0x00}, Pattern(30, 1));
    const Bytes broken{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x00};
    file.insert(file.end(), broken.begin(), broken.end());
    dir.write("part.syx", file);
    // With no ask callback nothing is applied. A callback is asked once, and only a Yes makes the
    // load return true.
    for (const int answer : {-1, 0, 1}) {  // no one to ask, No, Yes
        SCOPED_TRACE(answer);
        Editor editor;
        std::vector<std::string> questions;
        // The comma expression records the question and then returns the answer.
        if (answer >= 0) editor.ask = [&](const std::string& q) { return questions.push_back(q), answer == 1; };
        std::string detail;
        EXPECT_EQ(LoadDataFile(editor, dir.file("part.syx"), &detail), answer == 1);
        EXPECT_EQ(questions.size(), answer >= 0 ? 1u : 0u);
        if (answer >= 0) {
            EXPECT_NE(questions[0].find("Load the 1 good message anyway?"), std::string::npos) << questions[0];
        }
        // Byte 29, the last data byte of the good message, shows whether anything was applied. The
        // refused cases end their report with "Nothing was loaded."
        if (answer == 1) {
            EXPECT_EQ(detail, "1 message loaded, 1 problem\nmessage 2 at byte 42: truncated message");
            EXPECT_EQ(editor.images.BufferImage[29], Pattern(30, 1)[29]);
        } else {
            EXPECT_EQ(detail, "1 message loaded, 1 problem\nmessage 2 at byte 42: truncated message\nNothing was loaded.");
            EXPECT_EQ(editor.images.BufferImage[29], 0);
        }
    }
}

// A file may come from an instrument set to any device ID; messages of other
// makers or models are dropped and named in the report.
TEST(Syx, AnyDeviceIdLoadsAndForeignMessagesAreReported) {
    // Device IDs 11 and 7F load into an editor set to 10. A changed maker byte (index 1) or model
    // byte (index 4) makes a message foreign.
    const Bytes device11 = BuildDT1(0x11, {0x00, 0x00, 0x10, 0x00}, Pattern(12, 1));
    const Bytes device7F = BuildDT1(0x7F, {0x00, 0x00, 0x11, 0x00}, Pattern(12, 2));
    Bytes otherMaker = BuildDT1(0x10, {0x00, 0x00, 0x12, 0x00}, Pattern(12, 3));
    otherMaker[1] = 0x43;
    Bytes otherModel = BuildDT1(0x10, {0x00, 0x00, 0x13, 0x00}, Pattern(12, 4));
    otherModel[4] = 0x6A;
    Bytes file;
    // Each message is 24 bytes (12 data plus 12), so message 2 starts at byte 24 and message 4 at
    // byte 72.
    for (const Bytes* m : std::initializer_list<const Bytes*>{&device11, &otherMaker, &device7F, &otherModel}) file.insert(file.end(), m->begin(), m->end());
    TempFolder dir;
    dir.write("mixed.syx", file);
    Editor editor;  // device ID 10
    editor.ask = [](const std::string&) { return true; };
    std::string detail;
    EXPECT_TRUE(LoadDataFile(editor, dir.file("mixed.syx"), &detail));
    EXPECT_EQ(detail, "2 messages loaded, 2 problems\nmessage 2 at byte 24: from another maker\n"
                      "message 4 at byte 72: for another model");
    // Only scale tune blocks 0 and 1, from the two accepted messages, hold data.
    EXPECT_EQ(editor.images.FetchBlock(Area::System, 0, block::ScaleTune, 0, 0, 12), Pattern(12, 1));
    EXPECT_EQ(editor.images.FetchBlock(Area::System, 0, block::ScaleTune, 1, 0, 12), Pattern(12, 2));
    EXPECT_EQ(editor.images.FetchBlock(Area::System, 0, block::ScaleTune, 2, 0, 12), Bytes(12, 0));
    EXPECT_EQ(editor.images.FetchBlock(Area::System, 0, block::ScaleTune, 3, 0, 12), Bytes(12, 0));
}

// Each bad input returns false with a non-empty detail and leaves all three images as they were.
// The inputs are an empty file, one byte short of 2004, three SysEx bytes, a byte above 0x7F, a
// folder and a missing file.
TEST(Syx, BadFilesLoadNothing) {
    TempFolder dir;
    dir.write("empty.xvt", Bytes{});
    dir.write("short.xvt", Pattern(2003, 1));
    dir.write("junk.syx", Bytes{0xF0, 0x41, 0x10});
    // The length of a single patch, but bytes no data file holds.
    Bytes high = Pattern(2004, 2);
    high[1000] = 0x80;
    dir.write("high.xvt", high);
    std::filesystem::create_directory(dir.file("folder.xvt"));
    for (const char* name : {"empty.xvt", "short.xvt", "junk.syx", "high.xvt", "folder.xvt", "missing.xvt"}) {
        Editor editor;
        editor.ctx.mode = PatchMode;
        const MemoryImages before = editor.images;
        std::string detail;
        EXPECT_FALSE(LoadDataFile(editor, dir.file(name), &detail)) << name;
        EXPECT_FALSE(detail.empty()) << name;
        EXPECT_TRUE(editor.images.BufferImage == before.BufferImage) << name;
        EXPECT_TRUE(editor.images.UserImage == before.UserImage) << name;
        EXPECT_TRUE(editor.images.KeyboardImage == before.KeyboardImage) << name;
    }
}

// What a load reports, per kind and mode: what it held in words, and how it
// can go to the instrument; a stored block is shown where it shows.
TEST(LoadReport, SaysWhatWasLoadedAndHowItCanBeSent) {
    TempFolder dir;
    // A 2004-byte single patch whose first 12 bytes are the name, padded with spaces.
    Bytes patch(2004, 0);
    const std::string name = "LoadTest    ";
    std::copy(name.begin(), name.end(), patch.begin());
    dir.write("p.xvt", patch);
    dir.write("r.xbr", Bytes(69128, 0));
    dir.write("b.xb8", Bytes(638467, 0));
    dir.write("s.syx", BuildDT1(0x10, {0x00, 0x00, 0x00, 0x00}, Bytes(30, 3)));
    const struct {
        const char* file;
        int mode;
        const char* what;
        LoadedSend route;
        bool storedNowhere;
    } cases[] = {
        {"p.xvt", PatchMode, "Single Patch \"LoadTest\"", LoadedSend::Direct, false},
        {"p.xvt", PerformanceMode, "Single Patch \"LoadTest\"", LoadedSend::Direct, false},
        {"p.xvt", RhythmMode, "Single Patch, not stored: rhythm mode edits no patch", LoadedSend::None, true},
        {"r.xbr", PatchMode, "Rhythm Bank", LoadedSend::TransmitChoice, false},
        {"b.xb8", PatchMode, "XV Buffer", LoadedSend::None, false},  // only performance mode transmits the buffer
        {"b.xb8", PerformanceMode, "XV Buffer", LoadedSend::TransmitChoice, false},
        {"s.syx", PatchMode, "1 message", LoadedSend::None, false},
    };
    // For each file and mode: the load succeeds, describes itself in words, says whether anything
    // was stored, and yields the expected send route. A buffer transmits only in performance mode,
    // and a patch in rhythm mode is not stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " mode " + std::to_string(c.mode));
        Editor editor;
        editor.ctx.mode = c.mode;
        const LoadedData loaded = LoadData(editor, dir.file(c.file));
        EXPECT_TRUE(loaded.loaded);
        EXPECT_EQ(loaded.what, c.what);
        EXPECT_EQ(loaded.storedNowhere, c.storedNowhere);
        EXPECT_EQ(SendRouteOf(editor, loaded), c.route);
    }
    EXPECT_EQ(TransmitChoiceOf(FileKind::RhythmBank), ReceiveRhythmBank);
    EXPECT_EQ(TransmitChoiceOf(FileKind::AllUserData), ReceiveAllUser);

    // Loaded in patch mode: the name shows where the mode patch's name shows; sending it sends the patch.
    struct Names : ViewListener {
        std::vector<std::string> shown;
        void parameterShown(const ParamShown& s) override {
            // Only the text shown for offset 0 of the mode patch's common block is kept, which is
            // where the name shows.
            if (s.ref == BlockRef{Area::PatchSlot, ModeSlot, block::Common, 0} && s.offset == 0) shown.emplace_back(s.text);
        }
    } names;
    Editor editor;
    editor.ctx.mode = PatchMode;
    editor.events.add(&names);
    std::vector<Bytes> sent;
    editor.link.onSent = [&](const Bytes& m) { sent.push_back(m); };
    ASSERT_TRUE(LoadData(editor, dir.file("p.xvt")).loaded);
    // Loading shows the padded name once and sends nothing. Sending happens only through
    // SendLoadedRecord.
    EXPECT_EQ(names.shown, std::vector<std::string>{name});
    EXPECT_TRUE(sent.empty());
    SendLoadedRecord(editor, FileKind::SinglePatch);
    // The send covers nine blocks, not the 97 messages of the patch's SysEx file. The first goes
    // to 1F 00 00 00.
    ASSERT_EQ(sent.size(), 9u);  // common, three effects, tone mix table, four tones
    EXPECT_EQ(AddressText({sent[0][6], sent[0][7], sent[0][8], sent[0][9]}), "1F 00 00 00");
    editor.events.remove(&names);
}

}  // namespace
}  // namespace melkora
