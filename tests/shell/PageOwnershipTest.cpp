// What another designer or program did to a page is not undone unasked: a
// recovery copy another running designer wrote is neither offered nor
// written over, a project another running designer has open is opened only
// after a question, and a save finds out when the page file changed on disk
// since the page was read and lets the user choose.
#include "support/MainWindowRun.h"
#include "UnsavedBox.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "platform/os/CodePage.h"
#include "platform/os/ProcessStamp.h"
#include "shell/CMainView.h"
#include "shell/CProjectOpenRequest.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectLock.h"
#include "support/OtherProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace page_ownership_test {

using PageOwnershipTest = tavrotest::MainWindowFixture;

constexpr wchar_t kRecoveryQuestion[] = L"页面“a.qel”有上次退出时未保存的修改，是否恢复？";
constexpr wchar_t kOverwriteQuestion[] = L"页面文件“a.qel”在打开后已被其他程序修改。是否用当前的页面覆盖它？";
constexpr wchar_t kReloadQuestion[] = L"是否放弃当前的修改，重新载入磁盘上的页面文件“a.qel”？选择取消则不保存。";

CPageView* Open(CMainView& view, const std::wstring& path)
{
    auto page = std::make_unique<CPageData>();
    page->filePath = path;
    view.OpenDocument(std::move(page), false);
    return view.GetActivePageView();
}

std::vector<std::wstring> Ids(CPageView& view)
{
    std::vector<std::wstring> ids;
    for (const CElemeBaseAttrModel* element : view.GetElements())
        ids.push_back(element->elementId);
    return ids;
}

void WriteRecord(const fs::path& file, const os::ProcessStamp& writer)
{
    tavrotest::WriteFileBytes(file, writer.ToText());
}

TEST_F(PageOwnershipTest, AnotherRunningDesignersCopyIsNeitherOfferedNorWrittenOver)
{
    tavrotest::PageProject project({L"a.qel"});
    const fs::path copy = project.PageFile(L"a.qel").string() + ".recovery";
    const fs::path record = copy.string() + ".owner";
    tavrotest::OtherProcess other;
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CMainView& view = window.GetMainView();
        // The other designer's edit of the page, kept while it runs.
        tavrotest::WriteFileBytes(copy, tavrotest::ReadFileBytes(project.PageFile(L"a.qel")));
        WriteRecord(record, other.Stamp());
        const std::string theirs = tavrotest::ReadFileBytes(copy);
        CPageView* page = Open(view, project.PagePath(L"a.qel"));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(prompts_.Texts().empty()) << "offered another designer's copy";
        EXPECT_FALSE(page->IsModified());
        tavrotest::AddUnsavedBox(*page, L"mine");
        EXPECT_FALSE(CPageLoader(page).SaveRecoveryCopy());
        prompts_.Queue(os::PromptAnswer::Ok);
        view.CloseActiveDocument();
        EXPECT_EQ(tavrotest::ReadFileBytes(copy), theirs);
        EXPECT_EQ(tavrotest::ReadFileBytes(record), other.Stamp().ToText());

        // Once that designer has ended, its copy is the user's to take back.
        other.End();
        prompts_.Queue(os::PromptAnswer::Ok);
        page = Open(view, project.PagePath(L"a.qel"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(prompts_.Texts().back(), kRecoveryQuestion);
        EXPECT_TRUE(page->IsModified());
        // This designer's own copy now; a save removes it with its record.
        ASSERT_TRUE(CPageLoader(page).SaveRecoveryCopy());
        EXPECT_EQ(tavrotest::ReadFileBytes(record), os::ProcessStamp::Current().ToText());
        ASSERT_TRUE(CPageLoader(page).SavePage());
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_FALSE(fs::exists(record));
    });
}

TEST_F(PageOwnershipTest, AProjectOpenInAnotherRunningDesignerOpensOnlyWhenTheUserSaysSo)
{
    tavrotest::TempDir folder;
    const std::wstring projectFile = tavrotest::WriteHtmlProject(folder.Path(), L"site", {L"a.qel"});
    const CProjectOpenRequest request{projectFile, L"site.snx"};
    const fs::path lock = folder / "TAVROSoft.lock";
    tavrotest::OtherProcess other;
    WriteRecord(lock, other.Stamp());
    prompts_.Queue(os::PromptAnswer::Cancel);
    EXPECT_FALSE(request.ConfirmOpenHere());
    ASSERT_EQ(prompts_.Texts().size(), 1u);
    const std::wstring question = L"该项目已在另一个设计器中打开，两个设计器同时修改同一项目，会互相覆盖对方保存的页面。"
                                  L"是否仍然打开？\r（主机“" + os::FromUtf8(other.Stamp().host) + L"”，进程 "
                                  + std::to_wstring(other.Stamp().pid) + L"）";
    EXPECT_EQ(prompts_.Texts()[0], question);
    prompts_.Queue(os::PromptAnswer::Ok);
    EXPECT_TRUE(request.ConfirmOpenHere());

    // A crashed designer's lock is stale: no question, and the opening takes
    // the lock over; it goes when the project closes.
    other.End();
    const std::size_t asked = prompts_.Texts().size();
    EXPECT_TRUE(request.ConfirmOpenHere());
    EXPECT_EQ(prompts_.Texts().size(), asked);
    os::TestHarness harness;
    tavrotest::RunMainWindowOpening(harness, projectFile, [&](CTAVROSoftDlg&) {
        EXPECT_EQ(tavrotest::ReadFileBytes(lock), os::ProcessStamp::Current().ToText());
    });
    TheApp().SetCurrentProject(nullptr);
    EXPECT_FALSE(fs::exists(lock));
}

struct DiskCase {
    const char* name;
    std::vector<os::PromptAnswer> answers;
    // What the page file holds afterwards, and what the page shows.
    bool fileIsMine;
    std::vector<std::wstring> shown;
    // The edits are still the user's, unsaved, with their recovery copy.
    bool editsKept;
};

// A save after another program wrote the page file (every save of a page,
// Ctrl+S's included, goes through the page loader): each answer does what
// it says, and the file on disk shows it.
TEST_F(PageOwnershipTest, ASaveOverAPageFileChangedOnDiskAsksFirst)
{
    const DiskCase cases[] = {
        {"keep mine", {os::PromptAnswer::Ok}, true, {L"mine"}, false},
        {"load theirs", {os::PromptAnswer::Cancel, os::PromptAnswer::Ok}, false, {L"theirs"}, false},
        {"cancel", {os::PromptAnswer::Cancel, os::PromptAnswer::Cancel}, false, {L"mine"}, true},
    };
    for (const DiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        tavrotest::PageProject project({L"a.qel"});
        const fs::path file = project.PageFile(L"a.qel");
        const fs::path copy = file.string() + ".recovery";
        const std::string original = tavrotest::ReadFileBytes(file);
        os::TestHarness harness;
        tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
            CMainView& view = window.GetMainView();
            // Their version: the page with another box, saved elsewhere.
            CPageView* page = Open(view, project.PagePath(L"a.qel"));
            tavrotest::AddUnsavedBox(*page, L"theirs");
            ASSERT_TRUE(view.GetActiveCanvas()->SavePage());
            const std::string theirs = tavrotest::ReadFileBytes(file);
            view.CloseActiveDocument();
            tavrotest::WriteFileBytes(file, original);

            page = Open(view, project.PagePath(L"a.qel"));
            tavrotest::AddUnsavedBox(*page, L"mine");
            ASSERT_TRUE(CPageLoader(page).SaveRecoveryCopy());
            tavrotest::WriteFileBytes(file, theirs);
            const std::size_t asked = prompts_.Texts().size();
            for (os::PromptAnswer answer : c.answers)
                prompts_.Queue(answer);
            EXPECT_EQ(CPageLoader(page).SavePage(), c.fileIsMine);
            harness.Pump();
            const std::vector<std::wstring> texts = prompts_.Texts();
            const std::vector<std::wstring> questions(texts.begin() + std::ptrdiff_t(asked), texts.end());
            const std::vector<std::wstring> expected = {kOverwriteQuestion, kReloadQuestion};
            EXPECT_EQ(questions, std::vector<std::wstring>(expected.begin(), expected.begin() + std::ptrdiff_t(c.answers.size())));
            const std::string now = tavrotest::ReadFileBytes(file);
            EXPECT_EQ(now == theirs, !c.fileIsMine);
            page = view.GetActivePageView();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(Ids(*page), c.shown);
            // The page is not marked saved here: the canvas's save does that.
            if (!c.fileIsMine)
                EXPECT_EQ(page->IsModified(), c.editsKept);
            EXPECT_EQ(fs::exists(copy), c.editsKept);
            EXPECT_EQ(view.Tabs().Count(), 1);
        });
    }
}

// The same bytes written again, at a later time, are the same page: no
// question; nor after this designer's own saves.
TEST_F(PageOwnershipTest, APageFileTouchedButNotChangedIsSavedUnasked)
{
    tavrotest::PageProject project({L"a.qel"});
    const fs::path file = project.PageFile(L"a.qel");
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CMainView& view = window.GetMainView();
        CPageView* page = Open(view, project.PagePath(L"a.qel"));
        tavrotest::AddUnsavedBox(*page, L"first");
        tavrotest::WriteFileBytes(file, tavrotest::ReadFileBytes(file));
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));
        EXPECT_TRUE(CPageLoader(page).SavePage());
        tavrotest::AddUnsavedBox(*page, L"second");
        EXPECT_TRUE(CPageLoader(page).SavePage());
        EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>());
    });
}

}
