// The GDI canvas of one page in a real window: where the page lies in the
// working area, zoom by wheel, scrolling, repaint rectangles and the page
// picture export.
#include "canvas/CCanvasServices.h"
#include "canvas/CD2DWorkView.h"
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/DirectDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageExportSettings.h"
#include "model/CPageData.h"
#include "model/CTChangeInfo.h"
#include "model/CUnitValue.h"
#include "model/CShadowStyle.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/CanvasFixture.h"
#include "support/TempDir.h"
#include "support/TestLengths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

namespace work_view_test {

using namespace os;

// Pixels are compared as packed values with alpha in the top byte. Grey is the working area around
// the page, and red is the background AddBox gives its boxes.
constexpr std::uint32_t kGrey = 0xFFCFCFCFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;

// Holds one canvas in a host window under a test harness. A test may change boxes_ first, then
// calls Open, and may call Open again for another page. The harness and the host are declared
// before the canvas, so they exist before it and outlive it.
class WorkViewTest : public testing::Test {
protected:
    // The screen size is a parameter because the working area depends on it; a small screen gives
    // an area smaller than the window.
    explicit WorkViewTest(SIZE screen = {1600, 900}) : harness_(screen) {}
    ~WorkViewTest() override
    {
        // The history is emptied while the page view and its elements still exist, and only then
        // does the canvas go. The test is needed because a test may have dropped the canvas
        // already.
        if (canvas_ && canvas_->GetPageView())
            canvas_->GetPageView()->GetHistory().Clear();
        canvas_.reset();
    }

    // Builds the canvas in the order the main view does: renderer, window,
    // page view, target, loaded page, attach, fit, show, reload.
    void Open(int width, int height, int zoom = 100, const std::function<void()>& build = {})
    {
        // A derived fixture sets direct_ in its constructor, before Open reads it. Canvas and
        // renderer have to be of the same back-end, so both are chosen here.
        if (direct_) {
            canvas_ = std::make_unique<CD2DWorkView>();
            canvas_->SetDraw(std::make_unique<DirectDraw>(CD2DLoader::Current()));
        } else {
            canvas_ = std::make_unique<CGDIWorkView>();
            canvas_->SetDraw(std::make_unique<GDIDraw>());
        }
        // A fatal failure here leaves only Open, not the test that called it.
        ASSERT_GT(canvas_->CreateView(&host_, RECT{0, 0, 800, 600}, nullptr), 0);
        canvas_->BindPageView(std::make_unique<CPageView>());
        canvas_->CreateRenderTarget();
        CPageData& page = *canvas_->GetPageData();
        page.width = width;
        page.height = height;
        page.zoom = zoom;
        // The boxes go in before AttachPage, so the page is complete when the canvas takes it
        // over.
        for (const auto& [left, top] : boxes_)
            AddBox(left, top);
        // The hook runs after the boxes exist and before the page is attached, so it can restyle
        // them or add elements of its own.
        if (build)
            build();
        canvas_->AttachPage();
        canvas_->UpdateExtents(true);
        canvas_->Show(true);
        canvas_->ReloadPage(0);
        // The pending messages are handled here, so a test begins with a window that has been
        // shown and painted.
        harness_.Pump();
    }

    // Adds a red square at page level and returns it. It needs a canvas with a bound page view,
    // because the element goes into that page's list and points to its data.
    CElemeBaseAttrModel* AddBox(int left, int top, int size = 40)
    {
        auto* element = new CElemeBaseAttrModel();
        // The prefix has 28 characters and the number adds four, starting at 1001, so each id has
        // 32 characters and differs from the others of the page.
        element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(1000 + ++count_);
        element->kind = ElemeKind::Div;
        element->SetRect(left, top, left + size, top + size);
        // A page level box has no parent, so its offset is its position on the page.
        element->offsetInParent = {float(left), float(top)};
        element->page = canvas_->GetPageData();
        element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(255, 0, 0, 255);
        canvas_->GetElements()->push_back(element);
        return element;
    }

    // Where page point (0, 0) is in the window.
    POINT PageInWindow() const
    {
        // The page rectangle is measured in the working area, and the scroll position says which
        // point of that area is at the window's corner. A page left of 400 with a scroll of 209
        // shows at 191. A page point must still be multiplied by the zoom before it is added to
        // the result.
        const CIntRect page = canvas_->GetPageRect();
        const POINT scroll = canvas_->GetScroll();
        return {page.left - scroll.x, page.top - scroll.y};
    }

    void CtrlWheel(int delta)
    {
        // Control is held only while the wheel turns; left down, it would turn a later plain wheel
        // into a zoom.
        KeyDown(VK_CONTROL);
        harness_.Wheel(canvas_->m_hWnd, delta);
        harness_.KeyUp(VK_CONTROL);
    }
    void KeyDown(int vk) { harness_.KeyDown(vk); }

    TestHarness harness_;
    tavrotest::CanvasHost host_{RECT{0, 0, 800, 600}};
    // The default box covers 10 to 50 both ways, so page point (30, 30) lies well inside it.
    // Several tests sample that point.
    std::vector<std::pair<int, int>> boxes_{{10, 10}};
    std::unique_ptr<CWorkView> canvas_;
    int count_ = 0;
    bool direct_ = false;
};

TEST_F(WorkViewTest, FitCentresASmallPageInTheWindow)
{
    Open(400, 300);
    // The space for the page is the window less its scroll bars. With bars of 17 pixels the page
    // starts at (783 - 400) / 2 = 191 across and (583 - 300) / 2 = 141 down.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(PageInWindow().x, ((800 - bar) - 400) / 2);
    EXPECT_EQ(PageInWindow().y, ((600 - bar) - 300) / 2);
    // The working area keeps at least 200 pixels to the left of the page and above it, whatever
    // the scroll position.
    EXPECT_GE(canvas_->GetPageRect().left, 200);
    EXPECT_GE(canvas_->GetPageRect().top, 200);
    EXPECT_EQ(canvas_->GetPageRect().right - canvas_->GetPageRect().left, 400);

    const POINT page = PageInWindow();
    // The point (5, 5) lies outside the page and must be grey, while 30 pixels into the page is
    // the red box.
    EXPECT_EQ(harness_.WindowPixel(canvas_->m_hWnd, 5, 5), kGrey);
    EXPECT_EQ(harness_.WindowPixel(canvas_->m_hWnd, page.x + 30, page.y + 30), kRed);
}

TEST_F(WorkViewTest, CtrlWheelStepsTenPercentWithinTheRange)
{
    struct Case {
        int start;
        int delta;
        int expected;
    };
    // A wheel notch is 120, yet a delta of 240 still gives a single step of ten percent. The last
    // two cases start at the ends of the range, 400 and 20, and must stay there.
    for (const Case& c : {Case{100, 240, 110}, Case{100, -120, 90}, Case{400, 120, 400}, Case{20, -120, 20}}) {
        Open(400, 300, c.start);
        CtrlWheel(c.delta);
        EXPECT_EQ(canvas_->GetPageData()->zoom, c.expected) << c.start << " " << c.delta;
        const CIntRect page = canvas_->GetPageRect();
        // The page rectangle follows the zoom: at 110 percent a width of 400 becomes 440.
        EXPECT_EQ(page.right - page.left, 400 * c.expected / 100);
        // The same order as in the destructor, history first and then canvas, so that the next
        // case can open a new page.
        canvas_->GetPageView()->GetHistory().Clear();
        canvas_.reset();
    }
}

TEST_F(WorkViewTest, WheelWithoutCtrlScrollsTheView)
{
    // The page is much taller than the 600 pixel window, so there is room to scroll.
    Open(1200, 2000);
    const int before = canvas_->GetScroll().y;
    // A negative delta turns the wheel towards the user, which moves the view down and makes the
    // scroll offset larger.
    harness_.Wheel(canvas_->m_hWnd, -120);
    EXPECT_GT(canvas_->GetScroll().y, before);
    EXPECT_EQ(canvas_->GetPageData()->zoom, 100);
}

TEST_F(WorkViewTest, AStoredZoomOutsideTheRangeIsClampedOnLoad)
{
    Open(400, 300, 0);
    // Zero is raised to the lower end of the range and 9000 is cut to the upper end, in the page
    // data itself and not only in what is drawn.
    EXPECT_EQ(canvas_->GetPageData()->zoom, 20);
    canvas_.reset();
    Open(400, 300, 9000);
    EXPECT_EQ(canvas_->GetPageData()->zoom, 400);
}

TEST_F(WorkViewTest, APageRectangleRepaintsItsWindowArea)
{
    Open(400, 300, 200);
    harness_.Pump();
    // Nothing may be waiting for a repaint here, or the rectangle read below would not come from
    // the edit alone.
    ASSERT_FALSE(harness_.InvalidRect(canvas_->m_hWnd).has_value());
    const POINT page = PageInWindow();
    // The reported rectangle counts from the visible corner in page units, so the scroll offset is
    // taken off each page coordinate.
    const POINT origin = canvas_->GetScrollInPageUnits();
    // An edit reports its rectangle through the page view.
    canvas_->GetPageView()->SetModifiedRect(CIntRect{10 - origin.x, 10 - origin.y, 50 - origin.x, 30 - origin.y}, false);
    const std::optional<RECT> invalid = harness_.InvalidRect(canvas_->m_hWnd);
    ASSERT_TRUE(invalid.has_value());
    // Truncation of the scroll offset in page units may move it by a zoom step.
    EXPECT_NEAR(invalid->left, page.x + 20, 2);
    // At 200 percent the page rectangle from (10, 10) to (50, 30) starts 20 pixels into the page
    // and is 80 by 40 pixels. Only the position has a tolerance; the size must be exact.
    EXPECT_NEAR(invalid->top, page.y + 20, 2);
    EXPECT_EQ(invalid->Width(), 80);
    EXPECT_EQ(invalid->Height(), 40);

    harness_.Pump();
    // An empty rectangle asks for the whole window, not for nothing.
    canvas_->InvalidatePageRect(CIntRect{});
    ASSERT_TRUE(harness_.InvalidRect(canvas_->m_hWnd).has_value());
    EXPECT_EQ(*harness_.InvalidRect(canvas_->m_hWnd), (RECT{0, 0, 800, 600}));
}

// The page's left edge, a box cut in half and text cross the rectangle: it
// is drawn there exactly as a repaint of the whole window draws it.
TEST_F(WorkViewTest, ARectangleRepaintDrawsWhatAWholeRepaintDraws)
{
    // The first box touches the page's left edge and begins above the rectangle used below. The
    // second runs from 25 to 65 across, so the rectangle's right side at 45 cuts it in two.
    boxes_ = {{0, 10}, {25, 30}};
    Open(400, 300, 150);
    harness_.Pump();
    CElementList& boxes = *canvas_->GetElements();
    boxes.back()->SetText(L"Ab 文字");
    // The colour is written straight into the style, which reports no area; the repaint comes from
    // the call below.
    for (CElemeBaseAttrModel* box : boxes)
        box->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(20, 90, 200, 255);
    const POINT origin = canvas_->GetScrollInPageUnits();
    // The rectangle starts at -10, outside the page, so grey surroundings, page edge and boxes are
    // all drawn in one partial paint.
    canvas_->InvalidatePageRect(CIntRect{-10 - origin.x, 20 - origin.y, 45 - origin.x, 70 - origin.y});
    // The area has to be read before the pump, which paints it and leaves nothing invalid.
    const std::optional<RECT> area = harness_.InvalidRect(canvas_->m_hWnd);
    ASSERT_TRUE(area.has_value());
    harness_.Pump();
    tavrotest::TempDir dir;
    ASSERT_TRUE(harness_.SaveWindowPng(canvas_->m_hWnd, dir.Path() / "partial.png"));
    canvas_->InvalidatePage();
    harness_.Pump();
    ASSERT_TRUE(harness_.SaveWindowPng(canvas_->m_hWnd, dir.Path() / "whole.png"));
    const gfx::Bitmap partial = gfx::ImageFile::Load(dir.Path() / "partial.png");
    const gfx::Bitmap whole = gfx::ImageFile::Load(dir.Path() / "whole.png");
    ASSERT_TRUE(partial.IsValid() && whole.IsValid());
    // Only the repainted area is compared. Outside it the first picture may still show the boxes
    // in their former colour.
    for (int y = area->top; y < area->bottom; ++y)
        for (int x = area->left; x < area->right; ++x)
            ASSERT_EQ(partial.GetPixel(x, y), whole.GetPixel(x, y)) << x << "," << y;
}

TEST_F(WorkViewTest, ExportWritesThePageAtFullSizeAndLeavesTheViewAsItWas)
{
    tavrotest::TempDir dir;
    // The zoom of 150 proves two things: the picture comes out in page size, 400 by 300, and the
    // zoom is back afterwards.
    Open(400, 300, 150);
    CElemeBaseAttrModel* box = canvas_->GetElements()->front();
    // A selected element shows whether the export gives the selection back as well.
    canvas_->GetSelection()->Add(box, false);
    const POINT scroll = canvas_->GetScroll();
    const CIntRect rect = canvas_->GetPageRect();

    CImageExportSettings options;
    options.fileName = L"page";
    options.folder = FromUtf8(dir.Path().string());
    ASSERT_TRUE(canvas_->ExportPageImage(options, L"png"));
    const gfx::Bitmap picture = gfx::ImageFile::Load(dir.Path() / "page.png");
    ASSERT_TRUE(picture.IsValid());
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_EQ(picture.Height(), 300);
    // Page point (30, 30) is inside the box and (100, 100) is outside, both without any zoom in
    // the picture.
    EXPECT_EQ(picture.GetPixel(30, 30), kRed);
    EXPECT_NE(picture.GetPixel(100, 100), kRed);

    EXPECT_EQ(canvas_->GetPageData()->zoom, 150);
    EXPECT_EQ(canvas_->GetScroll(), scroll);
    EXPECT_EQ(canvas_->GetPageRect().left, rect.left);
    EXPECT_EQ(canvas_->GetPageRect().right, rect.right);
    ASSERT_EQ(canvas_->GetSelection()->GetCount(), 1);
    EXPECT_EQ(canvas_->GetSelection()->GetFirst(), box);
    harness_.Pump();
    const POINT page = PageInWindow();
    // On the canvas the zoom counts again: page point 30 lies at 30 * 1.5 = 45.
    EXPECT_EQ(harness_.WindowPixel(canvas_->m_hWnd, page.x + 45, page.y + 45), kRed);
}

// Undo and redo of the page's own background repaint the page in the
// restored colour while an element stays selected.
TEST_F(WorkViewTest, UndoAndRedoOfThePageBackgroundShowWithAnElementSelected)
{
    constexpr std::uint32_t kGreen = 0xFF00C000u;
    Open(400, 300);
    CPageView& view = *canvas_->GetPageView();
    const POINT page = PageInWindow();
    // Samples page point (200, 200), which the box from 10 to 50 does not cover, so the pixel
    // shows the page's own background. The pump first paints whatever the last step made invalid.
    const auto freePixel = [&] {
        harness_.Pump();
        return harness_.WindowPixel(canvas_->m_hWnd, page.x + 200, page.y + 200);
    };
    const std::uint32_t before = freePixel();
    ASSERT_NE(before, kGreen);
    // The entry is added while the page still has its old style, because that is the state undo
    // must bring back.
    view.GetHistory().AddBackground(nullptr);
    view.GetPageData().style = std::make_unique<CStyleTable>();
    view.GetPageData().style->backgroundColor = CColorRGBA::FromRGBA(0, 192, 0, 255);
    canvas_->SyncMasterAndFont();
    view.SetModified(true);
    // The new colour must be on screen before the undo, otherwise the check after it could pass on
    // a page that never changed.
    ASSERT_EQ(freePixel(), kGreen);

    // Selected only now, after the edit was recorded, so the undo and the redo both run with a
    // selection the edit did not have.
    canvas_->GetSelection()->Add(canvas_->GetElements()->front(), false);
    canvas_->Undo();
    EXPECT_EQ(freePixel(), before);
    canvas_->Redo();
    EXPECT_EQ(freePixel(), kGreen);
    EXPECT_EQ(canvas_->GetSelection()->GetCount(), 1);
}

TEST_F(WorkViewTest, AnEmptyPageExportsNothing)
{
    tavrotest::TempDir dir;
    // Emptied before Open, which makes the boxes from this list.
    boxes_.clear();
    Open(400, 300);
    CImageExportSettings options;
    options.fileName = L"empty";
    options.folder = FromUtf8(dir.Path().string());
    EXPECT_FALSE(canvas_->ExportPageImage(options, L"png"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "empty.png"));
}

TEST_F(WorkViewTest, TheElementImageIsTheFirstTopLevelElementsRectangle)
{
    tavrotest::TempDir dir;
    // The second box begins at 70, exactly where the first one ends. Once it is blue, a picture
    // that reaches one pixel too far shows it.
    boxes_ = {{30, 20}, {70, 20}};
    Open(400, 300, 150);
    const POINT scroll = canvas_->GetScroll();
    canvas_->GetElements()->back()->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(0, 0, 255, 255);
    const std::filesystem::path path = dir.Path() / "preview.png";

    // The picture comes back as a bitmap and is also written to the path; both are checked below.
    const std::unique_ptr<gfx::Bitmap> picture = canvas_->RenderElementImage(FromUtf8(path.string()));
    ASSERT_NE(picture, nullptr);
    const gfx::Bitmap saved = gfx::ImageFile::Load(path);
    ASSERT_TRUE(saved.IsValid());
    const gfx::Bitmap* pictures[] = {picture.get(), &saved};
    // The four corners and the middle of a 40 by 40 picture; the corners catch a shift by one
    // pixel in either direction.
    const std::pair<int, int> points[] = {{0, 0}, {39, 0}, {20, 20}, {0, 39}, {39, 39}};
    for (const gfx::Bitmap* image : pictures) {
        // The size is that of the box in page units. With the zoom of 150 left in it would be 60.
        EXPECT_EQ(image->Width(), 40);
        EXPECT_EQ(image->Height(), 40);
        for (const auto& [x, y] : points)
            EXPECT_EQ(image->GetPixel(x, y) | 0xFF000000u, kRed) << x << "," << y;
    }
    EXPECT_EQ(canvas_->GetPageData()->zoom, 150);
    EXPECT_EQ(canvas_->GetScroll(), scroll);
}

TEST_F(WorkViewTest, AnEmptyPageHasNoElementImage)
{
    tavrotest::TempDir dir;
    boxes_.clear();
    Open(400, 300);
    const std::filesystem::path path = dir.Path() / "preview.png";
    // Without an element there is neither a bitmap nor a file.
    EXPECT_EQ(canvas_->RenderElementImage(FromUtf8(path.string())), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(WorkViewTest, AnOversizedExportIsRefusedAndWritesNothing)
{
    tavrotest::TempDir dir;
    Open(400, 300);
    CImageExportSettings options;
    options.fileName = L"huge";
    options.folder = FromUtf8(dir.Path().string());
    // The size is raised only after Open, so the window never has to show such a page. 20000 by
    // 20000 is 400 million pixels, about 1.6 GB at four bytes each.
    canvas_->GetPageData()->width = 20000;
    canvas_->GetPageData()->height = 20000;
    EXPECT_FALSE(canvas_->ExportPageImage(options, L"png"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "huge.png"));
}

// A flow box of the page, shrink-to-fit, w x h at (x, y) under parent.
CElemeBaseAttrModel* FlowBox(CWorkView& canvas, CElemeBaseAttrModel* parent, int x, int y, int w, int h,
                             std::uint8_t red, std::uint8_t blue)
{
    auto* element = new CElemeBaseAttrModel();
    element->kind = ElemeKind::Div;
    element->page = canvas.GetPageData();
    element->SetRect(x, y, x + w, y + h);
    // The draw object gets the same bounds as the element, since it is what the canvas paints and
    // the layout compares positions with.
    canvas.GetPageView()->GetDrawObject(*element)->SetBounds(x, y, x + w, y + h);
    element->ResetLocalRect();
    element->width = {float(w), float(w), w, 0.0f, UnitCode::Px};
    element->height = {float(h), float(h), h, 0.0f, UnitCode::Px};
    element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(red, 0, blue, 255);
    element->SetParent(parent);
    element->UpdateOffsetInParent();
    // A box with a parent joins the parent's children, and one without goes into the page's own
    // list.
    if (parent)
        element->AttachToParent(parent);
    else
        element->InsertIntoList(canvas.GetElements());
    // The box is placed with a fixed pixel width and shrinks to fit only from here on, so its
    // starting width is exactly w.
    element->width.unit = UnitCode::Min;
    return element;
}

TEST_F(WorkViewTest, ANeighbourMovedByTheLayoutShowsOneFrameAfterTheEdit)
{
    boxes_.clear();
    CElemeBaseAttrModel* grown = nullptr;
    CElemeBaseAttrModel* neighbour = nullptr;
    Open(600, 300, 100, [&] {
        // The flow looks up layout rows on the active view, so the view has to be registered
        // before the first FlowBox call.
        CanvasServices().SetActiveView(canvas_->GetPageView());
        // The row is 200 wide and its two children of 100 fill it side by side.
        CElemeBaseAttrModel* row = FlowBox(*canvas_, nullptr, 0, 0, 200, 50, 255, 255);
        grown = FlowBox(*canvas_, row, 0, 0, 100, 50, 255, 0);
        neighbour = FlowBox(*canvas_, row, 100, 0, 100, 50, 0, 255);
    });
    const POINT page = PageInWindow();
    const HWND hwnd = canvas_->m_hWnd;
    constexpr std::uint32_t kBlue = 0xFF0000FFu;
    // The point 150 lies in the middle of the neighbour, which covers 100 to 200 before the edit.
    ASSERT_EQ(harness_.WindowPixel(hwnd, page.x + 150, page.y + 25), kBlue);

    auto change = std::make_unique<CTChangeInfo>();
    change->code = ChangeCode::TextMeasured;
    // The first child grows by 40, from 100 to 140. The neighbour must then cover 140 to 240, so
    // the point 220 turns blue only once the neighbour is drawn in its new place.
    grown->Resize(40, 0, std::move(change), false);
    canvas_->InvalidatePage();
    // Paints one frame at once. Pumping could run through both frames and hide the state between
    // them.
    UpdateWindow(hwnd);
    // The edited frame: the neighbour is still drawn where it was, the
    // layout has run after it and asked for the next frame.
    EXPECT_EQ(neighbour->GetLeft(), 140);
    EXPECT_NE(harness_.WindowPixel(hwnd, page.x + 220, page.y + 25), kBlue);
    EXPECT_TRUE(harness_.InvalidRect(hwnd).has_value());
    UpdateWindow(hwnd);
    EXPECT_EQ(harness_.WindowPixel(hwnd, page.x + 220, page.y + 25), kBlue);
    // The services outlive this canvas, so the view is taken off before the canvas is destroyed.
    CanvasServices().RemoveView(canvas_->GetPageView());
}

// A small screen makes the working area smaller than the window; on both
// back-ends.
class SmallScreenWorkViewTest : public WorkViewTest, public testing::WithParamInterface<bool> {
protected:
    SmallScreenWorkViewTest() : WorkViewTest({400, 300})
    {
        // The test parameter picks the back-end: true for Direct2D, false for GDI.
        direct_ = GetParam();
        if (direct_)
            previous_ = CD2DLoader::Install(std::make_unique<CD2DLoader>());
    }
    ~SmallScreenWorkViewTest() override
    {
        // The canvas goes first because its renderer was made with the installed loader; only then
        // is the previous loader put back.
        canvas_.reset();
        if (direct_)
            CD2DLoader::Install(std::move(previous_));
    }
    std::unique_ptr<CD2DLoader> previous_;
};

INSTANTIATE_TEST_SUITE_P(Canvas, SmallScreenWorkViewTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "D2D" : "GDI"; });

TEST_P(SmallScreenWorkViewTest, AWindowLargerThanTheWorkingAreaIsGreyEverywhere)
{
    boxes_.clear();
    Open(100, 80);
    // These two checks prove the setup: unless the area is smaller than the window, there is no
    // uncovered part to test.
    ASSERT_LT(canvas_->GetExtent().cx, 800);
    ASSERT_LT(canvas_->GetExtent().cy, 600);
    tavrotest::TempDir dir;
    ASSERT_TRUE(harness_.SaveWindowPng(canvas_->m_hWnd, dir.Path() / "canvas.png"));
    const gfx::Bitmap shot = gfx::ImageFile::Load(dir.Path() / "canvas.png");
    ASSERT_EQ(shot.Width(), 800);
    ASSERT_EQ(shot.Height(), 600);
    const CIntRect page = canvas_->GetPageRect();
    const POINT scroll = canvas_->GetScroll();
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // A band of two pixels around the page is left out, so only pixels clearly off the
            // page have to be grey. The page itself is not looked at.
            const bool onPage = x >= page.left - scroll.x - 2 && x < page.right - scroll.x + 2 &&
                                y >= page.top - scroll.y - 2 && y < page.bottom - scroll.y + 2;
            if (!onPage)
                ASSERT_EQ(shot.GetPixel(x, y), kGrey) << x << "," << y;
        }
    }
}

// The Direct2D canvas over the process's loader.
class D2DWorkViewTest : public WorkViewTest {
protected:
    // Installs a fresh loader and keeps the one it replaces, so that the process has its old
    // loader again after the test.
    D2DWorkViewTest()
    {
        previous_ = CD2DLoader::Install(std::make_unique<CD2DLoader>());
        direct_ = true;
    }
    ~D2DWorkViewTest() override
    {
        // The base destructor does the same, but it runs after this one. By then the loader would
        // already be replaced under a living canvas.
        if (canvas_ && canvas_->GetPageView())
            canvas_->GetPageView()->GetHistory().Clear();
        canvas_.reset();
        CD2DLoader::Install(std::move(previous_));
    }
    std::unique_ptr<CD2DLoader> previous_;
};

// Boxes with text, a border and a soft shadow, the first one selected.
class D2DRepaintTest : public D2DWorkViewTest {
protected:
    // The decoration is done in the hook of Open, so the boxes have their text, border and shadow
    // from the first paint on.
    void OpenDecorated(int zoom)
    {
        boxes_ = {{20, 20}, {90, 30}, {200, 150}};
        Open(400, 300, zoom, [this] {
            for (CElemeBaseAttrModel* box : *canvas_->GetElements())
                Decorate(*box);
        });
        harness_.Pump();
    }

    static void Decorate(CElemeBaseAttrModel& box)
    {
        box.text = L"Ab 字";
        CStyleTable& style = *box.GetStyleTable(true);
        for (CBorderSide* side : {&style.border.top, &style.border.right, &style.border.bottom, &style.border.left}) {
            side->width = tavrotest::Px(2);
            side->style = BorderLine::Solid;
            side->color = CColorRGBA::FromRGBA(20, 20, 20, 255);
        }
        style.border.allSides = 1;
        style.shadow = std::make_unique<CShadowStyle>();
        style.shadow->offsetX = tavrotest::Px(2);
        style.shadow->offsetY = tavrotest::Px(2);
        style.shadow->blur = tavrotest::Px(3);
        style.shadow->color = CColorRGBA::FromRGBA(0, 0, 0, 96);
    }

    // Changes the style and reports nothing, which lets a test decide whether the canvas hears of
    // the change.
    void Recolour(CElemeBaseAttrModel& box, std::uint8_t green)
    {
        box.GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(30, green, 200, 255);
    }

    // Saves the window and loads it back. It returns a value, so a failed save can only be an
    // EXPECT here; the comparisons then check that the pictures are valid.
    gfx::Bitmap Shot(const char* name)
    {
        const std::filesystem::path path = dir_.Path() / name;
        EXPECT_TRUE(harness_.SaveWindowPng(canvas_->m_hWnd, path));
        return gfx::ImageFile::Load(path);
    }

    // The reference picture: the whole page is made invalid and painted again, so it shows the
    // present state of every box, reported or not.
    gfx::Bitmap WholeRepaint()
    {
        canvas_->InvalidatePage();
        harness_.Pump();
        return Shot("whole.png");
    }

    // Equal everywhere, or only outside the rectangle.
    static void ExpectSame(const gfx::Bitmap& a, const gfx::Bitmap& b, const RECT* outside = nullptr)
    {
        ASSERT_TRUE(a.IsValid() && b.IsValid());
        ASSERT_EQ(a.Width(), b.Width());
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                // Right and bottom do not belong to the rectangle, so the pixels on those two
                // lines are compared.
                if (outside && x >= outside->left && x < outside->right && y >= outside->top && y < outside->bottom)
                    continue;
                ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
            }
    }

    // Stops at the first unequal pixel. It runs over the first picture's size, so both have to be
    // shots of the same window.
    static bool Differ(const gfx::Bitmap& a, const gfx::Bitmap& b)
    {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y))
                    return true;
        return false;
    }

    // The selected box's area as an edit reports it.
    void ReportEdit()
    {
        // The bounds come from the selection, so a box must be selected before this is called.
        canvas_->GetPageView()->SetModifiedRect(canvas_->GetPageView()->GetSelection().GetBounds(), false);
    }

    tavrotest::TempDir dir_;
};

TEST_F(D2DRepaintTest, AnEditRepaintsItsRectangleAsAWholeRepaintWould)
{
    // 100 maps page units straight to pixels, while 150 and 70 give fractions, where a rectangle
    // rounded the wrong way leaves a stale line.
    for (const int zoom : {100, 150, 70}) {
        SCOPED_TRACE(zoom);
        OpenDecorated(zoom);
        ASSERT_TRUE(CD2DLoader::Current()->IsLoaded());
        CElementList& boxes = *canvas_->GetElements();
        canvas_->GetPageView()->GetSelection().Add(boxes.front(), false);
        // Selecting draws handles, so the window is painted in full before the first picture;
        // otherwise they would count as a difference.
        canvas_->InvalidatePage();
        harness_.Pump();
        const gfx::Bitmap before = Shot("before.png");

        Recolour(*boxes.front(), 200);
        boxes.front()->text = L"改 Ab";
        ReportEdit();
        const std::optional<RECT> area = harness_.InvalidRect(canvas_->m_hWnd);
        ASSERT_TRUE(area.has_value());
        // A limit of 24000 of the window's 480000 pixels. Without it a repaint of the whole window
        // would pass every check below.
        EXPECT_LT(area->Width() * area->Height(), 800 * 600 / 20);
        harness_.Pump();
        const gfx::Bitmap partial = Shot("partial.png");
        // Three checks belong together: something changed, nothing changed outside the area, and
        // the result equals a whole repaint.
        EXPECT_TRUE(Differ(before, partial));
        ExpectSame(before, partial, &*area);
        ExpectSame(partial, WholeRepaint());

        // A change nobody reported stays unpainted: the second box keeps
        // its old colour while the first one's area is repainted.
        const gfx::Bitmap shown = Shot("shown.png");
        // The second box is recoloured without a report, the first one with a report.
        Recolour(**std::next(boxes.begin()), 10);
        Recolour(*boxes.front(), 90);
        ReportEdit();
        const std::optional<RECT> second = harness_.InvalidRect(canvas_->m_hWnd);
        ASSERT_TRUE(second.has_value());
        harness_.Pump();
        ExpectSame(shown, Shot("second.png"), &*second);
        // The whole repaint finally shows the second box's new colour, which proves that the
        // change had been waiting unpainted.
        EXPECT_TRUE(Differ(shown, WholeRepaint()));
        canvas_->GetPageView()->GetSelection().Clear(false);
        canvas_->GetPageView()->GetHistory().Clear();
        canvas_.reset();
        // Element ids start from the same number again for the page of the next zoom.
        count_ = 0;
    }
}

// Ctrl+arrows resize the selected box: the old and the new area are both
// repainted, growing and shrinking, with the shadow it casts well past the
// selection's handles.
TEST_F(D2DRepaintTest, AResizedBoxRepaintsItsOldAndNewArea)
{
    OpenDecorated(150);
    CElemeBaseAttrModel& box = *canvas_->GetElements()->front();
    // A blur of 12 with offsets of 6 and -4 carries the shadow past the box on all sides, further
    // than the decoration's blur of 3.
    box.style->shadow->blur = tavrotest::Px(12);
    box.style->shadow->offsetX = tavrotest::Px(6);
    box.style->shadow->offsetY = tavrotest::Px(-4);
    const POINT page = PageInWindow();
    // At 150 percent, 45 pixels into the page is page point 30, inside the first box from 20 to
    // 60. The click selects the box, as the check below confirms.
    harness_.Click(canvas_->m_hWnd, POINT{page.x + 45, page.y + 45});
    harness_.Pump();
    ASSERT_EQ(canvas_->GetPageView()->GetSelection().GetLast(), &box);
    for (const int key : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}) {
        SCOPED_TRACE(key);
        // Each key starts from a full repaint, so what the previous key left on screen cannot mix
        // into this one.
        const gfx::Bitmap before = WholeRepaint();
        const CIntRect old = box.GetRect();
        KeyDown(VK_CONTROL);
        // Six steps with no paint in between, so the invalid area has to cover the box before the
        // first step and after the last one.
        for (int i = 0; i < 6; ++i)
            SendMessage(canvas_->m_hWnd, CUWrokEventView::kForwardedKeyDown, WPARAM(key), 0);
        SendMessage(canvas_->m_hWnd, CUWrokEventView::kForwardedKeyUp, WPARAM(key), 0);
        // Read before the pump, since painting empties the area.
        const std::optional<RECT> area = harness_.InvalidRect(canvas_->m_hWnd);
        harness_.KeyUp(VK_CONTROL);
        ASSERT_TRUE(area.has_value());
        EXPECT_LT(area->Width() * area->Height(), 800 * 600 / 10);
        harness_.Pump();
        const gfx::Bitmap partial = Shot("partial.png");
        EXPECT_TRUE(Differ(before, partial));
        ExpectSame(partial, WholeRepaint());
        const CIntRect now = box.GetRect();
        // Confirms that the key really resized the box; a selection redrawn at the same size would
        // not do.
        EXPECT_TRUE(now.right != old.right || now.bottom != old.bottom);
    }
}

TEST_F(D2DWorkViewTest, ResizingBeforeTheTargetOnlyStoresTheSize)
{
    CD2DWorkView canvas;
    canvas.SetDraw(std::make_unique<DirectDraw>(CD2DLoader::Current()));
    // No window and no target exist yet, so the call can only remember the size. It must not
    // create a target on its own.
    canvas.ResizeRenderTarget(320, 200);
    EXPECT_FALSE(canvas.HasRenderTarget());
    EXPECT_EQ(canvas.GetTargetSize(), (SIZE{320, 200}));
}

TEST_F(D2DWorkViewTest, AnExportGoesThroughGdiAndTheCanvasStillDrawsThroughDirect2D)
{
    tavrotest::TempDir dir;
    Open(400, 300, 150);
    CImageExportSettings options;
    options.fileName = L"page";
    options.folder = FromUtf8(dir.Path().string());
    ASSERT_TRUE(canvas_->ExportPageImage(options, L"png"));
    const gfx::Bitmap picture = gfx::ImageFile::Load(dir.Path() / "page.png");
    ASSERT_TRUE(picture.IsValid());
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_EQ(picture.GetPixel(30, 30), kRed);

    // The export draws with another renderer for a while; this cast proves that the Direct2D one
    // is in place again.
    EXPECT_NE(dynamic_cast<DirectDraw*>(canvas_->GetDraw()), nullptr);
    // The snapshot mode must be off as well, or later frames would be painted like a picture.
    EXPECT_EQ(canvas_->GetPainter().IsInSnapshotMode(), false);
    harness_.Pump();
    // Page point 30 at 150 percent. The red pixel shows that the canvas still paints and not
    // merely holds the right renderer.
    EXPECT_EQ(harness_.WindowPixel(canvas_->m_hWnd, PageInWindow().x + 45, PageInWindow().y + 45), kRed);
}

TEST_F(D2DWorkViewTest, TheElementImageGoesThroughGdiAndTheCanvasStillDrawsThroughDirect2D)
{
    tavrotest::TempDir dir;
    Open(400, 300, 150);
    const std::filesystem::path path = dir.Path() / "preview.png";
    const std::unique_ptr<gfx::Bitmap> picture = canvas_->RenderElementImage(FromUtf8(path.string()));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 40);
    // The alpha byte is filled in before comparing, so only the colour counts.
    EXPECT_EQ(picture->GetPixel(20, 20) | 0xFF000000u, kRed);
    EXPECT_TRUE(std::filesystem::exists(path));

    EXPECT_NE(dynamic_cast<DirectDraw*>(canvas_->GetDraw()), nullptr);
    harness_.Pump();
    EXPECT_EQ(harness_.WindowPixel(canvas_->m_hWnd, PageInWindow().x + 45, PageInWindow().y + 45), kRed);
}

// The export's 默认边框 choice, on the canvas the designer shows: a box without border or background shows its
// dashed design outline in the picture only when the choice is on, whatever
// the canvas shows.
TEST_F(D2DWorkViewTest, TheExportShowsTheDesignOutlineExactlyWhenAsked)
{
    tavrotest::TempDir dir;
    Open(200, 150);
    // A default colour takes the place of the red, which leaves the box with nothing to paint but
    // its design outline.
    canvas_->GetElements()->front()->GetStyleTable(true)->backgroundColor = CColorRGBA();
    // The canvas is the same in both passes and only the export option differs, so a different
    // picture can come from the option alone.
    for (const std::int32_t outline : {0, 1}) {
        SCOPED_TRACE(outline);
        CImageExportSettings options;
        options.defaultBorder = outline;
        options.fileName = L"outline" + std::to_wstring(outline);
        options.folder = FromUtf8(dir.Path().string());
        ASSERT_TRUE(canvas_->ExportPageImage(options, L"png"));
        const gfx::Bitmap picture = gfx::ImageFile::Load(dir.Path() / ("outline" + std::to_string(outline) + ".png"));
        ASSERT_TRUE(picture.IsValid());
        int marked = 0;
        // Counts each pixel that is not white, with alpha left out. The box is 40 wide, so more
        // than 40 marked pixels cannot come from a single side one pixel thick.
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                marked += (picture.GetPixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu ? 1 : 0;
        if (outline != 0)
            EXPECT_GT(marked, 40);
        else
            EXPECT_EQ(marked, 0);
    }
}

// 最大宽高 cuts the picture to the page's content, and the content keeps every
// pixel it paints: the outline's and the border's bottom and right lines and
// a shadow past the box, as a picture of the whole page shows them.
TEST_F(D2DWorkViewTest, AContentSizedExportHoldsEveryPixelTheWholePageShows)
{
    // Each case changes the look of the one box before the page is attached. The first leaves only
    // the outline, the second adds a thin border, and the third paints beyond the box.
    struct Case {
        const char* name;
        std::function<void(CStyleTable&)> style;
    };
    const Case cases[] = {
        {"outline", [](CStyleTable& style) { style.backgroundColor = CColorRGBA(); }},
        {"border",
         [](CStyleTable& style) {
             for (CBorderSide* side : {&style.border.top, &style.border.right, &style.border.bottom, &style.border.left}) {
                 side->width = tavrotest::Px(1);
                 side->style = BorderLine::Solid;
                 side->color = CColorRGBA::FromRGBA(0, 0, 255, 255);
             }
             style.border.allSides = 1;
         }},
        {"shadow",
         [](CStyleTable& style) {
             style.shadow = std::make_unique<CShadowStyle>();
             // The box ends at 50, so the shadow's own rectangle already reaches 55 across and 57
             // down, before the blur spreads it further.
             style.shadow->offsetX = tavrotest::Px(5);
             style.shadow->offsetY = tavrotest::Px(7);
             style.shadow->blur = tavrotest::Px(3);
             style.shadow->color = CColorRGBA::FromRGBA(0, 0, 0, 160);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tavrotest::TempDir dir;
        Open(300, 200, 100, [&] { c.style(*canvas_->GetElements()->front()->GetStyleTable(true)); });
        // Exports the page once and loads the picture. The flag is also part of the file name, so
        // page0.png and page1.png lie side by side in the folder.
        const auto exported = [&](std::int32_t contentSized) {
            CImageExportSettings options;
            options.limitSize = contentSized;
            options.defaultBorder = 1;
            options.fileName = L"page" + std::to_wstring(contentSized);
            options.folder = FromUtf8(dir.Path().string());
            EXPECT_TRUE(canvas_->ExportPageImage(options, L"png"));
            return gfx::ImageFile::Load(dir.Path() / ("page" + std::to_string(contentSized) + ".png"));
        };
        const gfx::Bitmap whole = exported(0);
        const gfx::Bitmap content = exported(1);
        ASSERT_TRUE(whole.IsValid() && content.IsValid());
        // The picture must really be cut, otherwise the comparison below would set two equal
        // pictures side by side.
        EXPECT_LT(content.Width(), whole.Width());
        int drawn = 0;
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x) {
                // White pixels of the whole page may be cut away. Any other pixel has to be in the
                // smaller picture at the same coordinates, so the cut keeps the page's top left
                // corner and takes from the right and the bottom only.
                if (whole.GetPixel(x, y) == 0xFFFFFFFFu)
                    continue;
                ++drawn;
                ASSERT_TRUE(x < content.Width() && y < content.Height()) << "cut off: " << x << "," << y;
                ASSERT_EQ(content.GetPixel(x, y), whole.GetPixel(x, y)) << x << "," << y;
            }
        // An empty picture would pass the loop without one comparison.
        EXPECT_GT(drawn, 0);
    }
}

}
