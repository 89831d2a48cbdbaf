#include <gtest/gtest.h>

#include <random>

#include "device_link/sysex.h"
#include "memory/data_file_ops.h"
#include "shell/editor.h"
#include "shell/panel_edits.h"

using namespace melkora;

namespace {

struct Seen : ViewListener {
    std::vector<ParamShown> shown;
    std::vector<std::string> numbers, lines;
    void parameterShown(const ParamShown& s) override { shown.push_back(s); }
    void perfNumberShown(const std::string& number, const std::string&) override { numbers.push_back(number); }
    void messageLine(const std::string& text) override { lines.push_back(text); }
};

struct PanelEdit : ::testing::Test {
    Editor ed;
    Seen seen;
    std::vector<Bytes> sent;
    void SetUp() override {
        ed.events.add(&seen);
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    void TearDown() override { ed.events.remove(&seen); }
    int buffer(int at) const { return ed.images.byteAt(ImageId::Buffer, at); }
    // The queued text of a panel edit: address and data as the instrument sends them.
    static Bytes Queued(Address a, Bytes data) {
        const Bytes m = BuildDT1(DefaultDeviceId, a, data);
        return Bytes(m.begin() + 6, m.end());
    }
    std::vector<PanelOutcome> apply(Address a, Bytes data) { return ApplyParameter(ed, Queued(a, data)); }
    // Through the dispatcher and its timer, as from the wire.
    void arrive(Address a, Bytes data) { ed.dispatcher.DispatchIncoming(BuildDT1(DefaultDeviceId, a, data)); }
};

}  // namespace

// The cutoff of tone 2 of part 5's patch: shown when that part and tone are
// being edited, otherwise only stored; never sent back.
TEST_F(PanelEdit, CurrentToneIsAppliedOtherwiseStored) {
    ed.ctx.mode = PerformanceMode;
    ed.ctx.currentPart = 4;
    ed.ctx.currentTone = 1;
    auto out = apply({0x12, 0x00, 0x22, 0x49}, {100});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, PanelOutcome::Applied);
    EXPECT_EQ(out[0].position, 10654);
    EXPECT_EQ(buffer(10654), 100);
    ASSERT_FALSE(seen.shown.empty());
    EXPECT_EQ(seen.shown.back().ref, (BlockRef{Area::PatchSlot, 4, block::Tone, 1}));
    EXPECT_EQ(seen.shown.back().offset, 0x49);
    EXPECT_EQ(seen.shown.back().value, 100);
    EXPECT_TRUE(seen.shown.back().displaying);

    seen.shown.clear();
    ed.ctx.currentPart = 2;
    out = apply({0x12, 0x00, 0x22, 0x49}, {0x40});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, PanelOutcome::Stored);
    EXPECT_EQ(buffer(10654), 0x40);
    EXPECT_TRUE(seen.shown.empty());
    EXPECT_TRUE(sent.empty());
}

// Where each message lands in the buffer image, and whether it is applied.
TEST_F(PanelEdit, AddressesLandInTheirOwnBlock) {
    struct Case {
        int mode, part, tone;
        Address address;
        Bytes data;
        int position;
        PanelOutcome::Kind kind;
    } cases[] = {
        // Part 6's patch common, never its rhythm set.
        {PerformanceMode, 0, 0, {0x12, 0x20, 0x00, 0x0C}, {5}, 12060, PanelOutcome::Stored},
        // A nibble pair of a tone that is not current.
        {PatchMode, 0, 0, {0x1F, 0x00, 0x24, 0x6E}, {8, 5}, 66940, PanelOutcome::Stored},
        // Tone offsets from 128 on carry into the next address byte.
        {PatchMode, 0, 1, {0x1F, 0x00, 0x21, 0x05}, {0x50}, 66689, PanelOutcome::Stored},
        // The last MFX parameter, past offset 128.
        {PatchMode, 0, 0, {0x1F, 0x00, 0x03, 0x0D}, {8, 0, 2, 0}, 66376, PanelOutcome::Applied},
        // Part 6's patch chorus in patch mode: its own block, not the mode patch's.
        {PatchMode, 0, 0, {0x12, 0x20, 0x04, 0x01}, {0x33}, 12273, PanelOutcome::Stored},
    };
    for (const Case& c : cases) {
        ed.ctx.mode = c.mode;
        ed.ctx.currentPart = c.part;
        ed.ctx.currentTone = c.tone;
        const Bytes before = ed.images.image(ImageId::Buffer);
        const auto out = apply(c.address, c.data);
        ASSERT_FALSE(out.empty()) << c.position;
        EXPECT_EQ(out[0].position, c.position);
        EXPECT_EQ(out[0].kind, c.kind) << c.position;
        const Bytes& after = ed.images.image(ImageId::Buffer);
        for (std::size_t i = 0; i < after.size(); ++i) {
            const bool inMessage = static_cast<int>(i) >= c.position && static_cast<int>(i) < c.position + int(c.data.size());
            if (inMessage) EXPECT_EQ(after[i], c.data[i - c.position]) << c.position;
            else if (after[i] != before[i]) ADD_FAILURE() << "byte " << i << " changed by the message at " << c.position;
        }
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(PanelEdit, SystemMessages) {
    ed.ctx.mode = PatchMode;
    ed.images.setByte(ImageId::Buffer, 0, 1);
    auto out = apply({0, 0, 0, 0}, {0});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, PanelOutcome::Applied);
    EXPECT_EQ(buffer(0), 0);

    // A performance select in patch mode: performance mode first, then the number.
    out = apply({0, 0, 0, 0x0E}, {0x55, 0x40, 0x03});
    EXPECT_EQ(ed.ctx.mode, PerformanceMode);
    EXPECT_EQ(out.front().kind, PanelOutcome::ModeChange);
    ASSERT_FALSE(seen.numbers.empty());
    EXPECT_EQ(seen.numbers.back(), "PR-A: 004");
    EXPECT_EQ(buffer(14), 0x55);
    EXPECT_EQ(buffer(15), 0x40);
    EXPECT_EQ(buffer(16), 0x03);

    // A master switch inverts the stored one whatever it carries.
    ed.images.setByte(ImageId::Buffer, 10, 1);
    apply({0, 0, 0, 0x0A}, {1});
    EXPECT_EQ(buffer(10), 0);
    apply({0, 0, 0, 0x0A}, {1});
    EXPECT_EQ(buffer(10), 1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(seen.lines.back(), " Syx: 0,0,0,A,1,75,F7,");
}

TEST_F(PanelEdit, ReceivedKeyRangeIsKeptPastTheOtherLimit) {
    const int part = 447 + 525 + 33 * 3;
    ed.images.setByte(ImageId::Buffer, part + 24, 40);
    apply({0x10, 0x00, 0x23, 0x17}, {60});
    EXPECT_EQ(buffer(part + 23), 60);
    EXPECT_TRUE(sent.empty());
}

// Queued parameters are applied oldest first in one pass, before a whole
// block that arrives after them.
TEST_F(PanelEdit, QueueKeepsArrivalOrder) {
    for (int v = 0; v < 128; ++v) arrive({0x00, 0x00, 0x00, 0x06}, {static_cast<std::uint8_t>(v)});
    EXPECT_EQ(ed.dispatcher.parameterQueue.size(), 128u);
    ed.manualScheduler.advance(1);
    EXPECT_TRUE(ed.dispatcher.parameterQueue.empty());
    EXPECT_EQ(buffer(6), 127);

    arrive({0x00, 0x00, 0x00, 0x06}, {5});
    Bytes common(30, 0);
    common[6] = 99;
    arrive({0, 0, 0, 0}, common);
    EXPECT_TRUE(ed.dispatcher.parameterQueue.empty());
    EXPECT_EQ(buffer(6), 99);
    EXPECT_TRUE(sent.empty());
}

// Whatever the queue holds: no crash, nothing sent, nothing written outside
// the block the address names.
TEST_F(PanelEdit, FuzzedTextsStayInTheirBlock) {
    std::mt19937 random(7);
    const std::uint8_t firsts[] = {0x00, 0x10, 0x11, 0x12, 0x18, 0x1F, 0x20, 0x7F};
    for (int round = 0; round < 3000; ++round) {
        Bytes q;
        q.push_back(firsts[random() % std::size(firsts)]);
        for (int i = 0; i < 3; ++i) q.push_back(static_cast<std::uint8_t>(random() % 128));
        const int length = static_cast<int>(random() % 20);
        for (int i = 0; i < length; ++i) q.push_back(static_cast<std::uint8_t>(random() % 128));
        q.push_back(0);
        q.push_back(0xF7);
        ed.ctx.mode = 1 + static_cast<int>(random() % 3);
        ed.ctx.currentPart = static_cast<int>(random() % 32);
        ed.ctx.currentTone = static_cast<int>(random() % 4);
        const Bytes before = ed.images.image(ImageId::Buffer);
        ApplyParameter(ed, q);
        const auto where = DecodeAddress({q[0], q[1], q[2], q[3]});
        const Bytes& after = ed.images.image(ImageId::Buffer);
        int first = 0, last = -1;
        if (where) {
            first = MemoryImages::ImageOffset(where->ref.area, where->ref.selector, where->ref.block, where->ref.index);
            last = first + where->size - 1;
        }
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i] && (static_cast<int>(i) < first || static_cast<int>(i) > last))
                FAIL() << "round " << round << ": byte " << i << " outside the addressed block";
    }
    EXPECT_TRUE(sent.empty());
}

// In a .syx file single parameters take effect in file order among the
// blocks; one that applies nowhere is reported and not counted.
TEST_F(PanelEdit, SyxFileAppliesParametersInFileOrder) {
    Bytes common(30, 0);
    common[6] = 99;
    const Bytes block = BuildDT1(DefaultDeviceId, {0, 0, 0, 0}, common);
    const Bytes parameter = BuildDT1(DefaultDeviceId, {0, 0, 0, 6}, Bytes{42});
    const Bytes nowhere = BuildDT1(DefaultDeviceId, {0x1F, 0x00, 0x7E, 0x00}, Bytes{1});  // no block there
    for (const bool parameterFirst : {true, false}) {
        Bytes file = parameterFirst ? parameter : block;
        const Bytes& second = parameterFirst ? block : parameter;
        file.insert(file.end(), second.begin(), second.end());
        const SyxLoadResult r = LoadSyxIntoEditor(ed, file);
        EXPECT_EQ(r.loaded, 2);
        EXPECT_EQ(buffer(6), parameterFirst ? 99 : 42);
    }
    Bytes file = parameter;
    file.insert(file.end(), nowhere.begin(), nowhere.end());
    const SyxLoadResult r = LoadSyxIntoEditor(ed, file);
    EXPECT_EQ(r.loaded, 1);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].text(), "message 2 at byte " + std::to_string(parameter.size()) +
                                        ": parameter applies nowhere, skipped");
    EXPECT_TRUE(sent.empty());
}
