// The page painter: which elements a frame visits and draws, snapshot
// frames, transforms handed to children, the master veil, and a picture of
// a whole page compared with the checked-in goldens.
#include "canvas/CPageCanvas.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CShadowStyle.h"
#include "model/CTChangeInfo.h"
#include "model/CTEventQueue.h"
#include "model/CTransformStyle.h"
#include "model/ElemeKind.h"
#include "model/helpers/CssHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/gfx/MemoryDC.h"
#include "support/CountingDraw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace page_canvas_test {

// Builds pages in memory, paints them through the page painter and checks the result in one of two
// ways. With the counting back-end, each filled box adds one fill, which tells how many elements a
// frame drew; with GDIDraw on a bitmap, single pixels are read back. PaintedPage connects the
// view, the painter and the back-end, and Frame paints once. Many tests paint several frames in a
// row, because the first differs from later ones and a snapshot shows its effect only in the frame
// after it was taken.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;

using tavrotest::CountingDraw;

// A page view whose painter paints onto the given back-end.
class PaintedPage {
public:
    // The painter is given the addresses of this object's own members, so a PaintedPage must stay
    // where it was built, and the back-end passed in must outlive it.
    explicit PaintedPage(BaseDraw& draw, int zoom = 100)
    {
        view.GetPageData().width = 800;
        view.GetPageData().height = 600;
        view.GetPageData().zoom = zoom;
        painter.SetContext(&view.GetPageData(), &pageRect, &view.GetElements(), &view.GetSelection());
        painter.SetOptions(&options);
        painter.SetPageView(&view);
        painter.SetViewSize(&viewSize);
        painter.SetDraw(&draw);
        view.SetPainter(&painter);
        view.SetDraw(&draw);
    }
    // The history is emptied before the members go, while the view's elements still exist.
    ~PaintedPage() { view.GetHistory().Clear(); }

    // A box with a red background (one fill when drawn).
    CElemeBaseAttrModel* Box(int left, int top, int width, int height, CElemeBaseAttrModel* parent = nullptr,
                             bool filled = true)
    {
        auto* element = new CElemeBaseAttrModel();
        element->elementId = L"e" + std::to_wstring(++count_);
        element->kind = ElemeKind::Div;
        element->SetRect(left, top, left + width, top + height);
        // Positions are given on the page, and the offset is taken from the parent's corner: a
        // child at (100, 100) in a parent at (900, 10) gets (-800, 90).
        element->offsetInParent = {float(left - (parent ? parent->GetLeft() : 0)),
                                   float(top - (parent ? parent->GetTop() : 0))};
        // An unfilled box adds nothing to the fill count and leaves the pixels below it as they
        // were.
        if (filled)
            element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(255, 0, 0, 255);
        if (parent)
            element->AttachAsChild(parent);
        else
            view.GetElements().push_back(element);
        view.GetDrawObject(*element);
        return element;
    }

    void Frame()
    {
        // With no scroll, a page rectangle at the origin and zoom 100, page coordinates are also
        // the coordinates of the clips and pixels used in the tests.
        painter.SetScroll(0, 0);
        CFontStyle pageFont;
        pageFont.size = 12;
        painter.Paint(&pageFont);
    }

    CPageView view;
    CPageCanvas painter;
    CConfigColors options;
    CIntRect pageRect{0, 0, 800, 600};
    CViewSize viewSize{800, 600};

private:
    int count_ = 0;
};

TEST(PageCanvasSnapshot, MoreThanTwentyElementsTakeASnapshotAndDrawOnlyTheLiveOneAfter)
{
    struct Case {
        int elements;
        int hiddenOfThem;
        bool snapshotKept;
    };
    // The limit lies between 20 and 21 elements. In the third case one of the 21 is hidden and
    // just 20 are drawn, but the snapshot is still kept, so hidden elements count towards the
    // limit.
    for (const Case& c : {Case{21, 0, true}, Case{20, 0, false}, Case{21, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.elements << " hidden " << c.hiddenOfThem);
        CountingDraw draw;
        PaintedPage page(draw);
        CElemeBaseAttrModel* live = nullptr;
        for (int i = 0; i < c.elements; ++i)
            live = page.Box(10 * i, 0, 8, 8);
        // Hides the front element; the live one was added last and stays visible. The loop touches
        // the front element alone, so the table uses counts of 0 and 1.
        for (int i = 0; i < c.hiddenOfThem; ++i)
            page.view.GetElements().front()->visible = 0;
        page.painter.BeginSnapshotFor(live);
        page.Frame();
        EXPECT_EQ(page.painter.GetElementCount(), c.elements);
        EXPECT_EQ(page.painter.IsInSnapshotMode(), c.snapshotKept);
        EXPECT_EQ(draw.fills, c.elements - c.hiddenOfThem);  // the live one after the snapshot

        draw.fills = 0;
        page.Frame();
        if (c.snapshotKept) {
            // This counter is not reset between the frames: 1 means that the first frame took the
            // snapshot without drawing from it.
            EXPECT_EQ(draw.snapshotsDrawn, 1);
            EXPECT_EQ(draw.fills, 1);  // only the live element
        } else {
            EXPECT_EQ(draw.snapshotsDrawn, 0);
            EXPECT_EQ(draw.fills, c.elements);
        }
    }
}

TEST(PageCanvasClip, AnElementWhosePaintMissesTheRepaintIsSkippedButItsChildrenAreVisited)
{
    CountingDraw draw;
    PaintedPage page(draw);
    CElemeBaseAttrModel* parent = page.Box(0, 0, 100, 100);
    page.Box(300, 200, 50, 50, parent);  // hangs out of its parent
    page.Box(10, 10, 50, 50);
    CElemeBaseAttrModel* shadowed = page.Box(500, 100, 40, 40);
    shadowed->GetStyleTable(true)->shadow = std::make_unique<CShadowStyle>();
    // The box starts at x 500 and the shadow case's clip ends at 466. That gap of 34 is wider than
    // the blur value of 30, so the element's paint area must reach further than the blur value
    // itself.
    shadowed->GetStyleTable(true)->shadow->blur.value = 30.0f;

    struct Case {
        const char* what;
        CIntRect clip;
        bool fontPass;
        int fills;
    };
    for (const Case& c : {Case{"the overflowing child only", {310, 210, 330, 230}, false, 1},
                          Case{"the whole page", {0, 0, 800, 600}, false, 4},
                          Case{"only the shadow's reach", {462, 120, 466, 124}, false, 1},
                          Case{"nothing", {700, 500, 720, 520}, false, 0},
                          Case{"a font pass paints all", {700, 500, 720, 520}, true, 4}}) {
        SCOPED_TRACE(c.what);
        // Set for every case, because a font pass ignores the clip and paints all 4 boxes. With 0,
        // even the first frame of this new page obeys the clip.
        page.view.contentChanged = c.fontPass ? 1 : 0;
        draw.fills = 0;
        page.painter.SetPaintClip(c.clip);
        page.Frame();
        EXPECT_EQ(draw.fills, c.fills);
    }
    page.painter.ClearPaintClip();
    draw.fills = 0;
    page.Frame();
    EXPECT_EQ(draw.fills, 4);
}

TEST(PageCanvasSnapshot, AParentWithChildrenIsNeverLive)
{
    CountingDraw draw;
    PaintedPage page(draw);
    CElemeBaseAttrModel* parent = page.Box(0, 0, 100, 100);
    page.Box(10, 10, 20, 20, parent);
    page.painter.BeginSnapshotFor(parent);
    // No element is live, but snapshot mode is on all the same.
    EXPECT_EQ(page.painter.GetLiveElement(), nullptr);
    EXPECT_TRUE(page.painter.IsInSnapshotMode());
}

TEST(PageCanvasVisibility, OffScreenElementsAreSkippedOnlyWhileNothingWaits)
{
    CountingDraw draw;
    PaintedPage page(draw);
    page.Box(10, 10, 20, 20);
    CElemeBaseAttrModel* far = page.Box(5000, 10, 20, 20);
    page.Frame();  // the first frame is a font pass
    draw.fills = 0;
    page.Frame();
    EXPECT_EQ(draw.fills, 1);

    draw.fills = 0;
    // A waiting position change may concern elements out of view, so the next frame also draws the
    // box at x 5000, outside the 800 wide view.
    page.view.GetQueue().PostBoxPosition(far);
    page.Frame();
    EXPECT_EQ(draw.fills, 2);
}

// The first frame of a page resolves every element's font; drawing the
// ones out of view as well made opening a big page slow.
TEST(PageCanvasVisibility, AFontPassDrawsWhatTheViewShowsAndResolvesEveryFont)
{
    struct Case {
        const char* what;
        bool remeasurePending;
        bool layoutWaiting;
        int fills;
    };
    // Of the four boxes, those at x 10 and x 100 show in the 800 wide view, and those at x 5000
    // and x 900 do not. The first case therefore draws 2. The box at x 100 is reached through a
    // parent that is itself out of view.
    for (const Case& c : {Case{"only what shows", false, false, 2},
                          Case{"all while text may be measured again", true, false, 4},
                          Case{"all while the layout waits", false, true, 4}}) {
        SCOPED_TRACE(c.what);
        CountingDraw draw;
        PaintedPage page(draw);
        page.Box(10, 10, 20, 20);
        CElemeBaseAttrModel* far = page.Box(5000, 10, 20, 20);
        CElemeBaseAttrModel* offParent = page.Box(900, 10, 20, 20);
        page.Box(100, 100, 20, 20, offParent);  // hangs into the view
        page.view.GetQueue().SetRemeasurePending(c.remeasurePending);
        if (c.layoutWaiting)
            page.view.GetQueue().PostBoxPosition(far);
        CFontStyle pageFont;
        // A size other than the 12 used by Frame, so that the check on the far box shows this
        // paint resolved its font even where the box was not drawn.
        pageFont.size = 17;

        page.painter.Paint(&pageFont);

        EXPECT_EQ(draw.fills, c.fills);
        EXPECT_EQ(page.painter.GetElementCount(), 4);
        EXPECT_EQ(far->GetDrawObject()->font.size, 17);
    }
}

// Real pixels on a white memory bitmap.
class PixelPage : public testing::Test {
protected:
    // The bitmap is smaller than the 800 x 600 view, so pixels can be checked only within 400 x
    // 300.
    PixelPage() : bitmap_(400, 300, gfx::PixelFormat::Rgb24)
    {
        bitmap_.Fill(kWhite);
        dc_.SelectBitmap(&bitmap_);
        draw_.SetDC(&dc_);
        draw_.BeginScene();
    }
    // The bitmap stores no alpha; setting the top byte makes the value comparable with kRed.
    std::uint32_t Pixel(int x, int y) const { return bitmap_.GetPixel(x, y) | 0xFF000000u; }

    // Destroyed in reverse order: the back-end goes before the device context it paints on, and
    // that before the selected bitmap.
    gfx::Bitmap bitmap_;
    gfx::MemoryDC dc_;
    GDIDraw draw_;
};

TEST_F(PixelPage, ARotatedParentRotatesItsChildrenButNotTheNextSibling)
{
    // The unrotated round is the control: it shows that the checked point is red when no transform
    // is set.
    for (bool rotated : {false, true}) {
        SCOPED_TRACE(rotated);
        bitmap_.Fill(kWhite);
        draw_.BeginScene();
        PaintedPage page(draw_);
        // The parent is not filled, so red at (105, 103) can come only from the child.
        CElemeBaseAttrModel* parent = page.Box(100, 100, 100, 20, nullptr, false);
        page.Box(100, 100, 20, 10, parent);
        page.Box(250, 100, 20, 10);
        if (rotated) {
            auto transform = std::make_unique<CTransformStyle>();
            transform->rotate = 90.0f;
            parent->GetStyleTable(true)->transform = std::move(transform);
        }
        page.Frame();
        EXPECT_EQ(Pixel(105, 103) == kRed, !rotated);  // where the child stands unrotated
        EXPECT_EQ(Pixel(260, 105), kRed);               // the sibling after the rotated parent
    }
}

TEST_F(PixelPage, OutsideTheMasterContainerTheVeilIsWhiteAtAlpha100)
{
    PaintedPage page(draw_);
    // An empty master adds no clones but still makes this a page with a master, so the boxes below
    // are the whole content.
    page.view.GetDocument().AttachMasterPage(std::make_shared<CPageData>(), CElementList(), nullptr);
    page.Box(0, 0, 300, 200);
    CElemeBaseAttrModel* container = page.Box(100, 50, 100, 100, nullptr, false);
    container->masterContainer = 1;
    page.Frame();
    // The point is inside the red box but left of the container, which starts at x 100. White over
    // pure red keeps the red channel at 255 and raises the green.
    const std::uint32_t veiled = Pixel(50, 100);
    EXPECT_EQ((veiled >> 16) & 0xFF, 255u);
    EXPECT_NEAR(int((veiled >> 8) & 0xFF), 100, 2);  // 255 * 100 / 255 over red's 0
    EXPECT_EQ(Pixel(150, 100), kRed);               // inside the container

    page.view.veil = 0;
    page.view.dataChanged = 1;
    page.Frame();
    // The bitmap is not wiped in between; the opaque red box covers the veiled pixels of the frame
    // before.
    EXPECT_EQ(Pixel(50, 100), kRed);
}

// The page's own box grows as its text is measured, and the layout pass
// grows the container around it: the veil follows the grown container, not
// the one of the first frame, and leaves the box clear.
TEST_F(PixelPage, AfterALayoutPassTheVeilLeavesTheGrownContainerClear)
{
    PaintedPage page(draw_);
    page.view.GetDocument().AttachMasterPage(std::make_shared<CPageData>(), CElementList(), nullptr);
    CElemeBaseAttrModel* container = page.Box(100, 50, 100, 100, nullptr, false);
    container->masterContainer = 1;
    // Auto height lets the container follow its content; the layout pass below depends on it.
    container->height.unit = UnitCode::Auto;
    CElemeBaseAttrModel* own = page.Box(100, 50, 100, 100, container);
    page.Box(0, 0, 10, 280);  // the master's own box, beside and below the container
    page.Frame();

    auto measured = std::make_unique<CTChangeInfo>();
    measured->code = ChangeCode::TextMeasured;
    // Adds 100 to the height of the inner box, moving its bottom from 150 to 250. The container
    // follows when the queue runs, which the check on its bottom confirms.
    own->Resize(0, 100, std::move(measured), false);
    ASSERT_TRUE(page.view.GetQueue().Run());
    ASSERT_EQ(container->GetBottom(), 250);
    // Wiped to white so that colours left from the first frame cannot satisfy the checks.
    bitmap_.Fill(kWhite);
    draw_.BeginScene();
    page.Frame();
    // y 200 is below the container's old bottom of 150, so this pixel is pure red only if the box
    // has grown and the veil leaves out the new area too.
    EXPECT_EQ(Pixel(150, 200), kRed);
    EXPECT_EQ(Pixel(150, 100), kRed);
    EXPECT_NE(Pixel(5, 270), kRed);  // the master's part stays veiled
}

}
