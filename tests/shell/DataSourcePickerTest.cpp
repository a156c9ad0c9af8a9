// The data-source list over the running main window, on a PHP project whose
// "news" table lives on the tests' private MariaDB server: binding a source
// and its columns with sample rows, browse mode reached by command 42 with
// its popup and the dialogs it opens, the query dialogs with conditions
// made as a user makes them, and deleting a source.
#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/CDialogDataDBAdvanced.h"
#include "editors/dynamic/CDialogDataDBOrder.h"
#include "editors/dynamic/CDialogDataDBWhere.h"
#include "editors/dynamic/CGridItemMenu.h"
#include "editors/dynamic/CNDialogDataDBAdminShowFields.h"
#include "editors/dynamic/CNDialogDataDBField.h"
#include "editors/dynamic/CNDialogDataDBNew.h"
#include "editors/dynamic/CNDialogDataDBList.h"
#include "editors/dynamic/CNDialogDataDBSetting.h"
#include "editors/panes/CUIPageModule.h"
#include "PlacedBox.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/NotifyIds.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "model/CPageData.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftDlg.h"
#include "editors/dynamic/CNDialogShowSign.h"
#include "editors/dynamic/DataDialogServices.h"
#include "editors/dynamic/EventDialogServices.h"
#include "dynamic/ProjectDatabase.h"
#include "generate/CSQLVersionLog.h"
#include "generate/CSiteServices.h"
#include "model/helpers/Md5Helpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/ShellLauncher.h"
#include "platform/os/WindowApi.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIToolBar.h"
#include "shell/CUITopSysEnum.h"
#include "shell/DataDialogHost.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "support/MainWindowRun.h"
#include "support/MariaDbServer.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CMultirowList.h"
#include "uikit/controls/MListItem.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <set>

using Picker = CNDialogDataDBSetting;

namespace data_source_picker_test {

// Harness time passed before a click, so that it stands apart from the click before it.
constexpr std::uint64_t kApartMs = 1000;
// Fixed, so that the stored table id and the identifier text can be compared exactly.
constexpr const wchar_t* kNewsGuid = L"6A0C1D2E3F405162738495A6B7C8D9E0";
// Equals the seventh row's title. Its 300 characters take 900 bytes in UTF-8, so a text cut by a
// buffer counted in bytes would show.
const std::wstring kLongTitle(300, L'长');

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Counts the pixels that differ, reading b at a's coordinates, so b must be at least as large as
// a. The canvas test meets this by capturing the same rectangle each time.
int DifferentPixels(const gfx::Bitmap& a, const gfx::Bitmap& b)
{
    int different = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            different += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
    return different;
}

// The dialogs here are modal, so a call that opens one returns only after it has closed. The
// helpers therefore register the user's steps with the harness first and open the dialog second; a
// step that opens a further dialog does the same one level down. Results are copied into the
// test's locals during the step, because the windows are gone when the opening call returns.
class DataSourcePickerTest : public tavrotest::MainWindowFixture {
protected:
    // Gives each test a database of its own with twelve rows in "news". The ids run from 1 to 12
    // in insertion order, and many expectations below rely on that order. Without a server the
    // test is skipped, so the bodies need not check server_.
    void SetUp() override
    {
        server_ = tavrotest::MariaDbServer::Shared();
        if (!server_)
            GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
        database_ = server_->NewDatabase();
        server_->Execute(database_, "CREATE TABLE news (id INT AUTO_INCREMENT PRIMARY KEY, title VARCHAR(400), "
                                    "body LONGTEXT, hits INT, pubdate DATETIME, recommend TINYINT) "
                                    "DEFAULT CHARSET=utf8mb4");
        // Each entry is SQL source, not the title itself. Two single quotes stand for one, so the
        // first title is O'Brien; the second reaches the server as 'a\\b' and is stored as a\b.
        // The sixth is a real NULL, which is why the quotes belong to the entries and are not
        // added by the INSERT.
        const std::string titles[] = {"'O''Brien'", "'a\\\\b'", "'100%'", "'_x'", "'中文'", "NULL",
                                      "REPEAT('长', 300)", "'t8'", "'t9'", "'t10'", "'t11'", "'t12'"};
        int hits = 0;
        for (const std::string& title : titles) {
            // Row n gets n times 10, from 10 to 120, so sorting by hits downwards reverses the
            // insertion order and puts t12 first.
            hits += 10;
            server_->Execute(database_, "INSERT INTO news (title, body, hits, pubdate, recommend) VALUES (" + title +
                                            ", '<p>a</p><p>b</p>', " + std::to_string(hits) +
                                            ", '2015-06-01 10:00:00', 1)");
        }
    }

    // The project, with "news", a list source "items" and a source of a
    // template component; made inside the running main window.
    void MakeProject(const std::vector<std::wstring>& pages = {})
    {
        // Replaces the fixture's project with a new one that has the given pages. The connection
        // needs the database that SetUp made, so this comes after it.
        project_ = std::make_unique<tavrotest::PageProject>(pages);
        CProjectModel& model = project_->Model();
        model.kind = 2;
        model.connection = {server_->Server(), server_->User(), server_->Password(), database_};
        CDataTableInfo& news = model.GetTables()[L"news"];
        news.name = L"news";
        news.alias = L"新闻";
        news.guid = kNewsGuid;
        // The id column is not listed, as the project keeps only the columns a user adds. The
        // picker still offers it, which makes six rows for these five fields.
        news.fields = {{.name = L"title", .alias = L"标题", .type = 1, .length = 400},
                       {.name = L"body", .alias = L"内容", .type = 7},
                       {.name = L"hits", .alias = L"点击", .type = 0},
                       {.name = L"pubdate", .alias = L"日期", .type = 2},
                       {.name = L"recommend", .alias = L"推荐", .type = 4}};
        CDataTableInfo& items = model.GetTables()[L"items"];
        items.name = L"items";
        items.alias = L"列表";
        // Category 1 marks a list source; the modes that bind a single record do not offer it.
        items.category = 1;
        items.fields = {{.name = L"label", .type = 1, .length = 50}};
        CDataTableInfo& component = model.GetTables()[L"parts"];
        component.name = L"parts";
        component.alias = L"组件";
        // Origin 3 is what makes the popup refuse to edit, delete or identify this source, as the
        // browse test checks.
        component.origin = 3;
    }
    CProjectModel& Project() { return project_->Model(); }

    void ClickItem(Picker& picker, const std::wstring& name, os::MouseButton button = os::MouseButton::Left)
    {
        // Pending layout is let through first, because the click is placed by the item's own
        // position: an item at y 60 with height 30 is clicked at y 75.
        harness.Pump();
        MListItem* item = picker.FindItem(name);
        ASSERT_NE(item, nullptr) << os::ToUtf8(name);
        harness.Advance(kApartMs);
        harness.Click(picker.GetSourceList().m_hWnd, os::POINT{40, item->y + item->height / 2}, button);
    }

    // Ticks the grid's rows of those names in the check column.
    void Tick(Picker& picker, const std::vector<std::wstring>& names)
    {
        // Finds each row by its first cell and clicks at x 15, inside the check column. With a
        // header of 24 and rows of 20, index 2 is clicked at 24 + 40 + 10 = 74, the middle of the
        // row. A name the grid lacks stops the helper before it clicks.
        CGridViewWnd& grid = picker.GetGrid();
        harness.Pump();
        for (const std::wstring& name : names) {
            int index = 0;
            while (index < grid.GetRowCount() && (*grid.GetRows())[std::size_t(index)].cells[0].text != name)
                ++index;
            ASSERT_LT(index, grid.GetRowCount()) << os::ToUtf8(name);
            harness.Advance(kApartMs);
            harness.Click(grid.m_hWnd, os::POINT{15, int(grid.GetHeaderHeight()) + grid.GetRowHeight() * index +
                                                         grid.GetRowHeight() / 2});
        }
    }

    std::vector<std::wstring> Ticked(Picker& picker)
    {
        // Collects the names in the grid's row order, not in the order they were ticked.
        std::vector<std::wstring> names;
        for (const CGridViewWnd::TR& row : *picker.GetGrid().GetRows())
            if (row.checked)
                names.push_back(row.cells[0].text);
        return names;
    }

    // The popup over the item: which of its entries are enabled; it is
    // closed again without a choice.
    std::map<int, bool> MenuOver(Picker& picker, const std::wstring& name)
    {
        // The right click also aims the picker at this item. The helpers that send a command call
        // this first for that reason, since the command message does not name a source.
        ClickItem(picker, name, os::MouseButton::Right);
        std::map<int, bool> enabled;
        // Without an open popup the map stays empty, so a comparison with the expected entries
        // fails instead of the test crashing.
        const CUIMenu* menu = TheApp().GetMenuTools().OpenMenu(&picker);
        if (!menu)
            return enabled;
        // Entries with id 0 are left out, so the map holds only those that stand for a command.
        for (const CUIMenuItem* item : menu->Items())
            if (item->id != 0)
                enabled[item->id] = item->enabled != 0;
        harness.Advance(kApartMs);
        // A click on the picker away from the popup closes it without running an entry.
        harness.ClickAt(harness.ScreenPoint(picker.m_hWnd, os::POINT{5, 5}));
        return enabled;
    }

    // Runs the command of the popup over the item; the dialog it opens (of
    // that class) gets the step and is then closed with its OK or Cancel.
    template <class Dialog>
    bool RunCommandOpening(Picker& picker, const std::wstring& name, int command,
                           const std::function<void(Dialog&)>& step, bool ok = false)
    {
        // Aims the picker at the source and closes the popup again; the command itself is sent as
        // a message further down instead of being clicked.
        MenuOver(picker, name);
        bool opened = false;
        // Waits until the active window is of the expected class. If another dialog or none comes
        // up, the step does not run and the result stays false, so callers check it.
        harness.WhenIdle(
            [&] {
                auto* dialog = dynamic_cast<Dialog*>(os::CWnd::FromHandlePermanent(harness.Active()));
                ASSERT_NE(dialog, nullptr);
                opened = true;
                step(*dialog);
                harness.Advance(kApartMs);
                // A dialog that shows no Cancel is closed with OK whatever the caller asked for,
                // because otherwise nothing would end it and the message below would not return.
                harness.Click(dialog->m_hWnd, Centre(ok || !dialog->IsCancelShown() ? dialog->OkRect()
                                                                                   : dialog->CancelRect()));
            },
            [&] { return dynamic_cast<Dialog*>(os::CWnd::FromHandlePermanent(harness.Active())) != nullptr; });
        os::SendMessage(picker.m_hWnd, CUIMenuOwner::kExecuteMessage, os::WPARAM(command), 0);
        harness.Pump();
        return opened;
    }

    // Runs the command of the popup over the item; the framework dialog it
    // opens gets the step, which ends it.
    template <class Dialog>
    bool RunFrameworkDialog(Picker& picker, const std::wstring& name, int command, const std::wstring& caption,
                            const std::function<void(Dialog&)>& step)
    {
        // Aims the picker at the source, as the message sent below carries only the command.
        MenuOver(picker, name);
        bool opened = false;
        // These dialogs are recognised by their caption. Nothing here closes them: the step has to
        // end the dialog by a button, a key or the close box, or the message that opened it does
        // not return.
        harness.WhenShown(caption, [&](os::HWND shown) {
            auto* dialog = dynamic_cast<Dialog*>(os::CWnd::FromHandlePermanent(shown));
            ASSERT_NE(dialog, nullptr);
            opened = true;
            step(*dialog);
        });
        os::SendMessage(picker.m_hWnd, CUIMenuOwner::kExecuteMessage, os::WPARAM(command), 0);
        harness.Pump();
        return opened;
    }

    // Finds the button by its control id, so it serves any dialog whose buttons are child windows.
    // Pumping afterwards lets the effect of the click arrive before the caller looks at it.
    void PressButton(os::CWnd& dialog, int id)
    {
        harness.Advance(kApartMs);
        harness.Click(os::GetDlgItem(dialog.m_hWnd, id));
        harness.Pump();
    }

    // Position of the first entry with exactly this text, or -1 when there is none.
    static int IndexOf(os::CComboBox& list, const std::wstring& text)
    {
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetLBText(i) == text)
                return i;
        return -1;
    }

    // Clicks the entry of that text in the list box, brought into view first.
    void Choose(os::CListBox& list, const std::wstring& text)
    {
        // The search stops at the first entry with this text, and a text the list lacks fails the
        // assertion before anything is clicked.
        int index = 0;
        while (index < list.GetCount() && list.GetText(index) != text)
            ++index;
        ASSERT_LT(index, list.GetCount()) << os::ToUtf8(text);
        // The rectangle is asked for after this call, since scrolling moves the entry; one below
        // the visible part could not be clicked.
        list.SetTopIndex(index);
        harness.Advance(kApartMs);
        harness.Click(list.m_hWnd, Centre(list.GetItemRect(index)));
    }

    // A click on a box of the dialog's caption bar.
    void ClickCaption(os::CCaptionBar& caption, const os::RECT& box)
    {
        harness.Advance(kApartMs);
        harness.Click(caption.m_hWnd, Centre(box));
        harness.Pump();
    }

    // One condition made as a user makes it: the column, the operator, the
    // source (none for the null tests), the value and default typed, "添 加".
    struct Condition {
        // An empty source means that neither value nor default is entered, as for the null tests.
        // An empty default alone leaves only the default box untouched.
        std::wstring column;
        std::wstring op;
        std::wstring source;
        std::wstring value;
        std::wstring defaultValue;
    };
    // The order matters: choosing the column refills the operator list to suit its type, so an
    // operator chosen earlier would be lost. Whether the dialog accepted the condition is not
    // checked here; a refusal shows up among the prompts and in the row count.
    void AddCondition(CDialogDataDBWhere& d, const Condition& c)
    {
        Choose(d.Columns(), c.column);
        Choose(d.Operators(), c.op);
        if (!c.source.empty()) {
            Choose(d.Sources(), c.source);
            harness.TypeInto(d.Value().m_hWnd, c.value);
            if (!c.defaultValue.empty())
                harness.TypeInto(d.Default().m_hWnd, c.defaultValue);
        }
        PressButton(d, CDialogDataDBWhere::kAddId);
    }

    // The conditions dialog over "news" from the popup; the conditions are
    // added and the dialog confirmed. Whether it opened.
    bool SetConditions(Picker& p, const std::vector<Condition>& conditions)
    {
        // True means only that the dialog opened and its steps began, not that each condition was
        // accepted. OK writes them to the picker's working copy; the caller's binding gets them
        // when the picker itself is confirmed.
        return RunFrameworkDialog<CDialogDataDBWhere>(p, L"news", kCmdSourceConditions, L"条件选项",
                                                      [&](CDialogDataDBWhere& d) {
                                                          for (const Condition& c : conditions)
                                                              AddCondition(d, c);
                                                          PressButton(d, os::IDOK);
                                                      });
    }

    // Once the picker opens: the step, then OK, then Cancel when OK is
    // expected to leave it open.
    void WhenPickerOpens(const std::function<void(Picker&)>& step, bool staysOpen = false)
    {
        // The step is captured by value, because this function returns before the picker exists
        // and the caller's temporary would be gone by then. The other helpers can capture by
        // reference: they are still waiting in the call that opens the dialog when their step
        // runs.
        harness.WhenIdle(
            [step, staysOpen, this] {
                auto* picker = dynamic_cast<Picker*>(os::CWnd::FromHandlePermanent(harness.Active()));
                ASSERT_NE(picker, nullptr);
                step(*picker);
                harness.Advance(kApartMs);
                harness.Click(picker->m_hWnd, Centre(picker->OkRect()));
                // Needed where OK is refused: without this click the picker would stay up and the
                // modal call would not come back.
                if (staysOpen) {
                    harness.Advance(kApartMs);
                    harness.Click(picker->m_hWnd, Centre(picker->CancelRect()));
                }
            },
            [this] { return dynamic_cast<Picker*>(os::CWnd::FromHandlePermanent(harness.Active())) != nullptr; });
    }

    // Runs the picker on the binding as above. The picker's result.
    int Pick(CDataSourceBinding& binding, const std::function<void(Picker&)>& step, bool staysOpen = false)
    {
        // Registered before RunModal, which blocks. The picker edits a working copy and writes to
        // the binding when OK is accepted, so a cancelled run leaves the caller's binding as it
        // was.
        WhenPickerOpens(step, staysOpen);
        Picker dialog(&binding);
        return dialog.RunModal(true);
    }

    // The design-time query of the binding as the picker runs it.
    std::wstring DesignQuery(const CDataSourceBinding& binding)
    {
        // Gives the SQL text that the stored signature is a hash of. It needs the project's
        // connection, so it works only while the project is there; the handle returns the database
        // object through DeleteSQL.
        const SqlHandle sql(OpenProjectDatabase(), &CDataSQL::DeleteSQL);
        return sql->GetSQLScript(binding.script, 0, 0);
    }

    // Fills the active data-source editor with the list source "feeds" of
    // one column and confirms it.
    void MakeListSource()
    {
        // Expects the editor to be the active window already, so it is called from a step that
        // waited for it. It sets the category to 1, the list kind, and adds one column, since the
        // dialogs for both are driven from here.
        auto* editor = dynamic_cast<CNDialogDataDBNew*>(os::CWnd::FromHandlePermanent(harness.Active()));
        ASSERT_NE(editor, nullptr);
        editor->GetEdit(CNDialogDataDBNew::kNameId)->SetText(L"feeds", true);
        editor->GetEdit(CNDialogDataDBNew::kAliasId)->SetText(L"源", true);
        editor->GetEdit(CNDialogDataDBNew::kListId)->SelectOptionByValue(1, true);
        // The innermost of three nested dialogs: picker, editor, column. It is registered before
        // the add command for the same reason as the outer ones, as that command blocks until the
        // column dialog closes.
        harness.WhenIdle(
            [&] {
                auto* field = dynamic_cast<CNDialogDataDBField*>(os::CWnd::FromHandlePermanent(harness.Active()));
                ASSERT_NE(field, nullptr);
                field->GetEdit(CNDialogDataDBField::kNameId)->SetText(L"label", true);
                field->GetEdit(CNDialogDataDBField::kTypeId)->SelectOptionByValue(1, true);
                field->GetEdit(CNDialogDataDBField::kLengthId)->SetText(L"50", true);
                harness.Advance(kApartMs);
                harness.Click(field->m_hWnd, Centre(field->OkRect()));
            },
            [&] { return dynamic_cast<CNDialogDataDBField*>(os::CWnd::FromHandlePermanent(harness.Active())); });
        os::SendMessage(editor->m_hWnd, CUIMenuOwner::kExecuteMessage, CGridItemMenu::kAdd, 0);
        harness.Advance(kApartMs);
        // Confirms the editor, which creates the source and hands control back to the picker that
        // opened it.
        harness.Click(editor->m_hWnd, Centre(editor->OkRect()));
    }

    CUITopSysEnum* Commands(CTAVROSoftDlg& window)
    {
        // Found by control id under the tool bar. A missing or different window gives null, which
        // the caller asserts on.
        return dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
    }

    tavrotest::MariaDbServer* server_ = nullptr;
    std::wstring database_;
    os::TestHarness harness{{1600, 900}};
    std::unique_ptr<tavrotest::PageProject> project_;
};

TEST_F(DataSourcePickerTest, AListBindingStoresTheTickedColumnsWithTheirSampleRows)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        CDataSourceBinding binding;
        binding.mode = BindingMode::List;
        std::vector<std::wstring> offered;
        // Covers three runs on one binding: the first stores it, the second confirms it unchanged,
        // and the third changes only the order. Each starts from what the run before left behind.
        EXPECT_EQ(Pick(binding,
                       [&](Picker& p) {
                           for (const MListItem* item : p.GetSourceList().Items())
                               offered.push_back(item->id);
                           ClickItem(p, L"news");
                           Tick(p, {L"id", L"title"});
                       }),
                  os::IDOK);
        // The sources are offered in the order of their keys, list source included, because this
        // binding is a list.
        EXPECT_EQ(offered, (std::vector<std::wstring>{L"items", L"news", L"parts"}));
        EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>{L"确定要保存数据配置？"});
        EXPECT_EQ(binding.script.columns, (std::vector<std::wstring>{L"id", L"title"}));
        EXPECT_EQ(binding.script.tableName, L"news");
        EXPECT_EQ(binding.script.tableId, kNewsGuid);
        EXPECT_EQ(binding.script.queryType, 3);
        // No limit of the user's own, so all twelve rows of the table are kept as samples.
        EXPECT_EQ(binding.script.rowLimit, 0);
        ASSERT_EQ(binding.sampleRows.size(), 12u);
        for (const auto& row : binding.sampleRows)
            EXPECT_EQ(row.size(), 2u);
        // A sample row maps the column name to its value as text, so the number 1 is kept as "1",
        // and only ticked columns are in it.
        const std::map<std::wstring, std::wstring> first{{L"id", L"1"}, {L"title", L"O'Brien"}};
        EXPECT_EQ(binding.sampleRows[0], first);
        EXPECT_EQ(binding.sampleRows[1].at(L"title"), L"a\\b");
        EXPECT_EQ(binding.sampleRows[4].at(L"title"), L"中文");
        // The sixth title is NULL in the database and is kept as an empty string, so the column is
        // still present in the row.
        EXPECT_EQ(binding.sampleRows[5].at(L"title"), L"");
        EXPECT_EQ(binding.sampleRows[6].at(L"title"), kLongTitle);
        // The signature is the MD5 of the design-time query, so a change to the order or the
        // conditions changes it even when the columns stay the same.
        EXPECT_EQ(binding.scriptSignature, Md5OfText(DesignQuery(binding)));

        // Reopened and left as it was: nothing is asked or stored.
        const CDataSourceBinding stored = binding;
        // Shows that the stored columns are ticked again when the picker opens; nothing is clicked
        // in this run but OK.
        std::vector<std::wstring> reopened;
        EXPECT_EQ(Pick(binding,
                       [&](Picker& p) {
                           reopened = Ticked(p);
                           harness.Pump();
                           EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "data-source-picker", {8, 400}));
                       }),
                  os::IDCANCEL);
        EXPECT_EQ(reopened, (std::vector<std::wstring>{L"id", L"title"}));
        // Still the one question from the first run: OK without a change reports IDCANCEL and
        // neither asks nor queries into the binding.
        EXPECT_EQ(prompts_.Texts().size(), 1u);
        EXPECT_EQ(binding.sampleRows, stored.sampleRows);
        EXPECT_EQ(binding.scriptSignature, stored.scriptSignature);

        // A new order alone is a change: the rows follow it.
        EXPECT_EQ(Pick(binding, [&](Picker& p) { p.GetWorkingCopy().script.order = {{L"hits", 0}}; }), os::IDOK);
        // Direction 0 sorts downwards, so the row with the most hits, 120, comes first.
        EXPECT_EQ(binding.sampleRows.front().at(L"title"), L"t12");
        EXPECT_NE(binding.scriptSignature, stored.scriptSignature);
    });
}

TEST_F(DataSourcePickerTest, AListOverAHugeTableKeepsAtMostTheDesignRowLimit)
{
    server_->Execute(database_, "CREATE TABLE big (id INT AUTO_INCREMENT PRIMARY KEY, title VARCHAR(20))");
    // A derived table of ten rows, 0 to 9. Joined with itself four times it gives 10 x 10 x 10 x
    // 10 = 10,000 rows, with titles such as r0427, in one statement instead of thousands of
    // inserts.
    const std::string digits = "(SELECT 0 i UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 "
                               "UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 "
                               "UNION ALL SELECT 9)";
    server_->Execute(database_, "INSERT INTO big (title) SELECT CONCAT('r', a.i, b.i, c.i, d.i) FROM " + digits +
                                    " a, " + digits + " b, " + digits + " c, " + digits + " d");
    // The 10,001st row, which makes the table one longer than the round number.
    server_->Execute(database_, "INSERT INTO big (title) VALUES ('last')");
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        // Entered in the project by hand, because the table was made directly on the server and
        // the picker lists only what the project knows.
        CDataTableInfo& big = Project().GetTables()[L"big"];
        big.name = L"big";
        big.fields = {{.name = L"title", .type = 1, .length = 20}};
        CDataSourceBinding binding;
        EXPECT_EQ(Pick(binding,
                       [&](Picker& p) {
                           ClickItem(p, L"big");
                           Tick(p, {L"title"});
                       }),
                  os::IDOK);
        // The cut is applied to the design-time query only. The script keeps 0, so the limit does
        // not turn into a setting of the binding.
        EXPECT_EQ(binding.script.rowLimit, 0);
        EXPECT_EQ(binding.sampleRows.size(), std::size_t(CDataSQL::kDesignRowLimit));
    });
}

TEST_F(DataSourcePickerTest, ValuesAreBoundSoQuotesAndWildcardsMatchOnlyThemselves)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        // Each value is compared with the title column through a real condition, and the titles of
        // the resulting sample rows are what it matched.
        struct Case {
            std::wstring value;
            std::vector<std::wstring> titles;
        };
        // The second value would match far more than itself if it were pasted into the SQL text,
        // since '1'='1' is true for each row. Bound as a parameter it is one odd string that no
        // title equals, so no row comes back. The third shows that a backslash is not read as an
        // escape.
        const Case cases[] = {
            {L"O'Brien", {L"O'Brien"}},
            {L"x' OR '1'='1", {}},
            {L"a\\b", {L"a\\b"}},
        };
        for (const Case& c : cases) {
            // A fresh binding for each case, so that the conditions of one do not add to those of
            // the next.
            CDataSourceBinding binding;
            binding.mode = BindingMode::List;
            EXPECT_EQ(Pick(binding,
                           [&](Picker& p) {
                               ClickItem(p, L"news");
                               Tick(p, {L"title"});
                               // The source None makes the typed text itself the value, so the
                               // condition can be run at design time without a request to take it
                               // from.
                               EXPECT_TRUE(SetConditions(p, {{L"title", L"=", L"None", c.value}}));
                           }),
                      os::IDOK);
            // An empty result is still a valid binding: OK is accepted and the list of titles is
            // simply empty.
            std::vector<std::wstring> titles;
            for (const auto& row : binding.sampleRows)
                titles.push_back(row.at(L"title"));
            EXPECT_EQ(titles, c.titles) << os::ToUtf8(c.value);
        }
    });
}

TEST_F(DataSourcePickerTest, SingleRecordModesKeepOneRowAndRefuseListSources)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        // Detail mode first, on its own binding; its save question is therefore the first entry in
        // the prompts compared at the end.
        CDataSourceBinding detail;
        detail.mode = BindingMode::Detail;
        EXPECT_EQ(Pick(detail,
                       [&](Picker& p) {
                           ClickItem(p, L"news");
                           Tick(p, {L"title", L"body"});
                       }),
                  os::IDOK);
        // The mode sets the limit to 1 although nobody entered one, and one sample row is kept out
        // of twelve.
        EXPECT_EQ(detail.script.rowLimit, 1);
        ASSERT_EQ(detail.sampleRows.size(), 1u);
        // The column holds '<p>a</p><p>b</p>'. The sample keeps the text without the tags, with a
        // line break after each paragraph.
        EXPECT_EQ(detail.sampleRows[0].at(L"body"), L"a\r\nb\r\n");

        CDataSourceBinding single;
        single.mode = BindingMode::Single;
        std::vector<std::wstring> offered;
        // Starts at -1, so the 0 expected later can only have been read from the grid.
        int rowsOfNewSource = -1;
        EXPECT_EQ(Pick(single,
                       [&](Picker& p) {
                           for (const MListItem* item : p.GetSourceList().Items())
                               offered.push_back(item->id);
                           // A list source made here is refused before its fields show.
                           harness.WhenIdle([&] { MakeListSource(); }, [&] {
                               return dynamic_cast<CNDialogDataDBNew*>(
                                          os::CWnd::FromHandlePermanent(harness.Active())) != nullptr;
                           });
                           harness.Advance(kApartMs);
                           // This click opens the editor for a new source and returns after
                           // MakeListSource has confirmed it, so the handler above has to be in
                           // place first.
                           harness.Click(os::GetDlgItem(p.m_hWnd, Picker::kNewButtonId));
                           harness.Pump();
                           // The new source exists but was refused for this mode, so its one
                           // column must not appear in the grid.
                           rowsOfNewSource = p.GetGrid().GetRowCount();
                           ClickItem(p, L"news");
                           Tick(p, {L"hits"});
                       }),
                  os::IDOK);
        // The refusal concerns the binding alone: the source itself was created and stays in the
        // project as a list source.
        EXPECT_EQ(Project().GetTables().at(L"feeds").category, 1);
        EXPECT_EQ(rowsOfNewSource, 0);
        // In order: the detail binding is saved, the new source is confirmed, the picker refuses
        // it as not being a single one, and the single binding is saved with "news".
        EXPECT_EQ(prompts_.Texts(), (std::vector<std::wstring>{L"确定要保存数据配置？", L"确定要新建数据源？",
                                                               L"不是单个数据源，请选择其它数据源！",
                                                               L"确定要保存数据配置？"}));
        // "items" is left out because of its category, while the component's source is still
        // offered.
        EXPECT_EQ(offered, (std::vector<std::wstring>{L"news", L"parts"}));
        EXPECT_EQ(single.script.rowLimit, 1);
        EXPECT_EQ(single.sampleRows.size(), 1u);
    });
}

TEST_F(DataSourcePickerTest, ABindingWhoseSourceIsGoneOpensWithNothingTicked)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        CDataSourceBinding binding;
        // The columns of the lost source have the same names as two columns of "news". Ticking by
        // name alone would therefore mark them here, although they belong to another table.
        binding.script.tableName = L"vanished";
        binding.script.columns = {L"id", L"title"};
        // A start value that the grid does not have, so the check proves that the step ran.
        std::size_t rows = 99;
        std::vector<std::wstring> ticked;
        EXPECT_EQ(Pick(binding,
                       [&](Picker& p) {
                           ClickItem(p, L"news");
                           harness.Pump();
                           rows = std::size_t(p.GetGrid().GetRowCount());
                           ticked = Ticked(p);
                       },
                       true),
                  os::IDCANCEL);
        // Five project fields and the id column.
        EXPECT_EQ(rows, 6u);
        EXPECT_TRUE(ticked.empty());
        // With nothing ticked OK is refused, which is why the run needs the extra click on Cancel,
        // and the old binding stays as it was.
        EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>{L"请选择字段列表项"});
        EXPECT_EQ(binding.script.tableName, L"vanished");
    });
}

TEST_F(DataSourcePickerTest, CommandFortyTwoBrowsesTheSourcesAndOpensTheirDialogs)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        MakeProject();
        CUITopSysEnum* commands = Commands(window);
        ASSERT_NE(commands, nullptr);
        bool opened = false;
        // Entry id to enabled state for each popup, filled while the picker is open and compared
        // after it has closed.
        std::map<int, bool> news, component;
        bool editorOpened = false, editOpened = false, adminOpened = false, signOpened = false;
        std::wstring sign;
        harness.WhenIdle(
            [&] {
                auto* picker = dynamic_cast<Picker*>(os::CWnd::FromHandlePermanent(harness.Active()));
                ASSERT_NE(picker, nullptr);
                opened = true;
                // Browsing binds nothing, so there is nothing to cancel and OK alone closes the
                // picker.
                EXPECT_FALSE(picker->IsCancelShown());
                ClickItem(*picker, L"news");
                harness.Pump();
                EXPECT_EQ(picker->GetGrid().Columns().size(), 4u);
                // Without a binding there are no stored columns, so no row is marked.
                EXPECT_TRUE(Ticked(*picker).empty());
                // Both popups are read before the dialogs are tried, "news" as a source of the
                // project's own and "parts" as one that comes from a component.
                news = MenuOver(*picker, L"news");
                component = MenuOver(*picker, L"parts");

                // The new-source button opens the same class of editor as the edit command below.
                // It is a click and not a popup command, so the helper for commands does not fit
                // and the handler is written out here.
                harness.WhenIdle(
                    [&] {
                        auto* editor =
                            dynamic_cast<CNDialogDataDBNew*>(os::CWnd::FromHandlePermanent(harness.Active()));
                        ASSERT_NE(editor, nullptr);
                        editorOpened = true;
                        harness.Advance(kApartMs);
                        harness.Click(editor->m_hWnd, Centre(editor->CancelRect()));
                    },
                    [&] {
                        return dynamic_cast<CNDialogDataDBNew*>(os::CWnd::FromHandlePermanent(harness.Active())) !=
                               nullptr;
                    });
                harness.Advance(kApartMs);
                harness.Click(os::GetDlgItem(picker->m_hWnd, Picker::kNewButtonId));
                harness.Pump();

                // The step is empty and ok is false, so the editor is closed with its Cancel; only
                // the fact that it opened is of interest.
                editOpened = RunCommandOpening<CNDialogDataDBNew>(*picker, L"news", kCmdSourceEdit,
                                                                  [](CNDialogDataDBNew&) {});
                adminOpened = RunCommandOpening<CNDialogDataDBAdminShowFields>(
                    *picker, L"news", kCmdSourceShownInAdmin, [](CNDialogDataDBAdminShowFields&) {});
                signOpened = RunCommandOpening<CNDialogShowSign>(*picker, L"news", kCmdSourceIdentifier,
                                                                 [&](CNDialogShowSign& s) {
                                                                     // Copied while the dialog is open, because its text
                                                                     // area is destroyed with it.
                                                                     s.GetTextArea()->GetText(sign);
                                                                     harness.Pump();
                                                                 });
                harness.Advance(kApartMs);
                harness.Click(picker->m_hWnd, Centre(picker->OkRect()));
            },
            [&] { return dynamic_cast<Picker*>(os::CWnd::FromHandlePermanent(harness.Active())) != nullptr; });
        // Sends the command as the tool bar's strip would. The call runs the whole picker and
        // returns after the handler above has pressed its OK.
        commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdDataSources));
        harness.Pump();
        ASSERT_TRUE(opened);
        // Conditions, order and advanced settings belong to a binding, so they are disabled while
        // browsing; the other entries concern the source itself and stay enabled.
        const std::map<int, bool> expectedNews{{kCmdSourceEdit, true},        {kCmdSourceDelete, true},
                                               {kCmdSourceConditions, false}, {kCmdSourceOrder, false},
                                               {kCmdSourceAdvanced, false},   {kCmdSourceShownInAdmin, true},
                                               {kCmdSourceIdentifier, true}};
        EXPECT_EQ(news, expectedNews);
        // Indexing the map gives false for an entry that the popup does not have, so a missing
        // entry and a disabled one count alike here.
        EXPECT_FALSE(component[kCmdSourceEdit]);
        EXPECT_FALSE(component[kCmdSourceDelete]);
        EXPECT_FALSE(component[kCmdSourceIdentifier]);
        EXPECT_TRUE(component[kCmdSourceShownInAdmin]);
        EXPECT_TRUE(editorOpened);
        EXPECT_TRUE(editOpened);
        EXPECT_TRUE(adminOpened);
        EXPECT_TRUE(signOpened);
        // The text shown is built from the source's guid and not from its name.
        EXPECT_EQ(sign, std::wstring(L"@{Table:") + kNewsGuid + L"}");
    });
}

TEST_F(DataSourcePickerTest, DeletingASourceDropsItsTableLogsItAndWritesTheProject)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        // A source the database does not have: its drop fails and nothing changes.
        Project().GetTables()[L"ghost"] = {.name = L"ghost"};
        // One picker session tries both deletions, first the one that must fail, so the counts
        // show that a failure does not stop the next attempt.
        std::size_t itemsAfterFailure = 0, itemsAfterDelete = 0;
        harness.WhenIdle(
            [&] {
                auto* picker = dynamic_cast<Picker*>(os::CWnd::FromHandlePermanent(harness.Active()));
                ASSERT_NE(picker, nullptr);
                // Aims the delete command at the source with no table behind it. The command
                // returns after the question and the server's error have been answered.
                MenuOver(*picker, L"ghost");
                os::SendMessage(picker->m_hWnd, CUIMenuOwner::kExecuteMessage, os::WPARAM(kCmdSourceDelete), 0);
                itemsAfterFailure = picker->GetSourceList().Items().size();
                MenuOver(*picker, L"news");
                os::SendMessage(picker->m_hWnd, CUIMenuOwner::kExecuteMessage, os::WPARAM(kCmdSourceDelete), 0);
                itemsAfterDelete = picker->GetSourceList().Items().size();
                // The grid showed the deleted source's columns, so it has to be emptied along with
                // the list entry.
                EXPECT_EQ(picker->GetGrid().GetRowCount(), 0);
                harness.Advance(kApartMs);
                harness.Click(picker->m_hWnd, Centre(picker->OkRect()));
            },
            [&] { return dynamic_cast<Picker*>(os::CWnd::FromHandlePermanent(harness.Active())) != nullptr; });
        // Opens the picker in browse mode and blocks until the step above has closed it; the
        // values it filled are read from here on.
        BrowseDataSources();
        // Four is items, news, parts and ghost: the failed drop keeps its entry. Three is what is
        // left after "news" has gone.
        EXPECT_EQ(itemsAfterFailure, 4u);
        EXPECT_EQ(itemsAfterDelete, 3u);
        // Two prompts for each attempt: the question, then either an error that names the source
        // or the message of success.
        const std::vector<std::wstring> texts = prompts_.Texts();
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[0], L"确定要删除数据源？");
        EXPECT_NE(texts[1].find(L"ghost"), std::wstring::npos) << os::ToUtf8(texts[1]);
        EXPECT_EQ(texts[2], L"确定要删除数据源？");
        EXPECT_EQ(texts[3], L"删除数据源成功！");
        EXPECT_EQ(Project().GetTables().count(L"ghost"), 1u);
        EXPECT_EQ(Project().GetTables().count(L"news"), 0u);
        // An empty result is false as an optional, so this proves that the server has no such
        // table any more.
        EXPECT_FALSE(server_->QueryValue(database_, "SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                                    "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'news'"));
        EXPECT_NE(SiteServices().GetVersionLog().GetStatements().find(L"DROP TABLE"), std::wstring::npos);
        // A second model read from the file shows that the deletion was saved at once, without a
        // separate save of the project.
        CProjectModel readBack;
        readBack.projectFilePath = Project().projectFilePath;
        ASSERT_TRUE(CProjectLoader().ReadProject(readBack, Project().folder));
        EXPECT_EQ(readBack.GetTables().count(L"news"), 0u);
        EXPECT_EQ(readBack.GetTables().count(L"items"), 1u);
    });
}

TEST_F(DataSourcePickerTest, OrderAndRowLimitFromTheirDialogsShapeTheStoredRows)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        CDataSourceBinding binding;
        // limitBeforeOk starts as true and is overwritten with what the caller's binding holds
        // while the picker is still open.
        bool orderOpened = false, advancedOpened = false, limitBeforeOk = true;
        std::vector<OrderType> afterOrder;
        EXPECT_EQ(Pick(binding,
                       [&](Picker& p) {
                           ClickItem(p, L"news");
                           Tick(p, {L"title"});
                           // Leaves the rows with ids 6 to 12, seven of the twelve.
                           EXPECT_TRUE(SetConditions(p, {{L"id", L">", L"None", L"5"}}));
                           orderOpened = RunFrameworkDialog<CDialogDataDBOrder>(
                               p, L"news", kCmdSourceOrder, L"添加排序", [&](CDialogDataDBOrder& d) {
                                   // The first level keeps the direction it opens with, 0, while
                                   // the second is switched to 1, so both values are seen in the
                                   // stored order.
                                   d.ChooseColumn(0, IndexOf(d.Column(0), L"hits"));
                                   d.ChooseColumn(1, IndexOf(d.Column(1), L"title"));
                                   d.Direction(1).SetCurSel(1);
                                   PressButton(d, os::IDOK);
                               });
                           // Read between the dialogs: the order reaches the working copy when its
                           // dialog is confirmed, before the picker's own OK.
                           afterOrder = p.GetWorkingCopy().script.order;
                           advancedOpened = RunFrameworkDialog<CDialogDataDBAdvanced>(
                               p, L"news", kCmdSourceAdvanced, L"高级", [&](CDialogDataDBAdvanced& d) {
                                   d.Edit(CDialogDataDBAdvanced::kRowLimitId).SetWindowText(L"3");
                                   PressButton(d, os::IDOK);
                               });
                           // The limit of 3 is in the working copy by now, but the binding must
                           // still hold 0 until the picker is confirmed.
                           limitBeforeOk = binding.script.rowLimit == 0;
                       }),
                  os::IDOK);
        EXPECT_TRUE(orderOpened);
        EXPECT_TRUE(advancedOpened);
        EXPECT_TRUE(limitBeforeOk);
        ASSERT_EQ(afterOrder.size(), 2u);
        EXPECT_EQ(afterOrder[0].column, L"hits");
        EXPECT_EQ(afterOrder[0].direction, 0);
        EXPECT_EQ(afterOrder[1].column, L"title");
        EXPECT_EQ(afterOrder[1].direction, 1);
        EXPECT_EQ(binding.script.rowLimit, 3);
        std::vector<std::wstring> titles;
        for (const auto& row : binding.sampleRows)
            titles.push_back(row.at(L"title"));
        // Condition, order and limit work together: of the rows 6 to 12, sorted by hits downwards,
        // the first three have 120, 110 and 100 hits.
        EXPECT_EQ(titles, (std::vector<std::wstring>{L"t12", L"t11", L"t10"}));
    });
}

TEST_F(DataSourcePickerTest, TheOrderAndPagingDialogsRefuseBadInputAndKeepWhatTheyShould)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        CDataSourceBinding binding;
        // The dialogs write to the working copy, and this picker is cancelled in the end, so the
        // binding must come out without an order.
        binding.mode = BindingMode::Detail;
        std::vector<OrderType> order;
        SQLScript paged;
        EXPECT_EQ(Pick(binding,
                       [&](Picker& p) {
                           ClickItem(p, L"news");
                           // A column at level 1 and "(无)" at level 2: one item, whatever level 3 shows.
                           RunFrameworkDialog<CDialogDataDBOrder>(p, L"news", kCmdSourceOrder, L"添加排序",
                                                                  [&](CDialogDataDBOrder& d) {
                                                                      // The entry with this text stands for the id column,
                                                                      // which is what the stored order shows.
                                                                      d.ChooseColumn(0, IndexOf(d.Column(0), L"添加"));
                                                                      d.ChooseColumn(1, IndexOf(d.Column(1), L"title"));
                                                                      d.ChooseColumn(2, IndexOf(d.Column(2), L"hits"));
                                                                      // Goes back to the first entry, which means no
                                                                      // column, after level 3 has been set. The levels are
                                                                      // read from the top and end at the first empty one,
                                                                      // so hits is not stored.
                                                                      d.Column(1).SetCurSel(0);
                                                                      PressButton(d, os::IDOK);
                                                                  });
                           order = p.GetWorkingCopy().script.order;
                           RunFrameworkDialog<CDialogDataDBAdvanced>(
                               p, L"news", kCmdSourceAdvanced, L"高级", [&](CDialogDataDBAdvanced& d) {
                                   using A = CDialogDataDBAdvanced;
                                   // A script without paging names gets these two suggested by the
                                   // dialog.
                                   EXPECT_EQ(d.Edit(A::kTotalNameId).GetWindowText(), L"pageCount");
                                   EXPECT_EQ(d.Edit(A::kSizeNameId).GetWindowText(), L"pageSize");
                                   // The paging boxes are disabled until paging is switched on.
                                   EXPECT_FALSE(os::IsWindowEnabled(d.Edit(A::kPageSizeId).m_hWnd));
                                   // The first of four tries that OK refuses. Each is mended
                                   // before the next, and the dialog stays open in between, so
                                   // each press adds just one message.
                                   d.Edit(A::kRowLimitId).SetWindowText(L"-1");
                                   PressButton(d, os::IDOK);
                                   // An emptied limit is accepted and means no limit; it ends up
                                   // as 0.
                                   d.Edit(A::kRowLimitId).SetWindowText(L"");
                                   PressButton(d, A::kPagingId);
                                   EXPECT_TRUE(os::IsWindowEnabled(d.Edit(A::kPageSizeId).m_hWnd));
                                   // Refused, because a name has to begin with a letter.
                                   d.Edit(A::kTotalNameId).SetWindowText(L"1abc");
                                   PressButton(d, os::IDOK);
                                   // The first name is valid now, so the check moves on to the
                                   // second one, which is empty.
                                   d.Edit(A::kTotalNameId).SetWindowText(L"Total");
                                   d.Edit(A::kSizeNameId).SetWindowText(L"");
                                   PressButton(d, os::IDOK);
                                   d.Edit(A::kSizeNameId).SetWindowText(L"size");
                                   // Both names are valid, so the page size is reached as the last
                                   // of the checks; 0 is refused.
                                   d.Edit(A::kPageSizeId).SetWindowText(L"0");
                                   PressButton(d, os::IDOK);
                                   d.Edit(A::kPageSizeId).SetWindowText(L"20");
                                   // Unchecked again: stored as off, names and size kept.
                                   PressButton(d, A::kPagingId);
                                   PressButton(d, os::IDOK);
                               });
                           paged = p.GetWorkingCopy().script;
                           // A source gone from the project since the list was made.
                           Project().GetTables().erase(L"items");
                           // The picker's list still shows the source although the project has
                           // lost it, so the popup opens and only the command finds that it is
                           // missing.
                           MenuOver(p, L"items");
                           os::SendMessage(p.m_hWnd, CUIMenuOwner::kExecuteMessage, os::WPARAM(kCmdSourceOrder), 0);
                       },
                       true),
                  os::IDCANCEL);
        ASSERT_EQ(order.size(), 1u);
        EXPECT_EQ(order[0].column, L"id");
        // The last two messages come from the lost source: one when the order command looks for
        // it, one when OK is pressed with it still selected, which is why the picker has to be
        // cancelled.
        EXPECT_EQ(prompts_.Texts(),
                  (std::vector<std::wstring>{L"返回的行数不能设置为小于0的值！",
                                             L"请填写有效的返回数据总个数名称！(字母开头，数字+字母组合)",
                                             L"请填写有效的每页显示数据名称！(字母开头，数字+字母组合)",
                                             L"每页显示数据值必须大于0", L"找不到数据对象:items",
                                             L"无法找到数据源"}));
        EXPECT_EQ(paged.pagingEnabled, 0);
        EXPECT_EQ(paged.rowLimit, 0);
        // The names of the refused tries reached the dialog's copy, lower-cased.
        EXPECT_EQ(paged.totalCountName, L"total");
        EXPECT_EQ(paged.pageSizeName, L"size");
        // Paging was off when the dialog was confirmed, so the 20 typed before is not taken over
        // and the size stays 10.
        EXPECT_EQ(paged.pageSize, 10);
        EXPECT_TRUE(binding.script.order.empty());
    });
}

// The visible, enabled Tab stops under a window, found apart from the walk.
void CollectStops(os::HWND parent, std::set<os::HWND>& stops)
{
    // Goes through the children from sibling to sibling and descends into containers.
    for (os::HWND child = os::GetWindow(parent, os::GW_CHILD); child; child = os::GetWindow(child, os::GW_HWNDNEXT)) {
        // A hidden or disabled window is passed over with all that it contains, because Tab cannot
        // get into it either.
        if (!os::IsWindowVisible(child) || !os::IsWindowEnabled(child))
            continue;
        // A child that is a Tab stop is counted and not searched further, so the parts inside a
        // composite control are not taken for stops of their own.
        if (os::GetWindowLongPtr(child, os::GWL_STYLE) & os::WS_TABSTOP)
            stops.insert(child);
        else
            CollectStops(child, stops);
    }
}

// Each query dialog: Tab reaches every control it shows and comes round to
// where it began, and Escape closes it as 取消 does.
TEST_F(DataSourcePickerTest, TheQueryDialogsWalkTabRoundTheirControlsAndCloseOnEscape)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        CDataSourceBinding binding;
        struct QueryDialog {
            int command;
            const wchar_t* caption;
        };
        // The captions are how the harness recognises each dialog, so they have to match the
        // windows exactly.
        const QueryDialog dialogs[] = {
            {kCmdSourceConditions, L"条件选项"}, {kCmdSourceOrder, L"添加排序"}, {kCmdSourceAdvanced, L"高级"}};
        EXPECT_EQ(Pick(binding,
                       [&](Picker& p) {
                           ClickItem(p, L"news");
                           Tick(p, {L"title"});
                           for (const QueryDialog& q : dialogs) {
                               // Adds the dialog's caption to the messages of failed checks, since
                               // the same step runs for all three.
                               SCOPED_TRACE(os::ToUtf8(q.caption));
                               // The common base class is enough here: the step uses nothing but
                               // the window handle and the keyboard.
                               const bool opened = RunFrameworkDialog<os::CDialogEx>(
                                   p, L"news", q.command, q.caption, [&](os::CDialogEx& d) {
                                       std::set<os::HWND> expected;
                                       CollectStops(d.m_hWnd, expected);
                                       // With a single stop, coming round would prove nothing.
                                       ASSERT_GT(expected.size(), 1u);
                                       std::set<os::HWND> reached;
                                       os::HWND first = nullptr;
                                       // Presses Tab once more than there are stops. With five
                                       // stops, press 0 records where the walk begins, presses 1
                                       // to 4 collect the other four, and press 5 has to land on
                                       // the first again.
                                       for (std::size_t press = 0; press <= expected.size(); ++press) {
                                           harness.PressKey(os::VK_TAB);
                                           harness.Pump();
                                           if (press == 0)
                                               first = harness.Focus();
                                           else if (press < expected.size())
                                               reached.insert(harness.Focus());
                                       }
                                       // Added after the loop, so a walk that skips a control and
                                       // returns early still leaves the set short.
                                       reached.insert(first);
                                       EXPECT_EQ(reached, expected);
                                       EXPECT_EQ(harness.Focus(), first) << "Tab did not come round";
                                       // Also what ends the dialog: if Escape did nothing, the
                                       // command that opened it would not return.
                                       harness.PressKey(os::VK_ESCAPE);
                                       harness.Pump();
                                   });
                               EXPECT_TRUE(opened);
                           }
                       },
                       true),
                  os::IDCANCEL);
    });
}

TEST_F(DataSourcePickerTest, TheConditionsDialogOffersOperatorsByTypeAndChecksDefaults)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        CDataSourceBinding binding;
        // The expected lists are in the order in which the dialog shows them. Numbers and dates
        // can be compared by size, texts get Like instead, and the recommend column can only be
        // tested for equality.
        const std::vector<std::wstring> numeric = {L"=", L">", L"<", L"<=", L">=", L"<>", L"IS NULL", L"IS Not NULL"};
        const std::vector<std::wstring> text = {L"=", L"<>", L"Like", L"IS NULL", L"IS Not NULL"};
        const std::map<std::wstring, std::vector<std::wstring>> expectedOperators{
            {L"id", numeric}, {L"hits", numeric}, {L"pubdate", numeric}, {L"title", text},
            {L"body", text},  {L"recommend", {L"="}}};
        std::map<std::wstring, std::vector<std::wstring>> operators;
        std::vector<std::vector<std::wstring>> rows;
        std::vector<SQLWhere> stored;
        bool opened = false;
        EXPECT_EQ(Pick(binding,
                       [&](Picker& p) {
                           ClickItem(p, L"news");
                           Tick(p, {L"title"});
                           opened = RunFrameworkDialog<CDialogDataDBWhere>(
                               p, L"news", kCmdSourceConditions, L"条件选项", [&](CDialogDataDBWhere& d) {
                                   // Choosing a column refills the operator list, so each list is
                                   // read right after its column has been clicked.
                                   for (const auto& [column, unused] : expectedOperators) {
                                       Choose(d.Columns(), column);
                                       for (int i = 0; i < d.Operators().GetCount(); ++i)
                                           operators[column].push_back(d.Operators().GetText(i));
                                   }
                                   // Seven tries, two of which are refused: a default with month
                                   // 13, and a word that is neither yes nor no for the recommend
                                   // column. "NOW" is accepted as the default of a date.
                                   const Condition tries[] = {
                                       {L"pubdate", L">", L"Form", L"d", L"NOW"},
                                       {L"pubdate", L">", L"Form", L"d", L"2015-13-40"},
                                       {L"recommend", L"=", L"None", L"是"},
                                       {L"recommend", L"=", L"None", L"maybe"},
                                       {L"title", L"=", L"None", L"a"},
                                       {L"title", L"<>", L"QueryString", L"t", L"b"},
                                       {L"body", L"IS NULL", L"", L""},
                                   };
                                   for (const Condition& c : tries)
                                       AddCondition(d, c);
                                   // "移 除" drops the clicked row and its condition.
                                   harness.Advance(kApartMs);
                                   // Row 1 is the recommend condition, because the refused date
                                   // before it left no row. Removing it takes the five accepted
                                   // conditions down to four.
                                   harness.Click(d.Conditions().m_hWnd, Centre(d.Conditions().GetRowRect(1)));
                                   PressButton(d, CDialogDataDBWhere::kRemoveId);
                                   harness.Pump();
                                   EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "query-where", {8, 400}));
                                   // Read before OK, while the list control exists. The cells are
                                   // the condition, its source and its default.
                                   for (int row = 0; row < d.Conditions().GetItemCount(); ++row)
                                       rows.push_back({d.Conditions().GetItemText(row, 0),
                                                       d.Conditions().GetItemText(row, 1),
                                                       d.Conditions().GetItemText(row, 2)});
                                   PressButton(d, os::IDOK);
                               });
                           // Copied before the conditions are cleared below, as they would
                           // otherwise be lost to the checks.
                           stored = p.GetWorkingCopy().script.where;
                           // The request sources have no values at design time: the picker's
                           // own query over bound conditions is proved by the tests above.
                           p.GetWorkingCopy().script.where.clear();
                       }),
                  os::IDOK);
        EXPECT_TRUE(opened);
        EXPECT_EQ(operators, expectedOperators);
        EXPECT_EQ(prompts_.Texts(), (std::vector<std::wstring>{L"无法将\"2015-13-40\"转化为日期类型",
                                                               L"无法将\"maybe\"转化为热门/推荐类型",
                                                               L"确定要保存数据配置？"}));
        // With a fixed value the same text appears in both the source and default cells. The
        // operator chosen as <> is shown as !=, and both title conditions are shown with @title
        // although their stored parameter names differ.
        const std::vector<std::vector<std::wstring>> expectedRows{
            {L"pubdate > @pubdate", L"Form(\"d\")", L"NOW"},
            {L"title = @title", L"a", L"a"},
            {L"title != @title", L"QueryString(\"t\")", L"b"},
            {L"body IS NULL", L"", L""},
        };
        EXPECT_EQ(rows, expectedRows);
        ASSERT_EQ(stored.size(), 4u);
        // Conditions on one column need parameter names of their own, so the second one on title
        // becomes title1.
        const struct {
            std::wstring parameterName;
            int source;
            int op;
            // The operator is stored as a code, not as its place in the list shown: <> is the
            // second entry for a text column but is stored as 5. The sources None, Form and
            // QueryString are stored as 0, 1 and 2.
            int type;
        } expected[] = {{L"pubdate", 1, 1, 2}, {L"title", 0, 0, 1}, {L"title1", 2, 5, 1}, {L"body", 0, 7, 7}};
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].parameterName, expected[i].parameterName) << i;
            EXPECT_EQ(stored[i].source, expected[i].source) << i;
            EXPECT_EQ(stored[i].op, expected[i].op) << i;
            EXPECT_EQ(stored[i].columnType, expected[i].type) << i;
        }
        // A null test compares with nothing, so no value is kept for it.
        EXPECT_TRUE(stored[3].value.empty());
    });
}

TEST_F(DataSourcePickerTest, TheCaptionHelpBoxOpensTheQueryDialogsHelpPagesAndTheCloseBoxCancels)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        CDataSourceBinding binding;
        // The binding starts with one condition and a limit, so there is something that a closed
        // dialog could wrongly change.
        binding.script.where = {{.column = L"title", .value = L"a", .columnType = 1, .parameterName = L"title"}};
        binding.script.rowLimit = 7;
        // Takes note of the pages that would be opened. It has to exist before the first click on
        // a help box.
        os::RecordingLauncher launcher;
        std::map<std::wstring, bool> helpBoxes;
        CDataSourceBinding afterClose;
        EXPECT_EQ(Pick(binding,
                       [&](Picker& p) {
                           ClickItem(p, L"news");
                           // The close box is clicked after the help box, so this also shows that
                           // asking for help leaves the dialog open. A caption without a help box
                           // is only noted and closed.
                           const auto helpThenClose = [&](const std::wstring& title, os::CCaptionBar& caption) {
                               helpBoxes[title] = caption.HasHelp();
                               if (caption.HasHelp())
                                   ClickCaption(caption, caption.HelpRect());
                               ClickCaption(caption, caption.CloseRect());
                           };
                           RunFrameworkDialog<CDialogDataDBWhere>(
                               p, L"news", kCmdSourceConditions, L"条件选项", [&](CDialogDataDBWhere& d) {
                                   // Closing drops what was done, as Cancel does.
                                   harness.Advance(kApartMs);
                                   harness.Click(d.Conditions().m_hWnd, Centre(d.Conditions().GetRowRect(0)));
                                   PressButton(d, CDialogDataDBWhere::kRemoveId);
                                   // The row is gone from the dialog's own list; the check after
                                   // the picker has closed shows that the working copy still has
                                   // it.
                                   EXPECT_EQ(d.Conditions().GetItemCount(), 0);
                                   helpThenClose(L"条件选项", d.Caption());
                               });
                           RunFrameworkDialog<CDialogDataDBAdvanced>(
                               p, L"news", kCmdSourceAdvanced, L"高级", [&](CDialogDataDBAdvanced& d) {
                                   // Typed and then abandoned through the close box; the limit
                                   // must stay 7.
                                   d.Edit(CDialogDataDBAdvanced::kRowLimitId).SetWindowText(L"9");
                                   // Written out instead of using the helper above, because the
                                   // picture has to be taken between the click on help and the
                                   // click on close.
                                   helpBoxes[L"高级"] = d.Caption().HasHelp();
                                   ClickCaption(d.Caption(), d.Caption().HelpRect());
                                   // The pointer still rests on the help box.
                                   EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "query-paging", {8, 200}));
                                   ClickCaption(d.Caption(), d.Caption().CloseRect());
                               });
                           RunFrameworkDialog<CDialogDataDBOrder>(
                               p, L"news", kCmdSourceOrder, L"添加排序",
                               [&](CDialogDataDBOrder& d) { helpThenClose(L"添加排序", d.Caption()); });
                           // Taken after all three dialogs were closed and before the picker's OK,
                           // so it shows what the dialogs did and nothing else.
                           afterClose = p.GetWorkingCopy();
                       },
                       true),
                  os::IDCANCEL);
        // The order dialog is the one without a help box, so only two pages can have been opened.
        EXPECT_EQ(helpBoxes, (std::map<std::wstring, bool>{{L"条件选项", true}, {L"高级", true}, {L"添加排序", false}}));
        // In the order of the clicks: the conditions dialog first, then the advanced one.
        EXPECT_EQ(launcher.Opened(), (std::vector<std::wstring>{L"https://help.tavrosoft.example/help/100",
                                                                L"https://help.tavrosoft.example/help/103"}));
        EXPECT_EQ(afterClose.script.where.size(), 1u);
        EXPECT_EQ(afterClose.script.rowLimit, 7);
    });
}

TEST_F(DataSourcePickerTest, ThePageComponentPaneBindsThroughThePickerAndShowsTheRowsInTheListViewer)
{
    constexpr os::UINT kMenuExecute = CUIMenuOwner::kExecuteMessage;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        MakeProject({L"page.qel"});
        window.ShowProjectPanels();
        auto page = std::make_unique<CPageData>();
        page->filePath = project_->PagePath(L"page.qel");
        // The page is moved into the main view, so the local pointer is empty from here on and the
        // page data is fetched again through the current view.
        window.GetMainView().OpenDocument(std::move(page), false);
        harness.Pump();
        CUIPageModule* pane = window.GetPageModule();
        ASSERT_NE(pane, nullptr);
        CPageData& shown = TheApp().GetCurrentView()->GetPageData();
        // The add command works on the selected node. Clearing first leaves the page root as the
        // only selection, so the list is added to the page and not to an element.
        pane->Tree().ClearSelection();
        pane->Tree().SelectItem(pane->PageRoot(), false);

        // 添加列表数据: the picker binds news with two columns.
        WhenPickerOpens([&](Picker& p) {
            ClickItem(p, L"news");
            Tick(p, {L"id", L"title"});
        });
        // Runs the picker inside this call, so the steps above are registered before it and the
        // new binding can be checked right after it.
        pane->SendMessage(kMenuExecute, CUIPageModule::kAddList, 0);
        harness.Pump();
        ASSERT_EQ(shown.dataLists.size(), 1u);
        EXPECT_EQ(shown.dataLists.front().script.columns, (std::vector<std::wstring>{L"id", L"title"}));
        EXPECT_EQ(shown.dataLists.front().sampleRows.size(), 12u);
        ASSERT_EQ(pane->PageRoot()->children.size(), 1u);
        TreeItem* item = pane->PageRoot()->children.front();
        // Compares addresses: the tree item leads to the binding that the page holds, not to a
        // copy of it.
        EXPECT_EQ(pane->BindingOf(*item), &shown.dataLists.front());

        // Opening the item shows its rows in the list viewer.
        int rows = -1;
        // The viewer is modal as well, so it is read and closed from here while the open command
        // below is waiting.
        harness.WhenIdle(
            [&] {
                auto* viewer = dynamic_cast<CNDialogDataDBList*>(os::CWnd::FromHandlePermanent(harness.Active()));
                ASSERT_NE(viewer, nullptr);
                rows = viewer->GetGrid().GetRowCount();
                harness.Advance(kApartMs);
                harness.Click(viewer->m_hWnd, Centre(viewer->OkRect()));
            },
            [&] { return dynamic_cast<CNDialogDataDBList*>(os::CWnd::FromHandlePermanent(harness.Active())) != nullptr; });
        pane->Tree().ClearSelection();
        // The selection moves from the page root to the new item, because opening applies to the
        // item that is selected.
        pane->Tree().SelectItem(item, false);
        pane->SendMessage(kMenuExecute, CUIPageModule::kOpen, 0);
        harness.Pump();
        // The viewer shows all the stored sample rows, one grid row for each of the twelve.
        EXPECT_EQ(rows, 12);
        window.GetMainView().CloseAllDocuments();
    });
}

TEST_F(DataSourcePickerTest, AListBoundThroughThePaneShowsItsRowsOnTheCanvasAndHidesThemAgain)
{
    constexpr os::UINT kMenuExecute = CUIMenuOwner::kExecuteMessage;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        MakeProject({L"page.qel"});
        window.ShowProjectPanels();
        auto page = std::make_unique<CPageData>();
        page->filePath = project_->PagePath(L"page.qel");
        window.GetMainView().OpenDocument(std::move(page), false);
        harness.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        // The container that gets bound. Its 400 pixels hold thirteen rows of 30 at most, so the
        // twelve rows of the data fit into it.
        CElemeBaseAttrModel* list = tavrotest::PlaceBox(view, {.elementId = L"0123456789abcdef0123456789ab5001",
                                                               .left = 10, .top = 10, .width = 300, .height = 400,
                                                               .rowId = L"r1"});
        // The one child that serves as the pattern for each data row. Its rectangle and page are
        // set before it is attached and given its draw object.
        auto* first = new CElemeBaseAttrModel();
        first->SetRect(10, 10, 210, 40);
        first->offsetInParent = {0.0f, 0.0f};
        first->page = &view.GetPageData();
        // Names the column whose value replaces the text when rows are shown; hiding them must
        // bring this text back.
        first->dataTextTemplate = L"@title";
        first->SetText(L"@title");
        first->AttachAsChild(list);
        view.GetDrawObject(*first);
        // Tells the panels which element is selected, so that the pane's element root stands for
        // this list when the picker is opened from it.
        TheApp().Notify(kNotifyElementSelected, list);
        CUIPageModule* pane = window.GetPageModule();
        ASSERT_NE(pane, nullptr);
        pane->Tree().ClearSelection();
        pane->Tree().SelectItem(pane->ElementRoot(), false);
        WhenPickerOpens([&](Picker& p) {
            ClickItem(p, L"news");
            Tick(p, {L"title"});
        });
        pane->SendMessage(kMenuExecute, CUIPageModule::kAddList, 0);
        harness.Pump();
        // Asserted before use, since the rest of the test reads the rows through this pointer.
        ASSERT_NE(list->dataBinding, nullptr);
        ASSERT_EQ(list->dataBinding->sampleRows.size(), 12u);

        // What the canvas shows before the rows are laid in.
        const os::RECT canvas = view.GetWorkView()->GetWindowRect();
        view.SetModified(false);
        harness.Pump();
        // Taken after the binding was made but with no rows laid in, so this is the state that
        // hiding has to restore.
        const gfx::Bitmap before = tavrotest::CaptureScreen(canvas);

        // Showing and hiding the rows are the bound element root's commands.
        const auto selectBoundRoot = [&] {
            TheApp().Notify(kNotifyElementSelected, list);
            pane->Tree().ClearSelection();
            pane->Tree().SelectItem(pane->ElementRoot(), false);
        };
        selectBoundRoot();
        pane->SendMessage(kMenuExecute, CUIPageModule::kShowData, 0);
        harness.Pump();
        // One child for each sample row, where there was only the pattern before.
        ASSERT_EQ(list->children.size(), 12u);
        // Makes the later comparison meaningful: if showing the rows had painted nothing, finding
        // no difference after hiding them would prove nothing.
        EXPECT_GT(DifferentPixels(before, tavrotest::CaptureScreen(canvas)), 0);
        std::vector<std::wstring> texts;
        for (const CElemeBaseAttrModel* row : list->children)
            texts.push_back(row->GetText());
        // The children follow the order of the sample rows, so index 4 is the fifth title and the
        // last is the twelfth.
        EXPECT_EQ(texts.front(), L"O'Brien");
        EXPECT_EQ(texts[4], L"中文");
        EXPECT_EQ(texts.back(), L"t12");

        selectBoundRoot();
        pane->SendMessage(kMenuExecute, CUIPageModule::kHideData, 0);
        harness.Pump();
        // The repeated rows are gone and the pattern is the only child again.
        ASSERT_EQ(list->children.size(), 1u);
        // Read through the pointer made at the start: the pattern element itself was kept and not
        // replaced by a new one.
        EXPECT_EQ(first->GetText(), L"@title");
        // Not one repeated row stays painted, below the list included.
        const gfx::Bitmap after = tavrotest::CaptureScreen(canvas);
        // The pictures are saved only when the check fails, as the streamed part of the assertion
        // is not evaluated otherwise.
        EXPECT_EQ(DifferentPixels(before, after), 0)
            << tavrotest::SavePicture("shell", "hidden-data-before", before) << " "
            << tavrotest::SavePicture("shell", "hidden-data-after", after);
        view.SetTitle(L"page.qel");
        window.GetMainView().CloseAllDocuments();
    });
}

}
