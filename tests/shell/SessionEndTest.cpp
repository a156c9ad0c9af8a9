// The desktop ends the session (SIGTERM at log-out or shutdown, SIGHUP):
// the designer ends without questions, a modified page goes to a recovery
// copy beside its file, never over it, and the next opening offers it.
#include "support/MainWindowRun.h"
#include "canvas/CPageView.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"
#include "platform/os/SessionEndSignals.h"
#include "platform/os/TestHarness.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "model/CElemeBaseAttrModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace session_end_test {

using SessionEndTest = tavrotest::MainWindowFixture;

// The element is made with a bare new; the one caller puts it into the page's element list and
// does not delete it. The rectangle is 100 wide and 40 high.
CElemeBaseAttrModel* NewBox(const std::wstring& id)
{
    auto* element = new CElemeBaseAttrModel();
    element->elementId = id;
    element->kind = ElemeKind::Div;
    element->outerRect = {10, 10, 110, 50};
    return element;
}

// Opens the page the way the program does, so the question about a recovery copy comes up inside
// OpenDocument and its answer must be queued before. The count tells the versions apart: 0 for the
// page file, 1 for the copy with the added box.
std::size_t OpenPageElements(CTAVROSoftDlg& window, const std::wstring& path)
{
    auto page = std::make_unique<CPageData>();
    page->filePath = path;
    window.GetMainView().OpenDocument(std::move(page), false);
    return window.GetMainView().GetActivePageView()->GetElements().size();
}

TEST_F(SessionEndTest, ATerminatedSessionKeepsTheEditInARecoveryCopyThatTheNextOpeningOffers)
{
    tavrotest::PageProject project({L"a.qel"});
    const fs::path pageFile = project.PageFile(L"a.qel");
    const fs::path recovery = pageFile.string() + ".recovery";
    const std::string original = tavrotest::ReadFileBytes(pageFile);
    {
        // This block ends the first harness and window before the second opening starts, so only
        // the files on disk carry the edit across.
        os::TestHarness harness;
        tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
            EXPECT_EQ(OpenPageElements(window, project.PagePath(L"a.qel")), 0u);
            CPageView* view = window.GetMainView().GetActivePageView();
            // The box goes straight into the element list, so the page has to be marked as
            // modified by hand.
            view->GetElements().push_back(NewBox(L"edited"));
            view->SetModified(true);
            ASSERT_TRUE(view->IsModified());
            const std::size_t asked = prompts_.Texts().size();

            // Must come before raise(): the default action of SIGTERM would end the test program.
            os::InstallSessionEndHandler(&CTAVROSoftDlg::EndSession);
            const auto sent = std::chrono::steady_clock::now();
            raise(SIGTERM);
            // Pumps while waiting, so that work the signal leaves to the message loop can run. The
            // wait ends as soon as the copy exists, or after two seconds.
            while (!fs::exists(recovery) && std::chrono::steady_clock::now() - sent < std::chrono::seconds(2)) {
                harness.Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_TRUE(fs::exists(recovery));
            EXPECT_EQ(prompts_.Texts().size(), asked) << "nothing may be asked";
            window.GetMainView().CloseAllDocuments();
        });
    }
    EXPECT_EQ(tavrotest::ReadFileBytes(pageFile), original);
    ASSERT_TRUE(fs::exists(recovery));

    // The next opening offers the copy: taken, the page shows the edit,
    // marked unsaved, until a save writes it into the page file.
    {
        os::TestHarness harness;
        tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
            prompts_.Queue(os::PromptAnswer::Ok);
            EXPECT_EQ(OpenPageElements(window, project.PagePath(L"a.qel")), 1u);
            CPageView* view = window.GetMainView().GetActivePageView();
            EXPECT_TRUE(view->IsModified());
            // Taking the copy only fills the view. The page file keeps its old bytes until
            // SavePage, which also removes the copy.
            EXPECT_EQ(tavrotest::ReadFileBytes(pageFile), original);
            ASSERT_TRUE(CPageLoader(view).SavePage());
            EXPECT_FALSE(fs::exists(recovery));
            window.GetMainView().CloseAllDocuments();
        });
    }
    EXPECT_NE(tavrotest::ReadFileBytes(pageFile), original);
}

TEST_F(SessionEndTest, ARefusedRecoveryCopyIsDeletedAndThePageFileOpens)
{
    tavrotest::PageProject project({L"a.qel"});
    const fs::path pageFile = project.PageFile(L"a.qel");
    const fs::path recovery = pageFile.string() + ".recovery";
    // An unchanged copy of the page serves as the recovery copy, as the test is only about the
    // refusal.
    fs::copy_file(pageFile, recovery);
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        prompts_.Queue(os::PromptAnswer::Cancel);
        const std::size_t asked = prompts_.Texts().size();
        OpenPageElements(window, project.PagePath(L"a.qel"));
        // Exactly one question, and the page then opens unmodified because it was read from its
        // own file.
        EXPECT_EQ(prompts_.Texts().size(), asked + 1);
        EXPECT_FALSE(window.GetMainView().GetActivePageView()->IsModified());
        EXPECT_FALSE(fs::exists(recovery));
        window.GetMainView().CloseAllDocuments();
    });
}

}
