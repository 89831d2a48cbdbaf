#include <gtest/gtest.h>

#include "ground/view_events.h"

using namespace melkora;

namespace {

// Counts its messages; may remove a listener (itself or another) on the first.
struct Counting : ViewListener {
    ViewEvents* events = nullptr;
    ViewListener* removes = nullptr;
    int heard = 0;
    void message(const std::string&) override {
        ++heard;
        if (removes) events->remove(std::exchange(removes, nullptr));
    }
};

}  // namespace

TEST(ViewEvents, ListenersRemovedDuringANotificationGetNothingMore) {
    ViewEvents events;
    Counting first, second, third;
    for (Counting* c : {&first, &second, &third}) {
        c->events = &events;
        events.add(c);
    }
    first.removes = &second;  // another listener, not yet called
    third.removes = &third;   // itself
    events.message("a");
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 0);
    EXPECT_EQ(third.heard, 1);

    // Afterwards only the first listener is left; a new one is heard.
    Counting fourth;
    events.add(&fourth);
    events.message("b");
    EXPECT_EQ(first.heard, 2);
    EXPECT_EQ(second.heard, 0);
    EXPECT_EQ(third.heard, 1);
    EXPECT_EQ(fourth.heard, 1);
}
