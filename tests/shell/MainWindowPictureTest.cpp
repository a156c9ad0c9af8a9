// What a user sees of the main window with a project and two pages open:
// bars, berths, the tab strip with the newer page active, rulers, the
// canvas and the tools palette.
#include "support/MainWindowRun.h"

#include "model/CPageData.h"
#include "support/ScreenPicture.h"

#include <gtest/gtest.h>

namespace main_window_picture_test {

using MainWindowPicture = tavrotest::MainWindowFixture;

TEST_F(MainWindowPicture, TwoPagesOpenInTheDocumentArea)
{
    tavrotest::PageProject project({L"首页.qel", L"about.qel"});
    os::TestHarness harness(os::SIZE{1280, 800});
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowProjectPanels();
        for (const wchar_t* name : {L"首页.qel", L"about.qel"}) {
            auto page = std::make_unique<CPageData>();
            page->filePath = project.PagePath(name);
            window.GetMainView().OpenDocument(std::move(page), false);
        }
        harness.Pump();
        window.RepaintAfterReopen();
        harness.Pump();
        // Text edges may differ by a little between font builds.
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "main_window_two_pages", {8, 600}));
        window.GetMainView().CloseAllDocuments();
    });
}

}
