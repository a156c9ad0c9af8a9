// Wrapping elements in a parent and removing a parent, through the history:
// the page before (A) and after (B) the edit; undo gives A byte for byte and
// redo B, with the same parent object held in between.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UndoPageFixture.h"
#include "canvas/CCanvasServices.h"
#include "model/CActionInsertRemoveFather.h"
#include "model/CElementTreeOps.h"

namespace undo_wrap_actions_test {

// A flow container whose two children sit away from its corner and from
// each other, and a positioned box at the tail; laid out in rows, as a page
// in the designer always is.
struct WrapScene {
    UndoPage page;
    CElemeBaseAttrModel* container = page.AddBox(nullptr, 0, 200, 600, 300, false);
    CElemeBaseAttrModel* first = page.AddBox(container, 20, 210, 300, 50, false);
    CElemeBaseAttrModel* second = page.AddBox(container, 60, 270, 300, 50, false);
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 40, 30, 200, 100, true);

    // The tree operations place and lay out elements on the current view's
    // rows, as on the canvas.
    WrapScene()
    {
        CanvasServices().SetActiveView(&page.view);
        for (CElemeBaseAttrModel* element : {container, first, second})
            Ops().StartNewRow(*element);
        Ops().RelayoutElement(*container);
        Ops().RelayoutElement(*first);
    }

    ~WrapScene() { CanvasServices().RemoveView(&page.view); }

    CElementList Children() const { return {first, second}; }
    CElementTreeOps Ops() { return CElementTreeOps(&page.view); }
};

struct WrapCase {
    const char* name;
    // Makes the edit; returns the parent that is wrapped around or removed
    // from the two children.
    std::function<CElemeBaseAttrModel*(WrapScene&)> edit;
    bool parentInTreeAfterEdit;
};

const std::vector<WrapCase> kWrapCases = {
    {"WrapInNewParent",
        [](WrapScene& s) {
            auto* wrapper = new CElemeBaseAttrModel();
            s.page.History().AddInsertRemoveFather(s.Children(), CActionInsertRemoveFather::kInsideParent);
            CIntRect rect;
            s.Ops().WrapInNewParent(s.Children(), rect, wrapper, true);
            return wrapper;
        },
        true},
    {"RemoveParent",
        [](WrapScene& s) {
            s.page.History().AddInsertRemoveFather(s.Children(), CActionInsertRemoveFather::kParentRemoved);
            CIntRect rect;
            s.Ops().RemoveParent(s.container, rect, false);
            return s.container;
        },
        false},
    {"WrapRecorded",
        [](WrapScene& s) {
            auto* wrapper = new CElemeBaseAttrModel();
            s.Ops().WrapRecorded(s.Children(), wrapper, true);
            return wrapper;
        },
        true},
    // Undo puts the parent back with its own box, not one refitted to the
    // children.
    {"RemoveParentRecorded",
        [](WrapScene& s) {
            s.Ops().RemoveParentRecorded(s.container, true);
            return s.container;
        },
        false},
};

void ExpectWrapped(WrapScene& scene, CElemeBaseAttrModel* parent, bool wrapped)
{
    EXPECT_EQ(scene.page.view.IsInTree(parent), wrapped);
    for (CElemeBaseAttrModel* child : scene.Children()) {
        EXPECT_EQ(child->parent == parent, wrapped);
        EXPECT_TRUE(scene.page.view.IsInTree(child));
    }
    EXPECT_EQ(parent->children.empty(), !wrapped);
}

class UndoWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(UndoWrapTest, UndoGivesTheBytesBeforeAndRedoPutsTheSameParentBack)
{
    WrapScene scene;
    const std::string before = scene.page.Dump();
    CElemeBaseAttrModel* parent = GetParam().edit(scene);
    const std::string after = scene.page.Dump();
    ASSERT_FALSE(SameBytes(after, before)) << "the edit changed nothing";
    ASSERT_EQ(scene.page.History().GetCount(), 1);
    const bool wrappedAfterEdit = GetParam().parentInTreeAfterEdit;
    ExpectWrapped(scene, parent, wrappedAfterEdit);

    scene.page.History().Undo();
    EXPECT_TRUE(SameBytes(scene.page.Dump(), before));
    ExpectWrapped(scene, parent, !wrappedAfterEdit);
    scene.page.History().Redo();
    EXPECT_TRUE(SameBytes(scene.page.Dump(), after));
    ExpectWrapped(scene, parent, wrappedAfterEdit);
    scene.page.History().Undo();
    EXPECT_TRUE(SameBytes(scene.page.Dump(), before));
    EXPECT_TRUE(scene.page.view.IsModified());
}

// The held parent is freed exactly once whether the history goes while the
// parent is out of the tree or in it (AddressSanitizer checks both).
TEST_P(UndoWrapTest, DestroyingTheHistoryInEitherStateFreesTheParentOnce)
{
    for (int undos = 0; undos <= 2; ++undos) {
        WrapScene scene;
        CElemeBaseAttrModel* parent = GetParam().edit(scene);
        for (int i = 0; i < undos; ++i) {
            if (i % 2 == 0)
                scene.page.History().Undo();
            else
                scene.page.History().Redo();
        }
        const bool parentInTree = scene.page.view.IsInTree(parent);
        EXPECT_EQ(parentInTree, GetParam().parentInTreeAfterEdit == (undos % 2 == 0)) << undos << " swaps";
        scene.page.History().Clear();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWrapAction, UndoWrapTest, ::testing::ValuesIn(kWrapCases),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(UndoWrapTest, ANewActionAfterAnUndoneWrapFreesTheHeldParent)
{
    WrapScene scene;
    auto* wrapper = new CElemeBaseAttrModel();
    scene.Ops().WrapRecorded(scene.Children(), wrapper, true);
    scene.page.History().Undo();
    ASSERT_FALSE(scene.page.view.IsInTree(wrapper));

    scene.page.History().AddShadow(scene.box);

    EXPECT_EQ(scene.page.History().GetCount(), 1);
    EXPECT_EQ(scene.first->parent, scene.container);
}

}
