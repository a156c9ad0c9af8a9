// The same page on the GDI and the Direct2D canvas: outside the text boxes
// the two screens agree pixel for pixel within a small tolerance, and the
// text ink lies in the same place. Both screens and their difference are
// saved under the build tree; each screen is compared with its golden.
#include "canvas/CD2DWorkView.h"
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageView.h"
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/DirectDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/ScreenPicture.h"
#include "support/CanvasFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace back_end_picture_test {

using namespace os;

// A pixel agrees when its worst channel differs by at most 8 of 255 steps.
constexpr int kChannelTolerance = 8;
// Share of the pixels outside the text boxes that must agree: of 1000 counted pixels, 20 may
// differ by more than the channel tolerance.
constexpr double kAgreeingShare = 0.98;
constexpr int kInkTolerance = 2;

struct Box {
    int left, top, width, height;
    int r, g, b;
    const wchar_t* text;
};

// Boxes of fixed size: text metrics move nothing.
constexpr Box kPage[] = {
    {20, 20, 160, 60, 240, 240, 200, L"Canvas text"},
    {200, 20, 80, 60, 200, 60, 60, nullptr},
    {300, 20, 60, 100, 60, 160, 60, nullptr},
    {20, 120, 240, 80, 60, 60, 200, nullptr},
    {280, 140, 100, 40, 250, 250, 250, L"OK"},
};

// Starts inside out, so the first dark pixel sets all four sides. If none is found, right stays at
// -1, which the test uses to detect missing text.
struct Ink {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

int Difference(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    // Only the three low bytes are compared; the top byte is ignored. For 0xFF102030 and
    // 0xFF122830 the differences are 0, 8 and 2, so the result is 8, which still agrees.
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// The test parameter is the zoom in percent.
class BackEndPicture : public testing::TestWithParam<int> {
protected:
    // Opens the page on a canvas of that back-end and returns its screen.
    gfx::Bitmap Shoot(bool direct)
    {
        std::unique_ptr<CWorkView> canvas;
        if (direct) {
            canvas = std::make_unique<CD2DWorkView>();
            canvas->SetDraw(std::make_unique<DirectDraw>(CD2DLoader::Current()));
        } else {
            canvas = std::make_unique<CGDIWorkView>();
            canvas->SetDraw(std::make_unique<GDIDraw>());
        }
        canvas->CreateView(&host_, RECT{0, 0, 800, 600}, nullptr);
        canvas->BindPageView(std::make_unique<CPageView>());
        canvas->CreateRenderTarget();
        CPageData& page = *canvas->GetPageData();
        page.width = 400;
        page.height = 240;
        page.zoom = GetParam();
        int count = 0;
        for (const Box& box : kPage) {
            auto* element = new CElemeBaseAttrModel();
            // Counting from 1001 keeps the number at four digits, so each id is distinct and 32
            // characters long.
            element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(1000 + ++count);
            element->kind = ElemeKind::Div;
            element->SetRect(box.left, box.top, box.left + box.width, box.top + box.height);
            element->offsetInParent = {float(box.left), float(box.top)};
            element->page = &page;
            element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(box.r, box.g, box.b, 255);
            if (box.text)
                element->text = box.text;
            canvas->GetElements()->push_back(element);
        }
        CFontStyle font;
        font.size = 14;
        font.family = L"DejaVu Sans";
        font.color = CColorRGBA::FromRGBA(0, 0, 0, 255);
        canvas->AttachPage();
        canvas->UpdateExtents(true);
        canvas->Show(true);
        canvas->ReloadPage(0);
        canvas->SetPageFont(font);
        canvas->InvalidatePage();
        harness_.Pump();
        // Screen position of the page's corner, with scrolling taken off. InTextBox depends on it,
        // so Shoot has to run first; each call overwrites the value of the one before.
        origin_ = {canvas->GetPageRect().left - canvas->GetScroll().x, canvas->GetPageRect().top - canvas->GetScroll().y};
        const std::string name = std::string(direct ? "d2d_" : "gdi_") + std::to_string(GetParam());
        // These checks have to be EXPECT: the ASSERT macros return without a value and do not
        // compile in a function that returns a bitmap.
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("canvas-backends", name, {24, 1500}, RECT{0, 0, 800, 600}));
        const std::filesystem::path shot = dir_.Path() / (name + ".png");
        EXPECT_TRUE(harness_.SaveWindowPng(canvas->m_hWnd, shot));
        // The history is reached through the canvas, so it must be cleared before the reset.
        canvas->GetPageView()->GetHistory().Clear();
        canvas.reset();
        return gfx::ImageFile::Load(shot);
    }

    // True within a text box widened by 2 pixels on each side, which takes in glyph edges and
    // rounding. At zoom 150 the first box scales to left 30 and width 240, so x matches from 28 to
    // 271, counted from the origin.
    bool InTextBox(int x, int y) const
    {
        const float zoom = float(GetParam()) / 100.0f;
        for (const Box& box : kPage) {
            if (!box.text)
                continue;
            const int left = origin_.x + int(float(box.left) * zoom) - 2;
            const int top = origin_.y + int(float(box.top) * zoom) - 2;
            if (x >= left && y >= top && x < left + int(float(box.width) * zoom) + 4 &&
                y < top + int(float(box.height) * zoom) + 4)
                return true;
        }
        return false;
    }

    // The dark pixels of the first text box.
    Ink InkOf(const gfx::Bitmap& shot) const
    {
        Ink ink;
        for (int y = 0; y < shot.Height(); ++y) {
            for (int x = 0; x < shot.Width(); ++x) {
                // Text is black and both text box backgrounds have at least 200 in every channel,
                // so a low byte up to 100 means ink. InTextBox accepts either text box, so the
                // extent spans the ink of both.
                if (!InTextBox(x, y) || (shot.GetPixel(x, y) & 0xFF) > 100)
                    continue;
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
        return ink;
    }

    TestHarness harness_;
    tavrotest::CanvasHost host_{RECT{0, 0, 800, 600}};
    tavrotest::TempDir dir_;
    POINT origin_;
};

TEST_P(BackEndPicture, BothCanvasesShowTheSamePage)
{
    const gfx::Bitmap gdi = Shoot(false);
    // Shoot(true) hands the current loader to its DirectDraw, so the loader must be installed
    // before that call. The former one goes back right after the shot.
    auto previous = CD2DLoader::Install(std::make_unique<CD2DLoader>());
    ASSERT_TRUE(CD2DLoader::Current()->IsLoaded());
    const gfx::Bitmap d2d = Shoot(true);
    CD2DLoader::Install(std::move(previous));
    ASSERT_TRUE(gdi.IsValid() && d2d.IsValid());

    gfx::Bitmap difference(gdi.Width(), gdi.Height(), gfx::PixelFormat::Rgb24);
    long agreeing = 0;
    long counted = 0;
    for (int y = 0; y < gdi.Height(); ++y) {
        for (int x = 0; x < gdi.Width(); ++x) {
            const int d = Difference(gdi.GetPixel(x, y), d2d.GetPixel(x, y));
            // Equal pixels come out white and differences are darkened fourfold: 8 gives grey 223,
            // 64 or more gives black. Pixels in text boxes are drawn too, though they are not
            // counted.
            const std::uint32_t grey = std::uint32_t(255 - std::min(255, d * 4));
            difference.SetPixel(x, y, 0xFF000000u | grey << 16 | grey << 8 | grey);
            if (InTextBox(x, y))
                continue;
            ++counted;
            agreeing += d <= kChannelTolerance ? 1 : 0;
        }
    }
    // Without the variable the pictures go below the current directory.
    const char* built = std::getenv("TAVRO_TEST_BUILD_DIR");
    const std::filesystem::path folder =
        (built ? std::filesystem::path(built) : std::filesystem::current_path()) / "test-pictures" / "canvas-backends";
    std::filesystem::create_directories(folder);
    // Written ahead of the ink assertions, which can end the test, so the picture is there to look
    // at after such a failure.
    gfx::ImageFile::Save(difference, folder / ("difference_" + std::to_string(GetParam()) + ".png"), "image/png");
    EXPECT_GE(double(agreeing), kAgreeingShare * double(counted));

    const Ink a = InkOf(gdi);
    const Ink b = InkOf(d2d);
    // Without these two checks, two screens with no text would both keep the starting values and
    // pass the comparisons below.
    ASSERT_GE(a.right, 0);
    ASSERT_GE(b.right, 0);
    EXPECT_NEAR(a.left, b.left, kInkTolerance);
    EXPECT_NEAR(a.top, b.top, kInkTolerance);
    EXPECT_NEAR(a.right, b.right, kInkTolerance);
    EXPECT_NEAR(a.bottom, b.bottom, kInkTolerance);
}

INSTANTIATE_TEST_SUITE_P(Zoom, BackEndPicture, testing::Values(100, 150));

}
