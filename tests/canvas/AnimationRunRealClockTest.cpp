// The canvas preview on the real clock, as on a desktop: the user-interface
// thread's loop sleeps between the frames the worker hands over, and must
// still end when the last of them ends the run.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "UndoPageFixture.h"
#include "canvas/animation/CAnimationRun.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "model/animation/AnimPropertyKind.h"
#include "model/animation/CAnimationData.h"
#include "support/KeyFrameProperties.h"
#include "support/RealClockWindowSystem.h"

namespace animation_run_real_clock_test {

using namespace std::chrono_literals;

// Only a bound for a loop that would otherwise sleep for ever.
constexpr auto kBound = 10s;

using tavrotest::Property;

TEST(AnimationRunRealClock, AWholeRunAndAPausedRunThatIsStoppedEndOnTheirOwn)
{
    tavrotest::RealClockWindowSystem system;
    UndoPage page;
    CElemeBaseAttrModel* element = page.AddBox(nullptr, 10, 10, 100, 50, false);
    CAnimationData animation;
    animation.duration = 1.0f;
    animation.timing = L"ease-in-out";
    KeyFrames end;
    end.position = 1.0f;
    end.properties = {Property(L"translateX", 100), Property(L"rotate", 90)};
    animation.keyframes = {end};
    const std::string before = page.Dump();
    std::vector<RunEndType> ends;
    CAnimationRun run;
    run.Init(&page.view, element, &animation, nullptr);
    run.SetFps(70);
    run.SetEndCallback([&](RunEndType type) { ends.push_back(type); });
    const auto moved = [&] {
        const CStyleTable* style = element->GetStyleTable();
        return style && style->transform && style->transform->rotate > 0.0f;
    };

    ASSERT_TRUE(run.Start(true));
    std::chrono::steady_clock::duration took{};
    EXPECT_TRUE(system.RunLoopWhile([&] { return !run.IsIdle(); }, kBound, &took)) << "the whole run";
    EXPECT_GE(took, 900ms);
    EXPECT_EQ(ends, std::vector<RunEndType>{RunEndType::Finished});
    EXPECT_TRUE(SameBytes(page.Dump(), before));

    ends.clear();
    ASSERT_TRUE(run.Start(true));
    ASSERT_TRUE(system.RunLoopWhile([&] { return !moved(); }, kBound)) << "no frame arrived";
    run.Pause();
    // The worker finishes its frame and waits at the pause meanwhile.
    EXPECT_FALSE(system.RunLoopWhile([] { return true; }, 100ms));
    run.Stop();
    EXPECT_TRUE(system.RunLoopWhile([&] { return !run.IsIdle(); }, kBound)) << "the paused run that was stopped";
    EXPECT_EQ(ends, std::vector<RunEndType>{RunEndType::Finished});
    EXPECT_TRUE(SameBytes(page.Dump(), before));
}

}
