// The recovery copy is kept current while a page is modified: written a
// few seconds after the last change (once per state, never over the page
// file), removed on save and when the user lets the changes go.
#include "support/MainWindowRun.h"
#include "UnsavedBox.h"
#include "canvas/CPageView.h"
#include "model/CPageData.h"
#include "platform/os/TestHarness.h"
#include "shell/CMainView.h"
#include "shell/CRecoveryCopies.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace recovery_copies_test {

using RecoveryCopiesTest = tavrotest::MainWindowFixture;

constexpr std::uint64_t kStepMs = CRecoveryCopies::kCheckIntervalMs;

TEST_F(RecoveryCopiesTest, TheCopyFollowsTheLastChangeAndGoesWithASaveOrADiscard)
{
    tavrotest::PageProject project({L"a.qel"});
    const fs::path pageFile = project.PageFile(L"a.qel");
    const fs::path recovery = pageFile.string() + ".recovery";
    const std::string original = tavrotest::ReadFileBytes(pageFile);
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        auto open = [&] {
            auto page = std::make_unique<CPageData>();
            page->filePath = project.PagePath(L"a.qel");
            window.GetMainView().OpenDocument(std::move(page), false);
            return window.GetMainView().GetActivePageView();
        };
        // Checks on the interval until the time has passed.
        auto wait = [&](std::uint64_t ms) {
            for (std::uint64_t waited = 0; waited < ms; waited += kStepMs)
                harness.Advance(kStepMs);
        };
        CPageView* view = open();
        ASSERT_NE(view, nullptr);
        tavrotest::AddUnsavedBox(*view, L"first");
        wait(CRecoveryCopies::kQuietMs - kStepMs);
        EXPECT_FALSE(fs::exists(recovery)) << "written before the change rested";
        wait(2 * kStepMs);
        ASSERT_TRUE(fs::exists(recovery));
        const std::string oneBox = tavrotest::ReadFileBytes(recovery);

        // Once per state: nothing new, nothing written.
        fs::remove(recovery);
        wait(CRecoveryCopies::kQuietMs + kStepMs);
        EXPECT_FALSE(fs::exists(recovery));

        // A later change is followed; changes keep coming, the copy waits.
        tavrotest::AddUnsavedBox(*view, L"second");
        wait(kStepMs);
        tavrotest::AddUnsavedBox(*view, L"third");
        wait(CRecoveryCopies::kQuietMs - kStepMs);
        EXPECT_FALSE(fs::exists(recovery));
        wait(2 * kStepMs);
        ASSERT_TRUE(fs::exists(recovery));
        EXPECT_GT(tavrotest::ReadFileBytes(recovery).size(), oneBox.size());
        EXPECT_EQ(tavrotest::ReadFileBytes(pageFile), original) << "the page file was written";

        // A save writes the page file and the copy goes for good.
        ASSERT_TRUE(CPageLoader(view).SavePage());
        view->SetTitle(L"a");
        EXPECT_FALSE(fs::exists(recovery));
        wait(CRecoveryCopies::kQuietMs + kStepMs);
        EXPECT_FALSE(fs::exists(recovery));

        // Closing with OK to "当前文档尚未保存，确定要关闭？" lets the
        // changes go, and the copy with them.
        tavrotest::AddUnsavedBox(*view, L"fourth");
        wait(CRecoveryCopies::kQuietMs + 2 * kStepMs);
        ASSERT_TRUE(fs::exists(recovery));
        prompts_.Queue(os::PromptAnswer::Ok);
        window.GetMainView().CloseActiveDocument();
        EXPECT_EQ(window.GetMainView().GetActivePageView(), nullptr);
        EXPECT_FALSE(fs::exists(recovery));
    });
}

}
