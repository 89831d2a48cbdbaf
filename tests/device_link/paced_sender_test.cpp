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
// has had its bytes' time on the cable; the sender never makes the caller wait.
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
            EXPECT_GE(out.messages[i].first - out.messages[i - 1].first, perByte * static_cast<long>(sent[i - 1].size()))
                << "message " << i;
    }
}

// Closing the port still lets what was queued go out, for a moment.
TEST(PacedSender, WhatIsQueuedGoesOutOnClose) {
    Delivered out;
    {
        PacedSender sender([&](const Bytes& m) { out.add(m); }, std::chrono::microseconds(100));
        for (int i = 0; i < 5; ++i) sender.send(Bytes(20, static_cast<std::uint8_t>(i)));
    }
    ASSERT_EQ(out.messages.size(), 5u);
    EXPECT_EQ(out.messages.back().second, Bytes(20, 4));
}

}  // namespace
}  // namespace melkora
