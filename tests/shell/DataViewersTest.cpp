// The two viewers of a binding's sample rows over the running main window,
// refreshing from a "news" table on the tests' private MariaDB server: what
// they show, when the detail viewer stores fresh rows, and that the list
// viewer stores nothing.
#include "canvas/draw/CGridViewWnd.h"
#include "dynamic/BindingPreviewRows.h"
#include "editors/dynamic/CNDialogDataDBInfo.h"
#include "editors/dynamic/CNDialogDataDBList.h"
#include "editors/dynamic/IBindingOwner.h"
#include "canvas/CPageView.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/DataDialogHost.h"
#include "store/CProjectModel.h"
#include "support/MainWindowRun.h"
#include "support/MariaDbServer.h"
#include "support/ScreenPicture.h"
#include "uikit/controls/CUIImageTextButton.h"

#include <gtest/gtest.h>

namespace data_viewers_test {

// Shows the detail viewer over the binding and returns how it ended, os::IDOK or os::IDCANCEL.
// RunModal blocks until the viewer closes, so whatever should act on the open viewer has to be
// queued beforehand, as View does.
int ShowDetail(CDataSourceBinding& binding)
{
    CNDialogDataDBInfo dialog(&binding);
    return dialog.RunModal(true);
}

// The list viewer's counterpart of ShowDetail. It takes an owner and not the binding itself, which
// is why the tests wrap the binding in an ItemOwner.
int ShowList(IBindingOwner& owner)
{
    CNDialogDataDBList dialog(owner);
    return dialog.RunModal(true);
}

// Milliseconds the harness clock moves on before each click. That is more than the usual
// double-click time of 500 ms, so two presses in a row count as two single clicks.
constexpr std::uint64_t kApartMs = 1000;

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

using Grid = std::vector<std::vector<std::wstring>>;

// Copies the texts out of the grid, one vector per row. The copy stays valid after a refresh
// replaces the rows and after the dialog is gone, so a step can take it and the test can compare
// it once the viewer has closed.
Grid Cells(CGridViewWnd& grid)
{
    Grid cells;
    for (const CGridViewWnd::TR& row : *grid.GetRows()) {
        // The reference is used only until the next row is added, because growing the outer vector
        // may move its elements.
        std::vector<std::wstring>& texts = cells.emplace_back();
        for (const GridCell& cell : row.cells)
            texts.push_back(cell.text);
    }
    return cells;
}

// Hands out a pointer to its own member, so the object must stay in place while a viewer runs over
// it.
struct ItemOwner : IBindingOwner {
    CDataSourceBinding* GetBinding() override { return &binding; }
    CDataSourceBinding binding;
};

// Gives each test a database of its own with a filled "news" table. Inside RunMainWindow a test
// calls MakeProject, builds a binding with NewsBinding and then drives a viewer through View and
// Refresh.
class DataViewersTest : public tavrotest::MainWindowFixture {
protected:
    void SetUp() override
    {
        server_ = tavrotest::MariaDbServer::Shared();
        // GTEST_SKIP returns from SetUp and the test body does not run, so the code after it may
        // use server_ without a check.
        if (!server_)
            GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
        database_ = server_->NewDatabase();
        server_->Execute(database_, "CREATE TABLE news (id INT AUTO_INCREMENT PRIMARY KEY, title VARCHAR(400), "
                                    "body LONGTEXT) DEFAULT CHARSET=utf8mb4");
        // The first row gets id 1, which the tests later update. Its markup shows how tags become
        // text. The second title has 201 characters, one more than the list viewer shows, and its
        // body holds a line break.
        server_->Execute(database_, "INSERT INTO news (title, body) VALUES ('first', '<p>a</p><p>b</p>'), "
                                    "(REPEAT('x', 201), 'two\\nlines')");
    }

    // Needs the database from SetUp, as the project's connection points at it. The table
    // description names only title and body; the id column is left out.
    void MakeProject(const std::vector<std::wstring>& pages = {})
    {
        project_ = std::make_unique<tavrotest::PageProject>(pages);
        project_->Model().kind = 2;
        project_->Model().connection = {server_->Server(), server_->User(), server_->Password(), database_};
        CDataTableInfo& news = project_->Model().GetTables()[L"news"];
        news.name = L"news";
        news.fields = {{.name = L"title", .type = 1, .length = 400}, {.name = L"body", .type = 7}};
    }

    // The tests pair mode 1 with the detail viewer and mode 0 with the list viewer. A row limit of
    // 1 fetches a single row, while 0 sets no limit: the list test gets both rows with it.
    static CDataSourceBinding NewsBinding(int mode, int rowLimit)
    {
        CDataSourceBinding binding;
        binding.mode = mode;
        binding.script.tableName = L"news";
        binding.script.columns = {L"title", L"body"};
        binding.script.rowLimit = rowLimit;
        binding.script.queryType = 3;
        return binding;
    }

    // Runs the viewer that the call opens; the step, then OK.
    template <class Viewer>
    int View(const std::function<int()>& open, const std::function<void(Viewer&)>& step)
    {
        // The step is queued before open() is called, because open() does not return until the
        // viewer has closed. The second lambda holds the step back until the active window is a
        // Viewer.
        harness.WhenIdle(
            [&] {
                auto* viewer = dynamic_cast<Viewer*>(os::CWnd::FromHandlePermanent(harness.Active()));
                // ASSERT_NE needs a function that returns void. It can stand in this lambda but
                // not in View itself, which returns the dialog's result.
                ASSERT_NE(viewer, nullptr);
                harness.Pump();
                step(*viewer);
                // The clock moves on here too, since the step may have clicked just before.
                harness.Advance(kApartMs);
                harness.Click(viewer->m_hWnd, Centre(viewer->OkRect()));
            },
            [&] { return dynamic_cast<Viewer*>(os::CWnd::FromHandlePermanent(harness.Active())) != nullptr; });
        return open();
    }

    // Presses the viewer's refresh button and handles the waiting messages, so the grid can be
    // read as soon as this returns.
    template <class Viewer>
    void Refresh(Viewer& viewer)
    {
        harness.Advance(kApartMs);
        harness.Click(viewer.GetRefreshButton()->m_hWnd);
        harness.Pump();
    }

    // Points at the shared server; the fixture neither creates nor deletes it.
    tavrotest::MariaDbServer* server_ = nullptr;
    std::wstring database_;
    os::TestHarness harness{{1600, 900}};
    // Declared after the harness and so destroyed before it.
    std::unique_ptr<tavrotest::PageProject> project_;
};

// Opens the viewer three times over one binding: without rows, with rows equal to the server's,
// and after a change on the server. Only the last ends with IDOK and replaces the sample rows.
TEST_F(DataViewersTest, TheDetailViewerStoresRefreshedRowsOnlyWhenTheyChanged)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        CDataSourceBinding binding = NewsBinding(1, 1);
        Grid empty, unchanged, refreshed;
        // Without sample rows: one empty row per column; OK stores nothing.
        EXPECT_EQ(View<CNDialogDataDBInfo>([&] { return ShowDetail(binding); },
                                           [&](CNDialogDataDBInfo& v) { empty = Cells(v.GetGrid()); }),
                  os::IDCANCEL);
        EXPECT_EQ(empty, (Grid{{L"title", L""}, {L"body", L""}}));
        EXPECT_TRUE(binding.sampleRows.empty());

        // An empty text means success; the binding now holds row 1 as it stands on the server.
        ASSERT_EQ(RequeryPreviewRows(binding.script, binding), L"");
        EXPECT_EQ(View<CNDialogDataDBInfo>([&] { return ShowDetail(binding); },
                                           [&](CNDialogDataDBInfo& v) {
                                               Refresh(v);
                                               unchanged = Cells(v.GetGrid());
                                           }),
                  os::IDCANCEL);
        // Each closing paragraph tag ends a line, so '<p>a</p><p>b</p>' becomes "a\r\nb\r\n". With
        // sample rows present body comes before title, whereas the empty grid above follows the
        // order of the script's columns.
        EXPECT_EQ(unchanged, (Grid{{L"body", L"a\r\nb\r\n"}, {L"title", L"first"}}));

        server_->Execute(database_, "UPDATE news SET title = 'changed' WHERE id = 1");
        EXPECT_EQ(View<CNDialogDataDBInfo>([&] { return ShowDetail(binding); },
                                           [&](CNDialogDataDBInfo& v) {
                                               Refresh(v);
                                               refreshed = Cells(v.GetGrid());
                                           }),
                  os::IDOK);
        // Index 1 is title, as body comes first.
        EXPECT_EQ(refreshed[1], (std::vector<std::wstring>{L"title", L"changed"}));
        ASSERT_EQ(binding.sampleRows.size(), 1u);
        EXPECT_EQ(binding.sampleRows[0].at(L"title"), L"changed");
        EXPECT_TRUE(prompts_.Texts().empty());
    });
}

// The sample row is set by hand and the script names a table the server does not have, so the
// refresh fails. The grid stays, OK ends with IDCANCEL, and the one prompt names the table.
TEST_F(DataViewersTest, AFailingRefreshIsShownAndKeepsTheGrid)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        CDataSourceBinding binding = NewsBinding(1, 1);
        binding.sampleRows = {{{L"title", L"kept"}}};
        binding.script.tableName = L"gone";
        Grid before, after;
        EXPECT_EQ(View<CNDialogDataDBInfo>([&] { return ShowDetail(binding); },
                                           [&](CNDialogDataDBInfo& v) {
                                               before = Cells(v.GetGrid());
                                               Refresh(v);
                                               after = Cells(v.GetGrid());
                                           }),
                  os::IDCANCEL);
        EXPECT_EQ(after, before);
        // Only title has a sample value, so body gets no row although the script lists it.
        EXPECT_EQ(after, (Grid{{L"title", L"kept"}}));
        ASSERT_EQ(prompts_.Texts().size(), 1u);
        EXPECT_NE(prompts_.Texts()[0].find(L"gone"), std::wstring::npos);
    });
}

// The server changes after the sample rows were fetched, so the grid shows the old title first and
// the new one after the refresh. The binding must still equal the copy taken before.
TEST_F(DataViewersTest, TheListViewerShowsClippedRowsAndStoresNothing)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        ItemOwner item;
        item.binding = NewsBinding(0, 0);
        ASSERT_EQ(RequeryPreviewRows(item.binding.script, item.binding), L"");
        const auto stored = item.binding.sampleRows;
        server_->Execute(database_, "UPDATE news SET title = 'changed' WHERE id = 1");
        std::vector<std::wstring> columns;
        Grid shown, refreshed;
        // The list viewer ends with IDOK even though it stores nothing, so its result does not
        // tell whether rows changed.
        EXPECT_EQ(View<CNDialogDataDBList>([&] { return ShowList(item); },
                                           [&](CNDialogDataDBList& v) {
                                               for (const GridCell& column : v.GetGrid().Columns())
                                                   columns.push_back(column.text);
                                               shown = Cells(v.GetGrid());
                                               Refresh(v);
                                               refreshed = Cells(v.GetGrid());
                                           }),
                  os::IDOK);
        EXPECT_EQ(columns, (std::vector<std::wstring>{L"title", L"body"}));
        // The list puts each value on one line: the paragraphs join to "ab" and the line break in
        // "two\nlines" is dropped. The title of 201 characters is cut to 200 and gets "...".
        EXPECT_EQ(shown, (Grid{{L"first", L"ab"}, {std::wstring(200, L'x') + L"...", L"twolines"}}));
        EXPECT_EQ(refreshed[0][0], L"changed");
        EXPECT_EQ(item.binding.sampleRows, stored);
    });
}

// Title is mapped to onclick and body to onblur, but the open page has only onclick. So title
// appears as "title[onclick]" and body stays plain.
TEST_F(DataViewersTest, AColumnCarryingOneOfThePagesEventsIsMarkedWithIt)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        MakeProject({L"page.qel"});
        window.ShowProjectPanels();
        auto page = std::make_unique<CPageData>();
        page->filePath = project_->PagePath(L"page.qel");
        page->name = L"page.qel";
        window.GetMainView().OpenDocument(std::move(page), false);
        // Lets the opened document settle before the current view is asked for.
        harness.Pump();
        CPageView* view = TheApp().GetCurrentView();
        ASSERT_NE(view, nullptr);
        // An entry with an empty value is enough for the mark; the key is what counts.
        view->GetDocument().GetPageData()->jsEvents[L"onclick"] = {};
        CDataSourceBinding binding = NewsBinding(1, 1);
        binding.sampleRows = {{{L"title", L"first"}, {L"body", L"b"}}};
        binding.valueMap = {{L"title", L"onclick"}, {L"body", L"onblur"}};
        Grid shown;
        EXPECT_EQ(View<CNDialogDataDBInfo>([&] { return ShowDetail(binding); },
                                           [&](CNDialogDataDBInfo& v) { shown = Cells(v.GetGrid()); }),
                  os::IDCANCEL);
        EXPECT_EQ(shown, (Grid{{L"body", L"b"}, {L"title[onclick]", L"first"}}));
    });
}

// Text drawn by the same fonts; a few pixels of anti-aliasing may differ.
const tavrotest::PictureTolerance kViewerTolerance{16, 50};

// Both viewers over rows whose names hold Chinese, quotes and markup: the
// grid paints its header and rows (the picture after the refresh against
// its golden), a row added on the server shows after
// 刷新数据(R), and a broken query shows the server's message.
TEST_F(DataViewersTest, BothViewersPaintTheRowsTheServerGives)
{
    // Removes the rows from SetUp so that the pictures hold only this test's rows.
    server_->Execute(database_, "DELETE FROM news");
    server_->Execute(database_, "INSERT INTO news (title, body) VALUES ('新闻 \\'引\\' \"q\"', '<b>粗</b>')");
    struct Case {
        const char* viewer;
        int mode;
    };
    const Case cases[] = {{"数据源列表", 0}, {"数据详情", 1}};
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        // Both bindings hold the one row; then a second row comes on the server.
        std::vector<ItemOwner> items(std::size(cases));
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].binding = NewsBinding(cases[i].mode, 0);
            ASSERT_EQ(RequeryPreviewRows(items[i].binding.script, items[i].binding), L"");
        }
        // Comes after both bindings were filled, so they hold one row while the server has two.
        server_->Execute(database_, "INSERT INTO news (title, body) VALUES ('second', 'b')");
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Case& c = cases[i];
            ItemOwner& item = items[i];
            SCOPED_TRACE(c.viewer);
            Grid shown;
            Grid refreshed;
            // The generic lambda serves both viewer types. It may capture by reference because
            // View returns only after the viewer has closed.
            const auto step = [&](auto& viewer) {
                harness.Pump();
                shown = Cells(viewer.GetGrid());
                Refresh(viewer);
                refreshed = Cells(viewer.GetGrid());
                harness.Pump();
                // Limits the comparison to the viewer's own window; the main window behind it does
                // not matter.
                const os::RECT area = viewer.GetWindowRect();
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", std::string("viewer-mode-") + std::to_string(c.mode),
                                                           kViewerTolerance, area));
            };
            if (c.mode == 0)
                View<CNDialogDataDBList>([&] { return ShowList(item); }, step);
            else
                View<CNDialogDataDBInfo>([&] { return ShowDetail(item.binding); }, step);
            if (c.mode == 0) {
                EXPECT_EQ(shown, (Grid{{L"新闻 '引' \"q\"", L"粗"}}));
                // Stops here if the second row did not arrive, as the next line reads index 1.
                ASSERT_EQ(refreshed.size(), 2u);
                EXPECT_EQ(refreshed[1][0], L"second");
            } else {
                EXPECT_EQ(shown, (Grid{{L"body", L"粗"}, {L"title", L"新闻 '引' \"q\""}}));
                // The detail viewer shows one record, a grid row per column, so the second row on
                // the server does not alter it.
                EXPECT_EQ(refreshed, shown);
            }
        }
    });
}

// The list viewer's side of the failing refresh: the row given by hand stays in the grid, in the
// order of the script's columns, and a single prompt names the table.
TEST_F(DataViewersTest, ABrokenQueryInTheListViewerShowsTheServersMessage)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject();
        ItemOwner item;
        item.binding = NewsBinding(0, 0);
        item.binding.sampleRows = {{{L"title", L"kept"}, {L"body", L"b"}}};
        item.binding.script.tableName = L"gone";
        Grid after;
        View<CNDialogDataDBList>([&] { return ShowList(item); }, [&](CNDialogDataDBList& v) {
            Refresh(v);
            after = Cells(v.GetGrid());
        });
        EXPECT_EQ(after, (Grid{{L"kept", L"b"}}));
        ASSERT_EQ(prompts_.Texts().size(), 1u);
        EXPECT_NE(prompts_.Texts()[0].find(L"gone"), std::wstring::npos);
    });
}

}
