/*
 * Checks when queued idle tasks get their turn: after messages already posted and after the first
 * frame is on screen, one task per turn in queue order. Each task checks the state it finds when
 * it runs, and the loop is driven until a harness step reports idleness.
 */
#include "RecordingWindow.h"

#include "platform/os/IdleTask.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tavrotest::RecordingWindow;

namespace idle_task_test {

using namespace os;

constexpr UINT kWaiting = WM_USER + 1;
constexpr UINT kFromFirstTask = WM_USER + 2;

TEST(IdleTasks, RunAfterTheWaitingMessagesAndTheShownFrameOnePerTurnInOrder)
{
    TestHarness harness;
    RecordingWindow window;
    window.fill = RGB(0, 128, 0);
    window.CreatePopup({0, 0, 200, 100});
    ShowWindow(window.m_hWnd, SW_SHOW);
    PostMessage(window.m_hWnd, kWaiting, 0, 0);

    std::vector<std::string> seen;
    RunWhenIdle([&] {
        seen.push_back("first");
        EXPECT_EQ(window.Count(kWaiting), 1) << "the waiting message comes first";
        EXPECT_GE(window.Count(WM_PAINT), 1) << "the frame is painted first";
        // RGB(0, 128, 0) has green 0x80, which reads back as opaque 0xFF008000.
        EXPECT_EQ(harness.ScreenPixel(10, 10), 0xFF008000u) << "and shown";
        PostMessage(window.m_hWnd, kFromFirstTask, 0, 0);
    });
    RunWhenIdle([&] {
        seen.push_back("second");
        EXPECT_EQ(window.Count(kFromFirstTask), 1) << "a later turn handles what the first task posted";
    });
    EXPECT_TRUE(seen.empty()) << "queued, not run at once";

    bool done = false;
    harness.WhenIdle([&] { done = true; });
    // Nothing has run until here; this loop delivers the messages, the paint and both tasks.
    harness.System().RunLoopWhile([&] { return !done; });
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

}
