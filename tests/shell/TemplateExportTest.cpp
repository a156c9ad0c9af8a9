// A template page made reusable as a user reaches it over the main window:
// "保存(S)" (161) registers it with its preview, "保存并打包(P)" (162) runs the
// export wizard and writes the component package; the wizard's event mode
// and its checks; and the exports that must stop.
#include "ActiveDialog.h"
#include "PlacedBox.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/CExportTemplate.h"
#include "editors/dynamic/CNDialogExport.h"
#include "editors/dynamic/CNTabExportData.h"
#include "editors/dynamic/CNTabExportEvent.h"
#include "editors/dynamic/CNTabExportImage.h"
#include "editors/dynamic/CNTabExportInfo.h"
#include "editors/panes/CUITagModule.h"
#include "generate/CLanBaseWrite.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CColorRGBA.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CHubPanel.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"
#include "shell/CUIToolBar.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "store/ServerEventRecord.h"
#include "support/ExternalTools.h"
#include "support/FailNthFileOp.h"
#include "support/MainWindowRun.h"
#include "support/ScreenPicture.h"
#include "support/StoreTestSupport.h"
#include "support/ZipFixture.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/docking/CUIMenuItemState.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace template_export_test {

// The second half is lower case on purpose: file and folder names keep the spelling, while the
// class name in the exported code must come out all in upper case.
const std::wstring kPageId = L"ABCDEF0123456789abcdef0123456789";
const std::string kPageIdText = os::ToUtf8(kPageId);
// Simulated time let pass before a press, so that two presses in a row are not taken for a
// double-click.
constexpr std::uint64_t kApartMs = 1000;
// Pixels from a picture's corner to a point well inside it.
constexpr int kInside = 20;
using Texts = std::vector<std::wstring>;

// Stands where the tag-component pane hears of templates.
struct TemplateListener : CHubPanel {
    int OnHubAction(HubAction action, void* argument) override
    {
        // The argument is cast without a look at the action, so this listener suits only actions
        // that carry a template key. The key is copied, as the caller's string need not outlive
        // the call.
        told.emplace_back(action, *static_cast<std::wstring*>(argument));
        return 1;
    }
    os::HWND HubWindow() const override { return nullptr; }
    std::vector<std::pair<HubAction, std::wstring>> told;
};

// Unpacks nothing, only lists: the payload goes to a scratch file because the archive is opened by
// path. Folder entries are skipped and the names sorted, so neither folders nor the order of
// writing matter to a comparison. An archive that does not open gives an empty list.
std::vector<std::string> ZipFiles(const std::string& payload, const fs::path& scratch)
{
    tavrotest::WriteFileBytes(scratch, payload);
    int error = 0;
    zip_t* zip = zip_open(scratch.c_str(), ZIP_RDONLY, &error);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; zip && i < zip_get_num_entries(zip, 0); ++i) {
        const std::string name = zip_get_name(zip, zip_uint64_t(i), 0);
        if (name.back() != '/')
            names.push_back(name);
    }
    if (zip)
        zip_discard(zip);
    std::sort(names.begin(), names.end());
    return names;
}

// OpenTemplate builds a project and a saved template page, Command works the toolbar as a user
// does, and the prompts that come up are collected for Said. A dialog holds up the call that opens
// it, so its steps have to be queued with WhenIdle before that call.
class TemplateExportTest : public tavrotest::MainWindowFixture {
protected:
    // The author goes into the app's configuration, not the fixture's, so the destructor has to
    // clear it for the tests that follow.
    TemplateExportTest() { TheApp().GetConfig().authorName = L"作者"; }
    ~TemplateExportTest() override { TheApp().GetConfig().authorName.clear(); }

    // A saved template page "card.tqel" of one 160 x 60 box that uses an
    // image, a background, a JavaScript event's files, a binding to news
    // and a server event; the page also names a file outside the site.
    CPageView& OpenTemplate(CTAVROSoftDlg& window, int kind)
    {
        // A plain assignment would build the new project before destroying the old one, and the
        // old one's release would then come last.
        project_.reset();  // the old project lets go of the current one first
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{L"card.tqel"});
        CProjectModel& project = project_->Model();
        // With kind 2 the site writer gives a path for the server code; with 0 the path is empty
        // and no code file is made, which one of the tests below needs.
        project.kind = kind;
        // The table and the server event must exist under the names the box uses below. The wizard
        // test ticks the first row of both grids and so needs a row in each.
        project.GetTables()[L"news"].name = L"news";
        project.GetServerEvents()[L"listnews"].name = L"listnews";
        project.GetServerEvents()[L"listnews"].identifier = L"00112233445566778899aabbccddeeff";
        // Each file holds its own relative path as content, so the PNG files are not real
        // pictures. Nothing on the page uses Images/sub/b.png, yet the wizard is expected to offer
        // it.
        for (const char* file : {"Images/a.png", "Images/bg.png", "Images/sub/b.png", "styles/e.css", "scripts/e.js"}) {
            fs::create_directories((Site() / file).parent_path());
            tavrotest::WriteFileBytes(Site() / file, file);
        }
        // Lies beside the HTML folder instead of inside it. The page names it, but the package
        // listing must not contain it.
        tavrotest::WriteFileBytes(Folder() / "secret.txt", "secret");
        window.ShowProjectPanels();
        auto opened = std::make_unique<CPageData>();
        opened->filePath = project_->PagePath(L"card.tqel");
        window.GetMainView().OpenDocument(std::move(opened), false);
        // The view is read only after the window has handled the opening; before that the current
        // view could be another one.
        harness.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        // The page file starts empty: the page's own record is set here.
        CPageData& page = view.GetPageData();
        page.name = L"card.tqel";
        page.pageType = PageType::Template;
        page.guid = kPageId;
        page.title = L"卡片";
        // The first path differs in case from the file on disk. The package must still hold it
        // once, under the disk's spelling Images/a.png.
        page.referencedFiles = {L"/images/A.PNG", L"../../secret.txt"};
        root_ = tavrotest::PlaceBox(view, {.elementId = L"root", .left = 0, .top = 0, .width = 160, .height = 60,
                                           .rowId = L"row1", .htmlId = L"card"});
        if (!root_->style)
            root_->style = std::make_unique<CStyleTable>();
        // As a style's background this picture is part of the template itself, so it goes into the
        // package even when its row in the wizard is not ticked.
        root_->style->backgroundImage = L"/Images/bg.png";
        ScriptEventRecord& click = root_->jsEvents[L"onclick"];
        click.stylesheets = {L"/styles/e.css"};
        click.scripts = {L"/scripts/e.js"};
        root_->dataBinding = std::make_unique<CDataSourceBinding>();
        // The binding names the table and the event property below names the server event, which
        // ties both to the box by name alone.
        root_->dataBinding->script.tableName = L"news";
        root_->eventProperties.push_back({L"call1", L"listnews", L"", {}});
        // Saving a template page also registers it and writes its preview. Tests that need an
        // unregistered page or a missing preview therefore undo that afterwards.
        EXPECT_TRUE(view.GetWorkView()->SavePage());
        WriteTemplateCode(view);
        return view;
    }

    // The template's server code where the site writer keeps it.
    void WriteTemplateCode(CPageView& view)
    {
        auto writer = CLanBaseWrite::Create(&project_->Model());
        writer->BeginPage(&view.GetPageData());
        codePath_ = writer->WriteTemplatePageFile();
        oldClass_ = writer->PathToClassName(view.GetPageData().filePath) + L"TemplatePage";
        // An empty path means there is no place for the code, so no file is written and an export
        // has to stop.
        if (!codePath_.empty())
            tavrotest::WriteFileBytes(os::ResolveWinPath(codePath_),
                                      "<?php\nclass " + os::ToUtf8(oldClass_) + " {\n}\n");
    }

    void Command(CTAVROSoftDlg& window, int id)
    {
        // Looks up the existing strip object by its window handle. Another control under that id
        // would make the cast null and stop the test here.
        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        ASSERT_NE(commands, nullptr);
        CUIMenuItemState state;
        // The state is queried before the command runs, since executing by message would not by
        // itself show that the user could have clicked it.
        commands->SendMessage(CUITopSysEnum::kQueryView, os::WPARAM(id), os::LPARAM(&state));
        EXPECT_EQ(state.enabled, 1) << id;
        commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(id));
        harness.Pump();
    }
    void Press(CUIImageTextButton* button)
    {
        harness.Advance(kApartMs);
        harness.Click(button->m_hWnd);
    }

    // Opens the page, or shows its tab when it is open, as the file pane does.
    CPageView& ShowPage(CTAVROSoftDlg& window, const std::wstring& name)
    {
        // Only the path is filled in. For a page that is already open the new record merely
        // selects its tab, so a view reference from an earlier call stays usable while that tab is
        // open.
        auto opened = std::make_unique<CPageData>();
        opened->filePath = project_->PagePath(name);
        window.GetMainView().OpenDocument(std::move(opened), false);
        harness.Pump();
        return *TheApp().GetCurrentView();
    }

    // Presses the template in the tag-component pane and drags it over the
    // active page, where it is dropped at the point; the colour under the
    // drag picture just before the drop.
    std::uint32_t DragTemplateOnto(CTAVROSoftDlg& window, const std::wstring& key, os::POINT to)
    {
        CUITagModule& pane = *window.GetTagModule();
        // The list is laid out again first, because the item's rectangle is read from it to find
        // where to press.
        pane.List().ResetLayout(true);
        harness.Pump();
        const CUIImageDropItem* item = pane.ItemOf(project_->Model().FindTemplate(key));
        EXPECT_NE(item, nullptr);
        if (!item)
            return 0;
        // The rectangle is copied, so the press point does not depend on the item after this.
        const os::RECT rect = item->rect;
        const os::POINT from = harness.ScreenPoint(
            pane.List().m_hWnd, os::POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        std::uint32_t underPicture = 0;
        harness.MoveTo(from);
        harness.Advance(kApartMs);
        // Both steps are queued before the press because they have to run while the drag is going
        // on. The pointer first stops 10 pixels above the target, so the target is reached by a
        // move of its own.
        harness.WhenIdle([&] {
            harness.MoveTo(os::POINT{to.x, to.y - 10});
            harness.MoveTo(to);
        });
        // The colour is read in a later step than the move, which gives the screen time to paint
        // the drag picture at its new place.
        harness.WhenIdle([&] {
            underPicture = harness.ScreenPixel(to.x + kInside, to.y + kInside);
            harness.Release(to);
        });
        harness.Press(from);
        harness.Pump();
        return underPicture;
    }

    fs::path Folder() const { return fs::path(os::ToUtf8(project_->Model().folder)); }
    fs::path Site() const { return Folder() / "HTML"; }
    // All prompts so far in the order they appeared, so the last one belongs to the latest action.
    Texts Said() const { return prompts_.Texts(); }

    os::TestHarness harness{{1600, 900}};
    std::unique_ptr<tavrotest::PageProject> project_;
    // Borrowed from the open page, which holds the element.
    CElemeBaseAttrModel* root_ = nullptr;
    std::wstring codePath_;
    std::wstring oldClass_;
};

TEST_F(TemplateExportTest, SaveRegistersTheTemplateWithItsPreviewAndTellsThePanes)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenTemplate(window, 2);
        // As a page the project never registered.
        fs::remove(Folder() / "BIN" / "card.png");
        project_->Model().RemoveTemplate(L"card.tqel");
        TemplateListener pane;
        // Takes the real pane's place on the hub once the window is up. It has to be taken off
        // again before the local listener goes out of scope.
        TheApp().SetHubPanel(HubPanel::TagModule, &pane);
        Command(window, kCmdTemplateExport);
        EXPECT_EQ(Said().back(), L"保存模板成功！");
        CTemplateRecord* record = project_->Model().FindTemplate(L"card.tqel");
        ASSERT_NE(record, nullptr);
        // The template is found by its file name, but its own name drops the extension.
        EXPECT_EQ(record->name, L"card");
        EXPECT_TRUE(record->thumbnail);
        const gfx::Bitmap preview = gfx::ImageFile::Load(Folder() / "BIN" / "card.png");
        ASSERT_TRUE(preview.IsValid());
        // The preview has the size of the box, 160 by 60, without scaling.
        EXPECT_EQ(preview.Width(), 160);
        EXPECT_EQ(preview.Height(), 60);
        Command(window, kCmdTemplateExport);
        TheApp().SetHubPanel(HubPanel::TagModule, nullptr);
        EXPECT_EQ(pane.told, (std::vector<std::pair<HubAction, std::wstring>>{
                                 {HubAction::AddTemplate, L"card.tqel"},
                                 {HubAction::RemoveTemplate, L"card.tqel"},
                                 {HubAction::AddTemplate, L"card.tqel"}}))
            << "a second registration replaces the template";
    });
}

// A registration the disk refuses registers nothing, and the page stays
// marked unsaved.
TEST_F(TemplateExportTest, ARegistrationTheDiskRefusesLeavesThePageMarkedUnsaved)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CPageView& view = OpenTemplate(window, 2);
        fs::remove(Folder() / "BIN" / "card.png");
        project_->Model().RemoveTemplate(L"card.tqel");
        // The star in the title marks unsaved changes. It is checked before the command as well,
        // so that its presence afterwards means something.
        view.SetModified(true);
        ASSERT_NE(view.GetTitle().find(L'*'), std::wstring::npos);
        {
            // The preview is the registration's first write.
            recordtest::FailNthFileOp fullDisk(os::FileOp::Write, 1);
            Command(window, kCmdTemplateExport);
        }
        // Searching backwards from position 0 tests only the start of the text, since a path
        // follows the fixed words.
        EXPECT_EQ(Said().back().rfind(L"无法写入文件：", 0), 0u) << os::ToUtf8(Said().back());
        EXPECT_NE(view.GetTitle().find(L'*'), std::wstring::npos);
        EXPECT_EQ(project_->Model().FindTemplate(L"card.tqel"), nullptr);
        EXPECT_FALSE(fs::exists(Folder() / "BIN" / "card.png"));
    });
}

TEST_F(TemplateExportTest, PublishRunsTheWizardWhichWritesTheComponentPackage)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CPageView& view = OpenTemplate(window, 2);
        Command(window, kCmdTemplateExport);
        // Longer than the 100 characters that the page keeps, so the cut can be seen.
        const std::wstring longText(150, L'述');
        // One entry for each run of the queued steps, so a size of 1 proves that the wizard came
        // up and was worked through exactly once.
        std::vector<Texts> images;
        // Queued before the command because the command does not return while the wizard is open.
        // The second function holds the steps back until the wizard is the active dialog.
        harness.WhenIdle(
            [&] {
                auto* wizard = tavrotest::ActiveDialog<CNDialogExport>();
                EXPECT_EQ(wizard->PageCount(), 4);
                wizard->InfoPage().DescriptionArea()->SetText(longText);
                Press(wizard->NextButton());
                harness.Pump();
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "export-wizard", {8, 400}));
                // The event page's grid can be ticked before that page is shown, as its rows are
                // already there.
                for (CGridViewWnd* grid : {&wizard->DataPage().Grid(), &wizard->EventPage().Grid()})
                    grid->GetRows()->at(0).checked = 1;
                Press(wizard->NextButton());
                // The third step forward: from the information over data and events to the images,
                // the fourth and last page, where the button changes its text.
                Press(wizard->NextButton());
                EXPECT_EQ(wizard->NextButton()->GetText(), L"导出");
                Texts listed;
                for (CGridViewWnd::TR& row : *wizard->ImagePage().Grid().GetRows()) {
                    listed.push_back(row.cells.at(0).text);
                    // Every picture is ticked but the background, to show below that a picture the
                    // template needs is packed all the same.
                    row.checked = row.cells.at(0).text != L"Images\\bg.png";
                }
                std::sort(listed.begin(), listed.end());
                images.push_back(listed);
                Press(wizard->NextButton());
            },
            [] { return tavrotest::ActiveDialog<CNDialogExport>() != nullptr; });
        Command(window, kCmdTemplatePublish);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0], (Texts{L"Images\\a.png", L"Images\\bg.png", L"Images\\sub\\b.png"}));
        const Texts said = Said();
        EXPECT_NE(std::find(said.begin(), said.end(), L"确定要导出模板组件？"), said.end());
        EXPECT_EQ(said.back(), L"导出模板组件完成");
        // The test never sets a version, so this is the one the export leaves on the page. It is a
        // float, hence the tolerance.
        EXPECT_NEAR(view.GetPageData().version, 1.001f, 1e-6);
        EXPECT_EQ(view.GetPageData().description, longText.substr(0, 100));

        const std::string bytes =
            tavrotest::ReadFileBytes(Folder() / "Export" / (kPageIdText + ".exmqel"));
        // The package starts with 5 bytes and the 32 characters of the page's id; the zip payload
        // follows at 5 + 32 = 37.
        ASSERT_GT(bytes.size(), 37u);
        EXPECT_EQ(bytes.substr(5, 32), kPageIdText);
        const std::string id = kPageIdText + "/";
        const std::vector<std::string> files = ZipFiles(bytes.substr(37), Folder() / "payload.zip");
        // Upper case sorts before lower case, so the Images entries come first. The unticked
        // bg.png is there, secret.txt is not, and info.b and tmp.code are made by the export.
        EXPECT_EQ(files, (std::vector<std::string>{id + "Images/a.png", id + "Images/bg.png", id + "Images/sub/b.png",
                                                   id + "card.png", id + "card.tqel", id + "info.b",
                                                   id + "scripts/e.js", id + "styles/e.css", id + "tmp.code"}));
        // Counts the folder's entries, so a working file left behind by the export would show up
        // here.
        EXPECT_EQ(std::distance(fs::directory_iterator(Folder() / "Export"), fs::directory_iterator()), 1)
            << "the Export folder holds only the package";
    });
}

TEST_F(TemplateExportTest, TheComponentCarriesRenamedCodeAndItsInfoInOrder)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CPageView& view = OpenTemplate(window, 2);
        Command(window, kCmdTemplateExport);
        // The exporter is used without the wizard, so description and version have to be given by
        // hand before the export.
        CExportTemplate component(&view);
        // An image element carries its picture, trimmed of "/".
        CElemeBaseAttrModel image;
        image.kind = ElemeKind::Image;
        image.imageAttr = std::make_unique<CImageAttr>();
        image.imageAttr->path = L"/Images/a.png";
        std::vector<std::wstring> pictures;
        component.CollectElementDependencies(CElementList{&image}, pictures);
        EXPECT_EQ(pictures, Texts{L"Images/a.png"});
        component.SetDescription(std::wstring(150, L'x'));
        component.SetVersion(2.5f);
        ASSERT_TRUE(component.ExportPackage()) << os::ToUtf8(Said().back());
        const std::string bytes = tavrotest::ReadFileBytes(Folder() / "Export" / (kPageIdText + ".exmqel"));
        tavrotest::WriteFileBytes(Folder() / "payload.zip", bytes.substr(37));
        int error = 0;
        zip_t* zip = zip_open((Folder() / "payload.zip").c_str(), ZIP_RDONLY, &error);
        ASSERT_NE(zip, nullptr);
        // Reads one entry below the id folder as text. A missing entry gives an empty string, so
        // the checks that look for something in it fail instead of the read.
        auto entry = [&](const std::string& name) {
            zip_stat_t stat;
            std::string data;
            if (zip_stat(zip, (kPageIdText + "/" + name).c_str(), 0, &stat) == 0) {
                data.resize(stat.size);
                zip_file_t* file = zip_fopen(zip, (kPageIdText + "/" + name).c_str(), 0);
                zip_fread(file, data.data(), stat.size);
                zip_fclose(file);
            }
            return data;
        };
        const std::string code = entry("tmp.code");
        const std::string info = entry("info.b");
        // Both entries have been copied into strings by now, so the archive can be closed before
        // they are checked.
        zip_discard(zip);
        // PHP would send a byte order mark to the browser as output, so the code must begin
        // without one.
        EXPECT_NE(code.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_NE(code.find("Plugins"), std::string::npos);
        // The class name is an underscore, the id in upper case and the fixed ending. The
        // lower-case half of the id shows that it really was converted.
        EXPECT_NE(code.find("_ABCDEF0123456789ABCDEF0123456789TemplatePage"), std::string::npos) << code;
        EXPECT_EQ(code.find(os::ToUtf8(oldClass_)), std::string::npos);
        // Without PHP the syntax check is skipped on a developer's machine, but under CI it is run
        // regardless, so that a missing tool fails the test instead of hiding the check.
        if (tavrotest::HaveTool("php") || std::getenv("CI")) {
            tavrotest::WriteFileBytes(Folder() / "tmp.php", code);
            int status = -1;
            tavrotest::RunTool("php -l '" + (Folder() / "tmp.php").string() + "'", &status);
            EXPECT_EQ(status, 0);
        }
        const auto records = storetest::RecordKeys(info);
        ASSERT_EQ(records.size(), 2u);
        // The first nine keys are fixed in name and order. Those after them are numbered, so only
        // the beginning of the next one is compared.
        EXPECT_EQ(std::vector<std::string>(records[0].begin(), records[0].begin() + 9),
                  (std::vector<std::string>{"eC", "tC", "n", "t", "g", "ver", "desc", "au", "sv"}));
        EXPECT_EQ(records[0].at(9).substr(0, 3), "tk0");
        EXPECT_EQ(records[1].front().substr(0, 2), "k0");
        // The length is passed because the text holds zero bytes, at which a plain literal would
        // end. The literal is split after the escape, or the digit 1 would be read as part of the
        // hexadecimal number.
        EXPECT_NE(info.find(std::string("\x02" "1eC\x01\x00\x00\x00", 8)), std::string::npos);
        EXPECT_NE(info.find(std::string("\x02" "1sv\x02\x00\x00\x00", 8)), std::string::npos);
        // The 0x64 with three zero bytes is 100 as a little-endian number, although 150 characters
        // were given. The 4 in front is the length of the key desc.
        EXPECT_NE(info.find(std::string("\x04" "0\x64\x00\x00\x00" "desc", 10)), std::string::npos)
            << "the description cut to 100 characters";
    });
}

TEST_F(TemplateExportTest, ExportsWithoutCodeOrPreviewStop)
{
    // Each case lacks exactly one thing. The first keeps its preview but has no code path, the
    // second has its code but loses the preview, so the message tells which check stopped the
    // export.
    struct Case {
        int kind;
        bool registered;
        std::wstring said;
    } cases[] = {{0, true, L"模板代码文件不存在："}, {2, false, L"图片文件不存在："}};
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        for (const Case& c : cases) {
            // Runs once per case in the same window, and each time replaces the project, so the
            // second case finds nothing of the first.
            CPageView& view = OpenTemplate(window, c.kind);
            if (!c.registered)
                fs::remove(Folder() / "BIN" / "card.png");
            CExportTemplate component(&view);
            component.SetDescription(L"d");
            EXPECT_FALSE(component.ExportPackage());
            ASSERT_FALSE(Said().empty());
            EXPECT_EQ(Said().back().substr(0, c.said.size()), c.said) << os::ToUtf8(Said().back());
            if (c.kind == 0)
                EXPECT_EQ(Said().back(), c.said) << "an empty path";
            EXPECT_FALSE(fs::exists(Folder() / "Export" / (kPageIdText + ".exmqel")));
        }
    });
}

TEST_F(TemplateExportTest, EventModeHasTwoPagesAndChecksVersionAndDescription)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        // The event wizard needs no page, so the project is made without any.
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        ServerEventRecord& event = project_->Model().GetServerEvents()[L"listnews"];
        event.name = L"listnews";
        event.identifier = L"00112233445566778899aabbccddeeff";
        event.description = L"新闻";
        event.version = 1.25f;
        harness.WhenIdle(
            [&] {
                auto* wizard = tavrotest::ActiveDialog<CNDialogExport>();
                // An event has half the pages of a template, so a single step forward already
                // reaches the export button.
                EXPECT_EQ(wizard->PageCount(), 2);
                EXPECT_EQ(wizard->InfoPage().VersionEdit()->GetText(), L"1.25");
                EXPECT_FALSE(os::IsWindowEnabled(wizard->PrevButton()->m_hWnd));
                Press(wizard->NextButton());
                EXPECT_EQ(wizard->NextButton()->GetText(), L"导出");
                EXPECT_TRUE(os::IsWindowEnabled(wizard->PrevButton()->m_hWnd));
                Press(wizard->PrevButton());
                EXPECT_EQ(wizard->NextButton()->GetText(), L"下一步");
                EXPECT_FALSE(os::IsWindowEnabled(wizard->PrevButton()->m_hWnd));
                Press(wizard->NextButton());
                // The edit field is changed while the last page is showing: the checks run on the
                // finish and read the first page's fields from there. After a refusal the wizard
                // stays open, which the following steps rely on.
                wizard->InfoPage().VersionEdit()->SetText(L"abc", true);
                Press(wizard->NextButton());
                EXPECT_EQ(Said().back(), L"请填写有效的版本信息!");
                // The version is made good again before the description is emptied, so the next
                // message can only come from the description.
                wizard->InfoPage().VersionEdit()->SetText(L"1.25", true);
                wizard->InfoPage().DescriptionArea()->SetText(L"");
                Press(wizard->NextButton());
                EXPECT_EQ(Said().back(), L"请填写相关的描述！");
                EXPECT_FALSE(fs::exists(Folder() / "Export")) << "nothing written before a good finish";
                wizard->InfoPage().DescriptionArea()->SetText(L"说明");
                Press(wizard->NextButton());
            },
            [] { return tavrotest::ActiveDialog<CNDialogExport>() != nullptr; });
        // Returns only when the wizard closes, after the steps queued above have run. OK as the
        // result means that the last press was accepted.
        EXPECT_EQ(CNDialogExport::RunForEvent(event), os::IDOK);
        EXPECT_EQ(Said().back(), L"导出事件完成");
        // The file takes the event's identifier as its name, not the name listnews.
        EXPECT_TRUE(fs::exists(Folder() / "Export" / "00112233445566778899aabbccddeeff.exeqel"));
    });
}

// Registering a changed template again reaches a page that already holds an
// instance of it: the instance takes the new content when the page is shown
// again, and the page's next drag shows the new preview, not the one it kept.
TEST_F(TemplateExportTest, ReRegisteringShowsTheChangedTemplateOnTheOtherOpenPage)
{
    constexpr std::uint32_t kRed = 0xFFFF0000u;
    constexpr std::uint32_t kBlue = 0xFF0000FFu;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{L"card.tqel", L"home.qel"});
        window.ShowProjectPanels();
        CPageView& card = ShowPage(window, L"card.tqel");
        card.GetPageData().name = L"card.tqel";
        card.GetPageData().pageType = PageType::Template;
        card.GetPageData().guid = kPageId;
        CElemeBaseAttrModel* root = tavrotest::PlaceBox(
            card, {.elementId = L"root", .left = 0, .top = 0, .width = 160, .height = 60, .rowId = L"row1"});
        // The coloured box is the template's content, which instances show.
        CElemeBaseAttrModel* inner = tavrotest::PlaceBox(
            card, {.elementId = L"inner", .left = 10, .top = 10, .width = 100, .height = 40, .rowId = L"row2"});
        // PlaceBox put the box at the top level of the page. It has to leave that list before it
        // joins the root, or it would be held in two places.
        card.GetElements().remove(inner);
        inner->AttachToParent(root);
        inner->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(255, 0, 0, 255);
        card.RefreshElement(false, nullptr, true);
        // The first registration stores the red version, with its preview, for the pane to offer.
        Command(window, kCmdTemplateExport);

        CPageView& home = ShowPage(window, L"home.qel");
        CWorkView& canvas = *home.GetWorkView();
        const os::POINT dropAt = harness.ScreenPoint(canvas.m_hWnd, os::POINT{300, 200});
        // 120 pixels below the first drop. The instance there is 60 high and ends at 260, so the
        // second drag picture appears over an empty part of the page.
        const os::POINT dragAt = harness.ScreenPoint(canvas.m_hWnd, os::POINT{300, 320});
        EXPECT_EQ(DragTemplateOnto(window, L"card.tqel", dropAt), kRed);
        ASSERT_EQ(home.GetElements().size(), 1u);
        // The coloured box covers 10 to 110 across and 10 to 50 down in the template, so a point
        // 20 pixels in from the corner lies well inside it.
        EXPECT_EQ(harness.ScreenPixel(dropAt.x + kInside, dropAt.y + kInside), kRed);

        ShowPage(window, L"card.tqel");
        inner->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(0, 0, 255, 255);
        // The view was taken before the other page came to the front; it is still valid because
        // the card's tab stayed open.
        card.RefreshElement(false, inner, true);
        Command(window, kCmdTemplateExport);
        EXPECT_EQ(Said().back(), L"保存模板成功！");

        ShowPage(window, L"home.qel");
        // Nothing on the home page was touched in between, so the blue can only have come with
        // showing the page again.
        EXPECT_EQ(harness.ScreenPixel(dropAt.x + kInside, dropAt.y + kInside), kBlue) << "the instance";
        // The page has already shown a red picture for this template, so blue proves that the kept
        // one was replaced.
        EXPECT_EQ(DragTemplateOnto(window, L"card.tqel", dragAt), kBlue) << "the drag picture";
        EXPECT_EQ(home.GetElements().size(), 2u);
    });
}

}
