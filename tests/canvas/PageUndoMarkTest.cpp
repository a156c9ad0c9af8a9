// A user's action that fails takes the steps it recorded off the page: the
// elements are back where they were and nothing of the action is left to
// undo or redo. A finished action, and the steps before the failed one,
// stay.
#include "canvas/CCanvasServices.h"
#include "canvas/PageUndoMark.h"
#include "model/CActionHistory.h"
#include "platform/os/UserActionGuard.h"
#include "support/CanvasFixture.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace page_undo_mark_test {

class PageUndoMark : public tavrotest::CanvasFixture {
protected:
    PageUndoMark()
    {
        os::SetRollbackMark(&MarkActivePage);
        Open(600, 400, 100, [this] { box_ = AddBox(40, 40, 100, 80); });
        CanvasServices().AddView(canvas_->GetPageView());
        CanvasServices().SetActiveView(canvas_->GetPageView());
    }
    ~PageUndoMark() override
    {
        CanvasServices().RemoveView(canvas_->GetPageView());
        os::SetRollbackMark({});
    }

    CElemeBaseAttrModel* box_ = nullptr;
    tavrotest::ScriptedPrompts prompts_;
};

TEST_F(PageUndoMark, AFailedDragIsTakenOffThePageAndAFinishedOneStays)
{
    DragPage(60, 60, 10, 0);
    ASSERT_EQ(box_->GetLeft(), 50);
    const int steps = History().GetCount();

    EXPECT_FALSE(os::RunUserAction(L"无法移动元素", [&] {
        DragPage(70, 60, 50, 30);
        ASSERT_EQ(box_->GetLeft(), 100);
        throw std::runtime_error("written half");
    }));
    EXPECT_EQ(box_->GetLeft(), 50);
    EXPECT_EQ(box_->GetTop(), 40);
    EXPECT_EQ(History().GetCount(), steps);
    EXPECT_FALSE(History().CanRedo());
    EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>{L"无法移动元素：written half"});

    EXPECT_TRUE(os::RunUserAction(L"无法移动元素", [&] { DragPage(70, 60, 0, 20); }));
    EXPECT_EQ(box_->GetTop(), 60);
    EXPECT_EQ(History().GetCount(), steps + 1);
}

// An action that undid steps itself before failing leaves the history as
// it is: what it undid can still be redone.
TEST_F(PageUndoMark, AFailedActionThatUndidStepsLeavesThemToRedo)
{
    DragPage(60, 60, 10, 0);
    EXPECT_FALSE(os::RunUserAction(L"无法撤销", [&] {
        History().Undo();
        throw std::runtime_error("after the undo");
    }));
    EXPECT_EQ(box_->GetLeft(), 40);
    EXPECT_TRUE(History().CanRedo());
}

}
