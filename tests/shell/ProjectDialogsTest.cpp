// The page and element dialogs of the running main window: the page's
// properties and rename, its referenced files, its export as a picture and
// an element's image object, each opened as a user opens it.
#include "support/MainWindowRun.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "editors/dialogs/CNDialogImageObject.h"
#include "editors/dialogs/CNDialogPageProperty.h"
#include "editors/dialogs/CNDialogPageUsing.h"
#include "editors/dialogs/CNDialogProjectUsing.h"
#include "editors/dialogs/CNDialogSaveImage.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "editors/panes/CUIFileProperty.h"
#include "generate/CAspNetWrite.h"
#include "generate/CPHPWrite.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageAttr.h"
#include "model/CStyleTable.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "uikit/controls/TreeItem.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CPreviewHttpServer.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "shell/CUITopSysEnum.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "support/ExternalTools.h"
#include "support/LoopbackClient.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedChooser.h"
#include "support/TempDir.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIDropOption.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageList.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/controls/CUIThumbLoader.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace project_dialogs_test {

// Fixture for driving modal dialogs from inside the running main window. A test opens a page with
// WithPage, then calls RunCommand, which queues a step first and issues the command second: the
// command returns only once the dialog has closed, so whatever is to happen in the dialog must
// already be waiting. The step runs within the dialog's own message loop.
class ProjectDialogs : public tavrotest::MainWindowFixture {
protected:
    // A derived destructor's body runs before its members and its base are destroyed, so the
    // thumbnail workers finish while harness_ and the window fixture still exist.
    ~ProjectDialogs() override { CUIThumbLoader::WaitForWorkers(); }

    // Opens the page in the main window and runs the body with its view.
    void WithPage(tavrotest::PageProject& project, const std::wstring& name,
                  const std::function<void(CTAVROSoftDlg&, CPageView&)>& body)
    {
        // The lambda is the whole life of the page: window, view and page data are reached only
        // inside it. Checks written after WithPage therefore look at the disk or at the project
        // model, which the test owns.
        tavrotest::RunMainWindow(harness_, [&](CTAVROSoftDlg& window) {
            window.ShowProjectPanels();
            // The rename test reads its page paths from this pane, so the project is loaded into
            // it before any page opens. With no pane under that id the cast gives null and the
            // step is skipped.
            if (auto* pane = dynamic_cast<CUIFileProperty*>(TheApp().GetPaneById(CUIFileProperty::kPaneId)))
                pane->LoadProject(&project.Model());
            // Only the path is filled in here; the page data is then moved into the main view.
            // Tests that need another page type, title or reference list set it on the view's page
            // data once the page is open.
            auto page = std::make_unique<CPageData>();
            page->filePath = project.PagePath(name);
            window.GetMainView().OpenDocument(std::move(page), false);
            harness_.Pump();
            // A fatal assertion returns from the lambda alone. The body is then skipped, but the
            // test carries on with the statements after WithPage.
            ASSERT_NE(TheApp().GetCurrentView(), nullptr);
            CPageView& view = *TheApp().GetCurrentView();
            view.SetTitle(name);
            // The property dialog refuses an empty title, so the page gets one here. Otherwise
            // each rename test would be stopped by the title check instead of reaching the rename.
            view.GetPageData().title = L"首页";
            // What the window said while it started is not the dialogs' doing.
            said_ = prompts_.Texts().size();
            body(window, view);
            window.GetMainView().CloseAllDocuments();
        });
    }

    // Runs the step in the dialog of that class once it is the active window.
    template <class Dialog>
    void WhenOpen(const std::function<void(Dialog&)>& step)
    {
        // The condition finds the dialog and the step uses it, in two separate lambdas that
        // outlive this call. They share one heap slot for the pointer, since a local variable
        // would be gone by the time either runs.
        auto dialog = std::make_shared<Dialog*>(nullptr);
        // The cast gives null while another kind of window is active, so the condition stays false
        // and the step keeps waiting. That lets a step for a picker be queued from inside the
        // dialog that is about to open it.
        harness_.WhenIdle([dialog, step] { step(**dialog); },
                          [dialog] {
                              *dialog = dynamic_cast<Dialog*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow()));
                              return *dialog != nullptr;
                          });
    }

    // The step runs in the dialog the command opens; then OK is pressed
    // when the dialog is still open and wanted.
    template <class Dialog>
    void RunCommand(int id, const std::function<void(Dialog&)>& step)
    {
        // The queued lambda refers to this local and to the caller's step by reference, which
        // relies on it running before ExecuteCommand returns. The step has to close the dialog
        // itself, with PressOk or Cancel, or the command does not come back.
        bool ran = false;
        WhenOpen<Dialog>([&](Dialog& dialog) {
            ran = true;
            step(dialog);
        });
        CUITopSysEnum().ExecuteCommand(id);
        EXPECT_TRUE(ran) << "command " << id << " opened no dialog";
        // A step left in the queue would hold references to locals that are gone and could run in
        // a later dialog of the same class, so a leftover counts as a failure here.
        EXPECT_EQ(harness_.PendingSteps(), 0u);
    }

    // The texts shown since the page opened.
    std::vector<std::wstring> Said() const
    {
        // Skips what was shown before the body began: with said_ at 3 and five texts in all, the
        // last two are returned. The min keeps the start within the list. An empty result is
        // possible, so Said().back() needs a text to have been shown.
        const std::vector<std::wstring> all = prompts_.Texts();
        return {all.begin() + std::min(said_, all.size()), all.end()};
    }

    // The message is sent, not posted, so the dialog's checks, prompts and saving are over when
    // this returns and the next line can read Said(). On success the dialog has ended by then; on
    // a refusal it is still open for another try.
    static void PressOk(os::CWnd& dialog) { os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0); }
    // Ends the dialog directly with the cancel result and does not go through its command
    // handling.
    static void Cancel(os::CDialogEx& dialog) { dialog.EndDialog(os::IDCANCEL); }

    os::TestHarness harness_;
    // Taken anew by each WithPage, so a test that opens two pages counts the texts of the second
    // from zero.
    std::size_t said_ = 0;
};

// For tests that care only whether a file exists or has moved. The content is a single byte, not a
// real page or stylesheet.
void Touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    tavrotest::WriteFileBytes(path, "x");
}

// Finds the project folder by path arithmetic: from the path of a page named x it drops the file
// name and then the folder that holds the pages. No page x has to exist. "HTML/index.html" thus
// gives the generated page beside the page folder.
fs::path Under(const tavrotest::PageProject& project, const std::string& relative)
{
    return project.PageFile(L"x").parent_path().parent_path() / relative;
}

// An element of the kind on the page, drawn by the view's canvas.
CElemeBaseAttrModel* AddElement(CPageView& view, std::int32_t kind, const os::RECT& rect)
{
    // The element goes into the view's list as a raw pointer and the tests never delete it. Its id
    // takes the list size before the insertion, so on an empty page the first is ABC0 and the next
    // ABC1, which keeps ids distinct as long as nothing is removed.
    auto* element = new CElemeBaseAttrModel();
    element->elementId = L"ABC" + std::to_wstring(view.GetElements().size());
    element->kind = kind;
    element->page = &view.GetPageData();
    element->SetRect(rect.left, rect.top, rect.right, rect.bottom);
    view.GetElements().push_back(element);
    view.GetDrawObject(*element);
    element->UpdateOffsetInParent();
    element->ResetLocalRect();
    return element;
}

// Every pixel within the distance has the pixel's colour.
bool FlatAt(const gfx::Bitmap& picture, int x, int y, int distance)
{
    // The mask drops the alpha byte, so only the colour counts. Near an edge the clamp repeats the
    // border pixel instead of leaving the picture: at x = 0 with distance 16, the sixteen columns
    // to the left all read column 0. A distance of 16 looks at 33 x 33 pixels.
    for (int dy = -distance; dy <= distance; ++dy)
        for (int dx = -distance; dx <= distance; ++dx) {
            const int px = std::clamp(x + dx, 0, picture.Width() - 1);
            const int py = std::clamp(y + dy, 0, picture.Height() - 1);
            if ((picture.GetPixel(px, py) & 0xFFFFFFu) != (picture.GetPixel(x, y) & 0xFFFFFFu))
                return false;
        }
    return true;
}

// The colour carries alpha in its top byte, so 0xFF at the front makes an opaque picture. The
// extension decides the format written, which means the name must end in one that ImageFile can
// save.
void WritePicture(const fs::path& path, int width, int height, std::uint32_t colour)
{
    fs::create_directories(path.parent_path());
    gfx::Bitmap bitmap(width, height);
    bitmap.Fill(colour);
    // In a helper, a failed assertion leaves the helper only. The test goes on without the picture
    // and is reported as failed.
    ASSERT_TRUE(gfx::ImageFile::Save(bitmap, path, gfx::ImageFile::MimeForExtension(path.extension().string())));
}

// ---- Reachable from the main window ----

TEST_F(ProjectDialogs, TheCommandStripAndTheElementMenuOpenTheirDialogs)
{
    tavrotest::PageProject project({L"index.qel"});
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg& window, CPageView& view) {
        // These three steps only cancel. What is tested is that each command id opens a dialog of
        // the expected class, which RunCommand checks through its ran flag.
        RunCommand<CNDialogSaveImage>(kCmdSaveAsImage, [](CNDialogSaveImage& d) { Cancel(d); });
        RunCommand<CNDialogPageProperty>(kCmdPageProperties, [](CNDialogPageProperty& d) { Cancel(d); });
        RunCommand<CNDialogPageUsing>(kCmdPageReferences, [](CNDialogPageUsing& d) { Cancel(d); });

        auto* image = new CElemeBaseAttrModel();
        image->elementId = L"ABC";
        image->kind = ElemeKind::Image;
        image->page = &view.GetPageData();
        image->SetRect(10, 10, 110, 60);
        view.GetElements().push_back(image);
        view.GetDrawObject(*image);
        // The image command carries no element, so the element has to be selected before the
        // command is sent.
        view.GetSelection().Add(image, false);
        bool opened = false;
        WhenOpen<CNDialogImageObject>([&](CNDialogImageObject& d) {
            opened = true;
            Cancel(d);
        });
        // Sent to the canvas window as a menu command, not through the command strip that
        // RunCommand uses. SendMessage returns after the dialog has closed, which is why opened
        // can be checked on the next line.
        os::SendMessage(window.GetMainView().GetActiveCanvas()->m_hWnd, CUIMenuOwner::kExecuteMessage,
                        kCmdImageObject, 0);
        EXPECT_TRUE(opened);
    });
}

// ---- Page properties ----

TEST(PagePropertyName, OnlyAsciiLettersDigitsAndUnderscoreNotStartingWithADigit)
{
    // "a" is made of allowed characters and still fails, so one character is too short; "a1" and
    // "_a" show that two are enough. The check is static and needs no window, hence a plain TEST
    // without the fixture.
    const struct {
        const wchar_t* name;
        bool valid;
    } cases[] = {{L"a", false}, {L"1a", false}, {L"中文", false}, {L"a-b", false},
                 {L"_a", true},  {L"a1", true},  {L"home", true}};
    for (const auto& c : cases)
        EXPECT_EQ(CNDialogPageProperty::IsValidName(c.name), c.valid) << os::ToUtf8(c.name);
}

TEST_F(ProjectDialogs, ARefusedNameOrAnEmptyTitleKeepsTheDialogOpen)
{
    tavrotest::PageProject project({L"index.qel"});
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg&, CPageView&) {
        RunCommand<CNDialogPageProperty>(kCmdPageProperties, [&](CNDialogPageProperty& dialog) {
            // Each refused name leaves the dialog open, so the same dialog takes all three in
            // turn. PressOk has finished when the text is read, so back() is the answer to the
            // name just typed.
            for (const wchar_t* name : {L"a", L"1a", L"中文"}) {
                dialog.GetNameEdit()->SetText(name, false);
                PressOk(dialog);
                EXPECT_EQ(Said().back(), L"名称只能是字母加数字下划线，且开头不能为数字");
            }
            // The name is valid again here, which leaves the empty title as the only reason to
            // refuse.
            dialog.GetNameEdit()->SetText(L"index", false);
            dialog.GetTitleEdit()->SetText(L"", false);
            PressOk(dialog);
            EXPECT_EQ(Said().back(), L"请填写标题");
            // Three refused names and one refused title. A fifth text would mean that the
            // confirming question had been asked although the input was not accepted.
            EXPECT_EQ(Said().size(), 4u);
            EXPECT_TRUE(os::IsWindow(dialog.m_hWnd));
            Cancel(dialog);
        });
    });
    EXPECT_TRUE(fs::exists(project.PageFile(L"index.qel")));
}

TEST_F(ProjectDialogs, ARenameMovesThePageItsGeneratedPageAndItsStylesheetOfEachProjectKind)
{
    // The project kind decides the extension of the generated page that has to move along with the
    // .qel file. The stylesheet has the same name for all three kinds.
    const struct {
        int kind;
        const char* extension;
    } cases[] = {{0, "html"}, {1, "aspx"}, {2, "php"}};
    for (const auto& c : cases) {
        tavrotest::PageProject project({L"index.qel"});
        project.Model().kind = c.kind;
        const std::string extension = c.extension;
        Touch(Under(project, "HTML/index." + extension));
        Touch(Under(project, "HTML/styles/index.css"));
        WithPage(project, L"index.qel", [&](CTAVROSoftDlg& window, CPageView& view) {
            RunCommand<CNDialogPageProperty>(kCmdPageProperties, [&](CNDialogPageProperty& dialog) {
                dialog.GetNameEdit()->SetText(L"home", false);
                PressOk(dialog);
            });
            // Compares the whole list, so exactly one question was asked and no error followed. No
            // answer is queued for it, and the rename goes ahead.
            EXPECT_EQ(Said(), std::vector<std::wstring>{L"确定要修改页面属性？"});
            // The tab names the page as it did before the rename: without its extension.
            ASSERT_NE(window.GetMainView().Tabs().ActiveTab(), nullptr);
            EXPECT_EQ(window.GetMainView().Tabs().ActiveTab()->title, L"home");
            EXPECT_EQ(view.GetPageData().filePath, project.PagePath(L"home.qel"));
            auto* pane = dynamic_cast<CUIFileProperty*>(TheApp().GetPaneById(CUIFileProperty::kPaneId));
            ASSERT_NE(pane, nullptr);
            const auto& paths = pane->PagePaths();
            // The pane keys its pages by lower-cased path, so the lookup must fold the case too.
            // This is an ASSERT because at() below throws when the key is missing.
            ASSERT_EQ(paths.count(LowerCaseAZ(project.PagePath(L"home.qel"))), 1u);
            EXPECT_EQ(paths.count(LowerCaseAZ(project.PagePath(L"index.qel"))), 0u);
            EXPECT_EQ(paths.at(LowerCaseAZ(project.PagePath(L"home.qel")))->text, L"home.qel");
        });
        EXPECT_TRUE(fs::exists(project.PageFile(L"home.qel"))) << extension;
        EXPECT_FALSE(fs::exists(project.PageFile(L"index.qel"))) << extension;
        EXPECT_TRUE(fs::exists(Under(project, "HTML/home." + extension))) << extension;
        EXPECT_FALSE(fs::exists(Under(project, "HTML/index." + extension))) << extension;
        EXPECT_TRUE(fs::exists(Under(project, "HTML/styles/home.css"))) << extension;
        EXPECT_FALSE(fs::exists(Under(project, "HTML/styles/index.css"))) << extension;
        // Only the plain HTML kind is also fetched through the preview server; the other two end
        // with the checks on disk.
        if (c.kind != 0)
            continue;
        // The preview serves the page under its new name only.
        CPreviewHttpServer server(tavrotest::FreeLoopbackPort());
        server.SetRoot(Under(project, "HTML").string());
        // Run serves until it is stopped, so it gets its own thread. The order matters: wait until
        // the server listens before the first request, and call Stop before join, because join
        // would otherwise wait for a Run that does not end.
        std::thread serving([&] { server.Run(); });
        ASSERT_TRUE(server.WaitUntilListening());
        const std::string site = "http://127.0.0.1:" + std::to_string(server.GetPort());
        EXPECT_EQ(tavrotest::CurlGet(site + "/home.html").first, 200);
        // The old address must be gone as well. A copy in place of a move would still answer 200
        // here.
        EXPECT_EQ(tavrotest::CurlGet(site + "/index.html").first, 404);
        server.Stop(false);
        serving.join();
    }
}

TEST_F(ProjectDialogs, ATemplateRenameMovesItsTemplateOutputAndAnUngeneratedPageMovesOnlyItsFile)
{
    tavrotest::PageProject project({L"t.tqel", L"p.qel"});
    Touch(Under(project, "HTML/t_tmp.html"));
    WithPage(project, L"t.tqel", [&](CTAVROSoftDlg&, CPageView& view) {
        // WithPage fills in only the path of the page data, so the page is marked as a template by
        // hand. For a template the generated file is the page name followed by _tmp: t.tqel goes
        // with t_tmp.html, and after the rename uu.tqel goes with uu_tmp.html.
        view.GetPageData().pageType = PageType::Template;
        RunCommand<CNDialogPageProperty>(kCmdPageProperties, [&](CNDialogPageProperty& dialog) {
            dialog.GetNameEdit()->SetText(L"u", false);
            PressOk(dialog);
            // One letter is refused; the dialog is still open.
            dialog.GetNameEdit()->SetText(L"uu", false);
            PressOk(dialog);
        });
    });
    EXPECT_TRUE(fs::exists(project.PageFile(L"uu.tqel")));
    EXPECT_TRUE(fs::exists(Under(project, "HTML/uu_tmp.html")));
    EXPECT_FALSE(fs::exists(Under(project, "HTML/t_tmp.html")));

    // The second page has no output on disk, since none was touched for it. Its rename must move
    // the .qel file and neither fail over the absent HTML file nor create one.
    WithPage(project, L"p.qel", [&](CTAVROSoftDlg&, CPageView&) {
        RunCommand<CNDialogPageProperty>(kCmdPageProperties, [&](CNDialogPageProperty& dialog) {
            dialog.GetNameEdit()->SetText(L"pp", false);
            PressOk(dialog);
        });
    });
    EXPECT_TRUE(fs::exists(project.PageFile(L"pp.qel")));
    EXPECT_FALSE(fs::exists(Under(project, "HTML/pp.html")));
}

TEST_F(ProjectDialogs, ATakenNameACaseOnlyChangeAndARefusedMoveLeaveTheDiskAsItWas)
{
    // The existing page is in capitals while the test types "home", so the check for a taken name
    // has to ignore case even where the disk would accept both files.
    tavrotest::PageProject project({L"index.qel", L"HOME.qel"});
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg& window, CPageView& view) {
        RunCommand<CNDialogPageProperty>(kCmdPageProperties, [&](CNDialogPageProperty& dialog) {
            dialog.GetNameEdit()->SetText(L"home", false);
            PressOk(dialog);
            EXPECT_EQ(Said().back(), L"文件已经存在");
            Cancel(dialog);
        });

        RunCommand<CNDialogPageProperty>(kCmdPageProperties, [&](CNDialogPageProperty& dialog) {
            dialog.GetNameEdit()->SetText(L"other", false);
            // Makes only rename operations fail and leaves other file access alone. The hook is
            // set just before OK and removed right after it, so that later renames in the same
            // process work again.
            os::SetFileFaultHook([](os::FileOp op) { return op == os::FileOp::Rename; });
            PressOk(dialog);
            os::SetFileFaultHook(nullptr);
            // The message names the page under its old path, the one that could not be moved.
            EXPECT_EQ(Said().back(), L"无法重命名文件：" + PathForDisplay(project.PagePath(L"index.qel")));
            Cancel(dialog);
        });
        // After the failed move the page must still carry its old path and title. If either had
        // been changed before the move succeeded, the view would point to a file that does not
        // exist.
        EXPECT_EQ(view.GetPageData().filePath, project.PagePath(L"index.qel"));
        EXPECT_EQ(view.GetTitle(), L"index.qel");

        // "Index" differs from "index" only in case, so it counts as no rename: the file keeps its
        // spelling and so does the tab. The new title typed in the same dialog is stored all the
        // same.
        RunCommand<CNDialogPageProperty>(kCmdPageProperties, [&](CNDialogPageProperty& dialog) {
            dialog.GetNameEdit()->SetText(L"Index", false);
            dialog.GetTitleEdit()->SetText(L"新标题", false);
            PressOk(dialog);
        });
        EXPECT_EQ(view.GetPageData().title, L"新标题");
        EXPECT_EQ(view.GetPageData().filePath, project.PagePath(L"index.qel"));
        ASSERT_NE(window.GetMainView().Tabs().ActiveTab(), nullptr);
        EXPECT_EQ(window.GetMainView().Tabs().ActiveTab()->title, L"index");
    });
    EXPECT_TRUE(fs::exists(project.PageFile(L"index.qel")));
    // Tells something only on a disk that distinguishes case; elsewhere index.qel itself would be
    // found under this name.
    EXPECT_FALSE(fs::exists(project.PageFile(L"Index.qel")));
    EXPECT_FALSE(fs::exists(project.PageFile(L"other.qel")));
}

// ---- Referenced files ----

TEST_F(ProjectDialogs, ReferencesAreStoredOnceEachAsFirstTypedAndAnUnchangedListAsksNothing)
{
    tavrotest::PageProject project({L"index.qel"});
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg&, CPageView& view) {
        RunCommand<CNDialogPageUsing>(kCmdPageReferences, [&](CNDialogPageUsing& dialog) {
            // Split at the semicolons this gives "a.js", "A.JS", " b.css" and two empty entries.
            // The second repeats the first in another case, the third loses its leading space and
            // the empty ones are dropped, leaving a.js and b.css.
            dialog.GetTextArea()->SetText(L"a.js;A.JS; b.css;;");
            PressOk(dialog);
        });
        EXPECT_EQ(view.GetPageData().referencedFiles, (std::vector<std::wstring>{L"a.js", L"b.css"}));
        EXPECT_EQ(Said(), std::vector<std::wstring>{L"确定要修改页面引用？"});
        // The star marks the page as changed and not yet saved.
        EXPECT_EQ(view.GetTitle(), L"index.qel*");

        RunCommand<CNDialogPageUsing>(kCmdPageReferences, [&](CNDialogPageUsing& dialog) {
            std::wstring text;
            dialog.GetTextArea()->GetText(text);
            // The dialog shows the stored list in its own form, one entry to a line with a
            // semicolon and a line break after each. Pressing OK on that text has to read back as
            // the same list, so no question is added to the one above.
            EXPECT_EQ(text, L"a.js;\r\nb.css;\r\n");
            PressOk(dialog);
        });
        EXPECT_EQ(Said().size(), 1u);
    });
}

TEST_F(ProjectDialogs, ProjectReferencesAreStoredLowerCasedOnceEachAfterOneQuestion)
{
    // One row is one run of the dialog. answers are queued before the command and asked holds the
    // texts expected since the page opened, so a row that asks nothing leaves both empty. closes
    // is false only where the dialog stays open after OK.
    struct Case {
        const char* name;
        std::vector<std::wstring> start;
        const wchar_t* typed;  // null: the text as shown
        std::vector<os::PromptAnswer> answers;
        std::vector<std::wstring> asked;
        std::vector<std::wstring> stored;
        bool closes;
    };
    const std::wstring kAsk = L"确定要修改项目引用？";
    // "reordered" holds the same entries in another order and case, so it counts as unchanged and
    // the old order stays. In "case copies" A.js and a.JS fall together into a.js. In "emptied"
    // blanks alone make an empty list, which is still a change and is asked about.
    const Case cases[] = {
        {"unchanged", {L"a.js", L"b.css"}, nullptr, {}, {}, {L"a.js", L"b.css"}, true},
        {"reordered", {L"a.js", L"b.css"}, L"B.css;\r\na.js;\r\n", {}, {}, {L"a.js", L"b.css"}, true},
        {"case copies", {L"x.js"}, L"A.js;a.JS;b.css;", {os::PromptAnswer::Ok}, {kAsk}, {L"a.js", L"b.css"}, true},
        {"emptied", {L"a.js"}, L"  ", {os::PromptAnswer::Ok}, {kAsk}, {}, true},
        {"cancelled", {L"a.js"}, L"c.js;", {os::PromptAnswer::Cancel}, {kAsk}, {L"a.js"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tavrotest::PageProject project({L"index.qel"});
        project.Model().referencedFiles = c.start;
        WithPage(project, L"index.qel", [&](CTAVROSoftDlg&, CPageView&) {
            for (os::PromptAnswer answer : c.answers)
                prompts_.Queue(answer);
            RunCommand<CNDialogProjectUsing>(kCmdScriptReferences, [&](CNDialogProjectUsing& dialog) {
                EXPECT_EQ(dialog.GetTitle(), L"项目引用文件");
                if (c.typed)
                    dialog.GetTextArea()->SetText(c.typed);
                // A dialog that closes here ends the command; one that stays
                // keeps its text until cancelled.
                PressOk(dialog);
                if (c.closes)
                    return;
                std::wstring text;
                dialog.GetTextArea()->GetText(text);
                // Only the "cancelled" row gets this far, and it has typed text. A new row that
                // stays open needs typed text too, because a null pointer cannot be compared with
                // a string.
                EXPECT_EQ(text, c.typed);
                Cancel(dialog);
            });
            EXPECT_EQ(Said(), c.asked);
        });
        EXPECT_EQ(project.Model().referencedFiles, c.stored);
        // The project file is written only for a changed list.
        const bool written = !c.asked.empty() && c.answers.front() == os::PromptAnswer::Ok;
        // The project file is not on disk at the start, so its mere existence shows that it was
        // written. In computing written, the test for an empty asked list comes first; it keeps
        // front() from being called on the rows without answers.
        EXPECT_EQ(fs::exists(os::ResolveWinPath(project.Model().projectFilePath)), written);
        if (!written)
            continue;
        // Reads the list back into a fresh model, so the values compared come from the file and
        // not from the model in memory.
        CProjectModel saved;
        saved.projectFilePath = project.Model().projectFilePath;
        ASSERT_TRUE(CProjectLoader().ReadProject(saved, project.Model().folder));
        EXPECT_EQ(saved.referencedFiles, c.stored);
    }
}

TEST_F(ProjectDialogs, AnAddedProjectReferenceLowerCasesTheTextOnceAndAPageSavedAfterLinksEachEntry)
{
    tavrotest::PageProject project({L"index.qel"});
    fs::create_directories(Under(project, "HTML/Scripts"));
    tavrotest::WriteFileBytes(Under(project, "HTML/Scripts/App.JS"), "1");
    // The mixed case is deliberate: the first addition must also lower-case the entry that was
    // already there.
    project.Model().referencedFiles = {L"Site.css"};
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg&, CPageView& view) {
        RunCommand<CNDialogProjectUsing>(kCmdScriptReferences, [&](CNDialogProjectUsing& dialog) {
            std::vector<std::wstring> texts;
            // The same file is added twice. The first round appends it and lower-cases the text;
            // the second finds it already listed and leaves the text alone, so both recorded texts
            // must be equal.
            for (int round = 0; round < 2; ++round) {
                // Queued before the click, because the click on the add button opens the picker
                // and comes back only when the picker has closed.
                WhenOpen<CNDialogSelectFile>([this](CNDialogSelectFile& picker) {
                    harness_.Pump();
                    CUIImageList* list = picker.GetList();
                    for (int i = 0; i < list->GetItemCount(); ++i) {
                        if (list->GetItem(i)->caption != L"App.JS")
                            continue;
                        const os::RECT r = list->GetItem(i)->rect;
                        harness_.Click(list->m_hWnd, os::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                    }
                    picker.EndDialog(os::IDOK);
                });
                harness_.Click(harness_.FindById(dialog.m_hWnd, CNDialogUsingBase::kAddId));
                std::wstring text;
                dialog.GetTextArea()->GetText(text);
                texts.push_back(text);
            }
            EXPECT_EQ(texts, (std::vector<std::wstring>(2, L"site.css;\r\n/scripts/app.js;\r\n")));
            PressOk(dialog);
        });
        EXPECT_EQ(project.Model().referencedFiles, (std::vector<std::wstring>{L"site.css", L"/scripts/app.js"}));
        // Asks the view's owner to save the page, and the pump afterwards lets posted work run
        // while the window still exists. The generated index.html is read once the window has
        // closed.
        os::SendMessage(view.GetOwnerHandle(), CUIHead::kSaveRequest, 0, CUIHead::kSaveRequestCode);
        harness_.Pump();
    });
    const std::string html = tavrotest::ReadFileBytes(Under(project, "HTML/index.html"));
    // Site.css is not on disk in this test, so there is no spelling to take over: the link shows
    // the stored lower-case name with a slash put in front of it.
    EXPECT_NE(html.find("href=\"/site.css\""), std::string::npos) << html;
    // The reference is kept lower-cased, the page links the file as the disk
    // spells it: a server on a case-sensitive disk finds it.
    EXPECT_NE(html.find("src=\"/Scripts/App.JS\""), std::string::npos) << html;
}

// ---- Page as a picture ----

TEST_F(ProjectDialogs, ExportChoicesStayWithThePageAndTransparencyOnlyWithPng)
{
    tavrotest::PageProject project({L"index.qel", L"other.qel"});
    tavrotest::TempDir out;
    const std::wstring folder = os::FromUtf8(out.Path().string());
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg&, CPageView& view) {
        AddElement(view, ElemeKind::Div, {80, 60, 200, 140});
        RunCommand<CNDialogSaveImage>(kCmdSaveAsImage, [&](CNDialogSaveImage& dialog) {
            // Position in the list and stored value are different things: GIF is item 2 here, yet
            // imageType is expected to be 1 below. A change to the order of the list must keep the
            // stored values.
            dialog.GetSelector(CNDialogSaveImage::kTypeRow)->SetSelected(2, true, false);  // GIF
            dialog.GetSelector(CNDialogSaveImage::kTransparentRow)->SetSelected(0, true, false);
            // Two refusals come before the success, all in one dialog: a name of blanks only, then
            // a folder that does not exist. The same open dialog must accept the corrected input
            // afterwards.
            dialog.GetNameEdit()->SetText(L"  ", false);
            dialog.GetFolderEdit()->SetText(folder, false);
            PressOk(dialog);
            EXPECT_EQ(Said().back(), L"请填写文件名称或文件的路径！");
            dialog.GetNameEdit()->SetText(L"shot", false);
            dialog.GetFolderEdit()->SetText(folder + L"/missing", false);
            PressOk(dialog);
            EXPECT_EQ(Said().back(), L"当前文件夹无效！");
            dialog.GetFolderEdit()->SetText(folder, false);
            PressOk(dialog);
        });
        ASSERT_NE(view.GetPageData().imageExport, nullptr);
        EXPECT_EQ(view.GetPageData().imageExport->imageType, 1);
        // Transparency was chosen in the dialog, but GIF stores 0. The same choice with PNG stores
        // 1 further down.
        EXPECT_EQ(view.GetPageData().imageExport->transparent, 0);
        EXPECT_TRUE(gfx::ImageFile::Load(out.Path() / "shot.gif").IsValid());

        // The folder is not entered again, so finding shot.png in the same place shows that the
        // page remembers the folder along with the type and the name.
        RunCommand<CNDialogSaveImage>(kCmdSaveAsImage, [&](CNDialogSaveImage& dialog) {
            EXPECT_EQ(dialog.GetSelector(CNDialogSaveImage::kTypeRow)->GetSelectedItem()->value, 1);
            EXPECT_EQ(dialog.GetNameEdit()->GetText(), L"shot");
            dialog.GetSelector(CNDialogSaveImage::kTypeRow)->SetSelected(0, true, false);  // PNG
            dialog.GetSelector(CNDialogSaveImage::kTransparentRow)->SetSelected(0, true, false);
            PressOk(dialog);
        });
        EXPECT_EQ(view.GetPageData().imageExport->transparent, 1);
        const gfx::Bitmap png = gfx::ImageFile::Load(out.Path() / "shot.png");
        ASSERT_TRUE(png.IsValid());
        // The top byte is the alpha. At (5, 5) bare background is expected, away from the only
        // element, so the pixel must be fully transparent.
        EXPECT_EQ(png.GetPixel(5, 5) >> 24, 0u);
    });
    WithPage(project, L"other.qel", [&](CTAVROSoftDlg&, CPageView& view) {
        RunCommand<CNDialogSaveImage>(kCmdSaveAsImage, [&](CNDialogSaveImage& dialog) {
            // A page that has never been exported starts from the defaults, type 0, maximum size 1
            // and no name, and not from what was chosen on the first page.
            EXPECT_EQ(dialog.GetSelector(CNDialogSaveImage::kTypeRow)->GetSelectedItem()->value, 0);
            EXPECT_EQ(dialog.GetSelector(CNDialogSaveImage::kMaxSizeRow)->GetSelectedItem()->value, 1);
            EXPECT_EQ(dialog.GetNameEdit()->GetText(), L"");
            // Nothing on the page: no picture, and the user is told.
            dialog.GetNameEdit()->SetText(L"empty", false);
            dialog.GetFolderEdit()->SetText(folder, false);
            PressOk(dialog);
            EXPECT_EQ(Said().back(), L"无法保存图片！");
            EXPECT_TRUE(os::IsWindow(dialog.m_hWnd));
            Cancel(dialog);
        });
    });
    EXPECT_FALSE(fs::exists(out.Path() / "empty.png"));
}

TEST_F(ProjectDialogs, EveryFormatHoldsTheCanvasPicture)
{
    SITE_REQUIRE_TOOL("identify");
    tavrotest::PageProject project({L"index.qel"});
    tavrotest::TempDir out;
    const std::wstring folder = os::FromUtf8(out.Path().string());
    // Colours of the 6 x 6 x 6 cube, which GIF keeps exactly.
    const CColorRGBA colours[] = {CColorRGBA::FromRGBA(0, 51, 102, 255), CColorRGBA::FromRGBA(153, 204, 255, 255),
                                  CColorRGBA::FromRGBA(255, 0, 153, 255)};
    // PNG is the reference, so its own row compares the file with itself. BMP and GIF must match
    // it exactly; JPEG may differ by up to 8 of 255 in a channel.
    const struct {
        int item;  // in the selector: PNG, JPG, GIF, BMP
        const char* extension;
        int tolerance;
    } cases[] = {{0, "png", 0}, {3, "bmp", 0}, {2, "gif", 0}, {1, "jpg", 8}};
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg&, CPageView& view) {
        // Three squares of 100 x 100 with gaps of 10: for i = 1 the left edge is 20 + 110 = 130
        // and the right edge 230. They are wide enough for flat areas to remain after 16 pixels
        // are left out along each edge.
        for (int i = 0; i < 3; ++i)
            AddElement(view, ElemeKind::Div, {20 + i * 110, 20, 120 + i * 110, 120})
                ->GetStyleTable(true)
                ->backgroundColor = colours[i];
        for (const auto& c : cases) {
            RunCommand<CNDialogSaveImage>(kCmdSaveAsImage, [&](CNDialogSaveImage& dialog) {
                dialog.GetSelector(CNDialogSaveImage::kTypeRow)->SetSelected(c.item, true, false);
                dialog.GetNameEdit()->SetText(L"page", false);
                dialog.GetFolderEdit()->SetText(folder, false);
                PressOk(dialog);
            });
        }
    });
    const gfx::Bitmap reference = gfx::ImageFile::Load(out.Path() / "page.png");
    ASSERT_TRUE(reference.IsValid());
    for (const auto& c : cases) {
        const fs::path file = out.Path() / (std::string("page.") + c.extension);
        const gfx::Bitmap picture = gfx::ImageFile::Load(file);
        ASSERT_TRUE(picture.IsValid()) << c.extension;
        ASSERT_EQ(picture.Width(), reference.Width());
        ASSERT_EQ(picture.Height(), reference.Height());
        int worst = 0;
        // Goes through the three colour channels by shift and leaves out alpha. Only the largest
        // difference is kept and checked once after the loops, so a bad picture gives one failure
        // and not one for each pixel.
        for (int y = 0; y < reference.Height(); ++y)
            for (int x = 0; x < reference.Width(); ++x)
                for (int shift : {0, 8, 16}) {
                    // JPEG blurs colour edges across its 16 x 16 colour blocks; it is
                    // held to the flat areas.
                    if (c.tolerance > 0 && !FlatAt(reference, x, y, 16))
                        continue;
                    // The shift binds more tightly than the mask, so this takes one byte: shift 8
                    // on 0x3060C0 gives 0x60. Both are turned into int so that the difference can
                    // be negative.
                    const int a = int(reference.GetPixel(x, y) >> shift & 0xFF);
                    const int b = int(picture.GetPixel(x, y) >> shift & 0xFF);
                    worst = std::max(worst, std::abs(a - b));
                }
        EXPECT_LE(worst, c.tolerance) << c.extension;
        const std::string size = std::to_string(reference.Width()) + "x" + std::to_string(reference.Height());
        // Has a separate program read the file, so the size does not rest on the same library that
        // wrote it.
        EXPECT_NE(tavrotest::RunTool("identify '" + file.string() + "'").find(size), std::string::npos) << c.extension;
    }
}

// ---- Image object ----

class ImageObjectDialog : public ProjectDialogs {
protected:
    // Picks the file of that name in the picture picker the click opens.
    void PickPicture(CNDialogImageObject& dialog, const std::wstring& name)
    {
        // The step is queued before the click below, which does not return until the picker has
        // closed. The workers are awaited and the messages pumped first, so that the thumbnails
        // have arrived before the list is searched and clicked.
        WhenOpen<CNDialogSelectFile>([this, name](CNDialogSelectFile& picker) {
            CUIThumbLoader::WaitForWorkers();
            harness_.Pump();
            CUIImageList* list = picker.GetList();
            for (int i = 0; i < list->GetItemCount(); ++i) {
                if (list->GetItem(i)->caption != name)
                    continue;
                const os::RECT r = list->GetItem(i)->rect;
                harness_.Click(list->m_hWnd, os::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            }
            picker.EndDialog(os::IDOK);
        });
        // The selector lays its items out when it is first drawn.
        harness_.Pump();
        // Before the first drawing the item has an empty rectangle, and a click at its middle
        // would miss. The assertion stops the helper in that case instead of clicking in the wrong
        // place.
        const os::RECT r = dialog.GetSelectSelector()->GetItem(0)->rect;
        ASSERT_LT(r.left, r.right);
        harness_.Click(dialog.GetSelectSelector()->m_hWnd, os::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }

    // Runs the dialog on the element the way the element menu does.
    void FromElementMenu(CTAVROSoftDlg& window, const std::function<void(CNDialogImageObject&)>& step)
    {
        // Does for the element menu what RunCommand does for the command strip. The element has to
        // be in the view's selection beforehand, and the step has to close the dialog.
        bool ran = false;
        WhenOpen<CNDialogImageObject>([&](CNDialogImageObject& dialog) {
            ran = true;
            step(dialog);
        });
        os::SendMessage(window.GetMainView().GetActiveCanvas()->m_hWnd, CUIMenuOwner::kExecuteMessage,
                        kCmdImageObject, 0);
        EXPECT_TRUE(ran);
    }

    // The result of a run where OK is pressed at once.
    int OkAtOnce(CElemeBaseAttrModel* element)
    {
        // Builds the dialog directly, with no menu and no selection, because the value of RunModal
        // is wanted and a command sent through the canvas would not hand it back. The step is
        // queued first, as RunModal blocks until OK ends the dialog.
        CNDialogImageObject dialog(element);
        WhenOpen<CNDialogImageObject>([](CNDialogImageObject& open) { PressOk(open); });
        return dialog.RunModal(true);
    }
};

TEST_F(ImageObjectDialog, APickedPictureIsSavedAsOneStepAndAnUnchangedOneClosesWithTwo)
{
    tavrotest::PageProject project({L"index.qel"});
    project.Model().kind = 2;
    WritePicture(Under(project, "HTML/Images/a.png"), 40, 30, 0xFF3060C0u);
    // The name says PNG but the content does not, so the picker lists the file and only loading it
    // shows that it is no picture.
    tavrotest::WriteFileBytes(Under(project, "HTML/Images/x.png"), "not a picture");
    const auto bytes = fs::file_size(Under(project, "HTML/Images/a.png"));
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg& window, CPageView& view) {
        CElemeBaseAttrModel* image = AddElement(view, ElemeKind::Image, {10, 10, 110, 60});
        view.GetSelection().Add(image, false);
        const int stepsBefore = view.GetHistory().GetCurrentIndex();
        // The refusals are met in the order of the dialog's checks: no picture, an invalid
        // picture, no name. Each leaves the dialog open, so one run covers all three before the
        // save.
        FromElementMenu(window, [&](CNDialogImageObject& dialog) {
            EXPECT_TRUE(os::IsWindowEnabled(dialog.GetUploadSelector()->m_hWnd));
            EXPECT_TRUE(os::IsWindowEnabled(dialog.GetHandlingEdit()->m_hWnd));
            EXPECT_EQ(dialog.GetInfoEdit()->GetText(), L"宽度：100px，高度：50px") << "a new image object";
            PressOk(dialog);
            EXPECT_EQ(Said().back(), L"请选择图片");
            // Plain style means that the user is only told something; there is no choice to make.
            EXPECT_EQ(prompts_.Asked().back().style, os::PromptStyle::Plain);
            PickPicture(dialog, L"x.png");
            EXPECT_EQ(Said().back(), L"不是一张有效的图片！");
            EXPECT_FALSE(dialog.HasPreview());
            PickPicture(dialog, L"a.png");
            ASSERT_TRUE(dialog.HasPreview());
            PressOk(dialog);
            EXPECT_EQ(Said().back(), L"请填写名称，该名称为整个项目中唯一值！");
            EXPECT_EQ(prompts_.Asked().back().style, os::PromptStyle::Plain);
            dialog.GetNameEdit()->SetText(L" banner ", false);
            dialog.GetHandlingEdit()->SelectOptionByValue(2, false);
            dialog.GetUploadSelector()->SetSelected(0, true, false);
            PressOk(dialog);
        });
        EXPECT_EQ(Said().back(), L"确定要保存图片对象？");
        ASSERT_NE(image->imageAttr, nullptr);
        const CImageAttr& record = *image->imageAttr;
        // Begins with the element's id in lower case: the element is the first on the page, so
        // AddElement named it ABC0.
        EXPECT_EQ(record.imageId, L"abc05");
        EXPECT_EQ(record.name, L"banner");
        EXPECT_EQ(record.path, L"Images/a.png");
        EXPECT_EQ(record.extension, L".png");
        EXPECT_TRUE(record.flag);
        EXPECT_EQ(record.type, 2);
        // Two sizes are kept apart. Width and height are those of the element, 110 - 10 and 60 -
        // 10, while xValue and yValue are the 40 x 30 pixels of the picture file. length is the
        // file's size in bytes.
        EXPECT_EQ(record.width, 100);
        EXPECT_EQ(record.height, 50);
        EXPECT_EQ(record.xValue, 40);
        EXPECT_EQ(record.yValue, 30);
        EXPECT_EQ(record.length, int(bytes));
        EXPECT_EQ(view.GetHistory().GetCurrentIndex(), stepsBefore + 1);
        EXPECT_EQ(view.GetTitle(), L"index.qel*");
        // Pressing OK with nothing changed closes with result 2. The stored name is then put in
        // capitals and must give the same result, and neither run may add a history step.
        EXPECT_EQ(OkAtOnce(image), 2);
        image->imageAttr->name = L"BANNER";
        EXPECT_EQ(OkAtOnce(image), 2);
        EXPECT_EQ(view.GetHistory().GetCurrentIndex(), stepsBefore + 1);
    });
}

TEST_F(ImageObjectDialog, APlainSiteDisablesUploadsAndAPathOutsideHtmlShowsNoPreview)
{
    tavrotest::PageProject project({L"index.qel"});
    // A valid picture, but beside the HTML folder and not in it. The missing preview is therefore
    // due to where the path leads and not to a damaged file.
    WritePicture(Under(project, "x.png"), 8, 8, 0xFF000000u);
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg& window, CPageView& view) {
        CElemeBaseAttrModel* image = AddElement(view, ElemeKind::Image, {0, 0, 50, 50});
        image->imageAttr = std::make_unique<CImageAttr>();
        image->imageAttr->name = L"outside";
        image->imageAttr->path = L"../x.png";
        view.GetSelection().Add(image, false);
        FromElementMenu(window, [&](CNDialogImageObject& dialog) {
            // Unlike the PHP test above, the project kind is not set here. The two upload controls
            // are then disabled, while name and size are shown as usual.
            EXPECT_FALSE(os::IsWindowEnabled(dialog.GetUploadSelector()->m_hWnd));
            EXPECT_FALSE(os::IsWindowEnabled(dialog.GetHandlingEdit()->m_hWnd));
            EXPECT_EQ(dialog.GetNameEdit()->GetText(), L"outside");
            EXPECT_EQ(dialog.GetInfoEdit()->GetText(), L"宽度：50px，高度：50px") << "a stored image object";
            EXPECT_FALSE(dialog.HasPreview());
            PressOk(dialog);
            // Without a preview the stored path counts as no picture, so OK asks for one even
            // though the record has a path.
            EXPECT_EQ(Said().back(), L"请选择图片");
            Cancel(dialog);
        });
    });
}

// ---- Pictures ----

// Text edges may differ by a little between font builds.
constexpr tavrotest::PictureTolerance kTextEdges{8, 400};

TEST_F(ImageObjectDialog, ThePickerAndTheImageObjectDialogLookAsTheyShould)
{
    tavrotest::PageProject project({L"index.qel"});
    project.Model().kind = 2;
    WritePicture(Under(project, "HTML/Images/blue.png"), 64, 48, 0xFF3060C0u);
    WritePicture(Under(project, "HTML/Images/orange.jpg"), 48, 64, 0xFFEE5315u);
    WritePicture(Under(project, "HTML/Images/green.gif"), 32, 32, 0xFF20A040u);
    fs::create_directories(Under(project, "HTML/Scripts"));
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg& window, CPageView& view) {
        CElemeBaseAttrModel* image = AddElement(view, ElemeKind::Image, {10, 10, 110, 60});
        view.GetSelection().Add(image, false);
        FromElementMenu(window, [&](CNDialogImageObject& dialog) {
            // Queued from within the step of the outer dialog: the click further down opens the
            // picker on top, and this inner step runs there before the outer one continues.
            WhenOpen<CNDialogSelectFile>([&](CNDialogSelectFile& picker) {
                CUIThumbLoader::WaitForWorkers();
                harness_.Pump();
                CUIImageList* list = picker.GetList();
                for (int i = 0; i < list->GetItemCount(); ++i) {
                    if (list->GetItem(i)->caption != L"blue.png")
                        continue;
                    const os::RECT r = list->GetItem(i)->rect;
                    harness_.Click(list->m_hWnd, os::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                }
                // Lets the clicked item be drawn as selected before the screen is compared; the
                // picker is closed only after the comparison.
                harness_.Pump();
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "select-file", kTextEdges,
                                                           picker.GetWindowRect()));
                picker.EndDialog(os::IDOK);
            });
            harness_.Pump();
            const os::RECT r = dialog.GetSelectSelector()->GetItem(0)->rect;
            harness_.Click(dialog.GetSelectSelector()->m_hWnd,
                           os::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            dialog.GetNameEdit()->SetText(L"banner", true);
            dialog.GetHandlingEdit()->SelectOptionByValue(2, true);
            dialog.GetUploadSelector()->SetSelected(0, true, true);
            // The new texts and choices must be painted before the picture is taken.
            harness_.Pump();
            EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "image-object", kTextEdges, dialog.GetWindowRect()));
            Cancel(dialog);
        });
    });
}

TEST_F(ProjectDialogs, AReferenceAddedAgainInAnotherCaseLeavesTheTextAndANewOneIsAppendedFromTheSiteRoot)
{
    tavrotest::PageProject project({L"index.qel"});
    fs::create_directories(Under(project, "HTML/Scripts"));
    tavrotest::WriteFileBytes(Under(project, "HTML/Scripts/a.js"), "1");
    tavrotest::WriteFileBytes(Under(project, "HTML/Scripts/b.css"), "p{}");
    WithPage(project, L"index.qel", [&](CTAVROSoftDlg&, CPageView& view) {
        // The stored entry is in capitals and has no leading slash, yet choosing Scripts/a.js must
        // be recognised as the same reference. It stays exactly as it was written.
        view.GetPageData().referencedFiles = {L"SCRIPTS/A.JS"};
        RunCommand<CNDialogPageUsing>(kCmdPageReferences, [&](CNDialogPageUsing& dialog) {
            for (const wchar_t* name : {L"a.js", L"b.css"}) {
                // An owned copy, which the step captures by value along with the fixture.
                const std::wstring wanted = name;
                WhenOpen<CNDialogSelectFile>([this, wanted](CNDialogSelectFile& picker) {
                    harness_.Pump();
                    CUIImageList* list = picker.GetList();
                    for (int i = 0; i < list->GetItemCount(); ++i) {
                        if (list->GetItem(i)->caption != wanted)
                            continue;
                        const os::RECT r = list->GetItem(i)->rect;
                        harness_.Click(list->m_hWnd, os::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                    }
                    picker.EndDialog(os::IDOK);
                });
                harness_.Click(harness_.FindById(dialog.m_hWnd, CNDialogPageUsing::kAddId));
            }
            std::wstring text;
            dialog.GetTextArea()->GetText(text);
            // b.css is new and goes to the end as a path from the site root, in the spelling on
            // disk. The page's list keeps case, unlike the project's list, which is lower-cased.
            EXPECT_EQ(text, L"SCRIPTS/A.JS;\r\n/Scripts/b.css;\r\n");
            Cancel(dialog);
        });
    });
}

TEST_F(ImageObjectDialog, ASavedImageObjectReachesTheServerLayerOfPhpAndAspNet)
{
    SITE_REQUIRE_TOOL("php");
    SITE_REQUIRE_TOOL("xmllint");
    for (int kind : {1, 2}) {
        tavrotest::PageProject project({L"index.qel"});
        project.Model().kind = kind;
        WritePicture(Under(project, "HTML/Images/a.png"), 40, 30, 0xFF3060C0u);
        WithPage(project, L"index.qel", [&](CTAVROSoftDlg& window, CPageView& view) {
            CElemeBaseAttrModel* image = AddElement(view, ElemeKind::Image, {10, 10, 110, 60});
            view.GetSelection().Add(image, false);
            FromElementMenu(window, [&](CNDialogImageObject& dialog) {
                PickPicture(dialog, L"a.png");
                dialog.GetNameEdit()->SetText(L"banner", false);
                PressOk(dialog);
            });
            // The writers below get only the project and run after the window has closed, so the
            // page with its image object must be saved before that.
            ASSERT_TRUE(window.GetMainView().GetActiveCanvas()->SavePage());
        });
        // Starts at a value that is not success, so the final check passes only if a tool really
        // reported 0. php -l checks syntax without running the file, and xmllint --noout checks
        // that the XML is well formed.
        int status = -1;
        if (kind == 2) {
            CPHPWrite writer(&project.Model());
            writer.GenerateServerCode(nullptr);
            const fs::path file = Under(project, "HTML/config/ImageObject.php");
            EXPECT_NE(tavrotest::RunTool("cat '" + file.string() + "'").find("banner"), std::string::npos);
            tavrotest::RunTool("php -l '" + file.string() + "'", &status);
        } else {
            CAspNetWrite writer(&project.Model());
            writer.GenerateServerCode(nullptr);
            const fs::path file = Under(project, "HTML/App_data/ImageObject.config");
            EXPECT_NE(tavrotest::RunTool("cat '" + file.string() + "'").find("<Name>banner</Name>"), std::string::npos);
            tavrotest::RunTool("xmllint --noout '" + file.string() + "'", &status);
        }
        EXPECT_EQ(status, 0) << "kind " << kind;
    }
}

}
