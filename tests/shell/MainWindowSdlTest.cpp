// The main window with a project and two pages open on the desktop driver:
// under a private X server the SDL window shows the same picture as the
// headless screen.
#include "support/MainWindowRun.h"

#include "model/CPageData.h"
#include "platform/os/SdlDriver.h"
#include "platform/os/TypedWnd.h"
#include "platform/os/WindowSystem.h"
#include "shell/CNTabOSProject.h"
#include "support/SdlWithoutGl.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace main_window_sdl_test {

// The Xvfb screen is 1024 x 768: the main window's minimum fits it exactly.
constexpr os::SIZE kScreen{1024, 768};
constexpr os::UINT_PTR kStepTimer = 1;
constexpr os::UINT kStepMs = 50;

using MainWindowSdl = tavrotest::MainWindowFixture;

void OpenTwoPages(CTAVROSoftDlg& window, const tavrotest::PageProject& project)
{
    window.ShowProjectPanels();
    for (const wchar_t* name : {L"首页.qel", L"about.qel"}) {
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(name);
        window.GetMainView().OpenDocument(std::move(page), false);
    }
    os::WindowSystem::Instance().PumpPending();
    window.RepaintAfterReopen();
    os::WindowSystem::Instance().PumpPending();
}

// Without the test harness the steps run from a hidden window's timer,
// which fires in whichever modal loop is running: first the start page is
// left, then the pages open, the picture is taken and the window ends.
class StepWindow : public os::TypedWnd<os::CWnd> {
public:
    StepWindow(CTAVROSoftDlg& main, std::function<void()> body) : main_(main), body_(std::move(body))
    {
        if (!os::IsClassRegistered(L"SdlSteps")) {
            os::WNDCLASS cls;
            cls.lpfnWndProc = os::DefWindowProc;
            cls.lpszClassName = L"SdlSteps";
            os::RegisterClass(cls);
        }
        CreateEx(0, L"SdlSteps", L"", os::WS_POPUP, {0, 0, 1, 1}, nullptr, 0);
        SetTimer(kStepTimer, kStepMs);
    }
    ~StepWindow() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

protected:
    void OnTimer(os::UINT_PTR) override
    {
        os::HWND active = os::GetActiveWindow();
        if (!left_) {
            if (active && active != main_.m_hWnd) {
                left_ = true;
                os::SendMessage(active, CNTabOSProject::kLoginMessage, CNTabOSProject::kLoginRequestMade, 0);
            }
            return;
        }
        KillTimer(kStepTimer);
        body_();
        main_.EndDialog(os::IDCANCEL);
    }

private:
    CTAVROSoftDlg& main_;
    std::function<void()> body_;
    bool left_ = false;
};

TEST_F(MainWindowSdl, ShowsTheSamePictureAsTheHeadlessScreen)
{
    if (!tavrotest::XvfbDisplay::Installed()) {
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "Xvfb is not installed";
        GTEST_SKIP() << "Xvfb is not installed";
    }
    tavrotest::PageProject project({L"首页.qel", L"about.qel"});
    os::SurfacePtr headless;
    {
        os::TestHarness harness(kScreen);
        tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
            OpenTwoPages(window, project);
            headless = os::WindowSystem::Instance().CopyScreen();
            window.GetMainView().CloseAllDocuments();
        });
    }

    tavrotest::XvfbDisplay display;
    ASSERT_TRUE(display.Started());
    os::SurfacePtr shown;
    {
        tavrotest::ScopedEnv env("DISPLAY", display.Name());
        tavrotest::SdlWithoutGl softwareOnly;
        auto driver = os::SdlDriver::Open(kScreen);
        ASSERT_NE(driver, nullptr);
        os::SdlDriver* sdl = driver.get();
        os::WindowSystem::Install(std::move(driver));
        {
            CTAVROSoftDlg window;
            StepWindow steps(window, [&] {
                OpenTwoPages(window, project);
                shown = sdl->ReadBack();
                window.GetMainView().CloseAllDocuments();
            });
            window.DoModal();
        }
        os::WindowSystem::Install(nullptr);
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(cairo_image_surface_get_width(shown.get()), kScreen.cx);
    ASSERT_EQ(cairo_image_surface_get_height(shown.get()), kScreen.cy);
    int differing = 0;
    for (int y = 0; y < kScreen.cy; ++y)
        for (int x = 0; x < kScreen.cx; ++x)
            differing += (os::SurfacePixel(headless.get(), x, y) | 0xFF000000u)
                         != (os::SurfacePixel(shown.get(), x, y) | 0xFF000000u);
    EXPECT_EQ(differing, 0);
}

}
