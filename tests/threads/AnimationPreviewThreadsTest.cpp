// The canvas preview's worker computing frames while the user-interface
// thread paints the page over and over: the worker never touches the
// element or the canvas, so a ThreadSanitizer build of this program stays
// quiet, and the element comes back as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "canvas/animation/CAnimationRun.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "model/animation/AnimPropertyKind.h"
#include "model/animation/CAnimationData.h"
#include "support/CanvasFixture.h"
#include "support/KeyFrameProperties.h"

namespace animation_preview_threads_test {

class AnimationPreviewThreads : public tavrotest::CanvasFixture {};

using tavrotest::Property;

TEST_F(AnimationPreviewThreads, AWholeRunWhileTheCanvasPaintsLeavesTheElementAsItWas)
{
    CElemeBaseAttrModel* box = nullptr;
    Open(600, 400, 100, [&] { box = AddBox(40, 40, 120, 60); });
    CAnimationData animation;
    animation.duration = 0.5f;
    animation.timing = L"ease";
    KeyFrames middle;
    middle.position = 0.5f;
    middle.properties = {Property(L"rotate", 90), Property(L"opacity", 0.3f), Property(L"scaleX", 1.5f)};
    KeyFrames end;
    end.position = 1.0f;
    end.properties = {Property(L"translateX", 80)};
    animation.keyframes = {middle, end};

    CAnimationRun run;
    run.Init(canvas_->GetPageView(), box, &animation, nullptr);
    run.SetFps(70);
    ASSERT_TRUE(run.Start(true));
    for (int i = 0; i < 2000 && !run.IsIdle(); ++i) {
        harness_.Advance(2);
        canvas_->InvalidatePage();
        os::UpdateWindow(canvas_->m_hWnd);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        harness_.Pump();
    }
    EXPECT_TRUE(run.IsIdle());
    EXPECT_EQ(box->GetFont(), nullptr);
    const CStyleTable* style = box->GetStyleTable();
    EXPECT_TRUE(!style || !style->transform);
}

}
