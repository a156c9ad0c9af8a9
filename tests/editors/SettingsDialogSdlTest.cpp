// The settings dialog on the desktop driver: under a private X server the
// SDL window shows the same picture as the headless screen.
#include "support/XvfbDisplay.h"

#include "canvas/CCanvasServices.h"
#include "editors/CDialogPSetting.h"
#include "platform/os/SdlDriver.h"
#include "platform/os/TestHarness.h"
#include "support/SdlWithoutGl.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace settings_dialog_sdl_test {

using namespace os;

// Draws the dialog's margin page twice at one screen size, first on the headless harness and then
// through the SDL driver, and counts the pixels whose colours differ. ShowMarginPage drives both
// runs, so the installed window system is what sets them apart. Each run copies its picture while
// its dialog is still open.
constexpr SIZE kScreen{1024, 640};

// Opens the dialog on the installed window system and shows the margin page.
void ShowMarginPage(CDialogPSetting& dialog)
{
    ASSERT_TRUE(dialog.Create(CDialogPSetting::kResource, nullptr));
    dialog.ShowWindow(SW_SHOW);
    CTreeCtrl& tree = dialog.Tree();
    // The walk ends at the first row without an item.
    for (int row = 0; HTREEITEM item = tree.ItemAtRow(row); ++row)
        if (tree.GetItemText(item) == L"Margin")
            tree.SelectItem(item);
    WindowSystem::Instance().PumpPending();
}

TEST(SettingsDialogSdl, ShowsTheSamePictureAsTheHeadlessScreen)
{
    // A missing Xvfb fails the test only where CI is exactly "true"; elsewhere the test is
    // skipped.
    if (!tavrotest::XvfbDisplay::Installed()) {
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "Xvfb is not installed";
        GTEST_SKIP() << "Xvfb is not installed";
    }
    tavrotest::TempDir data;
    tavrotest::ScopedEnv dataEnv("TAVRO_DATA_DIR", data.Path().string());
    CanvasServices().GetConfig() = CConfigStore();

    SurfacePtr headless;
    {
        TestHarness harness(kScreen);
        CDialogPSetting dialog;
        ShowMarginPage(dialog);
        headless = WindowSystem::Instance().CopyScreen();
    }

    tavrotest::XvfbDisplay display;
    ASSERT_TRUE(display.Started());
    SurfacePtr shown;
    {
        // DISPLAY has to name the private server before Open connects to it.
        tavrotest::ScopedEnv env("DISPLAY", display.Name());
        tavrotest::SdlWithoutGl softwareOnly;
        auto driver = SdlDriver::Open(kScreen);
        ASSERT_NE(driver, nullptr);
        // Install takes ownership of the driver, so this plain pointer is kept for ReadBack.
        SdlDriver* sdl = driver.get();
        WindowSystem::Install(std::move(driver));
        {
            // The inner block destroys the dialog while its window system is still installed.
            CDialogPSetting dialog;
            ShowMarginPage(dialog);
            shown = sdl->ReadBack();
        }
        WindowSystem::Install(nullptr);
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(cairo_image_surface_get_width(shown.get()), kScreen.cx);
    ASSERT_EQ(cairo_image_surface_get_height(shown.get()), kScreen.cy);
    // Forcing alpha to 255 on both sides leaves only colour differences to count.
    int differing = 0;
    for (int y = 0; y < kScreen.cy; ++y)
        for (int x = 0; x < kScreen.cx; ++x)
            differing += (SurfacePixel(headless.get(), x, y) | 0xFF000000u) != (SurfacePixel(shown.get(), x, y) | 0xFF000000u);
    EXPECT_EQ(differing, 0);
}

}
