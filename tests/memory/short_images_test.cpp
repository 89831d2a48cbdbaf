// Images read from empty or short files: every request chain, the copy,
// write and effect-load states, and the receivers run to their end without
// reading or writing past the end of an image, and no image changes length.
#include <gtest/gtest.h>

#include <functional>

#include "memory/startup.h"
#include "responder.h"
#include "temp_folder.h"

using namespace melkora;
using melkora::testing::Responder;
using melkora::testing::TempFolder;

namespace {

// One test case: the byte lengths of the buffer, user and keyboard image files written before
// start-up. Its name goes to SCOPED_TRACE so that a failure names the case.
struct ImageLengths {
    const char* name;
    std::size_t buffer, user, keyboard;
};

// Lengths that end nowhere, at the start of a record, inside the part
// blocks the bulk chain reads bank selects from, and inside common blocks.
constexpr ImageLengths Lengths[] = {
    {"empty", 0, 0, 0},
    {"one byte", 1, 1, 1},
    {"inside the system record", 100, 100, 100},
    {"temporary performance parts cut", 447 + 525 + 33 * 4 + 3, 1581 * 3 + 10, 238 + 14},
    {"before the part patches", 2028, 101184, 15232},
    {"inside a patch common block", 2028 + 13, 101184 + 13, 15232 + 13},
    {"inside the rhythm slots", 68160 + 17282 * 2 + 5, 357696 + 17282 + 5, 15469},
    {"one short of full", BufferImageSize - 1, UserImageSize - 1, KeyboardImageSize - 1},
};

// A named starter that puts a fresh Editor into one request chain. The test then pumps the
// responder until that chain stops.
struct ChainCase {
    const char* name;
    std::function<void(Editor&)> start;
};

// Each entry starts a chain in one of four ways: through the sequencer's receive entry points, a
// named progress job, name reading, or by setting sequenceState before one block request. Setting
// the state first means the answer to that request is handled under the copy, write, library,
// bulk, single or MFX-load state named.
const ChainCase Chains[] = {
    // All user data runs the performance, patch and rhythm bank chains one after another.
    {"receive all user data", [](Editor& e) { e.sequencer.ReceiveCheck(ReceiveAllUser); e.sequencer.ReceiveStart(); }},
    {"receive rhythm bank", [](Editor& e) { e.sequencer.ReceiveCheck(ReceiveRhythmBank); e.sequencer.ReceiveStart(); }},
    {"receive performance buffer", [](Editor& e) { e.sequencer.ReceiveCheck(ReceivePerformanceBuffer); e.sequencer.ReceiveStart(); }},
    {"RWPF", [](Editor& e) { e.sequencer.RunProgressJob("RWPF", 0); }},
    {"RWPFCF", [](Editor& e) { e.sequencer.RunProgressJob("RWPFCF", 0); }},
    {"RAPR", [](Editor& e) { e.sequencer.RunProgressJob("RAPR", 0); }},
    {"RAPTCP", [](Editor& e) { e.sequencer.RunProgressJob("RAPTCP", 0); }},
    {"RARMC", [](Editor& e) { e.sequencer.RunProgressJob("RARMC", 0); }},
    {"RAPTCM", [](Editor& e) { e.sequencer.RunProgressJob("RAPTCM", 0); }},
    {"RAPTCMB", [](Editor& e) { e.sequencer.RunProgressJob("RAPTCMB", 0); }},
    {"RARM", [](Editor& e) { e.sequencer.RunProgressJob("RARM", 0); }},
    {"RARMB", [](Editor& e) { e.sequencer.RunProgressJob("RARMB", 0); }},
    {"user patch names", [](Editor& e) { e.sequencer.StartNames(Area::UserPatch); }},
    {"user performance names", [](Editor& e) { e.sequencer.StartNames(Area::UserPerformance); }},
    {"user rhythm names", [](Editor& e) { e.sequencer.StartNames(Area::UserRhythm); }},
    {"system", [](Editor& e) { e.sequenceState = SeqSingle; e.requests.Request({Area::System, 0, block::Common, 0}); }},
    {"scale tunes then buffer", [](Editor& e) { e.sequenceState = SeqBulk; e.requests.Request({Area::System, 0, block::ScaleTune, 0}); }},
    {"copy a part patch", [](Editor& e) { e.sequenceState = SeqCopyWhole; e.requests.Request({Area::PatchSlot, 3, block::Common, 0}); }},
    {"copy a user performance", [](Editor& e) { e.sequenceState = SeqCopyWhole; e.requests.Request({Area::UserPerformance, 5, block::Common, 0}); }},
    {"copy one block", [](Editor& e) { e.sequenceState = SeqCopyBlock; e.requests.Request({Area::RhythmSlot, 2, block::Key, 40}); }},
    {"add a part rhythm set to the library", [](Editor& e) { e.sequenceState = SeqAddToLibrary; e.requests.Request({Area::RhythmSlot, 1, block::Common, 0}); }},
    {"write the performance", [](Editor& e) { e.sequenceState = SeqWriteWhole; e.requests.Request({Area::TempPerformance, 0, block::Common, 0}); }},
    {"write the mode rhythm set", [](Editor& e) { e.sequenceState = SeqWriteWhole; e.requests.Request({Area::RhythmSlot, ModeSlot, block::Common, 0}); }},
    {"load the MFX window", [](Editor& e) { e.sequenceState = SeqMfxLoad; e.requests.Request({Area::PatchSlot, ModeSlot, block::Mfx, 0}); }},
};

}  // namespace

// For each length set, the three XV-88 image files are written once. Then every chain runs for
// both models on a fresh editor that reads them. ctx.model is set only after StartUp, so the
// XV-3080 runs also start from images read under the XV-88 file names.
TEST(ShortImages, EveryChainRunsToItsEnd) {
    for (const ImageLengths& lengths : Lengths) {
        SCOPED_TRACE(lengths.name);
        TempFolder dir;
        // Each file gets its own non-zero fill byte, so the three images differ from one another
        // and from zero-filled defaults.
        dir.write("buffx88.dat", Bytes(lengths.buffer, 0x21));
        dir.write("userx88.dat", Bytes(lengths.user, 0x22));
        dir.write("XV_88set.dat", Bytes(lengths.keyboard, 0x23));
        for (const std::string model : {"XV-88", "XV-3080"}) {
            for (const ChainCase& chain : Chains) {
                SCOPED_TRACE(model + ": " + chain.name);
                // A new Editor for every chain, so no state from the last chain carries over.
                Editor ed;
                ed.dataFolder = dir.path();
                StartUp(ed);
                // These checks come before anything runs: StartUp must keep each image at the
                // length read and not pad it, or the rest of the test would not be testing short
                // images.
                ASSERT_EQ(ed.images.BufferImage.size(), lengths.buffer);
                ASSERT_EQ(ed.images.UserImage.size(), lengths.user);
                ASSERT_EQ(ed.images.KeyboardImage.size(), lengths.keyboard);
                // Both the model and the current part are fixed after loading, so every chain sees
                // the same context.
                ed.ctx.model = model;
                ed.ctx.currentPart = 3;
                // The copy, library and write features: their hooks read whole records.
                Bytes copied;
                // The hooks capture copied and ed by reference and run during pump, while both are
                // alive. Reading whole records from a short image is the access under test.
                ed.sequencer.hooks.copyWhole = [&](Area area, int sel) { copied = ed.images.FetchRecord(area, sel); };
                ed.sequencer.hooks.writeWhole = [&](Area area, int sel, int) { copied = ed.images.FetchRecord(area, sel); };
                // RequestSize(r) gives the length the request for r asks for, so the hook reads
                // exactly the span a received block would cover.
                ed.sequencer.hooks.copyBlock = [&](const BlockRef& r) {
                    copied = ed.images.FetchBlock(r.area, r.selector, r.block, r.index, 0, RequestSize(r));
                };
                // The responder stands in for the instrument: it answers the editor's requests
                // from inst.memory.
                Responder inst{ed};
                melkora::testing::FillInstrument(inst.memory, 11);
                // Parts 0, 3, 6 … 30 get bank 86 and all others 87. This gives the bulk chain,
                // which reads bank selects from part blocks, both values to follow.
                for (int p = 0; p < 32; ++p) melkora::testing::SetPartBank(inst.memory, p, p % 3 == 0 ? 86 : 87);
                // Patch structures alternate between 0 and 1 by index, for both user patches and
                // patch slots.
                for (int n = 0; n < UserPatches; ++n)
                    melkora::testing::SetPatchStructure(inst.memory, Area::UserPatch, n, n % 2);
                for (int s = 0; s < PatchSlots; ++s)
                    melkora::testing::SetPatchStructure(inst.memory, Area::PatchSlot, s, s % 2);
                // The receive side is opened from the menu, loaded and activated the same way
                // before every chain, so the chains that call ReceiveCheck and ReceiveStart begin
                // from the same state.
                ed.sequencer.ReceiveOpenFromMenu();
                ed.sequencer.ReceiveLoad();
                ed.sequencer.ReceiveActivate();

                ASSERT_NO_THROW(chain.start(ed));
                // The pump is bounded. If a chain keeps going, answers are still queued afterwards
                // and the next check fails instead of the test hanging.
                ASSERT_NO_THROW(inst.pump(200000));
                EXPECT_TRUE(inst.answers.empty()) << "the chain did not end";
                // Every chain must have asked the instrument at least once, so no case passes by
                // doing nothing.
                EXPECT_FALSE(inst.asked.empty());
                // A chain may write into the images, but it must never change their lengths.
                EXPECT_EQ(ed.images.BufferImage.size(), lengths.buffer);
                EXPECT_EQ(ed.images.UserImage.size(), lengths.user);
                EXPECT_EQ(ed.images.KeyboardImage.size(), lengths.keyboard);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

// Whatever a short image holds, a received block writes only the bytes that
// fit, and what it wrote is what the instrument sent.
TEST(ShortImages, ReceivedBlocksFillWhatExists) {
    // The buffer is cut to 547 bytes; every other image keeps its default.
    Editor ed;
    ed.images.BufferImage.resize(447 + 100);  // system record and the first 100 bytes of the performance
    Responder inst{ed};
    melkora::testing::FillInstrument(inst.memory, 3);
    // The single-request state with the temporary performance's common block as the one request.
    ed.sequenceState = SeqSingle;
    ed.requests.Request({Area::TempPerformance, 0, block::Common, 0});
    inst.pump();
    // Receiving must not have grown the buffer.
    ASSERT_EQ(ed.images.BufferImage.size(), 547u);
    // The common block is compared over 53 bytes. Together with the 47 MFX bytes below, that makes
    // the 100 performance bytes the buffer holds (547 − 447).
    EXPECT_EQ(ed.images.FetchBlock(Area::TempPerformance, 0, block::Common, 0, 0, 53),
              inst.memory.FetchBlock(Area::TempPerformance, 0, block::Common, 0, 0, 53));
    // The MFX block arrived too but only its first 47 bytes fit.
    EXPECT_EQ(ed.images.FetchBlock(Area::TempPerformance, 0, block::Mfx, 0, 0, 145),
              inst.memory.FetchBlock(Area::TempPerformance, 0, block::Mfx, 0, 0, 47));
    // A part block lies wholly past the end of the 547-byte buffer, so fetching one of its bytes
    // gives 0 and not a read past the end.
    EXPECT_EQ(ed.images.FetchByte(Area::TempPerformance, 0, block::Part, 3, 4), 0);
}
