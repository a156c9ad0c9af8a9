// The add-page dialog driven as a user would: kind, name, title and size,
// perhaps a master page; what it refuses and the page file it writes.
#include "model/CPageData.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "shell/CNDialogAddPage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "uikit/controls/CMultirowList.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageList.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/MListItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace fs = std::filesystem;
using Dialog = CNDialogAddPage;

namespace add_page_dialog_test {

// Runs a real modal dialog from steps queued on the harness before the modal loop starts, since
// RunModal does not return until the dialog has ended. Run queues the filling and the OK click,
// then an answer to the master picker when pick_ holds one, then a last step that cancels a dialog
// still open. Its result, page_ and stillOpen_ carry the outcome back to the tests, which compare
// it with the recorded prompts and the files under a temporary BIN folder. The project made in the
// fixture's constructor stays current in the application while a test runs.
os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct Texts {
    const wchar_t* name;
    const wchar_t* title;
    const wchar_t* width;
    const wchar_t* height;
};

// The constructor body runs after the members are built, so bin_ is ready for it; the destructor
// body runs before they go, so the project is withdrawn while the temporary folder still exists.
class AddPageDialogTest : public testing::Test {
protected:
    AddPageDialogTest()
    {
        fs::create_directories(bin_);
        auto project = std::make_unique<CProjectModel>();
        project->folder = (root_ / "site").wstring();
        project->name = L"site";
        TheApp().SetCurrentProject(std::move(project));
    }
    ~AddPageDialogTest() override { TheApp().SetCurrentProject(nullptr); }

    // Runs the dialog on the folder: the step while it is open, then OK;
    // when it is still open afterwards, the check and Cancel.
    int Run(const fs::path& folder, std::function<void(Dialog&)> fill, std::function<void(Dialog&)> stillOpen = {})
    {
        Dialog dialog(folder.wstring());
        const auto open = [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); };
        harness_.WhenIdle(
            [&] {
                fill(dialog);
                harness_.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
            },
            open);
        // An optional without a value queues nothing here; an empty string means the picker opens
        // and is cancelled.
        if (pick_) {
            // The master picker: the named file clicked and OK, or Cancel.
            harness_.WhenIdle(
                [&] {
                    // A name that matches no item clicks nothing, and the picker is still ended
                    // with OK: that is how the case with no master chosen arises.
                    for (int i = 0; i < picker_->GetList()->GetItemCount(); ++i) {
                        const ImageListItem* item = picker_->GetList()->GetItem(i);
                        if (item->caption == *pick_)
                            harness_.Click(picker_->GetList()->m_hWnd, Centre(item->rect));
                    }
                    picker_->EndDialog(pick_->empty() ? os::IDCANCEL : os::IDOK);
                },
                [&] {
                    // The condition also stores the picker it finds, and the step above relies on
                    // that pointer.
                    picker_ = dynamic_cast<CNDialogSelectFile*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow()));
                    return picker_ != nullptr;
                });
        }
        harness_.WhenIdle([&] {
            if (!open())
                return;
            // Run sets this flag but does not clear it, so a test that reads it after several runs
            // resets it first.
            stillOpen_ = true;
            if (stillOpen)
                stillOpen(dialog);
            // A second of harness time separates Cancel from the OK click, more than the usual
            // double-click interval.
            harness_.Advance(1000);
            harness_.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
        });
        const int result = dialog.RunModal(true);
        page_ = dialog.GetPage();
        return result;
    }

    static void Fill(Dialog& dialog, const Texts& texts)
    {
        dialog.GetEdit(Dialog::kNameId)->SetText(texts.name, true);
        dialog.GetEdit(Dialog::kTitleId)->SetText(texts.title, true);
        dialog.GetEdit(Dialog::kWidthId)->SetText(texts.width, true);
        dialog.GetEdit(Dialog::kHeightId)->SetText(texts.height, true);
    }

    // A master page file of that size below BIN.
    fs::path WriteMaster(const std::string& name, int width, int height)
    {
        CPageData master;
        master.name = L"m";
        master.pageType = PageType::Master;
        master.width = width;
        master.height = height;
        master.filePath = (bin_ / name).wstring();
        EXPECT_TRUE(CProjectSerializer().CreatePageFile(master));
        return bin_ / name;
    }

    // Declared first because bin_ and dataEnv_ are built from it in declaration order; for the
    // same reason it is destroyed last.
    tavrotest::TempDir root_;
    fs::path bin_ = root_ / "site" / "BIN";
    tavrotest::ScopedEnv dataEnv_{"TAVRO_DATA_DIR", (root_ / "user").string()};
    os::TestHarness harness_;
    std::unique_ptr<CPageData> page_;
    bool stillOpen_ = false;
    // With the master check: the file the picker takes (empty: cancelled).
    std::optional<std::wstring> pick_;
    CNDialogSelectFile* picker_ = nullptr;
};

// Each failing row spoils one field and leaves the others valid, so the prompt and the focus point
// at that field. The rows also fix limits: a single letter is refused as a name, width 99 is
// refused and 100 accepted, and "1o0" is not read as the number 1.
TEST_F(AddPageDialogTest, TextsAreCheckedInOrder)
{
    struct Case {
        Texts texts;
        const wchar_t* shown;  // null: the page is made
        os::UINT focus;
    } cases[] = {
        {{L"  ", L"t", L"800", L"600"}, L"请填写名称", Dialog::kNameId},
        {{L"a", L"t", L"800", L"600"}, L"名称只能是字母加数字下划线，且开头不能为数字", Dialog::kNameId},
        {{L"1ab", L"t", L"800", L"600"}, L"名称只能是字母加数字下划线，且开头不能为数字", Dialog::kNameId},
        {{L"ab-c", L"t", L"800", L"600"}, L"名称只能是字母加数字下划线，且开头不能为数字", Dialog::kNameId},
        {{L"ab", L" ", L"800", L"600"}, L"请填写标题", Dialog::kTitleId},
        {{L"ab", L"t", L"99", L"600"}, L"无效宽度", Dialog::kWidthId},
        {{L"ab", L"t", L"1o0", L"600"}, L"无效宽度", Dialog::kWidthId},
        {{L"ab", L"t", L"100", L"-5"}, L"无效高度", Dialog::kHeightId},
        {{L"_a1", L"t", L"100", L"100"}, nullptr, 0},
    };
    // The accepted row has to stay last: page_ is overwritten by each run, and the checks after
    // the loop read the page made from _a1.
    for (const Case& c : cases) {
        tavrotest::ScriptedPrompts prompts;
        bool focused = false;
        stillOpen_ = false;
        // Focus is read while the dialog is still open, because the Cancel that follows takes its
        // edits away.
        const int result = Run(bin_, [&](Dialog& d) { Fill(d, c.texts); },
                               [&](Dialog& d) { focused = harness_.Focus() == d.GetEdit(c.focus)->GetSafeHwnd(); });
        if (!c.shown) {
            EXPECT_EQ(result, os::IDOK) << c.texts.name;
            EXPECT_TRUE(prompts.Texts().empty());
            continue;
        }
        EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{c.shown}) << c.texts.name << " " << c.texts.width;
        EXPECT_TRUE(focused) << c.shown;
        EXPECT_EQ(page_, nullptr);
    }
    ASSERT_NE(page_, nullptr);
    EXPECT_EQ(page_->width, 100);
    EXPECT_EQ(page_->pageType, PageType::Normal);
    EXPECT_EQ(page_->guid.size(), 32u);
    EXPECT_TRUE(fs::exists(bin_ / "_a1.qel"));
}

TEST_F(AddPageDialogTest, EachKindNamesItsPageAndOnlyNormalPagesTakeAMaster)
{
    // These files just have to exist: index.qel pushes the proposal for a normal page to index1,
    // TEMPLATE.TQEL pushes the template's to template1 despite its case, and with no master file
    // the third kind proposes plain master.
    tavrotest::WriteFileBytes(bin_ / "TEMPLATE.TQEL", "x");
    tavrotest::WriteFileBytes(bin_ / "index.qel", "x");
    struct Seen {
        std::wstring name;
        bool masterEnabled;
    };
    std::vector<Seen> seen;
    std::wstring width;
    std::wstring title;
    Run(bin_, [&](Dialog& d) {
        width = d.GetEdit(Dialog::kWidthId)->GetText();
        title = d.GetEdit(Dialog::kTitleId)->GetText();
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "add_page", {8, 600}, d.GetWindowRect()));
        const os::HWND listHwnd = harness_.FindById(d.m_hWnd, Dialog::kKindListId);
        for (const MListItem* item : d.GetKindList()->Items()) {
            harness_.Advance(1000);
            harness_.Click(listHwnd, os::POINT{100, item->y + item->height / 2});
            seen.push_back({d.GetEdit(Dialog::kNameId)->GetText(), d.GetMasterCheck()->IsEnabled()});
        }
        // Run clicks OK next; the name is emptied so that this OK is refused and the last step
        // cancels, leaving no page behind.
        d.GetEdit(Dialog::kNameId)->SetText(L"", true);
    });
    EXPECT_EQ(width, L"1600");
    EXPECT_EQ(title, L"新建页");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].name, L"index1");
    EXPECT_TRUE(seen[0].masterEnabled);
    EXPECT_EQ(seen[1].name, L"template1");
    EXPECT_FALSE(seen[1].masterEnabled);
    EXPECT_EQ(seen[2].name, L"master");
    EXPECT_FALSE(seen[2].masterEnabled);
}

TEST_F(AddPageDialogTest, APageOnAMasterTakesTheMastersSize)
{
    WriteMaster("m.mqel", 1200, 800);
    pick_ = L"m.mqel";
    EXPECT_EQ(Run(bin_,
                  [&](Dialog& d) {
                      // The typed 640 by 480 differs from the master's 1200 by 800, so the sizes
                      // checked below show which of the two won.
                      Fill(d, {L"home", L"Home", L"640", L"480"});
                      harness_.Click(harness_.FindById(d.m_hWnd, Dialog::kMasterCheckId));
                  }),
              os::IDOK);
    ASSERT_NE(page_, nullptr);
    EXPECT_EQ(page_->width, 1200);
    EXPECT_EQ(page_->height, 800);
    // The master is stored relative to BIN with a leading backslash, not as the full path
    // WriteMaster returns.
    EXPECT_EQ(page_->masterPagePath, L"\\m.mqel");
    EXPECT_TRUE(fs::exists(bin_ / "home.qel"));
}

TEST_F(AddPageDialogTest, WhatKeepsTheDialogOpen)
{
    WriteMaster("m.mqel", 1200, 800);
    // The row below types TAKEN, so the clash has to be found without regard to case.
    tavrotest::WriteFileBytes(bin_ / "taken.qel", "x");
    // A plain file used as the folder: no page file can be created below it, so the write fails.
    tavrotest::WriteFileBytes(root_ / "plainfile", "x");
    struct Case {
        const char* what;
        fs::path folder;
        const wchar_t* name;
        std::optional<std::wstring> master;  // what the picker takes
        bool masterChecked;
        std::vector<std::wstring> shown;
    } cases[] = {
        {"picker cancelled", bin_, L"home", std::wstring(), true, {}},
        {"no master chosen", bin_, L"home", std::wstring(L"none"), true, {}},
        {"file exists", bin_, L"TAKEN", std::nullopt, false, {L"文件已经存在！"}},
        {"folder not writable", root_ / "plainfile", L"home", std::nullopt, false,
         {L"无法创建文件目录：" + (root_ / "plainfile").wstring() + L"\\home.qel"}},
    };
    for (const Case& c : cases) {
        tavrotest::ScriptedPrompts prompts;
        pick_ = c.master;
        stillOpen_ = false;
        Run(c.folder, [&](Dialog& d) {
            Fill(d, {c.name, L"t", L"800", L"600"});
            if (c.masterChecked)
                harness_.Click(harness_.FindById(d.m_hWnd, Dialog::kMasterCheckId));
        });
        EXPECT_TRUE(stillOpen_) << c.what;
        EXPECT_EQ(prompts.Texts(), c.shown) << c.what;
        EXPECT_EQ(page_, nullptr) << c.what;
    }
    EXPECT_FALSE(fs::exists(bin_ / "home.qel"));
}

}
