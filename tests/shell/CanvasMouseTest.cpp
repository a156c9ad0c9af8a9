// The canvas under the mouse and the keys: the drag threshold, moves and
// resizes as single undo steps, creation tools, the rubber band, what is
// never hit, the layer rule and the master page's container.
#include "canvas/CPageSelectNode.h"
#include "canvas/CPageView.h"
#include "canvas/ToolChoice.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "support/CanvasFixture.h"
#include "support/ScriptedPrompts.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/docking/CUIMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using tavrotest::CanvasFixture;

namespace canvas_mouse_test {

using namespace os;

using Box = std::array<int, 4>;

// Drives a canvas with simulated mouse and key input and checks rectangles, selection, cursor,
// status text and undo history. Each test opens a page through Open, whose callback adds the
// elements, and keeps raw pointers to them for the checks. Positions are page coordinates that the
// fixture converts to screen points; the handle test works in window coordinates instead. R turns
// a rectangle into left, top, right and bottom in one array, so that a single EXPECT_EQ compares
// all four.
Box R(const CIntRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

class CanvasMouse : public CanvasFixture {
protected:
    // Gives the box most tests reckon from: 40 by 40 at 100,100, so its rectangle is {100, 100,
    // 140, 140}. A click at 110,110 is inside it.
    void OpenWithBox(int zoom = 100)
    {
        Open(400, 300, zoom, [&] { box_ = AddBox(100, 100, 40, 40); });
    }
    // Set inside the callback of Open; it stays null in a test that adds no such box.
    CElemeBaseAttrModel* box_ = nullptr;
};

// The threshold decides whether a drag begins, and it is not taken off the distance. A drag of 5
// does nothing, while one of 6 moves the box by the full 6, from 100 to 106.
TEST_F(CanvasMouse, AMoveWithinFivePixelsChangesNothingAndSixMovesByOneUndoStep)
{
    OpenWithBox();
    DragPage(110, 110, 5, -5);
    EXPECT_EQ(R(box_->GetRect()), (Box{100, 100, 140, 140}));
    // A press that stays below the threshold must not leave an empty undo step either.
    EXPECT_EQ(History().GetCount(), 0);

    DragPage(110, 110, 6, 0);
    EXPECT_EQ(R(box_->GetRect()), (Box{106, 100, 146, 140}));
    EXPECT_EQ(History().GetCount(), 1);
    History().Undo();
    EXPECT_EQ(R(box_->GetRect()), (Box{100, 100, 140, 140}));
}

// With Shift held both kinds of drag are squared to the shorter side: 60 by 30 from 200,150
// becomes 30 by 30, ending at 230,180.
TEST_F(CanvasMouse, ShiftSquaresARubberBandAndACreationDrag)
{
    OpenWithBox();
    harness_.KeyDown(VK_SHIFT);
    const POINT from = ScreenOf(200, 150);
    harness_.MoveTo(from);
    harness_.Press(from);
    harness_.MoveTo({from.x + 60, from.y + 30});
    // Read while the button is still down, because the band is a pending object of the running
    // drag.
    const CPageDraw* band = canvas_->GetPendingObject();
    ASSERT_NE(band, nullptr);
    // A mark of 0 tells the selecting band from a creation drag, and the cast on the next line
    // relies on that.
    EXPECT_EQ(band->creationMark, 0);
    EXPECT_EQ(R(static_cast<const CPageSelectNode*>(band)->GetNormalizedRect()), (Box{200, 150, 230, 180}));
    harness_.Release({from.x + 60, from.y + 30});
    harness_.KeyUp(VK_SHIFT);
    harness_.Pump();

    // The same drag again, now with a creation tool, to show that the squaring applies to new
    // elements as well.
    canvas_->ChooseTool(2);
    harness_.KeyDown(VK_SHIFT);
    DragPage(200, 150, 60, 30);
    harness_.KeyUp(VK_SHIFT);
    ASSERT_EQ(Elements().size(), 2u);
    EXPECT_EQ(R(Elements().back()->GetRect()), (Box{200, 150, 230, 180}));
    EXPECT_EQ(Selection().GetLast(), Elements().back());
    // A finished creation drops the tool.
    EXPECT_EQ(canvas_->GetToolChoice(), nullptr);
    // The one step is the creation; the rubber band before it added nothing to the history.
    EXPECT_EQ(History().GetCount(), 1);
}

// A click has no extent, so no element comes of it. The cursor returns to the arrow and nothing is
// pending, yet the tool choice object is still there, unlike after a completed creation drag.
TEST_F(CanvasMouse, AClickWithACreationToolCreatesNothingAndLeavesTheArrow)
{
    OpenWithBox();
    canvas_->ChooseTool(6);
    EXPECT_EQ(canvas_->GetCursorKind(), kCursorCross);
    ClickPage(250, 200);
    EXPECT_EQ(Elements().size(), 1u);
    EXPECT_EQ(canvas_->GetCursorKind(), kCursorArrow);
    EXPECT_EQ(canvas_->GetPendingObject(), nullptr);
    EXPECT_NE(canvas_->GetToolChoice(), nullptr);
}

// A zoom, the modifiers held, the arrow key, and the rectangle expected from a start at {100, 100,
// 140, 140}.
struct ArrowCase {
    int zoom;
    bool shift;
    bool ctrl;
    int key;
    Box expected;
};

class CanvasArrows : public CanvasMouse, public testing::WithParamInterface<ArrowCase> {};

// Presses one arrow key on the selected box and expects one undo step that restores the start.
TEST_P(CanvasArrows, OneStepPerPressAndOneUndoStepPerRelease)
{
    const ArrowCase c = GetParam();
    OpenWithBox(c.zoom);
    ClickPage(110, 110);
    // Without the selection the arrow key would have nothing to act on, so the test stops here if
    // the click missed.
    ASSERT_EQ(Selection().GetFirst(), box_);
    if (c.shift)
        harness_.KeyDown(VK_SHIFT);
    if (c.ctrl)
        harness_.KeyDown(VK_CONTROL);
    CanvasKey(c.key);
    if (c.shift)
        harness_.KeyUp(VK_SHIFT);
    if (c.ctrl)
        harness_.KeyUp(VK_CONTROL);
    EXPECT_EQ(R(box_->GetRect()), c.expected);
    // The click that selected the box must not count as a step.
    EXPECT_EQ(History().GetCount(), 1);
    History().Undo();
    EXPECT_EQ(R(box_->GetRect()), (Box{100, 100, 140, 140}));
}

// A plain press moves by 1 and Shift makes it 10. At zoom 50 one press moves 2 page units, so left
// goes from 100 to 98. With Ctrl the left top corner stays and the right or bottom edge grows by
// 1, from 140 to 141.
INSTANTIATE_TEST_SUITE_P(
    Keys, CanvasArrows,
    testing::Values(ArrowCase{100, false, false, VK_RIGHT, {101, 100, 141, 140}},
                    ArrowCase{100, true, false, VK_DOWN, {100, 110, 140, 150}},
                    ArrowCase{50, false, false, VK_LEFT, {98, 100, 138, 140}},
                    ArrowCase{100, false, true, VK_RIGHT, {100, 100, 141, 140}},
                    ArrowCase{100, false, true, VK_DOWN, {100, 100, 140, 141}}));

// The mark function sets one flag on the box after the page has been opened. A plain function
// pointer is enough, since the lambdas capture nothing.
struct UnhittableCase {
    const char* name;
    void (*mark)(CElemeBaseAttrModel&);
};

class CanvasNeverHit : public CanvasMouse, public testing::WithParamInterface<UnhittableCase> {};

// The same click selects the unmarked box in the arrow tests, so an empty selection here is due to
// the flag.
TEST_P(CanvasNeverHit, AClickSelectsNothing)
{
    OpenWithBox();
    GetParam().mark(*box_);
    ClickPage(110, 110);
    EXPECT_FALSE(Selection().HasSelection());
}

// Each row sets a single flag, which shows that any one of the three is enough to keep the box
// from being hit.
INSTANTIATE_TEST_SUITE_P(Flags, CanvasNeverHit,
                         testing::Values(UnhittableCase{"Hidden", [](CElemeBaseAttrModel& e) { e.visible = 0; }},
                                         UnhittableCase{"Locked", [](CElemeBaseAttrModel& e) { e.locked = 1; }},
                                         UnhittableCase{"MasterClone",
                                                        [](CElemeBaseAttrModel& e) { e.masterCopy = 1; }}),
                         [](const testing::TestParamInfo<UnhittableCase>& info) { return info.param.name; });

// The child's position is in page coordinates, so 70,70 lies inside both elements. The child wins
// until prioritySelect is set on its parent; from then on the same click selects the parent alone.
TEST_F(CanvasMouse, AClickInsideAGroupedElementSelectsTheGroup)
{
    CElemeBaseAttrModel* group = nullptr;
    CElemeBaseAttrModel* child = nullptr;
    Open(400, 300, 100, [&] {
        group = AddBox(50, 50, 200, 150);
        child = AddBox(60, 60, 40, 40, group);
    });
    ClickPage(70, 70);
    EXPECT_EQ(Selection().GetFirst(), child);
    group->prioritySelect = 1;
    // Clicks empty page, right of and below the group that ends at 250,200, so the old selection
    // cannot influence the next click.
    ClickPage(300, 250);
    ClickPage(70, 70);
    EXPECT_EQ(Selection().GetFirst(), group);
    EXPECT_EQ(Selection().GetCount(), 1);
}

// A Ctrl click on a second box neither adds it nor replaces the selection. The S key then empties
// it.
TEST_F(CanvasMouse, CtrlClickKeepsTheSelectionAndSEmptiesIt)
{
    CElemeBaseAttrModel* other = nullptr;
    Open(400, 300, 100, [&] {
        box_ = AddBox(100, 100, 40, 40);
        other = AddBox(200, 100, 40, 40);
    });
    ClickPage(110, 110);
    harness_.KeyDown(VK_CONTROL);
    ClickPage(210, 110);
    harness_.KeyUp(VK_CONTROL);
    EXPECT_EQ(Selection().GetList(), (CElementList{box_}));
    CanvasKey('S');
    EXPECT_FALSE(Selection().HasSelection());
}

// Checks the cursor over the eight handles first, then resizes with one of them.
TEST_F(CanvasMouse, EachHandleShowsItsResizeCursor)
{
    Open(400, 300, 100, [&] { box_ = AddBox(100, 100, 100, 80); });
    ClickPage(150, 140);
    harness_.Pump();
    ASSERT_EQ(Selection().GetFirst(), box_);
    // Opposite handles share a cursor, so the four values repeat: handle 0 and handle 4 both show
    // 5, handles 1 and 5 both show 8.
    const int expected[8] = {5, 8, 7, 6, 5, 8, 7, 6};
    for (int handle = 0; handle < 8; ++handle) {
        const CHandleRect& r = box_->handleRects[std::size_t(handle)];
        // Handle rectangles are in window coordinates, so the point goes through ScreenOfWindow
        // and not ScreenOf.
        const POINT centre{int(r.x + r.width / 2), int(r.y + r.height / 2)};
        harness_.MoveTo(ScreenOfWindow(centre));
        harness_.Pump();
        EXPECT_EQ(canvas_->GetCursorKind(), expected[handle]) << "handle " << handle;
        EXPECT_EQ(canvas_->GetResizeHandle(), handle);
    }
    // A drag on the right-middle handle widens the box by the pointer distance.
    const CHandleRect& right = box_->handleRects[3];
    const POINT grip = ScreenOfWindow({int(right.x + 4), int(right.y + 4)});
    harness_.MoveTo(grip);
    harness_.Press(grip);
    harness_.MoveTo({grip.x + 10, grip.y});
    // Two moves of 10 end 20 from the grip, so the right edge goes from 200 to 220 while the other
    // edges stay.
    harness_.MoveTo({grip.x + 20, grip.y});
    harness_.Release({grip.x + 20, grip.y});
    harness_.Pump();
    EXPECT_EQ(R(box_->GetRect()), (Box{100, 100, 220, 180}));
    // Both moves belong to one press and so make one undo step.
    EXPECT_EQ(History().GetCount(), 1);
}

// The first box is at page level and the second target has a parent, so they are on different
// layers. The Shift click shows a message and leaves the first box selected.
TEST_F(CanvasMouse, AShiftClickOnAnotherLayerIsRefusedWithAMessage)
{
    CElemeBaseAttrModel* parent = nullptr;
    CElemeBaseAttrModel* child = nullptr;
    Open(400, 300, 100, [&] {
        box_ = AddBox(10, 10, 40, 40);
        parent = AddBox(100, 100, 200, 150);
        child = AddBox(120, 120, 40, 40, parent);
    });
    tavrotest::ScriptedPrompts prompts;
    ClickPage(20, 20);
    harness_.KeyDown(VK_SHIFT);
    ClickPage(130, 130);
    harness_.KeyUp(VK_SHIFT);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"只能选中同一个层的元素！"});
    EXPECT_EQ(Selection().GetList(), (CElementList{box_}));
}

// Where the drag starts decides. The container ends at 200,150, so a drag from 250,200 is refused
// and one from 50,50 to 90,90 creates an element.
TEST_F(CanvasMouse, CreatingOutsideTheMasterContainerIsRefused)
{
    Open(400, 300, 100, [&] {
        auto* holder = new CElemeBaseAttrModel();
        holder->SetRect(0, 0, 200, 150);
        holder->masterContainer = 1;
        canvas_->GetMasterElements()->push_back(holder);
    });
    tavrotest::ScriptedPrompts prompts;
    canvas_->ChooseTool(2);
    DragPage(250, 200, 40, 40);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"不能在母版页的容器外创建元素！"});
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(canvas_->GetCursorKind(), kCursorArrow);

    // The tool is chosen again because the refusal put the canvas back to the arrow.
    canvas_->ChooseTool(2);
    DragPage(50, 50, 40, 40);
    EXPECT_EQ(Elements().size(), 1u);
    // Still the one message from the refused drag; the second drag must not add another.
    EXPECT_EQ(prompts.Texts().size(), 1u);
}

// The delete is all or nothing: one clone in the selection also saves the ordinary box next to it.
TEST_F(CanvasMouse, DeleteWithAMasterCloneSelectedDeletesNothing)
{
    CElemeBaseAttrModel* clone = nullptr;
    Open(400, 300, 100, [&] {
        box_ = AddBox(100, 100, 40, 40);
        clone = AddBox(200, 100, 40, 40);
    });
    Selection().Add(box_, false);
    Selection().Add(clone, false);
    // A selection cannot take a clone; one that became a clone while
    // selected still stops the delete.
    clone->masterCopy = 1;
    CanvasKey(VK_DELETE);
    EXPECT_EQ(Elements().size(), 2u);
    EXPECT_EQ(History().GetCount(), 0);

    // With the flag gone the same selection is deleted, both boxes in one step, and one undo
    // brings both back.
    clone->masterCopy = 0;
    CanvasKey(VK_DELETE);
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(History().GetCount(), 1);
    History().Undo();
    EXPECT_EQ(Elements().size(), 2u);
}

TEST_F(CanvasMouse, TheRubberBandSelectsWhatItTakesIn)
{
    CElemeBaseAttrModel* other = nullptr;
    Open(400, 300, 100, [&] {
        box_ = AddBox(100, 100, 40, 40);
        other = AddBox(200, 100, 40, 40);
    });
    // The band runs from 90,90 to 150,150 and takes in the box that ends at 140; the other box
    // starts at 200.
    DragPage(90, 90, 60, 60);
    EXPECT_EQ(Selection().GetList(), (CElementList{box_}));
    // Dragged up and left, from below the second box.
    DragPage(250, 150, -70, -60);
    // This band covers 180 to 250 across and 90 to 150 down. It holds the second box, and the
    // first one drops out because a new band replaces the selection.
    EXPECT_EQ(Selection().GetList(), (CElementList{other}));
}

// The page follows the hand, so the scroll moves against the drag: 30 to the left adds 30 to x, 20
// up adds 20 to y.
TEST_F(CanvasMouse, TheHandToolPansWithinTheScrollRange)
{
    OpenWithBox();
    CanvasKey('H');
    EXPECT_EQ(canvas_->GetCursorKind(), kCursorGrab);
    // The scroll after opening is not assumed to be 0, so the check is relative to it.
    const POINT before = canvas_->GetScroll();
    DragPage(200, 150, -30, -20);
    EXPECT_EQ(canvas_->GetScroll().x, before.x + 30);
    EXPECT_EQ(canvas_->GetScroll().y, before.y + 20);
    // Far beyond the start of the area the scroll stops at 0.
    DragPage(0, 0, 3000, 3000, 6);
    EXPECT_EQ(canvas_->GetScroll().x, 0);
    EXPECT_EQ(canvas_->GetScroll().y, 0);
}

// Lists the command ids in menu order. Entries with id 0 are skipped, so the last id is that of
// the last entry that has one.
std::vector<int> MenuIds(const CUIMenu& menu)
{
    std::vector<int> ids;
    for (const CUIMenuItem* item : menu.Items())
        if (item->id != 0)
            ids.push_back(item->id);
    return ids;
}

// The right click itself must select the box, since the menu's rows depend on the selection.
TEST_F(CanvasMouse, ARightClickSelectsAndShowsTheElementMenuForIt)
{
    OpenWithBox();
    const POINT at = ScreenOf(110, 110);
    harness_.MoveTo(at);
    harness_.ClickAt(at, MouseButton::Right);
    harness_.Pump();
    EXPECT_EQ(Selection().GetList(), (CElementList{box_}));
    const CUIMenu* menu = TheApp().GetMenuTools().OpenMenu(canvas_.get());
    // Stops the test if no menu is open, as the next line reads through the pointer.
    ASSERT_NE(menu, nullptr);
    const std::vector<int> ids = MenuIds(*menu);
    // A box holds text: the text row, not the picture or link rows.
    EXPECT_NE(std::find(ids.begin(), ids.end(), 122), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 123), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 124), ids.end());
    EXPECT_EQ(ids.back(), 121);
    // The menu tools belong to the application, so the menu is closed before this canvas goes
    // away.
    TheApp().GetMenuTools().CloseMenu(canvas_.get());
}

// Without a button the status text shows just the pointer's page point. During a drag the box's
// corner and size come first.
TEST_F(CanvasMouse, HoverShowsThePagePointAndAMoveTheSelectionsBox)
{
    OpenWithBox();
    harness_.MoveTo(ScreenOf(30, 40));
    harness_.Pump();
    EXPECT_EQ(canvas_->GetStatusText(), L"X轴坐标：30，Y轴坐标：40");
    const POINT from = ScreenOf(110, 110);
    harness_.Advance(1000);
    harness_.MoveTo(from);
    harness_.Press(from);
    harness_.MoveTo({from.x + 10, from.y});
    harness_.MoveTo({from.x + 20, from.y});
    // Read before the release, so the text must follow the running drag: the corner went from 100
    // to 120, the size is still 40 by 40, and the pointer is at 110 + 20 = 130.
    EXPECT_EQ(canvas_->GetStatusText(), L"顶坐标为：120，100。宽高：40，40 。X轴坐标：130，Y轴坐标：110");
    harness_.Release({from.x + 20, from.y});
    harness_.Pump();
}

// The first loop sets tools by key, the second sets them directly and looks at the pending
// preview.
TEST_F(CanvasMouse, ToolKeysAndToolChoicesSetTheToolAndItsCursor)
{
    OpenWithBox();
    const struct {
        int key;
        int tool;
    } keys[] = {{'A', 4}, {'D', 2}, {'F', 6}, {'I', 3}, {'P', 5}};
    for (const auto& k : keys) {
        // Selects the box first, so the later check proves that the tool key emptied the
        // selection.
        ClickPage(110, 110);
        CanvasKey(k.key);
        ASSERT_NE(canvas_->GetToolChoice(), nullptr);
        EXPECT_EQ(canvas_->GetToolChoice()->tool, k.tool) << char(k.key);
        EXPECT_EQ(canvas_->GetCursorKind(), kCursorCross);
        EXPECT_FALSE(Selection().HasSelection());
        // Back to the arrow after each key, so the next round starts without a tool.
        CanvasKey('S');
        EXPECT_EQ(canvas_->GetToolChoice(), nullptr);
        EXPECT_EQ(canvas_->GetCursorKind(), kCursorArrow);
    }
    // The last field says whether an object is pending as soon as the tool is set, before the
    // mouse moves: tools 7 and 13 have one, 0 and 1 do not.
    const struct {
        int tool;
        int cursor;
        bool preview;
    } choices[] = {{0, kCursorArrow, false}, {1, kCursorGrab, false}, {7, kCursorCross, true},
                   {13, kCursorCross, true}};
    for (const auto& c : choices) {
        canvas_->SetCreateTool(std::make_unique<ToolChoice>(c.tool, nullptr));
        EXPECT_EQ(canvas_->GetCursorKind(), c.cursor) << c.tool;
        EXPECT_EQ(canvas_->GetPendingObject() != nullptr, c.preview) << c.tool;
    }
}

}
