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
#include "editors/style/CStyleModelHandle.h"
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

namespace style_handle_picture_test {

using StyleHandlePicture = tavrotest::MainWindowFixture;
using tavrotest::Px;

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
    const os::POINT origin = harness.ScreenPoint(canvas.m_hWnd, os::POINT{0, 0});
    os::RECT client{};
    os::GetClientRect(canvas.m_hWnd, &client);
    const int screenWidth = os::GetSystemMetrics(os::SM_CXSCREEN);
    const int screenHeight = os::GetSystemMetrics(os::SM_CYSCREEN);
    return {std::max(0, origin.x), std::max(0, origin.y), std::min(screenWidth, origin.x + client.Width()),
            std::min(screenHeight, origin.y + client.Height())};
}

std::vector<std::uint32_t> ScreenPixels(const os::RECT& area)
{
    os::SurfacePtr screen = os::CopyScreen();
    cairo_surface_flush(screen.get());
    const unsigned char* data = cairo_image_surface_get_data(screen.get());
    const int stride = cairo_image_surface_get_stride(screen.get());
    std::vector<std::uint32_t> pixels(std::size_t(area.Width()) * area.Height());
    for (int y = 0; y < area.Height(); ++y)
        std::memcpy(&pixels[std::size_t(y) * area.Width()], data + std::size_t(area.top + y) * stride + area.left * 4,
                    std::size_t(area.Width()) * 4);
    return pixels;
}

TEST_F(StyleHandlePicture, FiveCommitsShowOnTheCanvasAndFiveUndosGiveTheFirstPictureBack)
{
    tavrotest::PageProject project({L"page.qel"});
    os::TestHarness harness(os::SIZE{1280, 800});
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowProjectPanels();
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"page.qel");
        window.GetMainView().OpenDocument(std::move(page), false);
        harness.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        CWorkView& canvas = *window.GetMainView().GetActiveCanvas();
        CElemeBaseAttrModel* box = tavrotest::PlaceBox(view, {.elementId = L"0123456789abcdef0123456789ab2001",
                                                             .left = 80,
                                                             .top = 60,
                                                             .width = 240,
                                                             .height = 140,
                                                             .rowId = L"row1",
                                                             .sizeInStyle = true});
        view.SetModified(false);
        harness.Pump();
        const os::RECT area = CanvasArea(harness, canvas);
        const std::vector<std::uint32_t> first = ScreenPixels(area);

        CStyleModelHandle handle;
        handle.BindPage(box, &view);
        CStyleTable background;
        background.backgroundImage = L"images/checker.png";
        background.backgroundRepeat = BackgroundRepeat::Repeat;
        std::unique_ptr<gfx::Bitmap> picture = Checker();
        handle.SetStyleRecord(&background, &picture);
        CBorderStyle border;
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
        EXPECT_TRUE(ScreenPixels(area) == first);
        view.GetHistory().Clear();
        window.GetMainView().CloseAllDocuments();
    });
}

}
