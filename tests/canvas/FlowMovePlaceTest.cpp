// A flowed element dragged past its row neighbours changes its place in its
// list; the undo and the redo of that move put it back and again, and every
// element stays found at the place its list keeps for it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UndoPageFixture.h"
#include "support/KeptPlaces.h"

using tavrotest::EveryElementAtItsKeptPlace;

namespace flow_move_place_test {

struct FlowMoveCase {
    const char* name;
    bool inContainer;
    int moved;  // index in the row of the element dragged
    float dx;
    const char* order;  // the list's order after the move
};

class FlowMovePlace : public ::testing::TestWithParam<FlowMoveCase> {
protected:
    FlowMovePlace()
    {
        page_.MakeCurrentView();
        if (GetParam().inContainer)
            container_ = page_.AddFlowBox(nullptr, 0, 0, 900, 300);
        const int top = GetParam().inContainer ? 10 : 0;
        for (int i = 0; i < 4; ++i)
            row_.push_back(page_.AddFlowBox(container_, i * 120, top, 100, 50));
        // A second row below, so the list goes on past the moved row.
        for (int i = 0; i < 3; ++i)
            page_.AddFlowBox(container_, i * 120, top + 100, 100, 50);
    }

    CElementList& List() { return container_ ? container_->children : page_.view.GetElements(); }

    // The first row's elements in list order, by their index in the row;
    // the rest of the list is left out.
    std::string Order()
    {
        std::string order;
        for (const CElemeBaseAttrModel* element : List()) {
            for (std::size_t i = 0; i < row_.size(); ++i) {
                if (row_[i] == element)
                    order += static_cast<char>('0' + i);
            }
        }
        return order;
    }

    void Drag(CElemeBaseAttrModel* element, float dx)
    {
        CPageSelection& selection = page_.Selection();
        selection.Clear(false);
        selection.Add(element, false);
        selection.SaveBounds();
        selection.MoveBy(dx, 0.0f);
        CIntRect out;
        ASSERT_TRUE(selection.EndDrag(out, true));
    }

    UndoPage page_;
    CElemeBaseAttrModel* container_ = nullptr;
    std::vector<CElemeBaseAttrModel*> row_;
};

TEST_P(FlowMovePlace, TheMoveItsUndoAndRedoReorderTheListAndKeepEveryPlace)
{
    const CElementList& top = page_.view.GetElements();
    ASSERT_EQ(Order(), "0123");
    ASSERT_TRUE(EveryElementAtItsKeptPlace(top));

    Drag(row_[static_cast<std::size_t>(GetParam().moved)], GetParam().dx);
    EXPECT_EQ(Order(), GetParam().order);
    EXPECT_TRUE(EveryElementAtItsKeptPlace(top)) << "after the move";

    page_.History().Undo();
    EXPECT_EQ(Order(), "0123");
    EXPECT_TRUE(EveryElementAtItsKeptPlace(top)) << "after the undo";

    page_.History().Redo();
    EXPECT_EQ(Order(), GetParam().order);
    EXPECT_TRUE(EveryElementAtItsKeptPlace(top)) << "after the redo";
}

INSTANTIATE_TEST_SUITE_P(Rows, FlowMovePlace,
    ::testing::Values(FlowMoveCase{"FirstPastTheThirdOnThePage", false, 0, 250.0f, "1203"},
                      FlowMoveCase{"LastBeforeTheSecondOnThePage", false, 3, -250.0f, "0312"},
                      FlowMoveCase{"FirstPastTheLastInAContainer", true, 0, 400.0f, "1230"}),
    [](const ::testing::TestParamInfo<FlowMoveCase>& info) { return std::string(info.param.name); });

}
