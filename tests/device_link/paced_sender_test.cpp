#include "device_link/paced_sender.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace melkora {
namespace {

using Clock = std::chrono::steady_clock;

struct Delivered {
    std::mutex mutex;
    std::vector<std::pair<Clock::time_point, Bytes>> messages;
    void add(const Bytes& m) {
        const std::lock_guard lock(mutex);
        messages.emplace_back(Clock::now(), m);
    }
};

// Messages sent in one burst leave in order, each only when the one before
// has had its bytes' time on the cable (less the little a late wake-up may
// make up for); the sender never makes the caller wait.
TEST(PacedSender, ABurstLeavesInOrderAtCableSpeed) {
    constexpr auto perByte = std::chrono::microseconds(500);
    Delivered out;
    std::vector<Bytes> sent;
    for (int i = 0; i < 12; ++i) sent.push_back(Bytes(static_cast<std::size_t>(3 + 7 * i), static_cast<std::uint8_t>(i)));
    {
        PacedSender sender([&](const Bytes& m) { out.add(m); }, perByte);
        for (const Bytes& m : sent) sender.send(m);
        EXPECT_GT(sender.waiting(), 0u);  // queued, not sent inside send()
        while (sender.waiting() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(out.messages.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(out.messages[i].second, sent[i]);
        if (i > 0)
            EXPECT_GE(out.messages[i].first - out.messages[i - 1].first,
                      perByte * static_cast<long>(sent[i - 1].size()) - PacedSender::CatchUp)
                << "message " << i;
    }
}

// Closing the port still lets what was queued go out, however long the
// cable takes for it (here longer than the moment a close lingers).
TEST(PacedSender, WhatIsQueuedGoesOutOnClose) {
    Delivered out;
    const auto perByte = std::chrono::microseconds(1000);
    const int messages = 5, size = static_cast<int>(PacedSender::LingerOnClose / perByte) / 4;
    {
        PacedSender sender([&](const Bytes& m) { out.add(m); }, perByte);
        for (int i = 0; i < messages; ++i) sender.send(Bytes(size, static_cast<std::uint8_t>(i)));
    }
    ASSERT_EQ(out.messages.size(), std::size_t(messages));
    EXPECT_EQ(out.messages.back().second, Bytes(size, 4));
}

}  // namespace
}  // namespace melkora
