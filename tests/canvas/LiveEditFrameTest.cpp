// While the in-place editor is open the canvas draws the page's snapshot and
// only the edited element; however editing ends, the next frame paints the
// whole page again.
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageCanvas.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/CanvasFixture.h"
#include "support/CountingDraw.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace live_edit_frame_test {

using namespace os;

// Runs a canvas window with simulated keys and clicks and judges every frame by the counters of a
// counting back-end. The fixture fills a page with 30 small boxes and one larger box, which the
// tests edit in place after opening the editor with F2. A full frame therefore counts 31 fills,
// and one drawn from the snapshot counts a single fill. Counters have to be reset before the frame
// being measured: Frame does this itself, while the typing steps do it by hand.
constexpr int kF2 = 0x71;
// More than the painter's snapshot threshold.
constexpr int kBoxes = 30;

class LiveEditFrameTest : public testing::Test {
protected:
    LiveEditFrameTest()
    {
        auto draw = std::make_unique<tavrotest::CountingDraw>();
        // The canvas takes ownership of the back-end on the next line, so a plain pointer is kept
        // for reading the counters.
        draw_ = draw.get();
        canvas_.SetDraw(std::move(draw));
        canvas_.CreateView(&host_, RECT{0, 0, 800, 600}, nullptr);
        canvas_.BindPageView(std::make_unique<CPageView>());
        CPageData& page = *canvas_.GetPageData();
        page.width = 600;
        page.height = 400;
        // Three rows of ten, 50 apart: box 12 stands at x = 10 + 2 * 50 = 110, y = 200 + 50 = 250.
        // The rows start at y 200, below the edited box, which ends at y 100.
        for (int i = 0; i < kBoxes; ++i)
            Add(10 + (i % 10) * 50, 200 + (i / 10) * 50, 40, 40);
        box_ = Add(20, 20, 200, 80);
        canvas_.AttachPage();
        canvas_.UpdateExtents(true);
        canvas_.Show(true);
        canvas_.ReloadPage(0);
        harness_.Pump();
        canvas_.GetPageView()->GetDrawObject(*box_);
        canvas_.GetSelection()->Add(box_, false);
        SetFocus(canvas_.m_hWnd);
    }
    ~LiveEditFrameTest() override
    {
        // The editor, the selection and the history are emptied while the canvas and its elements
        // still exist; the members are destroyed after this body.
        canvas_.GetTextEditor().EndEdit(false);
        canvas_.GetSelection()->Clear(false);
        canvas_.GetPageView()->GetHistory().Clear();
    }

    CElemeBaseAttrModel* Add(int left, int top, int width, int height)
    {
        auto* element = new CElemeBaseAttrModel();
        // 28 fixed characters and four digits make a 32-character id. The count runs to 31, so the
        // suffixes go from 1001 to 1031 and stay unique.
        element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(1000 + ++count_);
        element->kind = ElemeKind::Div;
        element->SetRect(left, top, left + width, top + height);
        element->offsetInParent = {float(left), float(top)};
        element->page = canvas_.GetPageData();
        element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(255, 0, 0, 255);
        canvas_.GetElements()->push_back(element);
        return element;
    }

    void Key(int vk) { canvas_.SendMessage(CUWrokEventView::kForwardedKeyDown, WPARAM(vk), 0); }
    void ClickPage(int x, int y)
    {
        const CIntRect page = canvas_.GetPageRect();
        const POINT scroll = canvas_.GetScroll();
        // Turns a page point into a window point: with the page at (100, 0) and a scroll of (0,
        // 10), (30, 220) becomes (130, 210).
        const POINT window{page.left - scroll.x + x, page.top - scroll.y + y};
        harness_.ClickAt(harness_.ScreenPoint(canvas_.m_hWnd, window));
    }
    // One frame of the whole window, counted from nothing.
    void Frame()
    {
        draw_->ResetCounts();
        canvas_.InvalidatePage();
        harness_.Pump();
    }
    // The elements a frame drew: each box fills its red background once.
    int ElementsDrawn() const { return draw_->countedFills; }
    CPageCanvas& Painter() { return canvas_.GetPainter(); }

    // Members are destroyed in reverse order, so the canvas goes before its host window, and the
    // harness outlives both.
    TestHarness harness_;
    tavrotest::CanvasHost host_{RECT{0, 0, 800, 600}};
    CGDIWorkView canvas_;
    tavrotest::CountingDraw* draw_ = nullptr;
    CElemeBaseAttrModel* box_ = nullptr;
    int count_ = 0;
};

TEST_F(LiveEditFrameTest, AKeystrokesFrameDrawsTheSnapshotAndOnlyTheEditedElement)
{
    Key(kF2);
    ASSERT_TRUE(canvas_.GetTextEditor().IsEditing());
    EXPECT_EQ(Painter().GetLiveElement(), box_);
    Frame();
    // The first frame after the editor opens has no snapshot to reuse: it takes one and still
    // draws all 31 boxes.
    EXPECT_EQ(draw_->snapshotsTaken, 1);
    EXPECT_EQ(ElementsDrawn(), kBoxes + 1);

    // Typing must cause the repaint by itself, so the counters are reset here and Frame, which
    // invalidates the whole page, is not used.
    draw_->ResetCounts();
    harness_.Type(L"a");
    harness_.Pump();
    EXPECT_EQ(draw_->snapshotsDrawn, 1);
    EXPECT_EQ(draw_->snapshotsTaken, 0);
    EXPECT_EQ(ElementsDrawn(), 1);
}

TEST_F(LiveEditFrameTest, AfterAScrollTheSnapshotIsTakenAgain)
{
    constexpr UINT kScrollPosition = 0x1433;
    Key(kF2);
    Frame();
    canvas_.SendMessage(kScrollPosition, 1, canvas_.GetScroll().y + 10);
    EXPECT_EQ(Painter().GetLiveElement(), box_);
    Frame();
    // The picture from before the scroll must not be reused, so the frame takes a new one; the
    // keystroke below then draws from that.
    EXPECT_EQ(draw_->snapshotsDrawn, 0);
    EXPECT_EQ(draw_->snapshotsTaken, 1);
    EXPECT_EQ(ElementsDrawn(), kBoxes + 1);

    draw_->ResetCounts();
    harness_.Type(L"a");
    harness_.Pump();
    EXPECT_EQ(draw_->snapshotsDrawn, 1);
    EXPECT_EQ(ElementsDrawn(), 1);
}

TEST_F(LiveEditFrameTest, HoweverEditingEndsTheNextFrameIsAFullOne)
{
    struct Case {
        const char* what;
        bool typed;
        bool beforeAnyFrame;
        std::function<void()> end;
    };
    // The click at (30, 220) hits the first small box, which covers x 10 to 50 and y 200 to 240.
    const Case cases[] = {
        {"Tab after typing", true, false, [this] { Key(VK_TAB); }},
        {"Tab with the text unchanged", false, false, [this] { Key(VK_TAB); }},
        {"Tab before the first frame", false, true, [this] { Key(VK_TAB); }},
        {"a click on another element", true, false, [this] { ClickPage(30, 220); }},
        {"the page hidden for another one", true, false, [this] { canvas_.Show(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same state: an earlier one may have hidden the page or
        // selected another box.
        canvas_.Show(true);
        canvas_.GetSelection()->Clear(false);
        canvas_.GetSelection()->Add(box_, false);
        Key(kF2);
        ASSERT_TRUE(canvas_.GetTextEditor().IsEditing());
        // Skipping the frame here covers editing that ends before a snapshot was taken.
        if (!c.beforeAnyFrame)
            Frame();
        if (c.typed)
            harness_.Type(L"x");
        c.end();
        EXPECT_FALSE(canvas_.GetTextEditor().IsEditing());
        EXPECT_FALSE(Painter().IsInSnapshotMode());
        // Needed after the case that hid the page, so that the full frame can be counted.
        canvas_.Show(true);
        Frame();
        EXPECT_EQ(draw_->snapshotsDrawn, 0);
        EXPECT_EQ(draw_->snapshotsTaken, 0);
        EXPECT_EQ(ElementsDrawn(), kBoxes + 1);
    }
}

// A click on the empty page begins a rubber band in snapshot mode; released
// before any frame, it must not leave the page showing a stale snapshot.
TEST_F(LiveEditFrameTest, AQuickClickOnTheEmptyPageLeavesNoSnapshotBehind)
{
    canvas_.GetSelection()->Clear(false);
    // This point is right of the edited box, which ends at x 220, and above the rows, which start
    // at y 200.
    ClickPage(580, 150);
    EXPECT_FALSE(Painter().IsInSnapshotMode());
    Frame();
    Frame();
    EXPECT_EQ(draw_->snapshotsDrawn, 0);
    EXPECT_EQ(ElementsDrawn(), kBoxes + 1);
}

}
