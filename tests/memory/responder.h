// A small instrument for receive tests: answers every RQ1 sent through the
// editor's link with one DT1 read from its own images, delivered when the
// test pumps, so that the chains run as they do against a real instrument.
// It stores the DT1s it is sent, unless its memory is protected.
#pragma once

#include <deque>
#include <optional>
#include <random>

#include "device_link/midi_output.h"
#include "device_link/sysex.h"
#include "shell/editor.h"

namespace melkora::testing {

struct Responder : MidiOutput {
    MemoryImages memory;           // the instrument's memory
    std::vector<BlockRef> asked;   // every block asked, in order
    std::vector<Address> askedAt;  // their addresses
    std::deque<Bytes> answers;
    Editor& ed;

    explicit Responder(Editor& e) : ed(e) { ed.link.setOutput(this); }
    ~Responder() override { ed.link.setOutput(nullptr); }

    bool sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return true; }
    bool protect = false;
    bool sendSysex(const Bytes& m) override {
        if (m.size() > 12 && m[5] == CmdDT1 && !protect) {
            if (const auto where = DecodeAddress({m[6], m[7], m[8], m[9]}))
                memory.StoreBlock(where->ref.area, where->ref.selector, where->ref.block, where->ref.index, where->offset,
                                  std::span(m).subspan(10, m.size() - 12));
            return true;
        }
        if (m.size() < 16 || m[5] != CmdRQ1) return true;
        const Address a{m[6], m[7], m[8], m[9]};
        const int size = m[12] * 128 + m[13];
        const auto where = DecodeAddress(a);
        if (!where) return true;
        asked.push_back(where->ref);
        askedAt.push_back(a);
        const BlockRef& r = where->ref;
        answers.push_back(BuildDT1(0x10, a, memory.FetchBlock(r.area, r.selector, r.block, r.index, where->offset, size)));
        return true;
    }
    // The first asked block whose bytes in the editor's images differ from
    // the instrument's; nullopt when every asked block arrived intact.
    std::optional<BlockRef> firstMismatch() const {
        for (const BlockRef& r : asked) {
            const int size = RequestSize(r);
            if (ed.images.FetchBlock(r.area, r.selector, r.block, r.index, 0, size) !=
                memory.FetchBlock(r.area, r.selector, r.block, r.index, 0, size))
                return r;
        }
        return std::nullopt;
    }
    // Delivers answers until none is pending (or `limit` were delivered).
    int pump(int limit = 1 << 30) {
        int n = 0;
        while (!answers.empty() && n < limit) {
            Bytes m = std::move(answers.front());
            answers.pop_front();
            ed.onIncomingSysex(m);
            ++n;
        }
        return n;
    }
};

// Fills every image with reproducible non-zero 7-bit bytes and makes the
// records self-consistent: patch structures as given, parts playing patches
// or rhythm sets by bank select.
inline void FillInstrument(MemoryImages& m, unsigned seed) {
    std::mt19937 rng(seed);
    for (Bytes* img : {&m.BufferImage, &m.UserImage, &m.KeyboardImage})
        for (auto& b : *img) b = static_cast<std::uint8_t>(1 + rng() % 127);
}

inline void SetPatchStructure(MemoryImages& m, Area area, int selector, int structure) {
    const std::uint8_t b = static_cast<std::uint8_t>(structure);
    m.StoreBlock(area, selector, block::Common, 0, 13, std::span<const std::uint8_t>(&b, 1));
}

inline void SetPartBank(MemoryImages& m, int part, int msb) {
    const std::uint8_t b = static_cast<std::uint8_t>(msb);
    m.StoreBlock(Area::TempPerformance, 0, block::Part, part, 4, std::span<const std::uint8_t>(&b, 1));
}

}  // namespace melkora::testing
