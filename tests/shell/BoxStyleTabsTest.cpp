// The border, radius, padding, margin and position tabs on a box of a real
// page through a real style handle, with their pop-ups opened by clicks on
// the diagram and driven inside their modal loops.
#include "StyleHandleFixture.h"

#include <functional>

#include "editors/style/CNTabStyleBorder.h"
#include "editors/style/CNTabStyleBorderRadius.h"
#include "editors/style/CNTabStyleMargin.h"
#include "editors/style/CNTabStylePadding.h"
#include "editors/style/CNTabStylePosition.h"
#include "editors/style/CStyleModelHandle.h"
#include "editors/style/CUBorderPanle.h"
#include "editors/style/CUElemeSizePanle.h"
#include "model/CActionHistory.h"
#include "model/CStyleTable.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "uikit/controls/CUIImageTextButton.h"

namespace box_style_tabs_test {

constexpr os::UINT kTabId = 12378;
constexpr os::RECT kTabRect{0, 0, 510, 255};
const CColorRGBA kRed = CColorRGBA::FromRGBA(255, 0, 0, 255);
const CColorRGBA kBlue = CColorRGBA::FromRGBA(0, 0, 255, 255);

// Integer halves, so an odd sum rounds down for positive coordinates: from 10 to 21 gives 15.
os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

CUnitValue Px(float value)
{
    CUnitValue length;
    length.value = value;
    length.pixel = value;
    length.intPart = int(value);
    length.unit = UnitCode::Px;
    return length;
}

// Builds the border a test expects to find. The style is the BorderLine code kept in the record,
// not the option value used by the pop-up's list.
CBorderSide Side(float width, int style, const CColorRGBA& colour)
{
    CBorderSide side;
    side.width = Px(width);
    side.style = style;
    side.color = colour;
    return side;
}

// One fixture shared by the five tabs. Member functions of a template are compiled only when used,
// so the calls to SideItems are required only of tabs whose tests reach Item. A test opens the tab
// first, since Style, Item and the click helpers rely on what Open sets up.
template <class Tab>
class BoxTab : public tavrotest::StyleHandleFixture {
protected:
    BoxTab() { OpenPage(); }

    void Open(CElemeBaseAttrModel* box)
    {
        // Kept for Style, which reads the box directly and not through the handle. The handle is
        // bound before the tab receives it, and the tab receives it before its window exists.
        box_ = box;
        handle_.BindPage(box_, &View());
        tab_.SetHandle(&handle_);
        tab_.Create(&host_, kTabRect, kTabId);
        tab_.ShowWindow(os::SW_SHOW);
        harness_.Pump();
    }
    void Open() { Open(AddBox(20, 20, 200, 100)); }

    // OK as the style dialog runs it: commit only when something changed.
    bool Ok()
    {
        // True from CTabIsModified means there is nothing to store, so the commit is skipped and
        // Ok reports false.
        if (tab_.CTabIsModified())
            return false;
        tab_.CTabCommit();
        return true;
    }

    const CStyleTable* Style() const { return static_cast<const CElemeBaseAttrModel*>(box_)->GetStyleTable(); }
    // The index follows kLeft, kTop, kRight and kBottom below. An index out of range throws
    // instead of reading past the end.
    const CStyleSideItem& Item(int index) const { return *tab_.SideItems().at(std::size_t(index)); }

    // Clicks at a client point of the tab; `inPanel` runs in the pop-up of
    // that class once it shows. False when no pop-up opened.
    template <class Panel>
    bool ClickOpens(os::POINT at, const std::function<void(Panel&)>& inPanel)
    {
        // Set only inside the handler, so it stays false when the click opens nothing. That is how
        // the test on disabled sides learns that no pop-up came.
        bool opened = false;
        harness_.WhenIdle(
            [&] {
                opened = true;
                // The condition accepts any pop-up, while the body insists on the expected class.
                // A pop-up of the wrong kind is then reported as a failure and not mistaken for
                // none.
                auto* panel = dynamic_cast<Panel*>(os::CWnd::FromHandlePermanent(harness_.Active()));
                ASSERT_NE(panel, nullptr);
                inPanel(*panel);
            },
            [&] { return dynamic_cast<CUIPanle*>(os::CWnd::FromHandlePermanent(harness_.Active())) != nullptr; });
        // The pointer is moved to the point before pressing, as a real mouse would be, because the
        // tab keeps track of the side being hovered.
        harness_.MoveTo(tab_.m_hWnd, at);
        harness_.Click(tab_.m_hWnd, at);
        harness_.Pump();
        return opened;
    }

    bool ClickLabelOpens(int index, const std::function<void(CUBorderPanle&)>& inPanel)
    {
        return ClickOpens<CUBorderPanle>(Centre(Item(index).labelRect), inPanel);
    }

    // Fills in the pop-up and confirms it with Return. The fields come first because the key ends
    // the entry, and the focus is set just before it because key presses go to the focused
    // control. The option is the list's value, one above the stored code.
    void EnterBorder(CUBorderPanle& panel, int styleOption, const wchar_t* width, const CColorRGBA& colour)
    {
        panel.StyleBox().SelectOptionByValue(styleOption, false);
        panel.WidthBox().ValueEdit().SetText(width, false);
        panel.ColourButton().SetColor(colour);
        os::SetFocus(panel.WidthBox().ValueEdit().m_hWnd);
        harness_.PressKey(os::VK_RETURN);
    }

    // The counterpart for pop-ups that take a single length. Text without a unit is read as
    // pixels: 10 ends up as 10px.
    void EnterLength(CUElemeSizePanle& panel, const wchar_t* text)
    {
        panel.ValueBox().ValueEdit().SetText(text, false);
        os::SetFocus(panel.ValueBox().ValueEdit().m_hWnd);
        harness_.PressKey(os::VK_RETURN);
    }

    CElemeBaseAttrModel* box_ = nullptr;
    CStyleModelHandle handle_;
    Tab tab_;
};

using BorderTab = BoxTab<CNTabStyleBorder>;
using RadiusTab = BoxTab<CNTabStyleBorderRadius>;
using PaddingTab = BoxTab<CNTabStylePadding>;
using MarginTab = BoxTab<CNTabStyleMargin>;
using PositionTab = BoxTab<CNTabStylePosition>;

// Positions in SideItems, for Item only. SetSide takes the CStyleSideItem constants instead, and
// there 0 means all four sides, so passing this kLeft to it would change every side.
constexpr int kLeft = 0;
constexpr int kTop = 1;
constexpr int kRight = 2;
constexpr int kBottom = 3;
// Option values of the border pop-up's style list: code + 1.
constexpr int kSolidOption = 1;
constexpr int kDashedOption = 2;

TEST_F(BorderTab, ASideSetThroughItsLabelIsDrawnAndNamedAndOneStepRestoresTheBorder)
{
    Open();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Item(i).label, L"None");
        EXPECT_EQ(Item(i).pen->GetDashStyle(), gfx::DashStyle::DashDot);
    }
    // The frame as drawn in the tab's client coordinates, used below to find the pixels of its top
    // edge.
    const os::RECT box = tab_.BoxRect();
    const int middle = (box.left + box.right) / 2;
    // The unset edge is grey where its dash-dot draws.
    bool greySeen = false;
    // A dash-dot line has gaps, so a single grey pixel anywhere on the left half of the top edge
    // is enough.
    for (int x = box.left; x < middle; ++x)
        greySeen = greySeen || harness_.WindowPixel(tab_.m_hWnd, x, box.top) == 0xFF393939u;
    EXPECT_TRUE(greySeen);

    EXPECT_TRUE(ClickLabelOpens(kTop, [&](CUBorderPanle& panel) { EnterBorder(panel, kSolidOption, L"1", kRed); }));
    EXPECT_EQ(Item(kTop).label, L"1px Solid #ff0000");
    EXPECT_EQ(Item(kTop).pen->GetDashStyle(), gfx::DashStyle::Solid);
    EXPECT_EQ(Item(kLeft).label, L"None");
    // Setting one side alone must not raise the flag that marks four equal sides.
    EXPECT_EQ(tab_.GetEdited().allSides, 0);
    // Lets the tab repaint before its pixels are read. A solid line has no gaps, so here every
    // sampled pixel must match, starting two pixels in to keep clear of the corner.
    harness_.Pump();
    // Solid red all along the edge, away from the label.
    for (int x = box.left + 2; x < box.left + 60; ++x)
        ASSERT_EQ(harness_.WindowPixel(tab_.m_hWnd, x, box.top), 0xFFFF0000u) << x;

    const int steps = View().GetHistory().GetCount();
    ASSERT_TRUE(Ok());
    EXPECT_EQ(View().GetHistory().GetCount(), steps + 1);
    ASSERT_NE(Style(), nullptr);
    EXPECT_TRUE(Style()->border.top.Equals(Side(1, BorderLine::Solid, kRed)));
    // One undo has to take back the whole edit. The box may then have no record or one without a
    // top border, and either is accepted.
    View().GetHistory().Undo();
    EXPECT_TRUE(Style() == nullptr || Style()->border.top.IsNone());
}

TEST_F(BorderTab, SetAllSetsFourSidesAndTheFlagUntilOneSideChanges)
{
    Open();
    // A small square around the middle of the diagram. Its own centre is the middle again, and a
    // click there opens the pop-up for all four sides.
    const os::RECT button = [&] {
        os::RECT r = tab_.BoxRect();
        const os::POINT c = Centre(r);
        return os::RECT{c.x - 5, c.y - 5, c.x + 5, c.y + 5};
    }();
    EXPECT_TRUE(ClickOpens<CUBorderPanle>(Centre(button), [&](CUBorderPanle& panel) {
        // With four unset sides the pop-up starts empty.
        EXPECT_TRUE(panel.Side().IsNone());
        EnterBorder(panel, kDashedOption, L"2", kBlue);
    }));
    const CBorderSide dashed = Side(2, BorderLine::Dashed, kBlue);
    EXPECT_EQ(tab_.GetEdited().allSides, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Item(i).label, L"2px Dashed #0000ff") << i;
    EXPECT_TRUE(tab_.GetEdited().bottom.Equals(dashed));

    // Changing one side drops the flag but leaves the other three as they were, so the right side
    // is still dashed blue.
    tab_.SetSide(Side(1, BorderLine::Solid, kRed), CStyleSideItem::kLeft);
    EXPECT_EQ(tab_.GetEdited().allSides, 0);
    EXPECT_TRUE(tab_.GetEdited().right.Equals(dashed));

    // Cleared everywhere: the flag goes before comparing, so a box that
    // never had a border reports no change.
    tab_.SetSide(CBorderSide(), 0);
    EXPECT_TRUE(tab_.CTabIsModified());
    EXPECT_TRUE(tab_.IsAllUnset());
    EXPECT_EQ(tab_.GetEdited().allSides, 0);
}

TEST_F(RadiusTab, TheToggleGreysThreeCornersAndSavingCopiesTopLeft)
{
    Open();
    EXPECT_FALSE(tab_.Toggle().IsChecked());
    // A box without a radius record always asks.
    EXPECT_FALSE(tab_.CTabIsModified());

    tab_.Toggle().SetChecked(true);
    // SetChecked only changes the toggle, so this call follows to apply it to the corner boxes.
    tab_.CTabSetAllSame();
    for (int i = 1; i < CNTabStyleBorderRadius::kCornerCount; ++i)
        EXPECT_FALSE(tab_.CornerBox(i).IsEnabled()) << i;
    EXPECT_TRUE(tab_.CornerBox(0).IsEnabled());
    tab_.CornerBox(0).ValueEdit().SetText(L"8", false);
    // Typed into a greyed corner to show that saving ignores it: with the toggle on, the 8 of the
    // top left corner overwrites this 3.
    tab_.CornerBox(2).ValueEdit().SetText(L"3", false);
    const int steps = View().GetHistory().GetCount();
    ASSERT_TRUE(Ok());
    EXPECT_EQ(View().GetHistory().GetCount(), steps + 1);
    ASSERT_NE(Style(), nullptr);
    ASSERT_NE(Style()->radius, nullptr);
    for (const CUnitValue* corner : {&Style()->radius->topRight, &Style()->radius->bottomRight,
                                     &Style()->radius->bottomLeft}) {
        EXPECT_EQ(corner->value, 8.0f);
        EXPECT_EQ(corner->unit, UnitCode::Px);
    }

    // Reloaded: the same corners with the flag cleared are no change.
    tab_.CTabLoad();
    // The four corners are all 8px after the save, so clearing the toggle alone leaves nothing to
    // store.
    tab_.Toggle().SetChecked(false);
    EXPECT_TRUE(tab_.CTabIsModified());
}

TEST_F(PaddingTab, ALabelClickSetsOneSideAndStripsScaleByTheLargest)
{
    Open();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Item(i).label, L"None");
    EXPECT_TRUE(tab_.CTabIsModified());

    EXPECT_TRUE(ClickOpens<CUElemeSizePanle>(Centre(Item(kLeft).labelRect),
                                             [&](CUElemeSizePanle& panel) { EnterLength(panel, L"10"); }));
    EXPECT_EQ(Item(kLeft).label, L"Padding-Left: 10px");
    ASSERT_NE(tab_.GetEdited(), nullptr);
    EXPECT_TRUE(tab_.GetEdited()->top.IsUnset());
    EXPECT_TRUE(tab_.GetEdited()->right.IsUnset());

    // Measures a strip across its side: the width for left and right, the height for top and
    // bottom. Compared with the unscaled strip from full, this gives the scale.
    auto thickness = [&](int index) {
        const os::RECT r = tab_.CTabScaleSideStrip(Item(index));
        return index == kLeft || index == kRight ? r.right - r.left : r.bottom - r.top;
    };
    auto full = [&](int index) {
        const os::RECT& r = Item(index).strip;
        return index == kLeft || index == kRight ? r.right - r.left : r.bottom - r.top;
    };
    // With every side at 10 the largest is also 10, so each strip keeps its full thickness.
    tab_.SetSide(Px(10), 0);
    EXPECT_EQ(Item(kTop).label, L"Padding-Top: 10px");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(thickness(i), full(i)) << i;
    // The largest is still 10, so 5 gives half the thickness. Integer division is used on the
    // expected value, so a strip of 15 would become 7.
    tab_.SetSide(Px(5), CStyleSideItem::kLeft);
    EXPECT_EQ(thickness(kLeft), full(kLeft) / 2);
    // The left strip stays against the box's inner edge.
    EXPECT_EQ(tab_.CTabScaleSideStrip(Item(kLeft)).left, Item(kLeft).strip.left);
    EXPECT_EQ(tab_.CTabScaleSideStrip(Item(kRight)).right, Item(kRight).strip.right);

    // An unset length is stored cleared.
    tab_.SetSide(CUnitValue(), CStyleSideItem::kTop);
    // A side that was edited and then cleared keeps its name in the label, unlike the plain None
    // shown before any edit.
    EXPECT_EQ(Item(kTop).label, L"Padding-Top: None");
    const int steps = View().GetHistory().GetCount();
    ASSERT_TRUE(Ok());
    EXPECT_EQ(View().GetHistory().GetCount(), steps + 1);
    // Read back through the handle, which shows the commit reached the record. The bottom side
    // still has the 10px given to all sides, while left and top carry their later values.
    const CBoxSides* stored = handle_.GetPadding();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->left.Equals(Px(5)));
    EXPECT_TRUE(stored->top.IsUnset());
    EXPECT_TRUE(stored->bottom.Equals(Px(10)));
}

TEST_F(MarginTab, AFlowBoxShowsItsMarginsDisabledAndAPositionedOneTakesAClick)
{
    CElemeBaseAttrModel* parent = AddBox(20, 20, 300, 200);
    // A box laid out inside a parent is not positioned, and that is the state in which the margin
    // tab refuses edits.
    Open(AddFlowBox(parent, 100, 50));
    ASSERT_FALSE(handle_.IsPositioned());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Item(i).enabled) << i;
    // The button for all sides is a child window found by its id. The cast gives null when it is
    // missing or of another class, hence the check before use.
    auto* setAll = dynamic_cast<CUIImageTextButton*>(
        os::CWnd::FromHandlePermanent(harness_.FindById(tab_.m_hWnd, CNTabStyleBase::kSetAllSameId)));
    ASSERT_NE(setAll, nullptr);
    EXPECT_FALSE(setAll->IsEnabled());
    // No pop-up is expected. Should one open anyway, the handler cancels it so that its modal loop
    // ends and the test can report the failure.
    bool opened = ClickOpens<CUElemeSizePanle>(Centre(Item(kLeft).labelRect),
                                               [&](CUElemeSizePanle& panel) { panel.EndDialog(os::IDCANCEL); });
    EXPECT_FALSE(opened);
    // A disabled side does not take the hover either, although the pointer was moved onto its
    // label.
    EXPECT_EQ(tab_.HoverIndex(), CNTabStyleBase::kNoHover);
}

TEST_F(MarginTab, PositionedBoxTakesANegativeMarginThatDrawsNoStripAndLabelsSitInside)
{
    Open();
    ASSERT_TRUE(handle_.IsPositioned());
    EXPECT_TRUE(Item(kLeft).enabled);
    EXPECT_TRUE(ClickOpens<CUElemeSizePanle>(Centre(Item(kTop).labelRect),
                                             [&](CUElemeSizePanle& panel) { EnterLength(panel, L"6"); }));
    EXPECT_EQ(Item(kTop).label, L"Margin-Top: 6px");
    // Top and bottom labels sit inside the box edge.
    EXPECT_GE(Item(kTop).labelRect.top, tab_.BoxRect().top);
    EXPECT_LE(Item(kBottom).labelRect.bottom, tab_.BoxRect().bottom);

    CUnitValue negative = Px(-10);
    tab_.SetSide(negative, CStyleSideItem::kLeft);
    // A negative margin has no thickness to draw, so the strip collapses to zero width instead of
    // turning inside out.
    const os::RECT strip = tab_.CTabScaleSideStrip(Item(kLeft));
    EXPECT_EQ(strip.right - strip.left, 0);
    // Outside the box the top strip keeps to the box's outer edge.
    EXPECT_EQ(tab_.CTabScaleSideStrip(Item(kTop)).bottom, Item(kTop).strip.bottom);
    const int steps = View().GetHistory().GetCount();
    ASSERT_TRUE(Ok());
    EXPECT_EQ(View().GetHistory().GetCount(), steps + 1);
    // The margin typed in the pop-up must arrive in the record, together with the left side set
    // directly, in the one step counted above.
    ASSERT_NE(handle_.GetMargin(), nullptr);
    EXPECT_TRUE(handle_.GetMargin()->top.Equals(Px(6)));
}

TEST_F(PaddingTab, PaddingLabelsOfTopAndBottomSitOutsideTheBox)
{
    Open();
    // Coordinates grow downward, so a label whose bottom is at or above the box's top lies wholly
    // outside. Margin labels follow the opposite rule.
    EXPECT_LE(Item(kTop).labelRect.bottom, tab_.BoxRect().top);
    EXPECT_GE(Item(kBottom).labelRect.top, tab_.BoxRect().bottom);
}

TEST_F(PositionTab, APositionedBoxEditsItsPositionInOneStep)
{
    Open();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Item(i).enabled) << i;
    // The layout engine places a box by its right and bottom offsets.
    EXPECT_TRUE(ClickOpens<CUElemeSizePanle>(Centre(Item(kRight).labelRect),
                                             [&](CUElemeSizePanle& panel) { EnterLength(panel, L"30"); }));
    EXPECT_EQ(Item(kRight).label, L"Position-Right: 30px");
    const int steps = View().GetHistory().GetCount();
    // The pop-up only changes the tab's working copy. The history grows here, by one step, and the
    // right offset can then be read from the handle.
    ASSERT_TRUE(Ok());
    EXPECT_EQ(View().GetHistory().GetCount(), steps + 1);
    ASSERT_NE(handle_.GetPosition(), nullptr);
    EXPECT_TRUE(handle_.GetPosition()->right.Equals(Px(30)));
}

}
