// The project's JavaScript event library as a user works it over the main
// window: the add/edit dialog with its checks, questions and the picked
// referenced file; the library dialog's sources, popup, selection, delete
// and details; and the command strip's "JavaScript事件(J)".
#include "canvas/draw/CGridViewWnd.h"
#include "DialogProbe.h"
#include "ActiveDialog.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "editors/dynamic/CNDialogJsEventAdd.h"
#include "editors/dynamic/CNDialogJsEventList.h"
#include "editors/dynamic/EventDialogServices.h"
#include "model/NotifyIds.h"
#include "platform/os/CodePage.h"
#include "platform/os/ShellLauncher.h"
#include "platform/os/WindowApi.h"
#include "shell/CHubPanel.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"
#include "shell/CUIToolBar.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "support/MainWindowRun.h"
#include "support/ScriptedChooser.h"
#include "support/SmallDisk.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageList.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/CUITabs.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>

namespace fs = std::filesystem;

namespace js_event_library_test {

// Put on the harness clock between one click and the next, so that clicks which follow each other
// at once in the test do not lie close together in time.
constexpr std::uint64_t kApartMs = 1000;

// Halves with whole numbers, so an odd sum drops its half: left 10 and right 31 give x = 20. The
// result is in the same coordinates as the rectangle, and callers must click the window that
// rectangle belongs to.
os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

template <class Dialog>
using Probe = tavrotest::DialogProbe<Dialog>;

using tavrotest::ActiveDialog;

// The raw text typed into the add/edit dialog, before the dialog trims or sorts any of it. Files
// stand one to a line and may end in a semicolon.
struct EventTexts {
    std::wstring name;
    std::wstring script;
    std::wstring files;
};

// Fills the fields that the tests read back: the details lines expect this author, version, time
// and description, and the unchanged edit expects this script. The file lists stay empty unless a
// test sets them, so changing a value here means changing those expectations too.
ScriptEventRecord LibraryEvent(const std::wstring& id, const std::wstring& name, int origin)
{
    ScriptEventRecord event;
    event.identifier = id;
    event.name = name;
    event.origin = origin;
    event.script = L"go();";
    event.author = L"甲";
    event.version = 1.001f;
    event.time = L"2026/01/02 03:04:05";
    event.description = L"说明";
    return event;
}

// Stands where the page-component pane hears of the page's selection.
struct HubListener : CHubPanel {
    // Notes the identifier as a copy while the call lasts, because a delete takes the record out
    // of the library and the pointer must not be kept. The cast is unchecked, so the argument has
    // to be an event record. The list keeps the order of the calls, which the test compares.
    int OnHubAction(HubAction action, void* argument) override
    {
        told.emplace_back(action, static_cast<ScriptEventRecord*>(argument)->identifier);
        return 1;
    }
    os::HWND HubWindow() const override { return nullptr; }
    std::vector<std::pair<HubAction, std::wstring>> told;
};

class JsEventLibraryTest : public tavrotest::MainWindowFixture {
protected:
    // New events take their author from the application's configuration, which outlives a single
    // test. The destructor therefore clears this name, and also the plugin site that the details
    // test sets.
    JsEventLibraryTest() { TheApp().GetConfig().authorName = L"作者"; }
    ~JsEventLibraryTest() override
    {
        TheApp().GetConfig().authorName.clear();
        TheApp().GetConfig().pluginSite.clear();
    }

    // Runs the dialog: the step while it is open, then OK; when it is still
    // open afterwards, Cancel.
    template <class Dialog>
    int Run(Probe<Dialog>& dialog, const std::function<void(Dialog&)>& step)
    {
        // Queued before the modal loop starts, because RunModal returns only once the dialog has
        // closed. The second function holds the step back until the dialog has a visible window.
        // The captured references stay valid since this call does not return before the dialog is
        // done.
        harness.WhenIdle(
            [&] {
                step(dialog);
                harness.Advance(kApartMs);
                harness.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
                // OK was accepted and the dialog has ended, so no Cancel may follow. RunModal then
                // returns the dialog's own result.
                if (dialog.Ended())
                    return;
                // A refused OK and an OK that closes with IDCANCEL both make Run return the same
                // number. This flag tells them apart: true means that OK left the dialog open and
                // the Cancel below had to close it.
                stillOpen_ = true;
                harness.Advance(kApartMs);
                os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
            },
            [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        stillOpen_ = false;
        return dialog.RunModal(true);
    }

    // A null event opens the dialog for a new one, a record opens it for editing that record. The
    // three texts replace whatever the fields held, so an edit must pass the unchanged fields as
    // well.
    int RunAdd(ScriptEventRecord* event, const EventTexts& texts)
    {
        Probe<CNDialogJsEventAdd> dialog(event);
        return Run<CNDialogJsEventAdd>(dialog, [&](CNDialogJsEventAdd& d) {
            d.NameEdit()->SetText(texts.name, true);
            d.ScriptArea()->SetText(texts.script);
            d.FilesArea()->SetText(texts.files);
        });
    }

    // Right-clicks the grid at a row (or below the rows with -1) and closes
    // the popup again, the row remembered.
    void RightClick(CNDialogJsEventList& dialog, int row)
    {
        // The height is counted from the top of the grid. With a header of 30 and rows of 25, row
        // 2 is hit at 30 + 50 + 5 = 85, and -1 with three rows at 30 + 75 + 20 = 125. This holds
        // for an unscrolled list whose target lies inside the window.
        CGridViewWnd& grid = dialog.Grid();
        const int y = int(grid.GetHeaderHeight()) +
                      (row < 0 ? grid.GetRowHeight() * grid.GetRowCount() + 20 : grid.GetRowHeight() * row + 5);
        harness.Advance(kApartMs);
        harness.Click(grid.m_hWnd, os::POINT{60, y}, os::MouseButton::Right);
        // The corner of the dialog lies off the popup, so this click dismisses it without choosing
        // an entry. ClickAt works in screen coordinates, hence the conversion.
        harness.ClickAt(harness.ScreenPoint(dialog.m_hWnd, os::POINT{5, 5}));
    }
    std::vector<int> EnabledCommands(CNDialogJsEventList& dialog)
    {
        // Asks the dialog for the state of one command after another, with a fresh state for each
        // so that no answer carries over. The result is in the order of the command ids, and
        // expected lists must be written in that order.
        std::vector<int> enabled;
        for (int id = CNDialogJsEventList::kNew; id <= CNDialogJsEventList::kDetails; ++id) {
            CUIMenuItemState state;
            os::SendMessage(dialog.m_hWnd, CUIMenuOwner::kQueryMessage, id, os::LPARAM(&state));
            if (state.enabled)
                enabled.push_back(id);
        }
        return enabled;
    }
    void Command(CNDialogJsEventList& dialog, int id)
    {
        // Skips the popup and sends the command to the dialog itself. It acts on the row of the
        // last RightClick, so a test right-clicks first. Several commands may follow one
        // right-click, as export and delete do below.
        os::SendMessage(dialog.m_hWnd, CUIMenuOwner::kExecuteMessage, id, 0);
    }
    void ChooseSource(CNDialogJsEventList& dialog, int source)
    {
        // The values used here are 0 for all events, 1 for those made in the designer, 2 for
        // imported ones and kSelectedSource for the selected ones. The change message is sent by
        // hand after the selection, and SendMessage returns once it is handled, so the rows can be
        // read straight away.
        dialog.SourceEdit()->SelectOptionByValue(source, true);
        os::SendMessage(dialog.m_hWnd, ToolkitMsg::EditChanged, 2, 0);
    }
    // The first cell of a row holds the event's name. The names come in the order shown, which
    // lets a test check filter and order together.
    static std::vector<std::wstring> RowNames(CNDialogJsEventList& dialog)
    {
        std::vector<std::wstring> names;
        for (const CGridViewWnd::TR& row : *dialog.Grid().GetRows())
            names.push_back(row.cells.at(0).text);
        return names;
    }

    // A copy of the prompt texts so far, oldest first. Calling back() on it needs at least one
    // prompt to have been shown.
    std::vector<std::wstring> Said() const { return prompts_.Texts(); }
    CProjectModel& Project() { return project_->Model(); }
    // A new test project has no such file yet, so its existence shows that a dialog saved the
    // project.
    fs::path ProjectFile() const { return fs::path(os::ToUtf8(project_->Model().folder)) / "site.tpro"; }
    // The root of the site: an event's "/scripts/menu.js" is the file scripts/menu.js below this
    // folder.
    fs::path SiteFolder() const { return fs::path(os::ToUtf8(project_->Model().folder)) / "HTML"; }

    os::TestHarness harness{{1600, 900}};
    // Empty until a test creates it inside the running main window, so Project(), ProjectFile()
    // and SiteFolder() must not be called earlier. Declared after the harness, it is destroyed
    // before it.
    std::unique_ptr<tavrotest::PageProject> project_;
    bool stillOpen_ = false;
};

using Names = std::vector<std::wstring>;
using Ids = std::vector<int>;

TEST_F(JsEventLibraryTest, NewEventsAreCheckedAskedStoredUnderTheLowerCaseIdAndSaved)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        struct Refused {
            EventTexts texts;
            std::wstring shown;
        } refused[] = {{{L"", L"", L""}, L"请填写事件名称!"}, {{L"Menu", L"", L""}, L"请填写事件脚本！"}};
        // The first case lacks both name and script and is told about the name, so the name is
        // checked first. IDCANCEL here comes from the Cancel that Run sends after the refusal.
        for (const Refused& r : refused) {
            EXPECT_EQ(RunAdd(nullptr, r.texts), os::IDCANCEL);
            EXPECT_TRUE(stillOpen_);
            EXPECT_EQ(Said().back(), r.shown);
        }

        // Answers the save question that the next OK brings up. Name and script are valid this
        // time, so the answer alone keeps the event out of the library.
        prompts_.Queue(os::PromptAnswer::Cancel);
        EXPECT_EQ(RunAdd(nullptr, {L"Menu", L"show();", L""}), os::IDCANCEL) << "cancelled question stays open";
        EXPECT_TRUE(Project().GetJsEvents().empty());

        // Each line is put in order and sorted by its extension. "\Scripts/App.JS;" becomes
        // "/scripts/app.js" among the scripts, "/Styles/A.css" becomes "/styles/a.css" among the
        // stylesheets, and "logo.PNG" gains its slash as "/logo.png" among the images. "notes.txt"
        // ends up in none of the three lists.
        const EventTexts texts{L"Menu", L"show();", L"\\Scripts/App.JS;\r\n/Styles/A.css\r\nlogo.PNG\r\nnotes.txt\r\n"};
        ASSERT_EQ(RunAdd(nullptr, texts), os::IDOK);
        EXPECT_EQ(Said().back(), L"确定要保存事件\"Menu\"？");
        // Has to stop the test on failure, since the next line reads the first entry and an empty
        // library has none.
        ASSERT_EQ(Project().GetJsEvents().size(), 1u);
        const auto& [key, stored] = *Project().GetJsEvents().begin();
        EXPECT_TRUE(std::regex_match(os::ToUtf8(key), std::regex("[0-9a-f]{32}"))) << os::ToUtf8(key);
        EXPECT_EQ(stored.identifier, key);
        EXPECT_EQ(stored.origin, EventOrigin::Designer);
        EXPECT_EQ(stored.scripts, (Names{L"/scripts/app.js"}));
        EXPECT_EQ(stored.stylesheets, (Names{L"/styles/a.css"}));
        EXPECT_EQ(stored.images, (Names{L"/logo.png"}));
        EXPECT_EQ(stored.author, L"作者");
        EXPECT_FLOAT_EQ(stored.version, 1.0f);
        EXPECT_TRUE(fs::exists(ProjectFile()));
    });
}

TEST_F(JsEventLibraryTest, AnUnchangedEditClosesWithTwoAndAnEditRaisesTheVersion)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        ScriptEventRecord original = LibraryEvent(L"0123456789abcdef0123456789abcdef", L"Menu", EventOrigin::Designer);
        original.version = 1.0f;
        original.scripts = {L"/scripts/app.js"};
        Project().SetJsEvent(original);
        // Points at the project's own record, not at the local original. The edit below writes
        // through it, so the original still holds the old values to compare with.
        ScriptEventRecord* event = Project().FindJsEvent(original.identifier);
        const size_t asked = Said().size();

        // Differs from the record only in ways that do not count: blanks round the name, a line
        // break after the script, and letter case and a semicolon in the file path. OK then closes
        // the dialog without a question or a save, which is why stillOpen_ is false although the
        // result is IDCANCEL.
        EXPECT_EQ(RunAdd(event, {L" Menu ", L"go();\r\n", L"/Scripts/App.js;\r\n"}), os::IDCANCEL);
        EXPECT_FALSE(stillOpen_);
        EXPECT_EQ(Said().size(), asked);
        EXPECT_FALSE(fs::exists(ProjectFile()));

        ASSERT_EQ(RunAdd(event, {L"Menu2", L"go(2);", L"/scripts/app.js;\r\n"}), os::IDOK);
        EXPECT_EQ(Said().back(), L"确定要编辑事件\"Menu2\"？");
        EXPECT_EQ(event->name, L"Menu2");
        EXPECT_EQ(event->script, L"go(2);");
        EXPECT_EQ(event->identifier, original.identifier);
        EXPECT_EQ(event->author, original.author) << "an edit keeps the author";
        // One edit adds a thousandth, from 1.0 to 1.001. The comparison allows for float rounding.
        EXPECT_NEAR(event->version, 1.001f, 1e-6);
        EXPECT_NE(event->time, original.time);
        EXPECT_TRUE(fs::exists(ProjectFile()));
    });
}

TEST_F(JsEventLibraryTest, TheFilesTabShowsTheButtonWhichAddsAPickedFileOnce)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        fs::create_directories(SiteFolder() / "Scripts");
        std::ofstream(SiteFolder() / "Scripts" / "menu.js") << "menu();";
        Probe<CNDialogJsEventAdd> dialog(nullptr);
        std::vector<bool> shown;
        std::wstring files;
        Run<CNDialogJsEventAdd>(dialog, [&](CNDialogJsEventAdd& d) {
            CUITabs& tabs = *d.Tabs();
            // Leaves the files tab and comes back, so the button is seen to hide and to show
            // again.
            for (int tab : {2, 3, 2}) {
                harness.Advance(kApartMs);
                harness.Click(tabs.m_hWnd, Centre(tabs.GetTab(tab)->rect));
                shown.push_back(os::IsWindowVisible(d.AddFileButton()->m_hWnd));
            }
            // The same file is picked twice, and the expected text below still has it once.
            for (int i = 0; i < 2; ++i) {
                // Must be queued before the click, because that click opens the picker and the
                // step is what closes it.
                harness.WhenIdle(
                    [&] {
                        auto* picker = ActiveDialog<CNDialogSelectFile>();
                        CUIImageList& list = *picker->GetList();
                        ASSERT_EQ(list.GetItemCount(), 1);
                        harness.Click(list.m_hWnd, Centre(list.GetItem(0)->rect));
                        picker->EndDialog(os::IDOK);
                    },
                    [] { return ActiveDialog<CNDialogSelectFile>() != nullptr; });
                harness.Advance(kApartMs);
                harness.Click(d.AddFileButton()->m_hWnd);
            }
            // Read while the dialog is open, as its controls go with it. The empty name then makes
            // OK refuse, so Run cancels and no event is stored.
            d.FilesArea()->GetText(files);
            d.NameEdit()->SetText(L"", true);
        });
        EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
        // The picked "Scripts/menu.js" is entered relative to the site, in lower case and without
        // a leading slash, with the semicolon and line break that separate entries.
        EXPECT_EQ(files, L"scripts/menu.js;\r\n");
    });
}

TEST_F(JsEventLibraryTest, SourcesPopupSelectionDeleteAndDetailsInSelectionMode)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        const std::wstring a = L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
        const std::wstring b = L"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
        const std::wstring c = L"cccccccccccccccccccccccccccccccc";
        Project().SetJsEvent(LibraryEvent(a, L"Alpha", EventOrigin::Designer));
        Project().SetJsEvent(LibraryEvent(b, L"Beta", EventOrigin::Imported));
        Project().SetJsEvent(LibraryEvent(c, L"Gamma", EventOrigin::Designer));
        HubListener pane;
        TheApp().SetHubPanel(HubPanel::PageModule, &pane);
        // Gamma is already chosen when the dialog opens, so the list starts on the selected source
        // with that one row.
        const std::vector<std::wstring> references{c};
        Probe<CNDialogJsEventList> dialog(&references);
        Run<CNDialogJsEventList>(dialog, [&](CNDialogJsEventList& d) {
            EXPECT_EQ(d.SourceEdit()->GetText(), L"选择");
            EXPECT_EQ(RowNames(d), (Names{L"Gamma"}));
            std::vector<int> widths;
            for (const auto& column : d.Grid().Columns())
                widths.push_back(int(column.width));
            EXPECT_EQ(widths, (Ids{240, 50, 100, 150}));
            EXPECT_EQ(d.Grid().GetRows()->at(0).cells.at(1).text, L"已选");
            ChooseSource(d, 1);
            EXPECT_EQ(RowNames(d), (Names{L"Alpha", L"Gamma"}));
            ChooseSource(d, 2);
            EXPECT_EQ(RowNames(d), (Names{L"Beta"}));
            ChooseSource(d, 0);
            EXPECT_EQ(RowNames(d), (Names{L"Alpha", L"Beta", L"Gamma"}));

            using L = CNDialogJsEventList;
            RightClick(d, 0);
            // Row 0 is a designer event not yet selected. Beta, which is imported, offers details
            // in place of edit and export, and Gamma, already selected, offers deselect in place
            // of select. Below the rows only the commands that need no event remain.
            EXPECT_EQ(EnabledCommands(d), (Ids{L::kNew, L::kImport, L::kSelect, L::kEdit, L::kDelete, L::kExport}));
            EXPECT_EQ(d.DetailText(0), L"作者：甲");
            EXPECT_EQ(d.DetailText(1), L"版本：1.001");
            EXPECT_EQ(d.DetailText(2), L"时间：2026/01/02 03:04:05");
            EXPECT_EQ(d.DetailText(3), L"描述：说明");
            RightClick(d, 1);
            EXPECT_EQ(EnabledCommands(d), (Ids{L::kNew, L::kImport, L::kSelect, L::kDelete, L::kDetails}));
            RightClick(d, 2);
            EXPECT_EQ(EnabledCommands(d), (Ids{L::kNew, L::kImport, L::kDeselect, L::kEdit, L::kDelete, L::kExport}));
            RightClick(d, -1);
            EXPECT_EQ(EnabledCommands(d), (Ids{L::kNew, L::kImport}));
            EXPECT_EQ(d.DetailText(0), L"作者：甲") << "below the rows the details stay";

            RightClick(d, 0);
            Command(d, L::kSelect);
            EXPECT_EQ(Said().back(), L"确定要选择事件？");
            EXPECT_EQ(d.Grid().GetRows()->at(0).cells.at(1).text, L"已选");
            // This source follows the selection as it changes: Alpha has joined Gamma, and
            // deselecting row 1 takes Gamma out without choosing the source again.
            ChooseSource(d, L::kSelectedSource);
            EXPECT_EQ(RowNames(d), (Names{L"Alpha", L"Gamma"}));
            RightClick(d, 1);
            Command(d, L::kDeselect);
            EXPECT_EQ(Said().back(), L"确定要取消选择的事件？");
            EXPECT_EQ(RowNames(d), (Names{L"Alpha"})) << "the deselected row leaves at once";

            // With all sources shown again, row 1 is Beta, which was never selected. Deleting it
            // is still told to the pane as a removal.
            ChooseSource(d, 0);
            RightClick(d, 1);
            Command(d, L::kDelete);
            EXPECT_EQ(Said().back(), L"确定要删除事件？");
            EXPECT_EQ(RowNames(d), (Names{L"Alpha", L"Gamma"}));
            // The label stays but its value is gone, because the event it described no longer
            // exists.
            EXPECT_EQ(d.DetailText(1), L"版本：");
        });
        // The listener is a local variable, so the application must let go of it before this
        // function ends.
        TheApp().SetHubPanel(HubPanel::PageModule, nullptr);
        // A deleted event leaves the page-component pane as a deselected one does.
        EXPECT_EQ(pane.told, (std::vector<std::pair<HubAction, std::wstring>>{{HubAction::AddScriptEvent, a},
                                                                             {HubAction::RemoveScriptEvent, c},
                                                                             {HubAction::RemoveScriptEvent, b}}));
        // Gamma came in through the references and was deselected, leaving Alpha. Its presence at
        // the start was not told to the pane as an addition.
        EXPECT_EQ(dialog.SelectedIds(), std::set<std::wstring>{a});
        EXPECT_EQ(Project().FindJsEvent(b), nullptr);
        EXPECT_TRUE(fs::exists(ProjectFile()));
    });
}

TEST_F(JsEventLibraryTest, ThePopupExportsAnEventAndImportsItsPackageBack)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        const std::wstring id = L"0123456789abcdef0123456789abcdef";
        ScriptEventRecord event = LibraryEvent(id, L"Menu", EventOrigin::Designer);
        event.scripts = {L"/scripts/menu.js"};
        Project().SetJsEvent(event);
        fs::create_directories(SiteFolder() / "scripts");
        std::ofstream(SiteFolder() / "scripts" / "menu.js") << "menu();";
        const fs::path package = fs::path(os::ToUtf8(Project().folder)) / "Export" / (os::ToUtf8(id) + ".exjqel");
        tavrotest::ScriptedChooser chooser;
        chooser.Choose(os::FromUtf8(package.string()));
        Probe<CNDialogJsEventList> dialog(nullptr);
        Run<CNDialogJsEventList>(dialog, [&](CNDialogJsEventList& d) {
            RightClick(d, 0);
            Command(d, CNDialogJsEventList::kExport);
            EXPECT_TRUE(fs::exists(package));
            Command(d, CNDialogJsEventList::kDelete);
            // With both the event and its script gone, whatever is found after the import must
            // have come out of the package.
            fs::remove(SiteFolder() / "scripts" / "menu.js");
            RightClick(d, -1);
            Command(d, CNDialogJsEventList::kImport);
            EXPECT_EQ(RowNames(d), (Names{L"Menu"}));
            EXPECT_EQ(d.Grid().GetRows()->at(0).cells.at(1).text, L"导入");
        });
        // Kept in one vector so that begin and end belong to the same copy. The two export texts
        // are searched for because the delete and import prompts come after them.
        const std::vector<std::wstring> said = Said();
        EXPECT_NE(std::find(said.begin(), said.end(), L"确定要导出的JavaScript事件？"), said.end());
        EXPECT_NE(std::find(said.begin(), said.end(), L"导出JavaScript事件成功！"), said.end());
        EXPECT_EQ(said.back(), L"导入JavaScript事件成功！");
        ASSERT_EQ(chooser.Asked().size(), 1u);
        EXPECT_EQ(chooser.Asked()[0].filters.at(0).pattern, L"*.exjqel");
        EXPECT_EQ(Project().FindJsEvent(id)->origin, EventOrigin::Imported);
        std::ifstream copied(SiteFolder() / "scripts" / "menu.js");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "menu();");
    });
}

// An import the disk cannot hold is told as an error that names the
// package; the library and the site stay as they were.
TEST_F(JsEventLibraryTest, AnImportTheDiskCannotHoldIsToldAsAnErrorAndBringsNothing)
{
    constexpr size_t kDiskBytes = 64 * 1024;
    // The folder must exist before the small disk can be mounted on it, and the mount must be in
    // place before the window runs.
    fs::create_directories(data_.Path() / "$Tmp");
    tavrotest::SmallDisk disk(data_.Path() / "$Tmp", kDiskBytes);
    REQUIRE_MOUNTED(disk);
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        const std::wstring id = L"0123456789abcdef0123456789abcdef";
        ScriptEventRecord event = LibraryEvent(id, L"Menu", EventOrigin::Designer);
        event.scripts = {L"/scripts/menu.js"};
        Project().SetJsEvent(event);
        // Bytes no packer makes smaller: the package alone outgrows the disk.
        std::mt19937 random(7);
        // Twice 64 KiB, or 131072 bytes. The fixed seed gives the same bytes on each run.
        std::string script(2 * kDiskBytes, '\0');
        for (char& byte : script)
            byte = char(random());
        fs::create_directories(SiteFolder() / "scripts");
        std::ofstream(SiteFolder() / "scripts" / "menu.js", std::ios::binary) << script;
        const fs::path package = fs::path(os::ToUtf8(Project().folder)) / "Export" / (os::ToUtf8(id) + ".exjqel");
        tavrotest::ScriptedChooser chooser;
        chooser.Choose(os::FromUtf8(package.string()));
        Probe<CNDialogJsEventList> dialog(nullptr);
        Run<CNDialogJsEventList>(dialog, [&](CNDialogJsEventList& d) {
            RightClick(d, 0);
            Command(d, CNDialogJsEventList::kExport);
            // The package lies in the project's folder, outside the small disk, so the export
            // succeeds and the lack of space is met by the import.
            EXPECT_TRUE(fs::exists(package));
            Command(d, CNDialogJsEventList::kDelete);
            fs::remove(SiteFolder() / "scripts" / "menu.js");
            RightClick(d, -1);
            Command(d, CNDialogJsEventList::kImport);
            EXPECT_TRUE(RowNames(d).empty());
        });
        EXPECT_EQ(Said().back(), L"磁盘已满，无法导入文件：" + os::FromUtf8(package.string()));
        EXPECT_EQ(prompts_.Asked().back().type, unsigned(os::kPromptOk | os::kPromptIconError));
        EXPECT_EQ(Project().FindJsEvent(id), nullptr);
        EXPECT_FALSE(fs::exists(SiteFolder() / "scripts" / "menu.js"));
        EXPECT_TRUE(fs::is_empty(disk.Path())) << "no stage is left";
    });
}

TEST_F(JsEventLibraryTest, DetailsOpensOnlyAnHttpPluginPageOfAHexId)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        const std::wstring id = L"0123456789abcdef0123456789abcdef";
        // One good case and three that must open nothing: a site with another scheme, no site, and
        // an id that is not hexadecimal and would climb out of the plugin path.
        struct Case {
            std::wstring site;
            std::wstring id;
            std::vector<std::wstring> opened;
        } cases[] = {
            {L"https://plugins.example.test", id, {L"https://plugins.example.test/plugin/" + id}},
            {L"javascript:alert(1)", id, {}},
            {L"", id, {}},
            {L"https://plugins.example.test", L"../x", {}},
        };
        for (const Case& c : cases) {
            // Clearing leaves this case's event as row 0. It is entered directly under its key, so
            // that the malformed id stands in the library exactly as given.
            Project().GetJsEvents().clear();
            Project().GetJsEvents()[c.id] = LibraryEvent(c.id, L"Imported", EventOrigin::Imported);
            TheApp().GetConfig().pluginSite = c.site;
            // A new launcher for each case, so the list of opened pages starts empty.
            os::RecordingLauncher launcher;
            Probe<CNDialogJsEventList> dialog(nullptr);
            Run<CNDialogJsEventList>(dialog, [&](CNDialogJsEventList& d) {
                RightClick(d, 0);
                Command(d, CNDialogJsEventList::kDetails);
            });
            EXPECT_EQ(launcher.Opened(), c.opened) << os::ToUtf8(c.site) << " " << os::ToUtf8(c.id);
        }
    });
}

TEST_F(JsEventLibraryTest, TheCommandStripOpensThePlainLibrary)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        window.ShowProjectPanels();
        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        ASSERT_NE(commands, nullptr);
        CUIMenuItemState state;
        commands->SendMessage(CUITopSysEnum::kQueryProject, os::WPARAM(kCmdJavaScriptEvents), os::LPARAM(&state));
        EXPECT_EQ(state.enabled, 1);
        // Shows that the queued step really ran. Without it, a library that never opened would
        // skip the checks inside and the test would still pass.
        bool opened = false;
        harness.WhenIdle(
            [&] {
                auto* list = ActiveDialog<CNDialogJsEventList>();
                opened = true;
                // Opened from the strip, the library has no page to select events for, so it
                // offers neither selection nor Cancel, and OK closes it.
                EXPECT_FALSE(list->IsSelectionMode());
                EXPECT_FALSE(list->IsCancelShown());
                harness.Advance(kApartMs);
                harness.Click(list->m_hWnd, Centre(list->OkRect()));
            },
            [] { return ActiveDialog<CNDialogJsEventList>() != nullptr; });
        commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdJavaScriptEvents));
        harness.Pump();
        EXPECT_TRUE(opened);
    });
}

}
