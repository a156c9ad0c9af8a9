/*
 * Checks helpers that answer questions about an element from its surroundings: the room its parent
 * or page leaves it, whether its kind belongs to a group, and whether a list of bindings contains
 * a source binding. The geometry and kind tests share one parent and child whose border and
 * padding pixels are set by hand, because no layout runs here.
 */
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/NumberHelpers.h"

#include <gtest/gtest.h>

namespace element_helpers_test {

// A parent box 200 x 100 with borders 3 + 5 (left, right) and 2 + 4 (top,
// bottom) and padding 10.5 on every side, and one child.
struct Box {
    CPageData page;
    CElemeBaseAttrModel parent;
    CElemeBaseAttrModel child;

    Box()
    {
        page.width = 960;
        page.height = 700;
        parent.page = &page;
        parent.SetRect(0, 0, 200, 100);
        CStyleTable* style = parent.GetStyleTable(true);
        style->border.left.width.pixel = 3;
        style->border.right.width.pixel = 5;
        style->border.top.width.pixel = 2;
        style->border.bottom.width.pixel = 4;
        auto padding = std::make_unique<CBoxSides>();
        for (CUnitValue* side : {&padding->left, &padding->top, &padding->right, &padding->bottom}) {
            side->pixel = side->value = 10.5f;
            side->unit = UnitCode::Px;
        }
        parent.SetPadding(std::move(padding));
        child.page = &page;
        // Just the back pointer is set. Were the child added to the parent's children, the parent
        // would delete it, although it is a member of this struct.
        child.parent = &parent;
    }
};

TEST(ElementHelpers, ContentSizeInsideTheParentOrThePage)
{
    Box box;
    // The width is 200 - 3 - 5 = 192, and the flag also takes off the padding, 192 - 21 = 171. The
    // height goes the same way: 100 - 2 - 4 = 94, then 73. The parent has no parent of its own, so
    // it gets the page's size whatever the flag.
    EXPECT_EQ(GetContentWidth(box.child, false), 192);
    EXPECT_EQ(GetContentWidth(box.child, true), 171);
    EXPECT_EQ(GetContentHeight(box.child, false), 94);
    EXPECT_EQ(GetContentHeight(box.child, true), 73);
    EXPECT_EQ(GetContentWidth(box.parent, true), 960);
    EXPECT_EQ(GetContentHeight(box.parent, false), 700);
}

TEST(ElementHelpers, KindGroupsOfElements)
{
    Box box;
    box.child.kind = ElemeKind::Span;
    EXPECT_FALSE(IsInlineTextElement(box.parent));  // top level
    // The span's own kind stays the same; changing the parent from Label to Div is what turns the
    // answer around.
    box.parent.kind = ElemeKind::Label;
    EXPECT_TRUE(IsInlineTextElement(box.child));
    box.parent.kind = ElemeKind::Div;
    EXPECT_FALSE(IsInlineTextElement(box.child));
    for (int kind : {ElemeKind::Li, ElemeKind::Dd, ElemeKind::Dt}) {
        box.child.kind = kind;
        EXPECT_TRUE(IsListItemKind(box.child)) << kind;
    }
    box.child.kind = ElemeKind::Ul;
    EXPECT_FALSE(IsListItemKind(box.child));
}

TEST(ElementHelpers, SourceDataBindings)
{
    std::vector<CDataSourceBinding> bindings(2);
    // A null list and an empty one both count as having no such binding, and a single match among
    // several is enough.
    EXPECT_FALSE(HasBindingModeThree(nullptr));
    EXPECT_FALSE(HasBindingModeThree(&bindings));
    bindings[1].mode = BindingMode::Source;
    EXPECT_TRUE(HasBindingModeThree(&bindings));
    std::vector<CDataSourceBinding> none;
    EXPECT_FALSE(HasBindingModeThree(&none));
}

}
