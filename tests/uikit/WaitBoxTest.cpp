// The waiting box of long jobs: it shows until its job has returned, runs
// its bar meanwhile, and 取消, Escape or the close box raise the job's
// cancel flag, while Enter ends nothing.
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CUIWaitBox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace wait_box_test {

constexpr auto kJobPoll = std::chrono::milliseconds(5);

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class WaitBoxTest : public testing::Test {
protected:
    CUIWaitBox* Open() const
    {
        return dynamic_cast<CUIWaitBox*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow()));
    }

    // Runs a job that waits until the box's cancel flag or release is set,
    // with the step done on the open box; Run's answer and whether the job
    // saw the cancel.
    std::pair<bool, bool> RunWith(const std::function<void(CUIWaitBox&)>& step)
    {
        release_ = false;
        bool sawCancel = false;
        harness_.WhenIdle([&] { step(*Open()); }, [&] { return Open() != nullptr; });
        const bool finished = CUIWaitBox::Run(L"正在连接数据库服务器…", [&](const std::atomic<bool>& cancel) {
            while (!cancel && !release_)
                std::this_thread::sleep_for(kJobPoll);
            sawCancel = cancel;
        });
        return {finished, sawCancel};
    }

    os::TestHarness harness_;
    std::atomic<bool> release_{false};
};

TEST_F(WaitBoxTest, CancelEscapeAndTheCloseBoxRaiseTheJobsFlag)
{
    const std::vector<std::function<void(CUIWaitBox&)>> ways = {
        [&](CUIWaitBox& box) { harness_.Click(box.m_hWnd, Centre(box.CancelRect())); },
        [&](CUIWaitBox&) { harness_.PressKey(os::VK_ESCAPE); },
        [&](CUIWaitBox& box) { harness_.Click(box.m_hWnd, Centre(box.CloseRect())); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const auto [finished, sawCancel] = RunWith(ways[i]);
        EXPECT_FALSE(finished) << i;
        EXPECT_TRUE(sawCancel) << i;
    }
}

// Only 取消 is offered; Enter leaves the job running, the bar moves on the
// clock, and the box closes by itself once the job returns.
TEST_F(WaitBoxTest, TheBoxRunsItsBarAndEndsWithItsJob)
{
    bool okShown = true;
    bool stayedAfterEnter = false;
    int moved = 0;
    const auto [finished, sawCancel] = RunWith([&](CUIWaitBox& box) {
        okShown = box.IsOkShown();
        harness_.PressKey(os::VK_RETURN);
        harness_.Pump();
        stayedAfterEnter = os::IsWindowVisible(box.m_hWnd) && !box.IsCancelled();
        const int before = box.RunnerOffset();
        harness_.Advance(CUIWaitBox::kRunMs * 3);
        moved = box.RunnerOffset() - before;
        harness_.Pump();
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("uikit", "wait_box", {8, 200}, box.GetWindowRect()));
        release_ = true;
    });
    EXPECT_FALSE(okShown);
    EXPECT_TRUE(stayedAfterEnter);
    EXPECT_EQ(moved, 3 * CUIWaitBox::kRunnerStep);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(sawCancel);
}

}
