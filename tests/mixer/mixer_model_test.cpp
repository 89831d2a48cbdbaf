#include <gtest/gtest.h>

#include <set>

#include "device_link/sysex.h"
#include "mixer/mixer_model.h"
#include "shell/editor.h"

using namespace melkora;

namespace {

// Tone offsets of the mixer rows named here.
constexpr int ToneLevel = 0, DelayTime = 10, OutputAssign = 17, WaveFxmDepth = 55, TvfCutoff = 73, Lfo1Rate = 110;

struct MixerTest : ::testing::Test {
    Editor ed;
    Mixer mixer{ed};
    std::vector<Bytes> sent;
    void SetUp() override { ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); }; }

    static int RowOf(MixerStrip s, std::string_view name) {
        const auto rows = MixerRows(s);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name) return static_cast<int>(i);
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
    void storeTone(int slot, int tone, int offset, std::initializer_list<std::uint8_t> bytes) {
        ed.images.StoreBlock(Area::PatchSlot, slot, block::Tone, tone, offset, std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
    }
    void storePart(int part, int offset, std::initializer_list<std::uint8_t> bytes) {
        ed.images.StoreBlock(Area::TempPerformance, 0, block::Part, part, offset, std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
    }
    std::array<int, 4> toneValues() const {
        const auto& v = mixer.strip(MixerStrip::Tone).values;
        return {v[0], v[1], v[2], v[3]};
    }
    int toneByte(int slot, int tone, int offset) const {
        return ed.images.FetchByte(Area::PatchSlot, slot, block::Tone, tone, offset);
    }
};

}  // namespace

TEST(MixerRowsTable, RowsNamesAndRangesComeFromTheTables) {
    Editor ed;
    EXPECT_EQ(MixerRows(MixerStrip::Performance).size(), 26u);
    EXPECT_EQ(MixerRows(MixerStrip::Tone).size(), 121u);
    EXPECT_EQ(MixerRows(MixerStrip::Rhythm).size(), 16u);
    std::set<int> perfOffsets;
    for (const MixerRow& r : MixerRows(MixerStrip::Performance)) {
        perfOffsets.insert(r.offset);
        EXPECT_EQ(r.name, PartParamName(r.offset));
        EXPECT_FALSE(r.name.empty()) << r.offset;
    }
    EXPECT_EQ(perfOffsets.count(16) + perfOffsets.count(4) + perfOffsets.count(2), 0u);

    struct Case {
        MixerStrip strip;
        const char* name;
        int offset, lo, hi, ticks;
    };
    const Case cases[] = {
        {MixerStrip::Tone, "Level", ToneLevel, 0, 127, 11},
        {MixerStrip::Tone, "Coarse Tune", 1, 16, 112, 11},
        {MixerStrip::Tone, "Envelope Mode", 8, 0, 1, 2},
        {MixerStrip::Tone, "Delay Mode", 9, 0, 3, 4},
        {MixerStrip::Tone, "Delay Time", DelayTime, 0, 149, 11},
        {MixerStrip::Tone, "Redumper Sw.", 22, 0, 1, 2},
        {MixerStrip::Tone, "Cont. 4 Sw. 4", 38, 0, 2, 3},
        {MixerStrip::Tone, "Output Assign", OutputAssign, 0, 6, 7},  // XV-88: MFX, two effect outputs, OUT 1..4
        {MixerStrip::Tone, "Wave FXM Depth", WaveFxmDepth, 0, 4, 5},
        {MixerStrip::Tone, "LFO2 Pan Depth", 136, 1, 127, 11},
        {MixerStrip::Rhythm, "Wave Switch", 0, 0, 1, 2},
        {MixerStrip::Rhythm, "Level", 24, 0, 127, 11},
        {MixerStrip::Rhythm, "Fine Tune", 20, 14, 114, 11},
        {MixerStrip::Rhythm, "FXM Depth", 17, 0, 16, 11},
        {MixerStrip::Rhythm, "Alternate Pan Sw.", 23, 0, 2, 3},
        {MixerStrip::Rhythm, "Vel Range Lower", 25, 1, 127, 11},
        {MixerStrip::Performance, PartParamName(15).data(), 15, PartParamMin(15), PartParamMax(15, ed.listSource), PartParamTicks(15)},
    };
    for (const Case& c : cases) {
        const int row = MixerTest::RowOf(c.strip, c.name);
        EXPECT_EQ(MixerRows(c.strip)[row].offset, c.offset) << c.name;
        const MixerRange r = MixerRowRange(c.strip, row, ed);
        EXPECT_EQ(r.lo, c.lo) << c.name;
        EXPECT_EQ(r.hi, c.hi) << c.name;
        EXPECT_EQ(r.ticks, c.ticks) << c.name;
    }
}

// The output assign offers only the outputs the model has.
TEST(MixerRowsTable, OutputAssignFollowsTheModel) {
    Editor ed;
    const int row = MixerTest::RowOf(MixerStrip::Tone, "Output Assign");
    for (const auto& [model, hi] : {std::pair{"XV-88", 6}, std::pair{"XV-3080", 9}}) {
        ed.lists.rebuildOutputAssignList(model);
        EXPECT_EQ(MixerRowRange(MixerStrip::Tone, row, ed).hi, hi) << model;
        EXPECT_EQ(ed.lists.OutputAssignList[hi + 1], "TONE") << model;
    }
}

// Choosing any row of any strip shows the stored values and leaves the images
// as they were: nothing stored, nothing sent, also where a stored byte lies
// outside the slider's range.
TEST_F(MixerTest, ChoosingRowsSendsNothingAndStoresNothing) {
    for (Bytes* image : {&ed.images.BufferImage, &ed.images.UserImage})
        for (std::size_t i = 0; i < image->size(); ++i) (*image)[i] = static_cast<std::uint8_t>((i * 7 + i / 131) % 128);
    storePart(3, perf_part::OutputAssign, {13});  // "PTCH"
    storePart(5, perf_part::PortamentoTime, {0x07, 0x0E});
    const MemoryImages before = ed.images;
    for (int mode : {PerformanceMode, PatchMode, RhythmMode}) {
        ed.ctx.mode = mode;
        for (int si = 0; si < MixerStripCount; ++si) {
            const auto s = static_cast<MixerStrip>(si);
            for (int row = 0; row < static_cast<int>(MixerRows(s).size()); ++row) mixer.chooseRow(s, row);
        }
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ed.images.BufferImage, before.BufferImage);
    EXPECT_EQ(ed.images.UserImage, before.UserImage);

    mixer.chooseRow(MixerStrip::Performance, RowOf(MixerStrip::Performance, PartParamName(perf_part::OutputAssign)));
    const auto& perf = mixer.strip(MixerStrip::Performance);
    EXPECT_EQ(perf.texts[3], "PTCH");
    EXPECT_EQ(perf.values[3], perf.range.hi);
    mixer.chooseRow(MixerStrip::Performance, RowOf(MixerStrip::Performance, PartParamName(perf_part::PortamentoTime)));
    EXPECT_EQ(perf.values[5], 16 * 7 + 14);
    EXPECT_EQ(ed.images.BufferImage, before.BufferImage);
}

// Nibble pairs read as one value; each tone of the patch the mode edits.
TEST_F(MixerTest, ToneRowsReadThePatchTheModeEdits) {
    storeTone(ModeSlot, 2, DelayTime, {0x08, 0x03});
    storeTone(ModeSlot, 1, Lfo1Rate, {0x09, 0x05});
    storeTone(4, 0, ToneLevel, {77});
    ed.ctx.mode = PatchMode;
    mixer.chooseRow(MixerStrip::Tone, RowOf(MixerStrip::Tone, "Delay Time"));
    EXPECT_EQ(toneValues()[2], 0x83);
    mixer.chooseRow(MixerStrip::Tone, RowOf(MixerStrip::Tone, "LFO1 Rate"));
    EXPECT_EQ(toneValues()[1], 149);  // 0x95 lies past the slider's end
    EXPECT_FALSE(mixer.strip(MixerStrip::Tone).texts[1].empty());
    ed.ctx.mode = PerformanceMode;
    ed.ctx.currentPart = 4;
    mixer.chooseRow(MixerStrip::Tone, RowOf(MixerStrip::Tone, "Level"));
    EXPECT_EQ(toneValues()[0], 77);
    EXPECT_EQ(mixer.strip(MixerStrip::Tone).texts[0], "77");
}

// The master moves the four relative to where they stood when it was
// pressed, each held to the range; a slider that changes sends once.
TEST_F(MixerTest, MasterMovesTheFourRelativeToTheRememberedValues) {
    ed.ctx.mode = PatchMode;
    const int levels[4] = {10, 60, 125, 127};
    for (int t = 0; t < 4; ++t) storeTone(ModeSlot, t, ToneLevel, {static_cast<std::uint8_t>(levels[t])});
    mixer.chooseRow(MixerStrip::Tone, RowOf(MixerStrip::Tone, "Level"));
    ASSERT_EQ(mixer.strip(MixerStrip::Tone).master, 64);

    struct Step {
        int master;
        std::array<int, 4> values;
        std::size_t messages;
    };
    mixer.pressMaster(MixerStrip::Tone);
    for (const Step& step : {Step{70, {16, 66, 127, 127}, 3}, Step{64, {10, 60, 125, 127}, 3}}) {
        sent.clear();
        mixer.moveMaster(MixerStrip::Tone, step.master);
        EXPECT_EQ(toneValues(), step.values) << step.master;
        EXPECT_EQ(sent.size(), step.messages) << step.master;
        for (int t = 0; t < 4; ++t) EXPECT_EQ(toneByte(ModeSlot, t, ToneLevel), step.values[t]);
    }

    // Right button at 100: all four take it, each changed one sends.
    mixer.moveMaster(MixerStrip::Tone, 100);
    mixer.pressMaster(MixerStrip::Tone);
    storeTone(ModeSlot, 3, ToneLevel, {100});
    mixer.reread(MixerStrip::Tone);
    sent.clear();
    ASSERT_EQ(mixer.strip(MixerStrip::Tone).master, 100);
    mixer.masterToAll(MixerStrip::Tone);
    EXPECT_EQ(toneValues(), (std::array<int, 4>{100, 100, 100, 100}));
    EXPECT_EQ(sent.size(), 3u);
}

// A press remembers the sliders as they stand now: after another row was
// chosen the master starts from that row's values.
TEST_F(MixerTest, MasterRemembersAfterARowChoice) {
    ed.ctx.mode = PatchMode;
    for (int t = 0; t < 4; ++t) {
        storeTone(ModeSlot, t, ToneLevel, {20});
        storeTone(ModeSlot, t, TvfCutoff, {static_cast<std::uint8_t>(100 + t)});
    }
    mixer.chooseRow(MixerStrip::Tone, RowOf(MixerStrip::Tone, "Level"));
    mixer.pressMaster(MixerStrip::Tone);
    mixer.moveMaster(MixerStrip::Tone, 66);
    mixer.chooseRow(MixerStrip::Tone, RowOf(MixerStrip::Tone, "TVF Cutoff Freq"));
    mixer.moveMaster(MixerStrip::Tone, 66);  // a key step, no press on the master
    EXPECT_EQ(toneValues(), (std::array<int, 4>{102, 103, 104, 105}));
    EXPECT_EQ(toneByte(ModeSlot, 0, ToneLevel), 22);
}

// Mirrors move the value label, and the slider unless the user is moving it.
TEST_F(MixerTest, MirrorsSpareTheSliderBeingMoved) {
    ed.ctx.mode = PatchMode;
    mixer.chooseRow(MixerStrip::Tone, RowOf(MixerStrip::Tone, "Level"));
    mixer.setUserMoving(MixerStrip::Tone, 1);
    for (int t : {1, 2}) ed.patch.SetToneParam(t, ToneLevel, 90);
    const auto& strip = mixer.strip(MixerStrip::Tone);
    EXPECT_EQ(strip.texts[1], "90");
    EXPECT_EQ(strip.values[1], 0);
    EXPECT_EQ(strip.texts[2], "90");
    EXPECT_EQ(strip.values[2], 90);
    mixer.setUserMoving(MixerStrip::Tone, -1);
}

// A strip shows its record again when it is shown again or its record
// changes: patch -> performance -> patch shows the mode patch's values, a
// new rhythm key its own, a received block its new bytes.
TEST_F(MixerTest, RereadsWhenItsRecordChanges) {
    storeTone(ModeSlot, 0, ToneLevel, {33});
    ed.ctx.mode = PatchMode;
    mixer.chooseRow(MixerStrip::Tone, RowOf(MixerStrip::Tone, "Level"));
    ed.ctx.mode = PerformanceMode;
    ed.ctx.currentPart = 2;
    mixer.refresh();
    ed.patch.SetToneParam(0, ToneLevel, 44);  // part 3's patch, followed by the strip
    EXPECT_EQ(mixer.strip(MixerStrip::Tone).values[0], 44);
    ed.ctx.mode = PatchMode;
    mixer.refresh();
    EXPECT_EQ(mixer.strip(MixerStrip::Tone).values[0], 33);

    ed.ctx.mode = RhythmMode;
    const int pan = 33 + 21;
    ed.images.StoreBlock(Area::RhythmSlot, ModeSlot, block::Key, 5, pan, std::vector<std::uint8_t>{20});
    ed.images.StoreBlock(Area::RhythmSlot, ModeSlot, block::Key, 6, pan, std::vector<std::uint8_t>{90});
    ed.ctx.currentKey = 5;
    mixer.chooseRow(MixerStrip::Rhythm, RowOf(MixerStrip::Rhythm, "Pan"));
    EXPECT_EQ(mixer.strip(MixerStrip::Rhythm).values[0], 20);
    ed.ctx.currentKey = 6;
    ed.events.editPositionChanged();
    EXPECT_EQ(mixer.strip(MixerStrip::Rhythm).values[0], 90);
    ed.images.StoreBlock(Area::RhythmSlot, ModeSlot, block::Key, 6, pan, std::vector<std::uint8_t>{100});
    ed.events.blockRefreshed({Area::RhythmSlot, ModeSlot, block::Key, 6});
    EXPECT_EQ(mixer.strip(MixerStrip::Rhythm).values[0], 100);
    EXPECT_EQ(sent.size(), 1u);  // the one tone edit above
}

// User moves go through each family's operation and send one message.
TEST_F(MixerTest, MovesApplyThroughTheFamilies) {
    ed.ctx.mode = RhythmMode;
    ed.ctx.currentKey = 10;
    mixer.chooseRow(MixerStrip::Rhythm, RowOf(MixerStrip::Rhythm, "Pan"));
    mixer.move(MixerStrip::Rhythm, 2, 30);
    EXPECT_EQ(ed.images.FetchByte(Area::RhythmSlot, ModeSlot, block::Key, 10, 33 + 29 * 2 + 21), 30);
    ed.ctx.mode = PerformanceMode;
    mixer.chooseRow(MixerStrip::Performance, RowOf(MixerStrip::Performance, PartParamName(perf_part::PortamentoTime)));
    mixer.move(MixerStrip::Performance, 7, 0x5A);
    EXPECT_EQ(ed.images.FetchByte(Area::TempPerformance, 0, block::Part, 7, 15), 5);
    EXPECT_EQ(ed.images.FetchByte(Area::TempPerformance, 0, block::Part, 7, 16), 0x0A);
    ASSERT_EQ(sent.size(), 2u);
    // A lower key limit above the upper one is refused; the slider goes back.
    storePart(1, perf_part::KeyUpper, {60});
    mixer.chooseRow(MixerStrip::Performance, RowOf(MixerStrip::Performance, PartParamName(perf_part::KeyLower)));
    mixer.move(MixerStrip::Performance, 1, 70);
    EXPECT_EQ(mixer.strip(MixerStrip::Performance).values[1], 0);
    EXPECT_EQ(sent.size(), 2u);
}

// Through the editor's MIDI ports to the virtual instrument: the master
// raises the four cutoffs of the patch-mode patch on the instrument.
TEST(MixerInstrument, MasterRaisesTheInstrumentsFourCutoffs) {
    Editor ed;
    ed.midi.Load();
    ASSERT_TRUE(ed.midi.MidiOutX.isOpen());
    auto run = [&ed] {
        while (ed.uiQueue.runPending() > 0) {
        }
    };
    run();
    const std::uint8_t cutoffs[4] = {50, 60, 70, 120};
    for (int t = 0; t < 4; ++t)
        for (MemoryImages* images : {&ed.images, &ed.virtualXV.memory})
            images->StoreBlock(Area::PatchSlot, ModeSlot, block::Tone, t, TvfCutoff, std::span(&cutoffs[t], 1));
    ed.ctx.mode = PatchMode;
    Mixer mixer(ed);
    mixer.chooseRow(MixerStrip::Tone, MixerTest::RowOf(MixerStrip::Tone, "TVF Cutoff Freq"));
    mixer.pressMaster(MixerStrip::Tone);
    mixer.moveMaster(MixerStrip::Tone, mixer.strip(MixerStrip::Tone).master + 10);
    run();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(ed.virtualXV.memory.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, t, TvfCutoff),
                  std::min(127, cutoffs[t] + 10))
            << "tone " << t + 1;
}
