/*
 * Checks the undo history of a page view: how deep it gets, what it drops and when, and who owns
 * an action at each moment. Most tests record probe actions, which count the calls made to them
 * and report their own destruction, so the order in which the history frees them can be compared.
 * The delete tests use the real delete through the view and compare element pointers, because an
 * undo must bring back the same objects and not equal ones.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UndoPageFixture.h"
#include "canvas/CCanvasServices.h"
#include "model/CActionCreateAndDelete.h"
#include "model/CBaseActions.h"
#include "store/CConfigStore.h"
#include "support/ScriptedPrompts.h"

namespace undo_history_test {

// Counts swaps and tells the test when it is destroyed.
class ProbeAction : public CBaseActions {
public:
    // The vector is held by reference and written to in the destructor, so it must outlive each
    // probe, including those still in a history.
    ProbeAction(int id, std::vector<int>& destroyed, bool recordable = true)
        : id_(id), destroyed_(destroyed), recordable_(recordable)
    {
    }
    ~ProbeAction() override { destroyed_.push_back(id_); }
    void Capture() override { ++captures; }
    void Swap() override { ++swaps; }
    bool IsRecordable() const override { return recordable_; }

    int captures = 0;
    int swaps = 0;

private:
    int id_;
    std::vector<int>& destroyed_;
    bool recordable_;
};

class UndoHistoryTest : public ::testing::Test {
protected:
    // Expects the history to keep the action, which Push shows by returning null. The returned raw
    // pointer is good only until the history drops that action.
    ProbeAction* Record(int id)
    {
        auto action = std::make_unique<ProbeAction>(id, destroyed);
        ProbeAction* raw = action.get();
        EXPECT_EQ(history().Push(std::move(action), nullptr), nullptr);
        return raw;
    }
    CActionHistory& history() { return page.History(); }

    // Declared before the page on purpose: members are destroyed in reverse order, and the page's
    // history still destroys probes that write into this vector.
    std::vector<int> destroyed;
    UndoPage page;
};

TEST_F(UndoHistoryTest, AtTheDepthTheOldestActionGoesAndTheIndexStaysOnTheNewest)
{
    // Fills the history exactly to its default depth of 150, ids 0 to 149, so nothing has been
    // dropped yet.
    for (int id = 0; id < CActionHistory::kDefaultDepth; ++id)
        Record(id);
    EXPECT_EQ(history().GetCurrentIndex(), 149);
    EXPECT_TRUE(destroyed.empty());

    // One more than fits: id 0 goes, the others move down a place, and the newest lands at index
    // 149 again. The undo below proves that the index really points at it.
    ProbeAction* newest = Record(150);
    EXPECT_EQ(history().GetCount(), 150);
    EXPECT_EQ(history().GetCurrentIndex(), 149);
    EXPECT_EQ(destroyed, std::vector<int>{0});
    EXPECT_EQ(history().GetAction(149), newest);

    history().Undo();
    EXPECT_EQ(newest->swaps, 1);
}

TEST_F(UndoHistoryTest, ADepthBelowTheMinimumFromDamagedSettingsIsClamped)
{
    for (int damaged : {0, -5}) {
        // Clearing the history destroys the probes of the previous pass, which adds their ids to
        // the vector, so the vector is emptied after it and not before.
        history().Clear();
        destroyed.clear();
        history().SetDepthSource([damaged] { return damaged; });
        ProbeAction* last = nullptr;
        // The minimum depth works out as 10: of twelve actions, ids 0 and 1 are dropped.
        for (int id = 0; id < 12; ++id)
            last = Record(id);
        EXPECT_EQ(history().GetCount(), CActionHistory::kMinDepth);
        EXPECT_EQ(history().GetAction(history().GetCurrentIndex()), last) << damaged;
        EXPECT_EQ(destroyed, (std::vector<int>{0, 1}));
    }
}

TEST_F(UndoHistoryTest, APageViewsHistoryKeepsTheUndoDepthOfTheSettings)
{
    std::int32_t& depth = CanvasServices().GetConfig().undoDepth;
    // This configuration is shared beyond the test, so the old depth is kept and put back as soon
    // as the recording is done.
    const std::int32_t saved = std::exchange(depth, 12);
    for (int id = 0; id < 13; ++id)
        Record(id);
    depth = saved;
    EXPECT_EQ(history().GetCount(), 12);
    EXPECT_EQ(destroyed, std::vector<int>{0});
}

TEST_F(UndoHistoryTest, LoweringTheDepthShrinksOneActionPerAppend)
{
    int depth = 20;
    // Captured by reference, so the history sees the lower value at its next append.
    history().SetDepthSource([&depth] { return depth; });
    for (int id = 0; id < 20; ++id)
        Record(id);
    // The history is not cut to 12 at once. Each append drops one old action and adds one new, so
    // the count stays at 20 and the index at 19.
    depth = 12;
    Record(20);
    EXPECT_EQ(history().GetCount(), 20);
    Record(21);
    EXPECT_EQ(history().GetCount(), 20);
    EXPECT_EQ(history().GetCurrentIndex(), 19);
}

TEST_F(UndoHistoryTest, RecordingAfterUndosDropsTheRedoTail)
{
    for (int id = 0; id < 4; ++id)
        Record(id);
    // Two undos leave actions 0 and 1 before the index and 2 and 3 as the redo tail. The new
    // record destroys that tail from its newest end, 3 and then 2, and then follows action 1,
    // giving a count of 3.
    history().Undo();
    history().Undo();
    Record(9);
    EXPECT_EQ(destroyed, (std::vector<int>{3, 2}));
    EXPECT_EQ(history().GetCount(), 3);
    EXPECT_EQ(history().GetCurrentIndex(), 2);
    EXPECT_FALSE(history().CanRedo());
}

TEST_F(UndoHistoryTest, UndoAndRedoAtTheEndsChangeNothing)
{
    history().Undo();
    history().Redo();
    EXPECT_FALSE(page.view.IsModified());

    ProbeAction* action = Record(1);
    // The index is already on the newest action, so this redo swaps nothing and leaves the view
    // unmodified.
    history().Redo();
    EXPECT_EQ(action->swaps, 0);
    EXPECT_FALSE(page.view.IsModified());

    history().Undo();
    // Nothing is left to undo here, so the count of swaps stays at 1. A redo calls the same Swap
    // as an undo, which makes it 2.
    history().Undo();
    EXPECT_EQ(action->swaps, 1);
    history().Redo();
    EXPECT_EQ(action->swaps, 2);
    EXPECT_TRUE(page.view.IsModified());
}

TEST_F(UndoHistoryTest, AnActionNotRecordableNowGoesBackToTheCaller)
{
    auto action = std::make_unique<ProbeAction>(7, destroyed, false);
    ProbeAction* raw = action.get();
    // Push sets the owner and captures the state before it asks whether the action can be
    // recorded, so the action that comes back is ready for a later record.
    std::unique_ptr<CBaseActions> back = history().Push(std::move(action), nullptr);
    ASSERT_EQ(back.get(), raw);
    EXPECT_EQ(raw->captures, 1);
    EXPECT_EQ(raw->GetOwner(), &page.view);
    EXPECT_EQ(history().GetCount(), 0);
    EXPECT_TRUE(destroyed.empty());

    // Takes the action without a second capture, which would overwrite the state from before the
    // change, and without asking again whether it is recordable.
    history().PushRecorded(std::move(back));
    EXPECT_EQ(history().GetCount(), 1);
    EXPECT_EQ(raw->captures, 1);
}

TEST_F(UndoHistoryTest, BindingCopiesTheElementId)
{
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 0, 0, 10, 10, true);
    auto action = std::make_unique<ProbeAction>(1, destroyed);
    ProbeAction* raw = action.get();
    history().Push(std::move(action), box);
    EXPECT_EQ(raw->GetElement(), box);
    EXPECT_EQ(raw->GetElementId(), box->GetId());
}

// The delete of one element and of several: undo brings back the very same
// objects; destroying the history frees exactly the detached subtrees.
TEST(UndoDeleteTest, UndoOfADeleteBringsBackTheSameObjects)
{
    UndoPage page;
    CElemeBaseAttrModel* container = page.AddBox(nullptr, 0, 0, 400, 400, false);
    CElemeBaseAttrModel* child = page.AddBox(container, 0, 0, 100, 40, false);
    CElemeBaseAttrModel* grandChild = page.AddBox(child, 0, 0, 20, 20, false);
    CElemeBaseAttrModel* after = page.AddBox(container, 0, 40, 100, 40, false);

    page.Selection().Add(child, false);
    CIntRect rect;
    page.view.DeleteSelection(rect, true);
    // Only child leaves the container's list; grandChild goes with it as part of the detached
    // subtree.
    ASSERT_EQ(container->children, (CElementList{after}));

    page.History().Undo();
    // The order matters too: child must return to its old place in front of its sibling, not to
    // the end of the list.
    EXPECT_EQ(container->children, (CElementList{child, after}));
    EXPECT_EQ(child->children, CElementList{grandChild});
    EXPECT_EQ(child->parent, container);
}

TEST(UndoDeleteTest, DestroyingTheHistoryFreesOnlyDetachedSubtrees)
{
    UndoPage page;
    CElemeBaseAttrModel* kept = page.AddBox(nullptr, 0, 0, 100, 100, true);
    CElemeBaseAttrModel* gone = page.AddBox(nullptr, 0, 100, 100, 100, true);
    page.AddBox(gone, 0, 100, 10, 10, true);

    page.Selection().Add(kept, false);
    CIntRect rect;
    page.view.DeleteSelection(rect, true);
    page.History().Undo();  // kept is back in the tree: its action must not free it
    page.Selection().Clear(false);
    page.Selection().Add(gone, false);
    page.view.DeleteSelection(rect, true);  // drops the undone delete of kept

    ASSERT_EQ(page.History().GetCount(), 1);
    page.History().Clear();  // gone and its child are freed here (ASan checks the rest)
    EXPECT_EQ(page.view.GetDocument().GetViewElements(), CElementList{kept});
}

TEST(UndoDeleteTest, AReinsertWithALostParentPutsNoneBack)
{
    UndoPage page;
    CElemeBaseAttrModel* first = page.AddBox(nullptr, 0, 0, 100, 100, true);
    CElemeBaseAttrModel* second = page.AddBox(nullptr, 0, 100, 100, 100, true);
    page.Selection().Add(first, false);
    page.Selection().Add(second, false);
    CIntRect rect;
    page.view.DeleteSelection(rect, true);
    // Both the pointer and the id have to go, so that the parent can be found by neither.
    second->parent = nullptr;
    second->parentId = L"lost";

    // Has to exist before the undo, which shows its message while it runs.
    tavrotest::ScriptedPrompts prompts;
    page.History().Undo();
    // The first element could have been put back, but a group returns as a whole or not at all,
    // and the message is shown once for it.
    EXPECT_TRUE(page.view.GetDocument().GetViewElements().empty());
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"无法找到父类元素"});
    // Still detached and owned by the action: the fixture's Clear frees both.
}

}
