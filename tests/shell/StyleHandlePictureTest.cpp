// A box styled through the handles, one commit per aspect, as the canvas of
// the running main window shows it; undoing every commit gives back the
// first picture exactly.
#include "support/MainWindowRun.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "editors/panes/CUIFontProperty.h"
#include "editors/style/CStyleModelHandle.h"
#include "editors/style/CStylePublicFontHandle.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "PlacedBox.h"
#include "support/ScreenPicture.h"
#include "uikit/base/ToolkitMessages.h"

#include <functional>

namespace style_handle_picture_test {

using StyleHandlePicture = tavrotest::MainWindowFixture;
using tavrotest::Px;

// Four squares of 8 pixels: (0, 0) and (8, 8) give an even sum and the yellow, (8, 0) and (0, 8)
// an odd one and the blue. The 16 pixels are one full period, so repeated tiles join without a
// seam.
std::unique_ptr<gfx::Bitmap> Checker()
{
    auto picture = std::make_unique<gfx::Bitmap>(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            picture->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xFF3060C0 : 0xFFF0D040);
    }
    return picture;
}

// The canvas's client area on the screen.
os::RECT CanvasArea(os::TestHarness& harness, CWorkView& canvas)
{
    // Window coordinates start at the client corner, so mapping (0, 0) gives the offset for the
    // whole client area.
    const os::POINT origin = harness.ScreenPoint(canvas.m_hWnd, os::POINT{0, 0});
    os::RECT client{};
    os::GetClientRect(canvas.m_hWnd, &client);
    const int screenWidth = os::GetSystemMetrics(os::SM_CXSCREEN);
    const int screenHeight = os::GetSystemMetrics(os::SM_CYSCREEN);
    // Cut to the screen because ScreenPixels copies rows without bounds checks. With the origin at
    // 1000, a client 400 wide and a screen of 1280, the right edge becomes 1280 and not 1400.
    return {std::max(0, origin.x), std::max(0, origin.y), std::min(screenWidth, origin.x + client.Width()),
            std::min(screenHeight, origin.y + client.Height())};
}

// Copies the area row by row into one packed vector, so two results for the same area can be
// compared with ==. The area has to be non-empty and lie within the screen.
std::vector<std::uint32_t> ScreenPixels(const os::RECT& area)
{
    os::SurfacePtr screen = os::CopyScreen();
    // Cairo asks for a flush before the pixels are read directly, so that pending drawing has
    // reached them.
    cairo_surface_flush(screen.get());
    const unsigned char* data = cairo_image_surface_get_data(screen.get());
    // The stride is in bytes and may be larger than four times the width, so each source row is
    // found through it while the target rows follow one another without gaps.
    const int stride = cairo_image_surface_get_stride(screen.get());
    std::vector<std::uint32_t> pixels(std::size_t(area.Width()) * area.Height());
    for (int y = 0; y < area.Height(); ++y)
        std::memcpy(&pixels[std::size_t(y) * area.Width()], data + std::size_t(area.top + y) * stride + area.left * 4,
                    std::size_t(area.Width()) * 4);
    return pixels;
}

// The project's page opened in the main window with its panes shown.
CPageView& OpenPage(CTAVROSoftDlg& window, os::TestHarness& harness, tavrotest::PageProject& project)
{
    // The page moves into the main view, so the returned reference is good until the documents are
    // closed.
    window.ShowProjectPanels();
    auto page = std::make_unique<CPageData>();
    page->filePath = project.PagePath(L"page.qel");
    window.GetMainView().OpenDocument(std::move(page), false);
    harness.Pump();
    return *TheApp().GetCurrentView();
}

// Takes the canvas's pixels before the first commit, makes five style commits through one handle,
// compares the result with a stored picture, and after five undos expects the first pixels again.
TEST_F(StyleHandlePicture, FiveCommitsShowOnTheCanvasAndFiveUndosGiveTheFirstPictureBack)
{
    tavrotest::PageProject project({L"page.qel"});
    os::TestHarness harness(os::SIZE{1280, 800});
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CPageView& view = OpenPage(window, harness, project);
        CWorkView& canvas = *window.GetMainView().GetActiveCanvas();
        CElemeBaseAttrModel* box = tavrotest::PlaceBox(view, {.elementId = L"0123456789abcdef0123456789ab2001",
                                                             .left = 80,
                                                             .top = 60,
                                                             .width = 240,
                                                             .height = 140,
                                                             .rowId = L"row1",
                                                             .sizeInStyle = true});
        // Placing the box may have marked the page. The flag is cleared here and again before the
        // last picture, so it cannot account for a difference.
        view.SetModified(false);
        harness.Pump();
        const os::RECT area = CanvasArea(harness, canvas);
        // Taken after the pump, with the box placed but not yet styled.
        const std::vector<std::uint32_t> first = ScreenPixels(area);

        CStyleModelHandle handle;
        // All five commits below go to this one element, so the binding is made once.
        handle.BindPage(box, &view);
        CStyleTable background;
        background.backgroundImage = L"images/checker.png";
        background.backgroundRepeat = BackgroundRepeat::Repeat;
        std::unique_ptr<gfx::Bitmap> picture = Checker();
        // The test writes no images/checker.png itself; the pixels are handed over together with
        // the record that names the file.
        handle.SetStyleRecord(&background, &picture);
        CBorderStyle border;
        // A border record starts out as the default border, so the flag is taken off along with
        // setting the four sides.
        border.defaultBorder = 0;
        for (CBorderSide* side : {&border.top, &border.right, &border.bottom, &border.left}) {
            side->width = Px(2);
            side->style = BorderLine::Dashed;
            side->color = CColorRGBA::FromRGBA(200, 0, 0, 255);
        }
        handle.SetBorder(&border);
        CRadiusStyle radius;
        radius.allCorners = 1;
        radius.topLeft = radius.topRight = radius.bottomRight = radius.bottomLeft = Px(12);
        handle.SetBorderRadius(&radius);
        CShadowStyle shadow;
        shadow.offsetX = shadow.offsetY = Px(8);
        shadow.blur = Px(6);
        shadow.color = CColorRGBA::FromRGBA(0, 0, 0, 160);
        handle.SetShadow(&shadow);
        CTransformStyle rotation;
        rotation.rotate = 15;
        handle.SetTransform(&rotation);
        // Each Set call is one undo step: background, border, radius, shadow and transform make
        // five. The loop below undoes exactly that many.
        EXPECT_EQ(view.GetHistory().GetCount(), 5);
        harness.Pump();
        // Edges of the rotated picture may differ by a little between builds.
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "style-handles", {8, 400}, area));

        for (int step = 0; step < 5; ++step)
            view.GetHistory().Undo();
        // Undo selects the element it restores; the first picture had none.
        view.GetSelection().Clear(false);
        view.SetModified(false);
        harness.Pump();
        // No tolerance here, as both pictures come from the same run. Comparing inside EXPECT_TRUE
        // keeps a failure from printing the pixel vectors.
        EXPECT_TRUE(ScreenPixels(area) == first);
        // Done while the view still exists; closing the documents comes last because the view
        // reference is used up to here.
        view.GetHistory().Clear();
        window.GetMainView().CloseAllDocuments();
    });
}

// A font change of each kind the canvas draws with, made as a user makes
// it, then undone: the page shows what it showed before the change.
struct FontChange {
    // Shown by SCOPED_TRACE, so a failure inside the loop names the change it belongs to.
    const char* what;
    // Has to record exactly one undo step, which the loop checks before it undoes it.
    std::function<void(CPageView&, CElemeBaseAttrModel&)> make;
};

// The font pane's size edit, committed as when it loses the focus.
void CommitFontPaneSize(const std::wstring& size)
{
    // If the pane is missing, the ASSERT leaves just this function. The caller goes on, finds no
    // step in the history and stops there.
    auto* pane = dynamic_cast<CUIFontProperty*>(TheApp().GetPaneById(CUIFontProperty::kPaneId));
    ASSERT_NE(pane, nullptr);
    pane->SizeEdit().SetText(size, true);
    // Setting the text is not the commit: the pane is told that the edit lost the focus, with the
    // edit's address to say which one.
    pane->SendMessage(ToolkitMsg::EditFocusLost, 0, os::LPARAM(&pane->SizeEdit()));
}

// Runs the three changes in turn on one page. Each is undone and the history cleared before the
// next, so the rows do not build on each other.
TEST_F(StyleHandlePicture, UndoingAFontChangeGivesThePagesFirstPictureBack)
{
    const FontChange changes[] = {
        {"the tag's shared font of the page",
         [](CPageView& view, CElemeBaseAttrModel& box) {
             CStylePublicFontHandle handle;
             handle.SetPublicFont(nullptr, 1, 0);
             // The box's kind picks the entry in the page's font table. No element is bound below,
             // so the change goes to the font shared by the tag and not to the box.
             handle.SetFontKey(box.kind, &view.GetPageData().pageFonts);
             handle.BindPage(nullptr, &view);
             CFontStyle font;
             font.size = 40;
             handle.SetFont(&font);
         }},
        {"the page font in the font pane",
         [](CPageView& view, CElemeBaseAttrModel&) {
             // With the selection reported as empty, the font pane works on the page's font, and
             // the size committed next goes there.
             view.NotifySelection(CPageSide::kSelectionEmptied);
             CommitFontPaneSize(L"40");
         }},
        {"the element's font in the font pane",
         [](CPageView& view, CElemeBaseAttrModel& box) {
             // The box is selected first and the change announced after, so the pane finds it and
             // the size goes to the box's own font.
             view.GetSelection().Add(&box, false);
             view.NotifySelection(CPageSide::kSelectionChanged);
             CommitFontPaneSize(L"30");
         }},
    };
    tavrotest::PageProject project({L"page.qel"});
    os::TestHarness harness(os::SIZE{1280, 800});
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CPageView& view = OpenPage(window, harness, project);
        CWorkView& canvas = *window.GetMainView().GetActiveCanvas();
        // The box needs text, since a font change would not show on an empty one.
        CElemeBaseAttrModel* box = tavrotest::PlaceBox(view, {.elementId = L"0123456789abcdef0123456789ab2002",
                                                             .left = 200,
                                                             .top = 40,
                                                             .width = 400,
                                                             .height = 160,
                                                             .rowId = L"row1",
                                                             .text = L"字体 Font",
                                                             .sizeInStyle = true});
        view.SetModified(false);
        harness.Pump();
        const os::RECT area = CanvasArea(harness, canvas);
        for (const FontChange& change : changes) {
            SCOPED_TRACE(change.what);
            // Taken anew for each change, so a row is measured against the page as it stood just
            // before it.
            const std::vector<std::uint32_t> before = ScreenPixels(area);
            change.make(view, *box);
            // The undo below is a single step, so a change that recorded none or two would make
            // the comparison meaningless. The count starts from zero because the history is
            // cleared at the end of each round.
            ASSERT_EQ(view.GetHistory().GetCount(), 1);
            // The selection's frame is no part of the comparison.
            view.GetSelection().Clear(false);
            view.SetModified(false);
            harness.Pump();
            // Without this check a change that has no visible effect would pass the comparison
            // after the undo and prove nothing.
            EXPECT_FALSE(ScreenPixels(area) == before) << "the change does not show";

            view.GetHistory().Undo();
            // Undone steps are kept for redo, so the history is emptied to let the next round
            // count from zero.
            view.GetHistory().Clear();
            view.GetSelection().Clear(false);
            view.SetModified(false);
            harness.Pump();
            EXPECT_TRUE(ScreenPixels(area) == before) << "the undone change still shows";
        }
        window.GetMainView().CloseAllDocuments();
    });
}

}
