// The header bar's alignment menu on a canvas: its state answers and each
// arrangement, undone in one step.
#include "CanvasCommandFixture.h"

#include <map>

#include "model/CBoxSides.h"
#include "model/CStyleTable.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "support/ScriptedPrompts.h"
#include "uikit/controls/CUIDropOption.h"

namespace eleme_align_test {

using tavrotest::CanvasCommandFixture;
using tavrotest::ScriptedPrompts;

// Fills both float members and the int member with the same pixel count, so the value is
// consistent whichever one is read: Px(5) gives {5, 5, 5, 0, Px}.
CUnitValue Px(int pixels)
{
    return {float(pixels), float(pixels), pixels, 0.0f, UnitCode::Px};
}

// Drives the canvas through its two alignment messages, one to carry out a command and one to ask
// whether it is enabled, as the menu would, instead of calling the aligning code directly.
class ElemeAlign : public CanvasCommandFixture {
protected:
    void Run(int id)
    {
        CUIDropOption option;
        option.value = id;
        // Sent, not posted: the option lives on the stack and has to be read before this method
        // returns.
        os::SendMessage(canvas_->m_hWnd, CWorkView::kAlignCommandMessage, 0, reinterpret_cast<os::LPARAM>(&option));
    }
    // The enabled flag written, or 7 when none was.
    int State(int id)
    {
        CUIDropOption option;
        option.value = id;
        // The handler answers with 0 or 1, so any other starting value reveals an id it did not
        // touch.
        option.enabled = 7;
        os::SendMessage(canvas_->m_hWnd, CWorkView::kAlignStateMessage, 0, reinterpret_cast<os::LPARAM>(&option));
        return option.enabled;
    }
    // Three boxes side by side: a at 40, b at 100, c at 200.
    void Three()
    {
        // The sizes matter for the expected numbers: a ends at right 90 and bottom 40, b at 160
        // and 80, c at 230 and 160.
        Open();
        a = AddBox(nullptr, 40, 10, 50, 30);
        b = AddBox(nullptr, 100, 60, 60, 20);
        c = AddBox(nullptr, 200, 120, 30, 40);
    }
    std::vector<int> Lefts() const { return {a->GetLeft(), b->GetLeft(), c->GetLeft()}; }
    std::vector<int> Tops() const { return {a->GetTop(), b->GetTop(), c->GetTop()}; }

    CElemeBaseAttrModel* a = nullptr;
    CElemeBaseAttrModel* b = nullptr;
    CElemeBaseAttrModel* c = nullptr;
};

// The first selected box, a, is the reference and stays put, while the others take its left of 40.
// Tops and selection order must not change, and a single undo has to bring back all the boxes at
// once.
TEST_F(ElemeAlign, LeftsGoToTheFirstSelectedAndOneUndoRevertsAll)
{
    Three();
    Select({a, b, c});
    Run(CElemeAlign::kAlignLeft);
    EXPECT_EQ(Lefts(), (std::vector<int>{40, 40, 40}));
    EXPECT_EQ(Tops(), (std::vector<int>{10, 60, 120}));
    EXPECT_EQ(Selection().GetList(), (CElementList{a, b, c}));
    EXPECT_NE(View().GetTitle().find(L'*'), std::wstring::npos);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(Lefts(), (std::vector<int>{40, 100, 200}));
}

// The reference is b, neither first in position nor first created. Aligning right gives a 160 - 50
// = 110 and c 160 - 30 = 130; aligning bottom gives a 80 - 30 = 50 and c 80 - 40 = 40.
TEST_F(ElemeAlign, EdgesFollowTheFirstSelected)
{
    struct Case {
        int id;
        std::vector<int> lefts;
        std::vector<int> tops;
    };
    // b is selected first: right 160, bottom 80.
    for (const Case& k : {Case{CElemeAlign::kAlignRight, {110, 100, 130}, {10, 60, 120}},
                          Case{CElemeAlign::kAlignTop, {40, 100, 200}, {60, 60, 60}},
                          Case{CElemeAlign::kAlignBottom, {40, 100, 200}, {50, 60, 40}}}) {
        Three();
        Select({b, a, c});
        Run(k.id);
        EXPECT_EQ(Lefts(), k.lefts) << k.id;
        EXPECT_EQ(Tops(), k.tops) << k.id;
        // Each round opens a new canvas. The application has to let go of the old view before
        // canvas_ is reset, because View() can no longer be used after that.
        View().GetHistory().Clear();
        TheApp().RemoveView(&View());
        canvas_.reset();
    }
}

// The gaps add up to 10 + 21 = 31, and shared between two they give 15 in whole pixels. So b goes
// to 0 + 50 + 15 = 65 and c to 65 + 50 + 15 = 130, one pixel left of where it was. The boxes are
// taken by position, although c is selected first.
TEST_F(ElemeAlign, EvenSpacingSharesTheSummedGaps)
{
    Open();
    a = AddBox(nullptr, 0, 0, 50, 20);
    b = AddBox(nullptr, 60, 0, 50, 20);   // gap 10
    c = AddBox(nullptr, 131, 0, 50, 20);  // gap 21
    Select({c, a, b});
    Run(CElemeAlign::kSpaceHorizontally);
    EXPECT_EQ(Lefts(), (std::vector<int>{0, 65, 130}));
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(Lefts(), (std::vector<int>{0, 60, 131}));
}

// Starts from the leftmost box and not from the first selected. With a's right margin of 5, b goes
// to 0 + 50 + 5 = 55; b has no margin, so c goes to 55 + 40 = 95.
TEST_F(ElemeAlign, ButtingStartsEachAtThePreviousRightPlusItsMargin)
{
    Open();
    a = AddBox(nullptr, 0, 0, 50, 20);
    b = AddBox(nullptr, 100, 0, 40, 20);
    c = AddBox(nullptr, 300, 0, 30, 20);
    a->margins.right = Px(5);
    Select({b, c, a});
    Run(CElemeAlign::kButtHorizontally);
    EXPECT_EQ(Lefts(), (std::vector<int>{0, 55, 95}));
}

// Border and padding take 1 + 10 = 11 pixels on each side of the 300 wide parent, so the child
// starts at 11 and is 300 - 22 = 278 wide. Top and height belong to the other stretch command and
// must stay.
TEST_F(ElemeAlign, StretchedWidthFillsTheParentsContentBox)
{
    Open();
    CElemeBaseAttrModel* parent = AddBox(nullptr, 0, 0, 300, 200);
    auto padding = std::make_unique<CBoxSides>();
    padding->left = padding->top = padding->right = padding->bottom = Px(10);
    parent->SetPadding(std::move(padding));
    CStyleTable* style = parent->GetStyleTable(true);
    for (CBorderSide* side : {&style->border.left, &style->border.top, &style->border.right, &style->border.bottom}) {
        side->width = Px(1);
        side->style = BorderLine::Solid;
    }
    CElemeBaseAttrModel* child = AddBox(parent, 50, 50, 40, 40);
    Select({child});
    EXPECT_EQ(State(CElemeAlign::kStretchWidth), 1);
    Run(CElemeAlign::kStretchWidth);
    EXPECT_EQ(child->GetLeft(), 11);
    EXPECT_EQ(child->GetWidth(), 278);
    EXPECT_EQ(child->GetTop(), 50);
    EXPECT_EQ(child->GetHeight(), 40);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(child->GetLeft(), 50);
    EXPECT_EQ(child->GetWidth(), 40);
}

TEST_F(ElemeAlign, CancelOnTheCentredWarningChangesNothing)
{
    Three();
    b->centred = true;
    Select({a, b, c});
    // The step count is taken before the command, so the test can show that a cancelled command
    // leaves no empty undo step behind.
    const int steps = View().GetHistory().GetCount();
    ScriptedPrompts prompts(os::PromptAnswer::Cancel);
    Run(CElemeAlign::kAlignLeft);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::wstring>{L"当前选择的元素中含有”居中对齐“的元素，该元素将不会参与当前操作！"});
    EXPECT_EQ(Lefts(), (std::vector<int>{40, 100, 200}));
    EXPECT_EQ(View().GetHistory().GetCount(), steps);
    EXPECT_EQ(View().GetTitle().find(L'*'), std::wstring::npos);
}

// Here the message is a refusal and not a choice, unlike the warning for left alignment: no box
// moves, not even those that are not centred.
TEST_F(ElemeAlign, HorizontalSpacingWithACentredElementIsRefused)
{
    Three();
    c->centred = true;
    Select({a, b, c});
    ScriptedPrompts prompts;
    Run(CElemeAlign::kSpaceHorizontally);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::wstring>{L"当前选择的元素中含有”居中对齐“的元素，无法进行当前操作！"});
    EXPECT_EQ(Lefts(), (std::vector<int>{40, 100, 200}));
}

TEST_F(ElemeAlign, StatesFollowTheSelection)
{
    Open();
    CElemeBaseAttrModel* parent = AddBox(nullptr, 0, 0, 300, 200);
    CElemeBaseAttrModel* only = AddBox(parent, 10, 10, 40, 40);
    CElemeBaseAttrModel* x = AddBox(nullptr, 400, 0, 40, 40);
    CElemeBaseAttrModel* y = AddBox(nullptr, 500, 0, 40, 40);
    const std::vector<int> ids{CElemeAlign::kAlignLeft,       CElemeAlign::kSpaceHorizontally,
                               CElemeAlign::kParentLeft,      CElemeAlign::kParentTop,
                               CElemeAlign::kStretchWidthHeight, CElemeAlign::kStretchWidth,
                               CElemeAlign::kStretchHeight,   12345};
    // The numbers in a row follow the order of ids. Aligning needs two elements, spacing three,
    // and the parent commands one. Stretching is enabled only for the child inside another
    // element, not for elements directly on the page. The unknown id 12345 keeps the 7.
    const std::map<std::string, std::pair<std::vector<CElemeBaseAttrModel*>, std::vector<int>>> table{
        {"none", {{}, {0, 0, 0, 0, 0, 0, 0, 7}}},
        {"only child", {{only}, {0, 0, 1, 1, 1, 1, 1, 7}}},
        {"page level", {{x}, {0, 0, 1, 1, 0, 0, 0, 7}}},
        {"two", {{x, y}, {1, 0, 1, 1, 0, 0, 0, 7}}},
        {"three", {{x, y, parent}, {1, 1, 1, 1, 0, 0, 0, 7}}},
    };
    for (const auto& [name, row] : table) {
        // The selection is emptied for each row, so the rows do not depend on the order in which
        // the map gives them.
        Selection().Clear(false);
        for (CElemeBaseAttrModel* element : row.first)
            Selection().Add(element, false);
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(State(ids[i]), row.second[i]) << name << ", command " << ids[i];
    }
    // Centring settles the horizontal place, so the commands for left and width are switched off
    // while stretching the height stays available.
    only->centred = true;
    Select({only});
    EXPECT_EQ(State(CElemeAlign::kParentLeft), 0);
    EXPECT_EQ(State(CElemeAlign::kStretchWidth), 0);
    EXPECT_EQ(State(CElemeAlign::kStretchHeight), 1);
}

}
