/*
 * Checks that a StatusEvent tolerates a listener being removed in the middle of a raise.
 */
#include <gtest/gtest.h>

#include <vector>

#include "services/StatusEvent.h"

TEST(StatusEvent, ListenersMayUnsubscribeWhileItIsRaised)
{
    StatusEvent event;
    std::vector<int> calls;
    int second = 0;
    event.Subscribe([&](bool) {
        calls.push_back(1);
        // Captured by reference, so the id assigned below is seen here. On the second raise it is
        // already gone, and removing it again does nothing.
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&](bool on) { calls.push_back(on ? 2 : -2); });
    event.Raise(true);
    EXPECT_EQ(calls, (std::vector<int> { 1, 2 })) << "a raise already under way reaches everyone";
    event.Raise(false);
    EXPECT_EQ(calls, (std::vector<int> { 1, 2, 1 }));
    EXPECT_EQ(event.ListenerCount(), 1);
}
