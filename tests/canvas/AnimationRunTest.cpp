// The canvas preview of an animation on a page in memory, on the virtual
// clock: frame timing, the easing table, positioning, whole and range runs,
// pausing, and the element given back byte for byte afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "UndoPageFixture.h"
#include "canvas/animation/CAnimationEasing.h"
#include "canvas/animation/CAnimationRun.h"
#include "model/CFontStyle.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "model/animation/AnimPropertyKind.h"
#include "model/animation/CAnimationData.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/KeyFrameProperties.h"

namespace animation_run_test {

// One progress message as received. The value is read from lParam only when wParam is not 0; a
// message with wParam 0 marks the end of a run and is stored with value 0.
struct Progress {
    os::WPARAM wParam;
    float value;
};

// The window procedure is a plain function and cannot reach the fixture, so the fixture lends it
// its vector here. While this is null, messages are not recorded.
std::vector<Progress>* g_progress = nullptr;

os::LRESULT ProgressProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == CAnimationRun::kProgressMessage && g_progress)
        g_progress->push_back({wParam, wParam ? CAnimationRun::ProgressOf(lParam) : 0.0f});
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}

using tavrotest::Property;

// The label follows from the position: 0.5 gives "50%".
KeyFrames Frame(float position, std::vector<KeyFrameProperty> properties)
{
    KeyFrames keyframe;
    keyframe.position = position;
    keyframe.text = std::to_wstring(int(position * 100)) + L"%";
    keyframe.properties = std::move(properties);
    return keyframe;
}

// Sets up one box, a one-second linear animation and a hidden recorder window for the progress
// messages. Tests drive run_ and move the virtual clock with RunFor, then compare page dumps to
// see that the element came back unchanged.
class AnimationRunTest : public testing::Test {
protected:
    AnimationRunTest()
    {
        g_progress = &progress_;
        // Registers the class only when it is missing, so building the fixture again does not
        // register it twice.
        if (!os::IsClassRegistered(L"ProgressRecorder")) {
            os::WNDCLASS cls;
            cls.lpfnWndProc = ProgressProc;
            cls.lpszClassName = L"ProgressRecorder";
            os::RegisterClass(cls);
        }
        recorder_ = os::CreateWindowEx(0, L"ProgressRecorder", L"", os::WS_POPUP, 0, 0, 10, 10, nullptr, 0);
        element_ = page_.AddBox(nullptr, 10, 10, 100, 50, false);
        animation_.duration = 1.0f;
        animation_.timing = L"linear";
        // translateX climbs to 100 at half time and is back at 0 at the end. With linear timing
        // the expected values can be worked out by hand: at 0.2 of the run it is 0.2 / 0.5 * 100 =
        // 40.
        animation_.keyframes = {Frame(0.5f, {Property(L"translateX", 100), Property(L"rotate", 90)}),
                                Frame(1.0f, {Property(L"translateX", 0)})};
        run_.Init(&page_.view, element_, &animation_, recorder_);
        // 70 frames a second means a period of 14 ms, which the frame counts and tolerances below
        // rely on.
        run_.SetFps(70);
        run_.SetEndCallback([this](RunEndType end) { ends_.push_back(end); });
    }
    ~AnimationRunTest() override
    {
        os::DestroyWindow(recorder_);
        g_progress = nullptr;
    }

    // Null when the element has no style table or no transform; TranslateX and Rotate then read as
    // 0.
    const CTransformStyle* Transform() const
    {
        const CStyleTable* style = element_->GetStyleTable();
        return style ? style->transform.get() : nullptr;
    }
    float TranslateX() const { return Transform() && Transform()->translate ? Transform()->translate->x.value : 0; }
    float Rotate() const { return Transform() ? Transform()->rotate : 0; }

    // Moves the clock a little at a time, letting the worker catch up and
    // the user-interface thread take its frames, until done or the clock
    // has moved by ms.
    void RunFor(int ms, const std::function<bool()>& done = {})
    {
        // The clock is virtual but the worker is a real thread, so each 2 ms step also sleeps for
        // 1.5 ms of real time before the messages are pumped. done is asked before each step, so a
        // run that is already over costs no steps.
        for (int moved = 0; moved < ms && !(done && done()); moved += 2) {
            harness_.Advance(2);
            std::this_thread::sleep_for(std::chrono::microseconds(1500));
            harness_.Pump();
        }
        // A last real pause lets the worker hand over a frame it was still making when the loop
        // ended.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        harness_.Pump();
    }

    os::TestHarness harness_;
    UndoPage page_;
    CElemeBaseAttrModel* element_;
    CAnimationData animation_;
    os::HWND recorder_;
    std::vector<Progress> progress_;
    std::vector<RunEndType> ends_;
    // Declared last and so destroyed first, while the page, the animation and the vectors it
    // refers to still exist.
    CAnimationRun run_;
};

struct PeriodCase {
    int fps;
    int period;
};

TEST(AnimationRunTiming, TheFramePeriodComesFromTheRateAndRatesBelowOneCountAsOne)
{
    // 1000 / 60 is 16.67 and becomes 17, 1000 / 70 is 14.29 and becomes 14. Rates of 0 and -5 give
    // the same 1000 ms as a rate of 1.
    for (const PeriodCase c : {PeriodCase{60, 17}, {70, 14}, {0, 1000}, {-5, 1000}, {1, 1000}})
        EXPECT_EQ(CAnimationRun::FramePeriod(c.fps), c.period) << c.fps << " fps";
}

TEST(AnimationRunTiming, AFrameOverItsPeriodWaitsFiveMillisecondsAndAdvancesByWhatItTookPlusFive)
{
    struct StepCase {
        int period, spent, wait, advance;
    };
    // A frame that took 3 of its 14 ms waits the other 11 and advances by 14. One that took 20
    // waits 5 and advances by 25. Taking exactly the period already counts as over: 14 gives 5 and
    // 19.
    for (const StepCase c : {StepCase{14, 20, 5, 25}, {14, 14, 5, 19}, {14, 3, 11, 14}, {17, 0, 17, 17}}) {
        const CAnimationRun::FrameStep step = CAnimationRun::NextStep(c.period, c.spent);
        EXPECT_EQ(step.waitMs, c.wait) << c.period << "/" << c.spent;
        EXPECT_EQ(step.advanceMs, c.advance) << c.period << "/" << c.spent;
    }
}

TEST(AnimationRunTiming, TheEasingTableCoversEachMillisecondOfShortCurvedAnimationsOnly)
{
    // The spaces and capitals show that the name is matched loosely. One entry for each
    // millisecond makes 2000.
    const std::vector<float> easeIn = CAnimationEasing::BuildTable(L" Ease-In ", 2000.0f);
    ASSERT_EQ(easeIn.size(), 2000u);
    EXPECT_EQ(easeIn.front(), 0.0f);
    for (std::size_t i = 1; i < easeIn.size(); ++i)
        ASSERT_GE(easeIn[i], easeIn[i - 1]) << "entry " << i;
    EXPECT_NEAR(easeIn.back(), 1.0f, 0.01f);
    EXPECT_LT(easeIn[1000], 0.5f);  // ease-in lags behind at half time
    EXPECT_TRUE(CAnimationEasing::BuildTable(L"linear", 2000.0f).empty());
    EXPECT_TRUE(CAnimationEasing::BuildTable(L"", 2000.0f).empty());
    EXPECT_TRUE(CAnimationEasing::BuildTable(L"ease", 6000.0f).empty());
    // With an empty table the time passes through unchanged, which is how linear and long
    // animations still play.
    EXPECT_EQ(CAnimationEasing::EasedTime({}, 2000.0f, 700), 700.0f);
}

// The styled case gives the element a style table and a font with opacity 80 before the preview,
// so giving it back means restoring those values, not just removing what the preview added.
struct SeekCase {
    const char* name;
    bool withStyleAndFont;
};

class AnimationRunSeekTest : public AnimationRunTest, public testing::WithParamInterface<SeekCase> {};

TEST_P(AnimationRunSeekTest, PositionsInterpolateEachSegmentAndStopGivesTheElementBackExactly)
{
    if (GetParam().withStyleAndFont) {
        element_->GetStyleTable(true);
        auto font = std::make_unique<CFontStyle>();
        font->opacity = 80;
        element_->SetFont(std::move(font));
        animation_.keyframes.back().properties.push_back(Property(L"opacity", 0.2f));
    }
    const std::string before = page_.Dump();
    // Both moments lie halfway through a segment: 0.25 is on the way from 0 to 100 and 0.75 on the
    // way back, so X is 50 each time. The last keyframe does not name rotate, which therefore
    // falls from 90 back to 0 and is 45 at both places.
    for (const float fraction : {0.25f, 0.75f}) {
        ASSERT_TRUE(run_.Seek(fraction, true));
        EXPECT_NEAR(TranslateX(), 50.0f, 0.01f) << fraction;
        EXPECT_NEAR(Rotate(), 45.0f, 0.01f) << fraction;
        EXPECT_FALSE(run_.IsIdle());
    }
    run_.Stop();
    // The end is checked only after pumping, so that messages waiting for this thread are taken
    // first.
    harness_.Pump();
    EXPECT_TRUE(run_.IsIdle());
    EXPECT_EQ(ends_, std::vector<RunEndType>{RunEndType::Finished});
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.back().wParam, 0u);
    EXPECT_TRUE(SameBytes(page_.Dump(), before));
}

INSTANTIATE_TEST_SUITE_P(Elements, AnimationRunSeekTest,
                         testing::Values(SeekCase{"bare", false}, SeekCase{"styled", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationRunTest, AWholeRunReportsRisingProgressEndsWithZeroAndRestoresTheElement)
{
    const std::string before = page_.Dump();
    float largestX = 0;
    ASSERT_TRUE(run_.Start(true));
    RunFor(3000, [&] {
        // Sampled while the run goes on, because the element is restored at the end and the value
        // would be gone.
        largestX = std::max(largestX, TranslateX());
        return run_.IsIdle();
    });
    ASSERT_TRUE(run_.IsIdle());
    EXPECT_EQ(ends_, std::vector<RunEndType>{RunEndType::Finished});
    ASSERT_GT(progress_.size(), 50u);  // about 72 frames at 14 ms
    // The last entry is left out because it is the closing message with wParam 0; the one before
    // it holds the final progress, checked below.
    for (std::size_t i = 1; i + 1 < progress_.size(); ++i) {
        EXPECT_EQ(progress_[i].wParam, 1u);
        EXPECT_GE(progress_[i].value, progress_[i - 1].value);
    }
    EXPECT_GE(progress_[progress_.size() - 2].value, 1.0f);
    EXPECT_EQ(progress_.back().wParam, 0u);
    // Frames need not land exactly on the peak at 500 ms. X changes by 0.2 a millisecond, so one
    // 14 ms frame makes a difference of 2.8; 90 leaves room for a few.
    EXPECT_GT(largestX, 90.0f);
    EXPECT_TRUE(SameBytes(page_.Dump(), before));
}

TEST_F(AnimationRunTest, ARangeRunStopsAtItsEndReportsOnceAndKeepsThatMomentUntilStopped)
{
    const std::string before = page_.Dump();
    run_.SetRangeEnd(0.6f);
    ASSERT_TRUE(run_.Seek(0.2f, true));
    EXPECT_NEAR(TranslateX(), 40.0f, 0.01f);
    ASSERT_TRUE(run_.Start(false));
    RunFor(2000, [&] { return !ends_.empty(); });
    ASSERT_EQ(ends_, std::vector<RunEndType>{RunEndType::RangeEnd});
    // The run stops at the first frame at or past 600 ms, which is less than one period of 14 ms
    // late.
    EXPECT_GE(run_.GetCurrentTime(), 600);
    EXPECT_LT(run_.GetCurrentTime(), 600 + 14);
    const float shownX = TranslateX();
    // At 0.6 a fifth of the way from 100 back to 0 is done, which gives 80; stopping up to 13 ms
    // late takes off another 2.6 at most.
    EXPECT_NEAR(shownX, 80.0f, 5.0f);  // 0.6 lies past the first keyframe
    // Another second on the clock must neither report again nor move the element: the reached end
    // is held, and the run is not idle until Stop.
    RunFor(1000);
    EXPECT_EQ(ends_.size(), 1u);
    EXPECT_FALSE(run_.IsIdle());
    EXPECT_EQ(TranslateX(), shownX);
    run_.Stop();
    harness_.Pump();
    EXPECT_EQ(ends_, (std::vector<RunEndType>{RunEndType::RangeEnd, RunEndType::Finished}));
    EXPECT_TRUE(run_.IsIdle());
    EXPECT_TRUE(SameBytes(page_.Dump(), before));
}

TEST_F(AnimationRunTest, ARunAfterSeekingContinuesFromThatMomentAndPausingHoldsItsFrames)
{
    ASSERT_TRUE(run_.Seek(0.5f, true));
    // Drops whatever the seek reported, so that the front entry is the first frame of the run
    // itself.
    progress_.clear();
    ASSERT_TRUE(run_.Start(false));
    RunFor(30);
    ASSERT_FALSE(progress_.empty());
    EXPECT_NEAR(progress_.front().value, 0.5f, 0.001f);
    run_.Pause();
    RunFor(30);  // a frame already under way may still land
    // Counted only after the extra 30 ms, so the frame that was under way at the pause does not
    // look like a new one.
    const std::size_t frames = progress_.size();
    RunFor(1000);
    EXPECT_EQ(progress_.size(), frames);
    EXPECT_FALSE(run_.IsIdle());
    run_.Resume();
    RunFor(3000, [&] { return run_.IsIdle(); });
    EXPECT_TRUE(run_.IsIdle());
    EXPECT_GT(progress_.size(), frames);
    EXPECT_EQ(ends_, std::vector<RunEndType>{RunEndType::Finished});
}

TEST_F(AnimationRunTest, KeyframesOutOfOrderOrAtOnePlacePreviewWithoutNaN)
{
    animation_.timing = L"ease";
    // Two keyframes share 0.5, so the segment between them has no length, and dividing by that
    // length could give NaN. The list is also out of order, so the segments cannot be taken as
    // they stand.
    animation_.keyframes = {Frame(1.0f, {Property(L"translateX", 100)}), Frame(0.0f, {Property(L"opacity", 0.5f)}),
                            Frame(0.5f, {Property(L"rotate", 30)}), Frame(0.5f, {Property(L"scaleX", 2)})};
    const std::string before = page_.Dump();
    for (const float fraction : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
        ASSERT_TRUE(run_.Seek(fraction, true)) << fraction;
        EXPECT_TRUE(std::isfinite(TranslateX()) && std::isfinite(Rotate())) << fraction;
        if (const CFontStyle* font = element_->GetFont()) {
            // The font holds opacity as a percentage, while the keyframe gives it as a fraction,
            // here 0.5.
            EXPECT_GE(font->opacity, 0) << fraction;
            EXPECT_LE(font->opacity, 100) << fraction;
        }
    }
    run_.Stop();
    harness_.Pump();
    EXPECT_TRUE(SameBytes(page_.Dump(), before));
}

TEST_F(AnimationRunTest, NothingToPlayIsRefusedAndDestroyingARunningRunnerJoinsItsWorker)
{
    // Without keyframes both Start and Seek return false, and the run stays idle.
    CAnimationData empty;
    CAnimationRun idle;
    idle.Init(&page_.view, element_, &empty, nullptr);
    EXPECT_FALSE(idle.Start(true));
    EXPECT_FALSE(idle.Seek(0.5f, true));
    EXPECT_TRUE(idle.IsIdle());
    const std::string before = page_.Dump();
    {
        // The scope ends while this run is paused, so its destructor has to end a worker that is
        // waiting. There is no Stop or Pump before the dump is compared, so the destructor must
        // also have restored the element.
        CAnimationRun running;
        running.Init(&page_.view, element_, &animation_, nullptr);
        ASSERT_TRUE(running.Start(true));
        RunFor(100);
        running.Pause();
    }
    EXPECT_TRUE(SameBytes(page_.Dump(), before));
}

}
