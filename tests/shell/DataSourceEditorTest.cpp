// The data-source editor over the running main window, on a PHP project
// whose database is on the tests' private MariaDB server: what reaches the
// server, the project, its file and the SQL log, and what is refused.
#include "editors/dynamic/CGridItemMenu.h"
#include "editors/dynamic/CNDialogDataDBField.h"
#include "editors/dynamic/CNDialogDataDBNew.h"
#include "editors/dynamic/EventDialogServices.h"
#include "generate/CSQLVersionLog.h"
#include "generate/DataSourceActions.h"
#include "model/helpers/Md5Helpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/DataDialogHost.h"
#include "store/CConfigStore.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "support/MainWindowRun.h"
#include "support/MariaDbServer.h"
#include "support/ScreenPicture.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using Editor = CNDialogDataDBNew;

namespace data_source_editor_test {

// Harness time passed before a click, so that it stands apart from the click before it.
constexpr std::uint64_t kApartMs = 1000;

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opens the protected end flag to Run, which has to know whether OK closed the editor or was
// refused. The object lives on Run's stack, so the flag can be read even after its window is gone.
struct ProbeEditor : Editor {
    using Editor::Editor;
    bool Ended() const { return ended_; }
};

struct NewColumn {
    std::wstring name;
    int type;
    std::wstring length;
};

class DataSourceEditorTest : public tavrotest::MainWindowFixture {
protected:
    // GTEST_SKIP returns from here and the test body is not run, so the tests can use server_
    // without checking it. The new database for each test lets them all create a table called
    // "news".
    void SetUp() override
    {
        server_ = tavrotest::MariaDbServer::Shared();
        if (!server_)
            GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
        database_ = server_->NewDatabase();
    }

    void MakeProject(int kind)
    {
        // Called from inside RunMainWindow by each test. Kind 2 goes with the MariaDB connection;
        // a test that sets kind 1 afterwards gets the unreachable SQL Server instead.
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        project_->Model().kind = kind;
        project_->Model().connection = {server_->Server(), server_->User(), server_->Password(), database_};
    }
    CProjectModel& Project() { return project_->Model(); }
    fs::path ProjectFile() { return fs::path(os::ToUtf8(Project().folder)) / "site.tpro"; }
    std::wstring Log() { return SiteServices().GetVersionLog().GetStatements(); }

    // The column dialog that the add command opens is filled and confirmed.
    void AddColumn(Editor& editor, const NewColumn& column)
    {
        // The message at the end opens a modal dialog and returns only once that is closed, so the
        // work on the dialog has to be registered first. The second lambda holds it back until the
        // column dialog is the active window.
        harness.WhenIdle(
            [&, column] {
                auto* field = dynamic_cast<CNDialogDataDBField*>(os::CWnd::FromHandlePermanent(harness.Active()));
                ASSERT_NE(field, nullptr);
                field->GetEdit(CNDialogDataDBField::kNameId)->SetText(column.name, true);
                field->GetEdit(CNDialogDataDBField::kTypeId)->SelectOptionByValue(column.type, true);
                field->GetEdit(CNDialogDataDBField::kLengthId)->SetText(column.length, true);
                harness.Advance(kApartMs);
                harness.Click(field->m_hWnd, Centre(field->OkRect()));
            },
            [&] { return dynamic_cast<CNDialogDataDBField*>(os::CWnd::FromHandlePermanent(harness.Active())); });
        os::SendMessage(editor.m_hWnd, CUIMenuOwner::kExecuteMessage, CGridItemMenu::kAdd, 0);
    }

    // Deletes the column's row through the grid's popup.
    void DeleteColumn(Editor& editor, const std::wstring& name)
    {
        CGridViewWnd& grid = editor.GetGrid();
        harness.Pump();
        int index = 0;
        // Looks for the row by the text of its first cell. A name that is not there ends with
        // index equal to the row count, which the assertion reports before a click lands outside
        // the rows.
        while (index < grid.GetRowCount() && (*grid.GetRows())[std::size_t(index)].cells[0].text != name)
            ++index;
        ASSERT_LT(index, grid.GetRowCount());
        // Five pixels into the row: with a header of 24 and rows of 20, index 2 gives 24 + 40 + 5
        // = 69.
        const int y = int(grid.GetHeaderHeight()) + grid.GetRowHeight() * index + 5;
        harness.Advance(kApartMs);
        // The right click aims the delete command at this row, since the message sent below
        // carries only the command. The click at the editor's corner closes the popup without
        // choosing an entry.
        harness.Click(grid.m_hWnd, os::POINT{60, y}, os::MouseButton::Right);
        harness.Advance(kApartMs);
        harness.ClickAt(harness.ScreenPoint(editor.m_hWnd, os::POINT{5, 5}));
        os::SendMessage(editor.m_hWnd, CUIMenuOwner::kExecuteMessage, CGridItemMenu::kDelete, 0);
    }

    // Runs the editor on the key's record (a new one for ""), the step, then
    // OK; Cancel when it stays open. The editor's result.
    int Run(const std::wstring& key, const std::function<void(Editor&)>& step)
    {
        // A key the project does not have gives a null record, which is how the editor is told to
        // make a new source. Otherwise it gets the project's own record, not a copy.
        const auto found = Project().GetTables().find(key);
        ProbeEditor editor(key, found == Project().GetTables().end() ? nullptr : &found->second);
        // Registered before RunModal, which blocks until the editor ends. If OK is refused the
        // editor is still up, and without the click on Cancel RunModal would never return;
        // stillOpen_ keeps that outcome for the test.
        harness.WhenIdle(
            [&] {
                step(editor);
                harness.Advance(kApartMs);
                harness.Click(editor.m_hWnd, Centre(editor.OkRect()));
                stillOpen_ = !editor.Ended();
                if (!stillOpen_)
                    return;
                harness.Advance(kApartMs);
                harness.Click(editor.m_hWnd, Centre(editor.CancelRect()));
            },
            [&] { return editor.m_hWnd && os::IsWindowVisible(editor.m_hWnd); });
        return editor.RunModal(true);
    }

    // The columns go in as title, pubdate, hits, which is not the order of their names, so the
    // tests can see that the stored fields are sorted.
    void FillNews(Editor& editor, const std::wstring& name = L"News")
    {
        editor.GetEdit(Editor::kNameId)->SetText(name, true);
        editor.GetEdit(Editor::kAliasId)->SetText(L"新闻", true);
        AddColumn(editor, {L"title", 1, L"50"});
        AddColumn(editor, {L"pubdate", 2, L"0"});
        AddColumn(editor, {L"hits", 0, L"0"});
    }

    // Lists the table's columns as "name type", sorted by name so that their physical order does
    // not matter. No value, as for a table that does not exist, becomes an empty string.
    std::string Columns(const std::string& table)
    {
        return server_
            ->QueryValue(database_, "SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ' ', COLUMN_TYPE) ORDER BY COLUMN_NAME) "
                                    "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '" +
                                        table + "'")
            .value_or("");
    }

    // The server's running total of ALTER TABLE statements over all databases, so only the
    // difference between two readings says something.
    long AlterCount()
    {
        return std::stol(server_->QueryValue(L"", "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                                                  "WHERE VARIABLE_NAME = 'COM_ALTER_TABLE'")
                             .value());
    }

    tavrotest::MariaDbServer* server_ = nullptr;
    std::wstring database_;
    os::TestHarness harness{{1600, 900}};
    std::unique_ptr<tavrotest::PageProject> project_;
    bool stillOpen_ = false;
};

TEST_F(DataSourceEditorTest, ANewDataSourceIsCreatedOnTheServerThenStoredAndLogged)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(2);
        EXPECT_EQ(Run(L"",
                      [&](Editor& e) {
                          FillNews(e);
                          harness.Pump();
                          EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "data-source-editor", {8, 400}));
                      }),
                  os::IDOK);
        EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>{L"确定要新建数据源？"});
        // The id column was not entered in the editor; creating the table adds it.
        EXPECT_EQ(Columns("news"), "hits int(11),id int(11),pubdate datetime,title varchar(50)");
        // "News" was typed, but both the key and the stored name are in lower case.
        ASSERT_EQ(Project().GetTables().count(L"news"), 1u);
        const CDataTableInfo& news = Project().GetTables().at(L"news");
        EXPECT_EQ(news.name, L"news");
        EXPECT_EQ(news.alias, L"新闻");
        EXPECT_TRUE(std::regex_match(os::ToUtf8(news.guid), std::regex("[0-9a-fA-F]{32}")));
        // Three fields, because id exists on the server but not in the project's list. They are in
        // name order, so hits comes first although it was added last.
        ASSERT_EQ(news.fields.size(), 3u);
        EXPECT_EQ(news.fields[0].name, L"hits");
        // The hashed text is the guid, a prefix, then the fields in name order. Each part starts
        // with the name and type and ends with the length: title, type 1 and length 50, gives
        // "title1150".
        EXPECT_EQ(news.signature,
                  Md5OfText(news.guid + L"11" + L"hits010" + L"pubdate210" + L"title1150"));
        EXPECT_NE(Log().find(L"CREATE TABLE"), std::wstring::npos);

        // Read into a fresh model from the project file, which proves that the new source was
        // written and not merely held in memory.
        CProjectModel readBack;
        readBack.projectFilePath = Project().projectFilePath;
        ASSERT_TRUE(CProjectLoader().ReadProject(readBack, Project().folder));
        EXPECT_EQ(readBack.GetTables(), Project().GetTables());

        // A name taken in any letter case.
        EXPECT_EQ(Run(L"", [&](Editor& e) { FillNews(e, L"NEWS"); }), os::IDCANCEL);
        EXPECT_TRUE(stillOpen_);
        // The message shows the lower-cased name, so "NEWS" was normalised before it was compared.
        EXPECT_EQ(prompts_.Texts().back(), L"数据源名称\"news\"已经存在，请更换！");
    });
}

TEST_F(DataSourceEditorTest, EditingChangesTheColumnsOnTheServerAndKeepsTheOwners)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(2);
        ASSERT_EQ(Run(L"", [&](Editor& e) { FillNews(e); }), os::IDOK);
        CDataTableInfo& news = Project().GetTables().at(L"news");
        // Set by hand, since the editor has no part in them here; the checks after the save show
        // that they survive it.
        news.origin = 3;
        news.users = {L"x"};
        // A copy, because the edit below saves over the record that news refers to.
        const std::wstring guid = news.guid;

        // Nothing changed: no question, no ALTER.
        const std::size_t asked = prompts_.Texts().size();
        const long alters = AlterCount();
        // Opened as the data-source list opens it.
        harness.WhenIdle(
            [&] {
                auto* editor = dynamic_cast<Editor*>(os::CWnd::FromHandlePermanent(harness.Active()));
                ASSERT_NE(editor, nullptr);
                EXPECT_FALSE(editor->GetEdit(Editor::kNameId)->IsEnabled());
                harness.Advance(kApartMs);
                harness.Click(editor->m_hWnd, Centre(editor->OkRect()));
            },
            [&] { return dynamic_cast<Editor*>(os::CWnd::FromHandlePermanent(harness.Active())) != nullptr; });
        // OK on an unchanged source closes the editor but reports IDCANCEL, so the caller treats
        // it as nothing done.
        EXPECT_EQ(EditDataSource(L"news"), os::IDCANCEL);
        EXPECT_EQ(prompts_.Texts().size(), asked);
        EXPECT_EQ(AlterCount(), alters + 0);

        const std::size_t logged = Log().size();
        EXPECT_EQ(Run(L"news",
                      [&](Editor& e) {
                          AddColumn(e, {L"summary", 1, L"200"});
                          DeleteColumn(e, L"hits");
                      }),
                  os::IDOK);
        EXPECT_EQ(prompts_.Texts().back(), L"确定要保存据源？");
        // One save both adds summary and drops hits, while id and the untouched columns stay as
        // they were.
        EXPECT_EQ(Columns("news"), "id int(11),pubdate datetime,summary varchar(200),title varchar(50)");
        EXPECT_GT(Log().size(), logged);
        const CDataTableInfo& saved = Project().GetTables().at(L"news");
        EXPECT_EQ(saved.guid, guid);
        EXPECT_EQ(saved.origin, 3);
        EXPECT_EQ(saved.users, std::set<std::wstring>{L"x"});
        ASSERT_EQ(saved.fields.size(), 3u);
        // In name order the fields are pubdate, summary, title, so the added one is at index 1.
        EXPECT_EQ(saved.fields[1].name, L"summary");
        EXPECT_EQ(saved.signature, ComputeSign(saved));
    });
}

TEST_F(DataSourceEditorTest, ARefusedCreateLeavesTheProjectItsFileAndTheLogAsTheyWere)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(2);
        // The table is made behind the project's back: the editor's own name check passes and the
        // refusal has to come from the server's CREATE TABLE.
        server_->Execute(database_, "CREATE TABLE news (id INT)");
        const std::string fileBefore = FileText(ProjectFile());
        const std::wstring logBefore = Log();
        EXPECT_EQ(Run(L"", [&](Editor& e) { FillNews(e); }), os::IDCANCEL);
        EXPECT_TRUE(stillOpen_);
        // The last prompt is no longer the question, so an error followed it, and it names the
        // table.
        EXPECT_NE(prompts_.Texts().back(), L"确定要新建数据源？");
        EXPECT_NE(prompts_.Texts().back().find(L"news"), std::wstring::npos) << os::ToUtf8(prompts_.Texts().back());
        EXPECT_TRUE(Project().GetTables().empty());
        EXPECT_EQ(FileText(ProjectFile()), fileBefore);
        EXPECT_EQ(Log(), logBefore);

        // An ASP.NET project's SQL Server is not reachable from here.
        Project().kind = 1;
        // Another name than "news", so the refusal cannot come from the table that already exists.
        EXPECT_EQ(Run(L"", [&](Editor& e) { FillNews(e, L"articles"); }), os::IDCANCEL);
        EXPECT_TRUE(stillOpen_);
        EXPECT_NE(prompts_.Texts().back(), L"确定要新建数据源？");
        EXPECT_TRUE(Project().GetTables().empty());
        EXPECT_EQ(Log(), logBefore);
    });
}

}
