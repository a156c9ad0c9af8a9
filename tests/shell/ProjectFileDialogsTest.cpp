// The file-selection and add-folder dialogs on a temporary project: what
// each kind lists, the status line, copying files in, link loops, folder
// names, and the add-page dialog taking its master from the picker.
#include "editors/dialogs/CNDialogAddDirName.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/FileSystem.h"
#include "platform/os/TestHarness.h"
#include "shell/CNDialogAddPage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "platform/os/CodePage.h"
#include "support/MainWindowRun.h"
#include "support/ScriptedChooser.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageList.h"
#include "uikit/controls/CUIThumbLoader.h"
#include "uikit/controls/CUITreeCtrl.h"
#include "model/CPageData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace fs = std::filesystem;

namespace project_file_dialogs_test {

// These tests drive real modal dialogs against a small site that the fixture writes to a temporary
// folder. A test builds a dialog, hands its steps to the harness with WhenIdle, and then calls
// RunModal; the steps run while the modal loop is waiting, so the queueing has to come first. The
// steps must also end the dialog, by EndDialog or an accepted OK, because RunModal returns only
// then. Scripted choosers and prompts stand in for the system's own boxes, and results are checked
// both in the dialog and on disk.
void WritePicture(const fs::path& path, int width, int height, std::string_view mime)
{
    gfx::Bitmap bitmap(width, height);
    ASSERT_TRUE(gfx::ImageFile::Save(bitmap, path, mime));
}

class ProjectFileDialogsTest : public testing::Test {
protected:
    ProjectFileDialogsTest()
    {
        fs::create_directories(site_ / "HTML" / "images");
        fs::create_directories(site_ / "HTML" / "Scripts");
        fs::create_directories(site_ / "BIN" / "sub");
        WritePicture(site_ / "HTML" / "images" / "a.png", 20, 10, "image/png");
        WritePicture(site_ / "HTML" / "images" / "b.jpg", 8, 8, "image/jpeg");
        // The upper-case extension shows that picture files are matched without regard to case,
        // while c.txt in the same folder must stay out of the list.
        WritePicture(site_ / "HTML" / "images" / "d.GIF", 8, 8, "image/gif");
        tavrotest::WriteFileBytes(site_ / "HTML" / "images" / "c.txt", "c");
        tavrotest::WriteFileBytes(site_ / "HTML" / "Scripts" / "s.js", "1");
        tavrotest::WriteFileBytes(site_ / "HTML" / "Scripts" / "s.css", "p{}");
        tavrotest::WriteFileBytes(site_ / "BIN" / "m.mqel", "m");
        tavrotest::WriteFileBytes(site_ / "BIN" / "sub" / "n.mqel", "n");
        // A second extension beside m.mqel, so that a master-page list that did not filter would
        // show it.
        tavrotest::WriteFileBytes(site_ / "BIN" / "p.qel", "p");
        // A folder link to its parent: followed, the tree would never end.
        fs::create_directory_symlink(site_ / "BIN", site_ / "BIN" / "sub" / "loop");
    }
    // A destructor's body runs before the members are destroyed, so the thumbnail workers are done
    // before the temporary folders they may read from are removed.
    ~ProjectFileDialogsTest() override { CUIThumbLoader::WaitForWorkers(); }

    std::wstring Folder() const { return site_.Path().wstring(); }

    // The captions of the list's items.
    static std::set<std::wstring> Listed(const CNDialogSelectFile& dialog)
    {
        // Being a set, the result ignores the order of the list, and items with equal captions
        // would count once.
        std::set<std::wstring> names;
        for (int i = 0; i < dialog.GetList()->GetItemCount(); ++i)
            names.insert(dialog.GetList()->GetItem(i)->caption);
        return names;
    }

    // Walks depth first, parent before children, adding one space per level: BIN with a child sub
    // gives "BIN", " sub".
    static std::vector<std::wstring> TreeTexts(const TreeItem* item, const std::wstring& indent = L"")
    {
        std::vector<std::wstring> texts{indent + item->text};
        for (const TreeItem* child : item->children) {
            const std::vector<std::wstring> below = TreeTexts(child, indent + L" ");
            texts.insert(texts.end(), below.begin(), below.end());
        }
        return texts;
    }

    void ClickItem(CNDialogSelectFile& dialog, int index)
    {
        // The index must be that of an existing item, as the item is used without a check; the
        // click lands in the middle of its rectangle.
        const os::RECT rect = dialog.GetList()->GetItem(index)->rect;
        harness_.Click(dialog.GetList()->m_hWnd, os::POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }

    tavrotest::TempDir data_;
    // Reads data_ in its initializer, so it must be declared after it. Members are destroyed in
    // reverse order: the harness goes first, and the variable is restored before its folder is
    // removed.
    tavrotest::ScopedEnv dataEnv_{"TAVRO_DATA_DIR", data_.Path().string()};
    tavrotest::TempDir site_;
    tavrotest::TempDir outside_;
    os::TestHarness harness_;
};

TEST_F(ProjectFileDialogsTest, PicturesOpenOnImagesAndShowTheClickedPicturesSize)
{
    CNDialogSelectFile dialog(CNDialogSelectFile::kPictures, Folder());
    harness_.WhenIdle([&] {
        EXPECT_EQ(dialog.GetTree()->GetFirstSelectedItem()->text, L"images");
        EXPECT_EQ(Listed(dialog), (std::set<std::wstring>{L"a.png", L"b.jpg", L"d.GIF"}));
        CUIThumbLoader::WaitForWorkers();
        // The position is looked up by caption, so the test does not depend on how the list is
        // sorted.
        int a = 0;
        while (dialog.GetList()->GetItem(a)->caption != L"a.png")
            ++a;
        harness_.Pump();
        ClickItem(dialog, a);
        // The size is the 20 by 10 given to WritePicture for a.png; the two sides differ, so
        // swapping them would show.
        EXPECT_EQ(dialog.GetStatusText(), L"共选 1 个文件，当前文件名：a.png 宽度：20 , 高度：10");
        ASSERT_NE(dialog.GetSelectedFile(), nullptr);
        EXPECT_EQ(dialog.GetSelectedFile()->caption, L"a.png");
        dialog.EndDialog(os::IDOK);
    });
    EXPECT_EQ(dialog.RunModal(true), os::IDOK);
}

TEST_F(ProjectFileDialogsTest, AFileAddedTwiceTakesTheNextFreeNameAndAFailedCopyLeavesNothing)
{
    WritePicture(outside_ / "logo.png", 4, 4, "image/png");
    // On a POSIX file system a backslash is an ordinary character, so this is one file in
    // outside_. Its copy is expected under the name back_slash.png.
    WritePicture(outside_ / "back\\slash.png", 4, 4, "image/png");
    tavrotest::ScriptedChooser chooser;
    tavrotest::ScriptedPrompts prompts;
    CNDialogSelectFile dialog(CNDialogSelectFile::kPictures, Folder());
    harness_.WhenIdle([&] {
        const os::HWND add = harness_.FindById(dialog.m_hWnd, CNDialogSelectFile::kAddButtonId);
        for (int i = 0; i < 2; ++i) {
            // The answer is queued before the click that uses it. The first pass creates logo.png;
            // the second finds that name taken and creates logo(1).png.
            chooser.Choose((outside_ / "logo.png").wstring());
            harness_.Click(add);
        }
        chooser.Choose((outside_ / "back\\slash.png").wstring());
        harness_.Click(add);
        const fs::path images = site_ / "HTML" / "images";
        EXPECT_TRUE(fs::exists(images / "logo.png"));
        EXPECT_TRUE(fs::exists(images / "logo(1).png"));
        EXPECT_TRUE(fs::exists(images / "back_slash.png"));
        EXPECT_EQ(Listed(dialog).count(L"logo(1).png"), 1u);

        const std::set<fs::path> before{fs::directory_iterator(images), fs::directory_iterator()};
        chooser.Choose((outside_ / "logo.png").wstring());
        // Only write operations fail. The hook is global, so it is cleared right after the click,
        // before the folder is listed again.
        os::SetFileFaultHook([](os::FileOp op) { return op == os::FileOp::Write; });
        harness_.Click(add);
        os::SetFileFaultHook(nullptr);
        // Comparing whole listings catches a leftover under whatever name, be it logo(2).png or a
        // temporary file.
        EXPECT_EQ((std::set<fs::path>{fs::directory_iterator(images), fs::directory_iterator()}), before);
        dialog.EndDialog(os::IDCANCEL);
    });
    dialog.RunModal(true);
    // Exactly one message: the three successful copies say nothing and the failed one is told
    // once.
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"移动文件到缓存目录错误！"});
}

TEST_F(ProjectFileDialogsTest, MasterPagesComeFromBinAndItsFoldersWithoutAnAddButtonAndNoLinkIsFollowed)
{
    CNDialogSelectFile dialog(CNDialogSelectFile::kMasterPages, Folder());
    harness_.WhenIdle([&] {
        EXPECT_FALSE(os::IsWindowVisible(harness_.FindById(dialog.m_hWnd, CNDialogSelectFile::kAddButtonId)));
        const TreeItem* root = dialog.GetTree()->GetRoots().front();
        // If the link in sub were listed, a third line indented by two spaces would follow.
        EXPECT_EQ(TreeTexts(root), (std::vector<std::wstring>{L"BIN", L" sub"}));
        EXPECT_EQ(Listed(dialog), std::set<std::wstring>{L"m.mqel"});
        const os::RECT row = root->children.front()->rowRect;
        harness_.Click(dialog.GetTree()->m_hWnd, os::POINT{row.left + 40, (row.top + row.bottom) / 2});
        // The list holds the selected folder's own files: n.mqel replaces m.mqel instead of
        // joining it.
        EXPECT_EQ(Listed(dialog), std::set<std::wstring>{L"n.mqel"});
        dialog.EndDialog(os::IDOK);
    });
    EXPECT_EQ(dialog.RunModal(true), os::IDOK);
    // OK without a selected file: 1 and no file.
    EXPECT_EQ(dialog.GetSelectedFile(), nullptr);
}

TEST_F(ProjectFileDialogsTest, TheAddPageDialogTakesItsMasterFromThePicker)
{
    tavrotest::WriteFileBytes(site_ / "BIN" / "m.mqel", "");
    auto project = std::make_unique<CProjectModel>();
    project->folder = Folder();
    // Ownership moves to the application below, so this plain pointer is valid only until the
    // current project is replaced at the end.
    CProjectModel* held = project.get();
    TheApp().SetCurrentProject(std::move(project));
    CPageData master;
    master.name = L"m";
    master.width = 1200;
    master.height = 800;
    master.pageType = PageType::Master;
    master.filePath = held->folder + L"\\BIN\\m.mqel";
    // The fixture's placeholder goes first, so the picker offers the page file that CreatePageFile
    // writes, with its 1200 by 800 size.
    fs::remove(site_ / "BIN" / "m.mqel");
    ASSERT_TRUE(CProjectSerializer().CreatePageFile(master));

    CNDialogAddPage dialog(held->folder + L"\\BIN");
    harness_.WhenIdle([&] {
        dialog.GetEdit(CNDialogAddPage::kNameId)->SetText(L"home", true);
        harness_.Click(harness_.FindById(dialog.m_hWnd, CNDialogAddPage::kMasterCheckId));
        os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0);
    });
    CNDialogSelectFile* picker = nullptr;
    harness_.WhenIdle(
        [&] {
            // Item 0 is m.mqel, the only master page directly in BIN.
            ClickItem(*picker, 0);
            picker->EndDialog(os::IDOK);
        },
        [&] {
            // The condition for the steps above: it holds once the active window is the picker,
            // and it stores the pointer they use. For other windows the cast gives null and the
            // wait goes on.
            picker = dynamic_cast<CNDialogSelectFile*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow()));
            return picker != nullptr;
        });
    EXPECT_EQ(dialog.RunModal(true), os::IDOK);
    const std::unique_ptr<CPageData> page = dialog.GetPage();
    ASSERT_NE(page, nullptr);
    // The path is kept relative to BIN with its leading backslash, and the size below can only
    // come from the master, since the test never enters one.
    EXPECT_EQ(page->masterPagePath, L"\\m.mqel");
    EXPECT_EQ(page->width, 1200);
    EXPECT_EQ(page->height, 800);
    // The application outlives the test, so the project is dropped here to keep it from the next
    // one.
    TheApp().SetCurrentProject(nullptr);
}

TEST_F(ProjectFileDialogsTest, NewFolderNamesAreCheckedAndTheFolderIsMirroredUnderHtml)
{
    fs::create_directories(site_ / "BIN" / "new");
    fs::create_directories(site_ / "BIN" / "新文件夹");
    // With the plain default name and number 1 both taken, the dialog has to propose number 2.
    fs::create_directories(site_ / "BIN" / "新文件夹1");
    const ProjectFileEntry bin{L"", Folder() + L"\\BIN", L"", 1};
    tavrotest::ScriptedPrompts prompts;
    CNDialogAddDirName dialog(&bin, Folder());
    harness_.WhenIdle([&] {
        CUIEdit* edit = dialog.GetEdit();
        EXPECT_EQ(edit->GetText(), L"新文件夹2");
        EXPECT_EQ(os::GetFocus(), edit->m_hWnd);
        // One name per refusal, in the order of the expected messages: a forbidden character, a
        // parent reference, a clash with "new" that differs only in case, and blanks counting as
        // empty. The dialog must stay open after each.
        for (const wchar_t* name : {L"a:b", L"..", L"NEW", L"  "}) {
            edit->SetText(name, true);
            os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            EXPECT_TRUE(os::IsWindow(dialog.m_hWnd)) << os::ToUtf8(name);
        }
        // A dot inside a name is allowed although ".." is not; this OK is accepted and ends the
        // modal loop.
        edit->SetText(L"a.b", true);
        os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0);
    });
    EXPECT_EQ(dialog.RunModal(true), os::IDOK);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"请填写有效的文件夹名称，不能包含“\\/:*?\"<>|”",
                                                          L"请填写有效的文件夹名称，不能包含“\\/:*?\"<>|”",
                                                          L"文件夹已经存在！", L"请填写文件夹名称"}));
    ASSERT_NE(dialog.GetCreatedFolder(), nullptr);
    EXPECT_EQ(dialog.GetCreatedFolder()->name, L"a.b");
    EXPECT_EQ(dialog.GetCreatedFolder()->isFolder, 1);
    EXPECT_TRUE(fs::is_directory(site_ / "BIN" / "a.b"));
    // The test never makes this folder itself, so its presence shows that the dialog created it
    // along with the one in BIN.
    EXPECT_TRUE(fs::is_directory(site_ / "HTML" / "a.b"));
}

}
