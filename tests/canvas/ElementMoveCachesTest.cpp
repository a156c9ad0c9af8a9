// An element asks the page the user works on whether a move frees the
// drawing caches of its style.
#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

// While the current view asks for it, a move frees the drawing caches of
// the element's style and of every descendant's.
TEST(ElementModelTest, MoveFreesDrawingCachesWhenTheViewAsks)
{
    CElemeBaseAttrModel parent;
    auto* child = new CElemeBaseAttrModel;
    child->AttachAsChild(&parent);
    for (CElemeBaseAttrModel* element : {&parent, child})
        element->GetStyleTable(true)->radiiCache = std::make_unique<std::array<float, 8>>();

    parent.MoveBy(1, 1);
    EXPECT_NE(child->GetStyleTable(false)->radiiCache, nullptr);

    CPageView view;
    view.cacheMark = 1;
    CanvasServices().AddView(&view);
    CanvasServices().SetActiveView(&view);
    parent.MoveBy(1, 1);
    CanvasServices().RemoveView(&view);
    EXPECT_EQ(parent.GetStyleTable(false)->radiiCache, nullptr);
    EXPECT_EQ(child->GetStyleTable(false)->radiiCache, nullptr);
    EXPECT_EQ(parent.GetLeft(), 2);
}
