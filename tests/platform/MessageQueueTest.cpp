/*
 * Drives the message queue without real windows: worker threads add calls, posts and tasks, which
 * wake the waiting driver, while the test's own thread takes messages and due timers out. Time is
 * passed in as a number, so timer order does not depend on a real clock. Shutting down releases
 * waiting workers and refuses later work.
 */
#include "platform/os/HeadlessDriver.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/WinConstants.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace os {
namespace message_queue_test {

// The queue is given made-up handles, registered with AddLive where a test posts to them.
HWND Handle(std::uintptr_t value) { return reinterpret_cast<HWND>(value); }

TEST(MessageQueue, ShutDownReleasesAWaitingWorkerAndRefusesLaterWork)
{
    HeadlessDriver driver({100, 100});
    MessageQueue queue(driver);
    // -1 is neither the call's own 7 nor the 0 of a released call, so the check shows which of the
    // two came back.
    std::atomic<LRESULT> got{-1};
    driver.Wait(0);  // forget any earlier wake-up
    std::thread worker([&] { got = queue.CallFromWorker([] { return LRESULT(7); }); });
    driver.Wait(std::nullopt);  // the queued call wakes the UI side
    queue.ShutDown();
    worker.join();
    EXPECT_EQ(got.load(), 0);

    EXPECT_FALSE(queue.Post({nullptr, WM_USER}));
    EXPECT_FALSE(queue.QueueTask([] {}));
    EXPECT_EQ(queue.CallFromWorker([] { return LRESULT(7); }), 0);
    EXPECT_FALSE(queue.HasWork());
}

TEST(MessageQueue, AWorkersPostOrTaskWakesTheUiSide)
{
    HeadlessDriver driver({100, 100});
    MessageQueue queue(driver);
    for (bool task : {false, true}) {
        // Clears the wake-up of the round before, so the wait below can end only through this
        // round's worker.
        driver.Wait(0);
        std::thread worker([&] {
            if (task)
                queue.QueueTask([] {});
            else
                queue.Post({nullptr, WM_USER}, true);
        });
        driver.Wait(std::nullopt);  // returns only once woken
        worker.join();
        EXPECT_TRUE(queue.HasWork());
    }
    queue.ShutDown();
}

TEST(MessageQueue, PostedMessagesOfDeadWindowsAreDroppedAndQuitComesLast)
{
    HeadlessDriver driver({100, 100});
    MessageQueue queue(driver);
    HWND live = Handle(0x10);
    HWND dead = Handle(0x12);
    queue.AddLive(live);
    queue.AddLive(dead);
    ASSERT_TRUE(queue.Post({dead, WM_USER}));
    ASSERT_TRUE(queue.Post({live, WM_USER + 1}));
    queue.PostQuit(3);
    // The message for this window is already queued, so it has to be dropped as well as later
    // posts refused.
    queue.RemoveLive(dead);
    EXPECT_FALSE(queue.Post({dead, WM_USER}));

    MSG msg;
    ASSERT_TRUE(queue.TakePosted(&msg, 0, {}));
    EXPECT_EQ(msg.hwnd, live);
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    ASSERT_TRUE(queue.TakePosted(&msg, 0, {}));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM(3));
    EXPECT_FALSE(queue.TakePosted(&msg, 0, {}));
}

TEST(MessageQueue, TheEarliestDueTimerFiresFirstAndRepeats)
{
    HeadlessDriver driver({100, 100});
    MessageQueue queue(driver);
    HWND a = Handle(0x10);
    HWND b = Handle(0x12);
    queue.SetTimer(a, 1, 50, 0);
    queue.SetTimer(b, 2, 30, 0);
    queue.SetTimer(a, 1, 20, 0);  // set again: the new interval counts from now
    EXPECT_EQ(queue.NextTimerDue(), std::optional<std::uint64_t>(20));

    MSG msg;
    EXPECT_FALSE(queue.TakeDueTimer(&msg, 19, {}));
    // At 30 both timers are due, a since 20 and b since 30, so a comes first.
    ASSERT_TRUE(queue.TakeDueTimer(&msg, 30, {}));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_EQ(msg.wParam, WPARAM(1));
    ASSERT_TRUE(queue.TakeDueTimer(&msg, 30, {}));
    EXPECT_EQ(msg.hwnd, b);
    // a was taken at 30 and repeats at 30 + 20 = 50, counted from then and not from its due time;
    // b follows at 60.
    EXPECT_EQ(queue.NextTimerDue(), std::optional<std::uint64_t>(50));

    queue.KillTimersOf(a);
    EXPECT_FALSE(queue.KillTimer(a, 1));
    EXPECT_TRUE(queue.KillTimer(b, 2));
    EXPECT_FALSE(queue.NextTimerDue().has_value());
}

}
}
