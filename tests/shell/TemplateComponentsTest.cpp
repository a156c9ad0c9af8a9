// The template component list as a user works it over the main window:
// importing packages into the store (and refusing hostile ones), loading a
// component into a PHP project with its own database, sharing data sources
// between components, renaming clashing events and classes, unloading and
// deleting; the command strip's "模板组件(M)" and the list's picture.
// The packages that load are written by the product's exporter from a
// first project; the test's own packages are the hostile ones and those of
// the picture.
#include "ActiveDialog.h"
#include "DialogProbe.h"
#include "PlacedBox.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/CGridViewWnd.h"
#include "dynamic/CScriptEventPackage.h"
#include "editors/dynamic/CExportTemplate.h"
#include "editors/dynamic/CNDialogPlugins.h"
#include "editors/dynamic/EventDialogServices.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ScriptEventRecord.h"
#include "model/helpers/TextHelpers.h"
#include "packwell/CZipUtils.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "shell/CHubPanel.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"
#include "shell/CUIToolBar.h"
#include "store/CConfigStore.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/PluginList.h"
#include "support/ExternalTools.h"
#include "support/MainWindowRun.h"
#include "support/MariaDbServer.h"
#include "support/NewsTable.h"
#include "support/PackageFixtures.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedChooser.h"
#include "support/SmallDisk.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace template_components_test {

// Harness time let pass before a click, so that successive clicks lie a full second apart, longer
// than the usual double-click time, and are taken as single clicks.
constexpr std::uint64_t kApartMs = 1000;
// Project kinds as CProjectModel::kind stores them. A component carries the kind of the project it
// was exported from, and loading it into a project of another kind is refused.
constexpr int kPhp = 2;
constexpr int kAspNet = 1;
// Text drawn by the font back-end may differ by a few pixels at edges.
constexpr tavrotest::PictureTolerance kTolerance{8, 400};
// An id is 32 hexadecimal digits. It serves as page guid, as folder name in the store, as the root
// folder inside a package and as a file name, so the two must differ for both components to sit
// side by side.
const std::wstring kFirstId = L"0123456789abcdef0123456789abcdef";
const std::wstring kSecondId = L"fedcba9876543210fedcba9876543210";

using P = CNDialogPlugins;
using Names = std::vector<std::wstring>;

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The file is opened in binary mode so that the bytes compare unchanged. A file that cannot be
// opened gives an empty string, the same as an empty file, so callers that care check for
// existence first.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below the folder with its bytes, relative names.
std::map<std::string, std::string> Snapshot(const fs::path& folder, const fs::path& skip = {})
{
    std::map<std::string, std::string> files;
    // A folder that does not exist yields an empty map, where the directory iterator would throw.
    // It therefore compares equal to a folder without files.
    if (!fs::exists(folder))
        return files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        // Skipping a folder also has to stop the descent into it; without that call its files
        // would still be visited. The comparison is on the path as written, so the skipped path
        // must be built from the same root as the folder.
        if (!skip.empty() && it->path() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        // Only regular files are recorded, so an empty directory left behind does not show in a
        // comparison of two snapshots. Where that matters it needs a check of its own.
        if (it->is_regular_file())
            files[fs::relative(it->path(), folder).string()] = Read(it->path());
    }
    return files;
}

struct HubListener : CHubPanel {
    int OnHubAction(HubAction action, void* argument) override
    {
        // The text is copied at once, so the record does not depend on how long the sender keeps
        // its argument. The cast holds for actions whose argument is a wide string, such as
        // AddPlugin with the component's id.
        told.emplace_back(action, *static_cast<std::wstring*>(argument));
        return 1;
    }
    os::HWND HubWindow() const override { return nullptr; }
    std::vector<std::pair<HubAction, std::wstring>> told;
};

// What a first project holds for the component it exports.
struct FirstProject {
    // Becomes the guid of the exported template page and so the name of the package file,
    // "<id>.exmqel".
    std::wstring id;
    std::wstring title;
    ServerEventRecord event;
    // Left out by the PHP components; the ASP component names its kind as the fourth value, which
    // makes its package the wrong one for a PHP project.
    int kind = kPhp;
};

// Fixture for working the component list in a running main window. A test first writes its
// packages into work_, then makes the project that receives them, then runs the dialog through
// Run. project_ holds one project at a time, and server_ stays null in tests that do not ask for
// the database.
class TemplateComponentsTest : public tavrotest::MainWindowFixture {
protected:
    // Exported packages carry this author, which the list's details show later. The configuration
    // belongs to the application object and outlives the test, so the destructor clears the name
    // again for the tests that follow.
    TemplateComponentsTest() { TheApp().GetConfig().authorName = L"作者"; }
    ~TemplateComponentsTest() override { TheApp().GetConfig().authorName.clear(); }

    // RunModal does not return until the dialog closes, so the work is queued beforehand and
    // starts once the dialog has a window and is visible. After the step a click on OK ends the
    // modal loop. The step must therefore leave the dialog open and usable.
    void Run(tavrotest::DialogProbe<P>& dialog, const std::function<void(P&)>& step)
    {
        harness.WhenIdle(
            [&] {
                step(dialog);
                harness.Advance(kApartMs);
                harness.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
            },
            [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        dialog.RunModal(true);
    }
    void RightClick(P& dialog, int row)
    {
        CGridViewWnd& grid = dialog.Grid();
        // Five pixels below the upper edge of the row. With a header of 30 and rows of 24 pixels,
        // row 2 gives 30 + 48 + 5 = 83. A row of -1, RowOf's answer for an unknown title, would
        // miss the rows, so the title has to be in the list.
        const int y = int(grid.GetHeaderHeight()) + grid.GetRowHeight() * row + 5;
        harness.Advance(kApartMs);
        harness.Click(grid.m_hWnd, os::POINT{60, y}, os::MouseButton::Right);
        // The second click, in the corner of the dialog, dismisses the menu that the right click
        // brings up. The row stays selected, and the command or query sent next applies to it.
        harness.ClickAt(harness.ScreenPoint(dialog.m_hWnd, os::POINT{5, 5}));
    }
    // The command goes straight to the dialog as the menu owner, without picking the item from the
    // open menu. SendMessage returns after the handler has run, so the effect can be checked on
    // the next line.
    void Command(P& dialog, int id) { os::SendMessage(dialog.m_hWnd, CUIMenuOwner::kExecuteMessage, id, 0); }
    // Asks the dialog the way a menu does before it is shown. The answer depends on the selected
    // row, so RightClick has to come first.
    bool Enabled(P& dialog, int id)
    {
        CUIMenuItemState state;
        os::SendMessage(dialog.m_hWnd, CUIMenuOwner::kQueryMessage, id, os::LPARAM(&state));
        return state.enabled != 0;
    }
    // The import button with the chooser answering the package.
    void Import(P& dialog, const fs::path& package)
    {
        // The scripted answer must be in place before the button is clicked and must last until
        // the import is through; it goes away with the end of this method. The package's path is
        // handed over as UTF-16.
        tavrotest::ScriptedChooser chooser;
        chooser.Choose(os::FromUtf8(package.string()));
        harness.Advance(kApartMs);
        harness.Click(dialog.ImportButton()->m_hWnd);
    }
    // Row of the component, by its title.
    int RowOf(P& dialog, const std::wstring& title)
    {
        // The title is in the first cell. The first match wins, so components that are to be told
        // apart need different titles; -1 means that no row has the title.
        const auto& rows = *dialog.Grid().GetRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].cells.at(0).text == title)
                return int(i);
        return -1;
    }
    std::wstring State(P& dialog, const std::wstring& title)
    {
        // An unknown title gives an empty text, which equals neither 未载入 nor 已载入, so a missing row
        // fails the expectation instead of reading past the list.
        const int row = RowOf(dialog, title);
        return row < 0 ? L"" : dialog.Grid().GetRows()->at(size_t(row)).cells.at(1).text;
    }
    void Load(P& dialog, const std::wstring& title)
    {
        // The row is looked up by title each time because its number may change as components are
        // imported. The question asked before loading can be read from Said() afterwards.
        RightClick(dialog, RowOf(dialog, title));
        Command(dialog, P::kLoad);
    }
    void Unload(P& dialog, const std::wstring& title)
    {
        RightClick(dialog, RowOf(dialog, title));
        Command(dialog, P::kUnload);
    }

    void MakeProject(int kind, const std::wstring& database = L"")
    {
        // Starts with no pages, so whatever component pages the project holds later came from
        // loading.
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        Project().kind = kind;
        // The connection is set when there is both a server and a database name. Tests without the
        // database leave it as the project has it and check files and the model alone.
        if (server_ && !database.empty())
            Project().connection = {server_->Server(), server_->User(), server_->Password(), database};
    }
    // Gives the count as text, "1" when the table exists and "0" when it does not. A query without
    // a value gives an empty text, which matches neither, so a failed query cannot pass for a
    // missing table.
    std::string TableCount(const std::wstring& database, const std::string& table)
    {
        return server_
            ->QueryValue(database, "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() "
                                   "AND table_name = '" + table + "'")
            .value_or("");
    }
    // A component with a page of that id referencing the event and
    // bringing it with the news data source.
    tavrotest::ComponentFixture Component(const std::wstring& id, const std::wstring& title,
                                          const ServerEventRecord& event)
    {
        tavrotest::ComponentFixture fixture;
        fixture.id = id;
        fixture.name = L"news.tqel";
        fixture.title = title;
        // The page files of all components are named news.tqel, so the folder is named after the
        // id; otherwise the second component's page would overwrite the first one's.
        fs::create_directories(Work() / ("page-" + os::ToUtf8(id)));
        fixture.page = Work() / ("page-" + os::ToUtf8(id)) / "news.tqel";
        tavrotest::WriteComponentPage(fixture.page, id, event.name);
        fixture.sources = {{L"news", tavrotest::NewsSource()}};
        fixture.events = {{event.name, event}};
        // The class name is put together from the id, and the body names the event's class, so the
        // code and the event in the package refer to each other. A component whose event has the
        // class News thus calls News.
        fixture.code = "<?php\nclass PluginsNews_" + os::ToUtf8(id) +
                       "TemplatePage {\n  function Load() { return BLLEvents." + os::ToUtf8(event.className) +
                       "::Run(); }\n}\n";
        fixture.files = {{"images/logo.png", tavrotest::PngBytes(8, 8, 0xFF00FF00)}, {"scripts/a.js", "go();"}};
        return fixture;
    }
    fs::path Package(const tavrotest::ComponentFixture& fixture)
    {
        // The file name follows from the component, so packages with the same id would replace one
        // another. Callers that make several of them rename each before writing the next.
        return tavrotest::WriteComponentPackage(Work(), fixture);
    }
    // A first project with the news source, the event and the site files,
    // and its template page "news.tqel" of the first project's id: a list
    // "b1" bound to news with a sample row and calling the event, inside
    // one box "e1" bound and calling the same way. The canvas saves it
    // (preview and the server code at the writer's path), the exporter
    // registers and exports it; the package is kept in the work folder
    // before the first project goes.
    fs::path ExportComponent(CTAVROSoftDlg& window, const FirstProject& first)
    {
        // The previous project is let go before the new one is built; a plain assignment would
        // build the new one while the old one still exists.
        project_.reset();
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{L"news.tqel"});
        CProjectModel& project = Project();
        project.kind = first.kind;
        // The first project gets a database of its own, so the news table in the receiving
        // project's database can come from nothing but the load under test.
        if (server_)
            project.connection = {server_->Server(), server_->User(), server_->Password(), server_->NewDatabase()};
        project.GetTables()[L"news"] = tavrotest::NewsSource();
        project.SetServerEvent(first.event.name, first.event);
        // The files have to be in the site folder before the export, which packs them from there.
        // Site() names "HTML" when neither spelling exists yet, so this also works on a fresh
        // project.
        fs::create_directories(Site() / "images");
        fs::create_directories(Site() / "scripts");
        std::ofstream(Site() / "images" / "logo.png", std::ios::binary) << tavrotest::PngBytes(8, 8, 0xFF00FF00);
        std::ofstream(Site() / "scripts" / "a.js", std::ios::binary) << "go();";
        window.ShowProjectPanels();
        auto opened = std::make_unique<CPageData>();
        opened->filePath = project_->PagePath(L"news.tqel");
        window.GetMainView().OpenDocument(std::move(opened), false);
        harness.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        CPageData& page = view.GetPageData();
        page.name = L"news.tqel";
        page.pageType = PageType::Template;
        // The given id replaces the page's own guid before saving, so that the saved page, the
        // generated code and the package all carry an id the test knows.
        page.guid = first.id;
        page.title = first.title;
        CDataSourceBinding list;
        list.guid = L"b1";
        list.mode = BindingMode::List;
        list.script.tableName = L"news";
        list.script.tableId = tavrotest::kNewsTableGuid;
        list.script.columns = {L"title"};
        // A sample row is put in on purpose: the project that loads the component must end up with
        // the binding but without this row.
        list.sampleRows = {{{L"title", L"甲"}}};
        page.dataLists = {list};
        // The page refers to the event here and the box does so in its own list, under different
        // row ids. A rename of the event during loading has to reach both places.
        page.eventProperties1 = {{L"r1", first.event.name, first.event.name, {}}};
        CElemeBaseAttrModel* box = tavrotest::PlaceBox(
            view, {.elementId = L"e1", .left = 0, .top = 0, .width = 160, .height = 60, .rowId = L"row1", .htmlId = L"news"});
        // The box receives a copy of the list binding, including its guid "b1". In the receiving
        // project it is nevertheless filed under the element id, as PLUGINSe1, while the page's
        // list is filed under the page guid and "b1".
        box->dataBinding = std::make_unique<CDataSourceBinding>(list);
        box->eventProperties = {{L"r2", first.event.name, first.event.name, {}}};
        // Saving comes before the export because it writes the preview and the server code that go
        // into the package.
        EXPECT_TRUE(view.GetWorkView()->SavePage());

        CExportTemplate component(&view);
        // A number that float holds exactly; the list later shows it with three decimals, as
        // 1.500.
        component.SetVersion(1.5f);
        component.SetDescription(L"新闻列表");
        // One path uses a slash and the other a backslash, so both separators are exercised. Both
        // files are expected in the site after loading.
        component.SetFiles({L"images/logo.png", L"scripts\\a.js"});
        CPageLoader loader(&view);
        // The page must be registered as a template before it is exported. If the export fails,
        // the message below adds the last prompt, provided there was one.
        component.RegisterTemplate(loader);
        EXPECT_TRUE(component.ExportPackage()) << (Said().empty() ? std::string() : os::ToUtf8(Said().back()));
        // The exporter writes into the project's own folder, which does not survive the project.
        // The copy in the work folder is what the tests import.
        const fs::path kept = Work() / (os::ToUtf8(first.id) + ".exmqel");
        fs::copy_file(Folder() / "Export" / (os::ToUtf8(first.id) + ".exmqel"), kept,
                      fs::copy_options::overwrite_existing);
        // The document is closed while its project still exists, so no open view is left pointing
        // at a model that is gone.
        window.GetMainView().CloseAllDocuments();
        project_.reset();
        return kept;
    }

    // The component's server code where the PHP writer keeps it.
    fs::path InstalledCode(const std::wstring& id)
    {
        // The code writer spells the id in capitals, so a path with the id as given would not be
        // found where file names are case-sensitive. For kSecondId the name starts with
        // PluginsNews_FEDCBA98 and ends in TemplatePage.php.
        std::wstring upper = id;
        for (wchar_t& c : upper)
            c = wchar_t(towupper(c));
        return Site() / "AppCode" / "Pages" / ("PluginsNews_" + os::ToUtf8(upper) + "TemplatePage.php");
    }
    CProjectModel& Project() { return project_->Model(); }
    fs::path Folder() { return fs::path(os::ToUtf8(Project().folder)); }
    // The site folder as the program made it (names are matched without
    // regard to case).
    fs::path Site()
    {
        for (const char* name : {"HTML", "html"})
            if (fs::exists(Folder() / name))
                return Folder() / name;
        // With neither folder there yet, the capital spelling is returned, and the caller may
        // create it.
        return Folder() / "HTML";
    }
    fs::path Plugins() const { return data_.Path() / "plugins"; }
    fs::path Work() const { return work_.Path(); }
    // All prompt texts so far in the test, the latest last. Taking back() needs at least one
    // prompt, and an old prompt stays the last one when an action asks nothing.
    std::vector<std::wstring> Said() const { return prompts_.Texts(); }

    // Members are destroyed in reverse order: the project goes first, then the work folder, and
    // the harness last, so the project can still rely on the harness while it is taken down.
    os::TestHarness harness{{1600, 900}};
    tavrotest::TempDir work_;
    tavrotest::MariaDbServer* server_ = nullptr;
    std::unique_ptr<tavrotest::PageProject> project_;
};

TEST_F(TemplateComponentsTest, AComponentIsImportedAndLoadedWithItsPageCodeFoldersTableEventAndBindings)
{
    SITE_REQUIRE_TOOL("php");
    SITE_REQUIRE_MARIADB(server_);
    // A new database holds no news table yet, so the table counted at the end must have been
    // created by the load.
    const std::wstring database = server_->NewDatabase();
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        const fs::path package =
            ExportComponent(window, {kFirstId, L"新闻组件", tavrotest::PackagedEvent(L"getnews", L"News", 'a')});
        MakeProject(kPhp, database);
        HubListener pane;
        // Registered before the dialog opens so that the notice sent on loading is caught. It is
        // taken out again after the dialog, because the panel is a local of this callback.
        TheApp().SetHubPanel(HubPanel::TagModule, &pane);
        tavrotest::DialogProbe<P> dialog;
        Run(dialog, [&](P& d) {
            Import(d, package);
            // Importing puts the component into the store and the list, no more. The project is
            // not touched until Load, which is why the row still reads as not loaded.
            EXPECT_EQ(State(d, L"新闻组件"), L"未载入");
            RightClick(d, 0);
            // Load and delete belong to a component that is not loaded, unload to one that is. The
            // same queries after the load give the opposite answers for load and delete.
            EXPECT_TRUE(Enabled(d, P::kLoad));
            EXPECT_TRUE(Enabled(d, P::kDelete));
            EXPECT_FALSE(Enabled(d, P::kUnload));
            EXPECT_EQ(d.DetailText(0), L"作者：作者");
            EXPECT_EQ(d.DetailText(1), L"组件版本：1.500");
            EXPECT_EQ(d.DetailText(2), L"要求：PHP + MYSQL(5.0+)");
            EXPECT_TRUE(d.HasPreview());
            Load(d, L"新闻组件");
            EXPECT_EQ(Said().back(), L"确定要载入选择组件模板？");
            EXPECT_EQ(State(d, L"新闻组件"), L"已载入");
            RightClick(d, 0);
            EXPECT_FALSE(Enabled(d, P::kLoad)) << "a loaded component loads no second time";
            EXPECT_FALSE(Enabled(d, P::kDelete));
        });
        TheApp().SetHubPanel(HubPanel::TagModule, nullptr);

        // Stops here if the entry is missing, as at() on the next line would throw.
        ASSERT_EQ(ThePluginList().count(kFirstId), 1u);
        // The list keeps the path relative to the data folder and with backslashes, so it cannot
        // be used as it stands as a path on a system with slashes.
        EXPECT_EQ(ThePluginList().at(kFirstId).path, L"plugins\\" + kFirstId + L"\\news.tqel");
        EXPECT_TRUE(fs::exists(Plugins() / os::ToUtf8(kFirstId) / "news.tqel"));
        // Comparing the whole record also proves that the panel was told once and about nothing
        // else.
        EXPECT_EQ(pane.told, (std::vector<std::pair<HubAction, std::wstring>>{{HubAction::AddPlugin, kFirstId}}));
        CTemplateRecord* record = Project().FindPlugin(kFirstId);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->pageData->componentPage);

        const fs::path code = InstalledCode(kFirstId);
        ASSERT_TRUE(fs::exists(code));
        // The status starts at -1, so a tool that never reports cannot pass for success. The -l
        // switch makes PHP check the syntax without running the code.
        int status = -1;
        tavrotest::RunTool("php -l '" + code.string() + "'", &status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(fs::exists(Site() / "images" / "logo.png"));
        EXPECT_TRUE(fs::exists(Site() / "scripts" / "a.js"));

        EXPECT_EQ(TableCount(database, "news"), "1");
        const ServerEventRecord* event = Project().FindServerEvent(L"getnews");
        ASSERT_NE(event, nullptr);
        // Origin and users tell the component's event from one the project made itself. Unloading
        // goes by the users: an event or table stays as long as someone else is entered there.
        EXPECT_EQ(event->origin, EventOrigin::Component);
        EXPECT_EQ(event->users, std::set<std::wstring>{kFirstId});
        // The page id as the page holds it (the code writer spells it in
        // capitals).
        EXPECT_TRUE(IsSameTextNoCase(record->pageData->guid, kFirstId));
        // Two key forms, one for each binding: the page's list under PLUGINS, page guid and
        // binding guid, the box under PLUGINS and its element id. The guid is taken from the
        // loaded page, because its letters may have changed case.
        for (const std::wstring& key : {L"PLUGINS" + record->pageData->guid + L"b1", std::wstring(L"PLUGINSe1")}) {
            ASSERT_EQ(Project().dataLists.count(key), 1u) << os::ToUtf8(key);
            EXPECT_TRUE(Project().dataLists.at(key).sampleRows.empty());
            EXPECT_EQ(Project().dataLists.at(key).script.tableName, L"news");
        }
    });
}

TEST_F(TemplateComponentsTest, SharedSourcesRenamesKindsAndReimportsFollowTheOwners)
{
    SITE_REQUIRE_TOOL("php");
    SITE_REQUIRE_MARIADB(server_);
    const std::wstring database = server_->NewDatabase();
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        // The second component's event has the class News with the code of
        // the project's own News: the class is shared, not renamed.
        ServerEventRecord sameClass = tavrotest::PackagedEvent(L"shownews", L"News", 'e');
        // The added line makes this News differ from the News of the first component, so that one
        // clashes and must be renamed. The second component gets the very same script and can
        // share the class.
        sameClass.logicScript += L"// other code\n";
        ServerEventRecord sharedClass = tavrotest::PackagedEvent(L"listnews", L"News", 'b');
        sharedClass.logicScript = sameClass.logicScript;
        // The exports run one after another, each in a project that is gone when it ends. The
        // receiving project has to be made after the last of them, or the next export would throw
        // it away.
        const fs::path firstPackage =
            ExportComponent(window, {kFirstId, L"第一", tavrotest::PackagedEvent(L"getnews", L"News", 'a')});
        const fs::path secondPackage = ExportComponent(window, {kSecondId, L"第二", sharedClass});
        const fs::path aspPackage = ExportComponent(
            window, {L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", L"ASP", tavrotest::PackagedEvent(L"aspnews", L"Asp", 'c'), kAspNet});

        MakeProject(kPhp, database);
        // Already in the project: another event named getnews and another
        // class News.
        ServerEventRecord own = tavrotest::PackagedEvent(L"getnews", L"Own", 'f');
        Project().SetServerEvent(own.name, own);
        Project().SetServerEvent(sameClass.name, sameClass);

        tavrotest::DialogProbe<P> dialog;
        Run(dialog, [&](P& d) {
            Import(d, firstPackage);
            // The same package a second time asks whether to overwrite, and the list still has a
            // single row afterwards: a re-import replaces the entry.
            Import(d, firstPackage);
            EXPECT_EQ(Said().back(), L"组件已经存在确定要覆盖？");
            EXPECT_EQ(d.Grid().GetRowCount(), 1);
            Import(d, secondPackage);
            Import(d, aspPackage);
            // The ASP package can be imported into the store whatever the project's kind; the kind
            // is compared at loading, and the row stays not loaded.
            Load(d, L"ASP");
            EXPECT_EQ(Said().back(), L"当前项目的类型与选择的组件模板类型不一样，不能载入！");
            EXPECT_EQ(State(d, L"ASP"), L"未载入");

            // Loading order matters here. The first component meets the project's own getnews and
            // News and gives way on both; the second then finds News with its own code and needs
            // no new name.
            Load(d, L"第一");
            Load(d, L"第二");
            EXPECT_EQ(State(d, L"第一"), L"已载入");
            EXPECT_EQ(State(d, L"第二"), L"已载入");
        });
        // The list counts the store and not the project, so the refused ASP component is still
        // among the three.
        EXPECT_EQ(ThePluginList().size(), 3u);

        // The incoming getnews became getnews1 with class News1, and the
        // page's references follow.
        const ServerEventRecord* renamed = Project().FindServerEvent(L"getnews1");
        ASSERT_NE(renamed, nullptr);
        EXPECT_EQ(renamed->className, L"News1");
        // The blank after the name makes sure that the class is called News1 exactly; News10 or
        // News12 would not match. The method name checked next must survive the renaming of the
        // class.
        EXPECT_NE(renamed->logicScript.find(L"class News1 "), std::wstring::npos);
        EXPECT_NE(renamed->logicScript.find(L"public function Run"), std::wstring::npos);
        EXPECT_EQ(Project().FindServerEvent(L"getnews")->identifier, own.identifier);
        const CTemplateRecord* firstRecord = Project().FindPlugin(kFirstId);
        ASSERT_NE(firstRecord, nullptr);
        EXPECT_EQ(firstRecord->pageData->eventProperties1.at(0).name, L"getnews1");
        EXPECT_EQ(firstRecord->elements.front()->eventProperties.at(0).name, L"getnews1");
        // The installed code calls the renamed class; the second load keeps
        // its own names.
        const std::string firstCode = Read(InstalledCode(kFirstId));
        EXPECT_NE(firstCode.find(R"(new QVServers\BLLEvents\News1())"), std::string::npos) << firstCode;
        // The opening bracket belongs to the searched text: "BLLEvents\News(" is not contained in
        // "BLLEvents\News1(", so a hit would mean a call left on the old class.
        EXPECT_EQ(firstCode.find(R"(BLLEvents\News()"), std::string::npos) << firstCode;
        const std::string secondCode = Read(InstalledCode(kSecondId));
        EXPECT_NE(secondCode.find(R"(new QVServers\BLLEvents\News())"), std::string::npos) << secondCode;
        EXPECT_EQ(secondCode.find("News1"), std::string::npos) << secondCode;
        for (const std::wstring& id : {kFirstId, kSecondId}) {
            int status = -1;
            tavrotest::RunTool("php -l '" + InstalledCode(id).string() + "'", &status);
            EXPECT_EQ(status, 0) << os::ToUtf8(id);
        }

        // The news source is shared: one table, both owners.
        ASSERT_TRUE(Project().HasTable(L"news"));
        // Both ids are entered as users of one table entry. This is what lets the first unload
        // leave the source in place and the second remove it.
        EXPECT_EQ(Project().GetTables().at(L"news").users, (std::set<std::wstring>{kFirstId, kSecondId}));
        EXPECT_EQ(TableCount(database, "news"), "1");

        tavrotest::DialogProbe<P> again;
        Run(again, [&](P& d) {
            Unload(d, L"第一");
            EXPECT_EQ(Said().back(), L"确定要卸载选择组件？");
            EXPECT_EQ(State(d, L"第一"), L"未载入");
            // The second component still uses news, so the source stays. The event getnews1 had
            // the first component as its user and goes with it.
            EXPECT_TRUE(Project().HasTable(L"news"));
            EXPECT_EQ(Project().FindServerEvent(L"getnews1"), nullptr);
            Unload(d, L"第二");
        });
        // With the last user gone the source leaves the project model. The table in the database
        // is kept, since it may hold the user's rows.
        EXPECT_FALSE(Project().HasTable(L"news"));
        EXPECT_EQ(TableCount(database, "news"), "1") << "unloading leaves the table";
        EXPECT_EQ(Project().FindPlugin(kFirstId), nullptr);
        EXPECT_NE(Project().FindServerEvent(L"getnews"), nullptr) << "the project's own event stays";
        EXPECT_EQ(Project().dataLists.count(L"PLUGINSe1"), 1u) << "unloading leaves the bindings";
    });
}

// An import the disk cannot hold is told as an error that names the
// package, and the store keeps what it had.
TEST_F(TemplateComponentsTest, AnImportTheDiskCannotHoldIsToldAsAnErrorAndInstallsNothing)
{
    constexpr size_t kDiskBytes = 64 * 1024;
    // The small disk is mounted on the folder where an import is staged, so the folder has to
    // exist first. The rest of the data folder keeps its normal room.
    fs::create_directories(data_.Path() / "$Tmp");
    tavrotest::SmallDisk disk(data_.Path() / "$Tmp", kDiskBytes);
    REQUIRE_MOUNTED(disk);
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(kPhp);
        tavrotest::ComponentFixture fixture =
            Component(kFirstId, L"大", tavrotest::PackagedEvent(L"getnews", L"News", 'a'));
        // Bytes no packer makes smaller: the package alone outgrows the disk.
        std::mt19937 random(7);
        // Twice the disk, 2 * 65536 = 131072 bytes. As the bytes hardly compress, the package
        // cannot fit whatever the packer does.
        std::string photo(2 * kDiskBytes, '\0');
        for (char& byte : photo)
            byte = char(random());
        fixture.files["images/photo.bin"] = photo;
        const fs::path package = Package(fixture);
        // Taken after the project and the package are made, so the import is the one thing between
        // the two snapshots. The staging folder lies inside the data folder, so a partly written
        // file left there would show as well.
        const auto dataBefore = Snapshot(data_.Path());
        tavrotest::DialogProbe<P> dialog;
        Run(dialog, [&](P& d) { Import(d, package); });
        EXPECT_EQ(Said().back(), L"磁盘已满，无法导入文件：" + os::FromUtf8(package.string()));
        EXPECT_EQ(prompts_.Asked().back().type, unsigned(os::kPromptOk | os::kPromptIconError));
        EXPECT_EQ(Snapshot(data_.Path()), dataBefore);
        EXPECT_TRUE(ThePluginList().empty());
    });
}

TEST_F(TemplateComponentsTest, HostilePackagesChangeNothingOutsideTheirFolder)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(kPhp);
        const ServerEventRecord event = tavrotest::PackagedEvent(L"getnews", L"News", 'a');
        const std::string id = os::ToUtf8(kFirstId);
        // Wraps a hand-made zip in a header with a valid id. The header thus passes, and the
        // refusal must come from the entries.
        auto archive = [&](const std::string& name, const std::vector<tavrotest::RawZipEntry>& entries) {
            tavrotest::WriteZip(Work() / (name + ".zip"), entries);
            return tavrotest::WrapPackage(Work() / (name + ".zip"), kFirstId);
        };
        // Builds a complete, good component and lets the caller spoil one thing, so a refusal can
        // be put down to that one change. The file is renamed because the next package has the
        // same id and would replace it.
        auto changed = [&](const std::string& name, const std::function<void(tavrotest::ComponentFixture&)>& change) {
            tavrotest::ComponentFixture fixture = Component(kFirstId, L"坏", event);
            change(fixture);
            const fs::path made = Package(fixture);
            const fs::path renamed = Work() / (name + ".exmqel");
            fs::rename(made, renamed);
            return renamed;
        };
        // The reverse of the above: the zip is a good one and the header's id is wrong. The zip of
        // the last package is copied, as it is written anew for each.
        auto rewrapped = [&](const std::string& name, const std::wstring& headerId) {
            Package(Component(kFirstId, L"坏", event));
            fs::copy_file(Work() / (id + ".zip"), Work() / (name + ".zip"), fs::copy_options::overwrite_existing);
            return tavrotest::WrapPackage(Work() / (name + ".zip"), headerId);
        };
        const std::string info = "x";
        // A damaged package is told as an error after this, with its path.
        const std::wstring kDamaged = L"文件已损坏：";
        struct Case {
            std::string what;
            fs::path package;
            std::wstring shown;
            // False for packages the import itself must refuse. True for those whose fault lies in
            // the data sources or events: the import accepts them and the load has to refuse them.
            bool load = false;
        } cases[] = {
            {"dotted id", rewrapped("dots", L"..\\..\\x"), L"无效模板组件！"},
            {"non-hex id", rewrapped("nonhex", std::wstring(32, L'z')), L"无效模板组件！"},
            {"zip-slip", archive("slip", {{id + "/info.b", info}, {id + "/../../evil.txt", "x"}}), kDamaged},
            {"absolute", archive("absolute", {{id + "/info.b", info}, {"/tmp/evil.txt", "x"}}), kDamaged},
            {"link", archive("link", {{id + "/info.b", info}, {id + "/up", "/etc", true}}), kDamaged},
            {"outside", archive("outside", {{id + "/info.b", info}, {"other/evil.txt", "x"}}), kDamaged},
            {"bomb", archive("bomb", {{id + "/big.bin", "x", false, 0xFFFFFFF0u}}), kDamaged},
            {"dotted page", changed("n1", [](auto& f) { f.name = L"..\\..\\x.tqel"; }), kDamaged},
            {"text page", changed("n2", [](auto& f) { f.name = L"a.txt"; }), kDamaged},
            {"other id", changed("g", [](auto& f) { f.infoId = kSecondId; }), kDamaged},
            {"bad source", changed("s", [](auto& f) {
                 // The name carries a second SQL statement behind a semicolon. Loading must refuse
                 // the component as a whole, so that neither the source nor its event reaches the
                 // project.
                 CDataTableInfo bad = tavrotest::NewsSource();
                 bad.name = L"news; drop table x";
                 f.sources = {{bad.name, bad}};
             }), L"无法导入组件！", true},
            {"bad column type", changed("t", [](auto& f) { f.sources.begin()->second.fields[0].type = 99; }),
             L"无法导入组件！", true},
            {"bad class", changed("c", [](auto& f) { f.events.begin()->second.className = L"Foo("; }),
             L"无法导入组件！", true},
            {"bad key", changed("k", [](auto& f) { f.events.begin()->second.identifier = L"../k"; }),
             L"无法导入组件！", true},
        };
        CProjectModel& project = Project();
        // Brings the project files on disk up to date before the first snapshot, so that a later
        // difference comes from a package.
        project.Save();
        for (const Case& c : cases) {
            // Each case starts with an empty store, both the list in memory and the folders on
            // disk; a component left by the case before could otherwise hide or cause a
            // difference.
            ThePluginList().clear();
            fs::remove_all(Plugins());
            if (c.load) {
                // The store takes it; loading it must then change nothing.
                tavrotest::DialogProbe<P> importing;
                Run(importing, [&](P& d) { Import(d, c.package); });
                ASSERT_EQ(ThePluginList().size(), 1u) << c.what;
            }
            // Both snapshots are taken after the preparing import, so for the load cases the
            // installed component is part of the expected state.
            const auto dataBefore = Snapshot(data_.Path());
            const auto projectBefore = Snapshot(Folder());
            tavrotest::DialogProbe<P> dialog;
            Run(dialog, [&](P& d) {
                if (c.load)
                    Load(d, L"坏");
                else
                    Import(d, c.package);
            });
            // Damaged packages are reported with their path and an error icon; the other refusals
            // have a fixed text without a path.
            if (c.shown == kDamaged) {
                EXPECT_EQ(Said().back(), kDamaged + os::FromUtf8(c.package.string())) << c.what;
                EXPECT_EQ(prompts_.Asked().back().type, unsigned(os::kPromptOk | os::kPromptIconError)) << c.what;
            } else {
                EXPECT_EQ(Said().back(), c.shown) << c.what;
            }
            // For a refused import the folder of the component's own id is left out of the
            // comparison, while the rest of the data folder must be unchanged. For a refused load
            // nothing is left out, since loading has no business in the store.
            EXPECT_EQ(Snapshot(data_.Path(), c.load ? fs::path() : Plugins() / id), dataBefore) << c.what;
            EXPECT_EQ(Snapshot(Folder()), projectBefore) << c.what;
            // The files alone do not prove it: a half-loaded component could sit in memory,
            // unsaved. Hence the model is checked for page, events and tables too.
            EXPECT_EQ(project.FindPlugin(kFirstId), nullptr) << c.what;
            EXPECT_TRUE(project.GetServerEvents().empty()) << c.what;
            EXPECT_TRUE(project.GetTables().empty()) << c.what;
        }

        // Server folders in a package are never copied into the site.
        ThePluginList().clear();
        const fs::path serverFolders = changed("server", [](auto& f) {
            f.files["App_Code/evil.cs"] = "class Evil {}";
            f.files["bin/x.dll"] = "MZ";
        });
        tavrotest::DialogProbe<P> dialog;
        Run(dialog, [&](P& d) {
            Import(d, serverFolders);
            Load(d, L"坏");
        });
        // The component loads in spite of the server folders: they are passed over, and the
        // ordinary files beside them still arrive in the site.
        EXPECT_NE(project.FindPlugin(kFirstId), nullptr);
        EXPECT_TRUE(fs::exists(Site() / "images" / "logo.png"));
        EXPECT_FALSE(fs::exists(Site() / "App_Code" / "evil.cs"));
        EXPECT_FALSE(fs::exists(Site() / "bin"));
    });
}

// Packages over an installed component: a re-install and event packages
// that carry its (public) id. After each, the store (folders and list) and
// the site are exactly as before or exactly as the package alone makes
// them, never between; the list names no missing folder and no stage is
// left behind.
TEST_F(TemplateComponentsTest, APackageLeavesTheStoreAsItWasOrAsThePackageSaysNeverBetween)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(kPhp);
        Project().Save();
        const ServerEventRecord event = tavrotest::PackagedEvent(L"getnews", L"News", 'a');
        const std::string id = os::ToUtf8(kFirstId);
        // The title is what differs between the installed component and the re-install, so the
        // store's files show which of the two is there. Renaming keeps the two packages apart
        // despite their common id.
        auto component = [&](const std::string& name, const std::wstring& title) {
            const fs::path renamed = Work() / (name + ".exmqel");
            fs::rename(Package(Component(kFirstId, title, event)), renamed);
            return renamed;
        };
        const fs::path installed = component("installed", L"旧");
        auto archive = [&](const std::string& name, const std::vector<tavrotest::RawZipEntry>& entries) {
            tavrotest::WriteZip(Work() / (name + ".zip"), entries);
            // The header always carries the installed component's id, so each hand-made package
            // aims at the folder that is already in the store.
            const fs::path wrapped = tavrotest::WrapPackage(Work() / (name + ".zip"), kFirstId);
            const fs::path renamed = Work() / (name + ".package");
            fs::rename(wrapped, renamed);
            return renamed;
        };
        // A genuine info.b, taken by packing a good component and unpacking its zip. With it the
        // archives below can be right in their description and wrong in one other respect, such as
        // a missing page.
        const std::string componentInfo = [&] {
            Package(Component(kFirstId, L"新", event));
            // An earlier unpacked copy is removed first, so what is read below can come only from
            // this zip.
            fs::remove_all(Work() / "unzipped");
            std::wstring zip = os::FromUtf8((Work() / (id + ".zip")).string());
            std::wstring to = os::FromUtf8((Work() / "unzipped").string());
            CZipUtils().Zip_UnPackFiles(zip, to, "");
            return Read(Work() / "unzipped" / id / "info.b");
        }();
        // The page file is written by Component(), so this read has to follow at least one call of
        // it with the same id.
        const std::string page = Read(Work() / ("page-" + id) / "news.tqel");
        // The info file of an event package whose identifier is the component's id. It is written
        // by the product's own writer, so the package is a valid one and the shared id is its sole
        // peculiarity.
        const std::string eventInfo = [&] {
            ScriptEventRecord script;
            script.identifier = kFirstId;
            script.name = L"Menu";
            script.script = L"menu();";
            script.scripts = {L"/scripts/menu.js"};
            const fs::path info = Work() / "event-info.b";
            CScriptEventPackage::WriteInfoFile(os::FromUtf8(info.string()), script);
            return Read(info);
        }();
        // The first half of a good package: the start is intact and the end is missing, as after a
        // broken copy.
        const std::string cut = Read(installed).substr(0, Read(installed).size() / 2);
        std::ofstream(Work() / "truncated.exmqel", std::ios::binary) << cut;
        struct Case {
            std::string what;
            fs::path package;
            // Event packages go in through CScriptEventPackage::Import and not through the list's
            // import button, and even an accepted one must leave the component store alone.
            bool eventPackage;
            // Whether the package is to be accepted. It selects the expected outcome below: the
            // state before, or what the package makes by itself.
            bool taken;
        } cases[] = {
            {"good re-install", component("good", L"新"), false, true},
            {"truncated", Work() / "truncated.exmqel", false, false},
            {"damaged info", archive("damaged", {{id + "/info.b", "x"}, {id + "/news.tqel", page}}), false, false},
            {"no page", archive("nopage", {{id + "/info.b", componentInfo}}), false, false},
            {"duplicate names", archive("twice", {{id + "/info.b", componentInfo}, {id + "/news.tqel", page},
                                                  {id + "/news.tqel", "not a page"}}), false, false},
            {"event package of the component's id, damaged", archive("event-bad", {{id + "/info.b", "x"}}), true,
             false},
            {"event package of the component's id", archive("event", {{id + "/info.b", eventInfo},
                                                                      {id + "/scripts/menu.js", "menu();"}}),
             true, true},
        };
        auto install = [&](const fs::path& package) {
            tavrotest::DialogProbe<P> dialog;
            Run(dialog, [&](P& d) { Import(d, package); });
        };
        auto apply = [&](const Case& c) {
            if (c.eventPackage)
                CScriptEventPackage::Import(Project(), os::FromUtf8(c.package.string()));
            else
                install(c.package);
        };
        // Back to an empty state: list, store folders, the site's scripts and the event of the
        // shared id. The project is saved at the end so that its file also forgets the event and
        // the next snapshot of the folder starts out equal.
        auto fresh = [&] {
            ThePluginList().clear();
            fs::remove_all(Plugins());
            fs::remove_all(Site() / "scripts");
            Project().RemoveJsEvent(kFirstId);
            Project().Save();
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // What the package makes of a store holding only the installed
            // component when it is taken.
            fresh();
            install(installed);
            // The state with the old component in place. Both the data folder and the project
            // folder are kept, as a refused package may alter neither.
            const auto before = std::make_pair(Snapshot(data_.Path()), Snapshot(Folder()));
            std::map<std::string, std::string> alone;
            if (!c.eventPackage) {
                // The package is first installed into an empty store to learn what it makes there,
                // then the old component is put back. If a re-install left an old file behind or
                // missed a new one, the two results would differ.
                fresh();
                install(c.package);
                alone = Snapshot(data_.Path());
                fresh();
                install(installed);
            }
            apply(c);
            const auto after = std::make_pair(Snapshot(data_.Path()), Snapshot(Folder()));
            if (!c.taken)
                EXPECT_EQ(after, before);
            else if (c.eventPackage)
                EXPECT_EQ(after.first, before.first) << "the store is not the event package's to touch";
            else
                EXPECT_EQ(after.first, alone);
            // The script event is in the project in one case alone, an accepted event package; a
            // component package or a refused one must not bring it.
            EXPECT_EQ(Project().GetJsEvents().count(kFirstId), c.taken && c.eventPackage ? 1u : 0u);
            for (const auto& [key, entry] : ThePluginList()) {
                std::string relative = os::ToUtf8(entry.path);
                // List paths such as plugins\<id>\news.tqel need slashes before the file system
                // can find them here.
                std::replace(relative.begin(), relative.end(), '\\', '/');
                EXPECT_TRUE(fs::exists(data_.Path() / relative)) << relative;
            }
            // Snapshots do not record empty directories, so an empty stage folder left behind
            // would go unnoticed there. The staging folder may be missing or empty, but nothing
            // may lie in it.
            EXPECT_TRUE(!fs::exists(data_.Path() / "$Tmp") || fs::is_empty(data_.Path() / "$Tmp"));
        }
    });
}

TEST_F(TemplateComponentsTest, DeletingRemovesTheStoreFolderAndTheListEntry)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        const fs::path package =
            ExportComponent(window, {kFirstId, L"新闻组件", tavrotest::PackagedEvent(L"getnews", L"News", 'a')});
        MakeProject(kPhp);
        tavrotest::DialogProbe<P> dialog;
        Run(dialog, [&](P& d) {
            Import(d, package);
            // Deleting applies to the selected row, and the component must not be loaded; here it
            // has just been imported, so the command is open to it.
            RightClick(d, 0);
            Command(d, P::kDelete);
            EXPECT_EQ(Said().back(), L"确定要删除选择组件？");
            EXPECT_EQ(d.Grid().GetRowCount(), 0);
        });
        // The list in memory and the folder on disk are checked apart, as either could outlive the
        // other.
        EXPECT_TRUE(ThePluginList().empty());
        EXPECT_FALSE(fs::exists(Plugins() / os::ToUtf8(kFirstId)));
    });
}

TEST_F(TemplateComponentsTest, TheCommandStripOpensTheListWhichShowsLoadedAndUnloadedComponents)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        MakeProject(kPhp);
        window.ShowProjectPanels();
        const fs::path first = Package(Component(kFirstId, L"新闻组件", tavrotest::PackagedEvent(L"getnews", L"News", 'a')));
        const fs::path second = Package(Component(kSecondId, L"列表组件", tavrotest::PackagedEvent(L"listnews", L"Lister", 'b')));
        // The strip is found as a child control of the toolbar. FromHandlePermanent returns just
        // the object attached to the window and makes no temporary one, so the cast finds the real
        // class or gives null.
        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        ASSERT_NE(commands, nullptr);
        CUIMenuItemState state;
        commands->SendMessage(CUITopSysEnum::kQueryProject, os::WPARAM(kCmdTemplateComponents), os::LPARAM(&state));
        EXPECT_EQ(state.enabled, 1);
        bool opened = false;
        // Queued before the command is sent, because the command opens a modal dialog and does not
        // return until it closes. The program makes this dialog itself, so it is found as the
        // active one and not through a probe.
        harness.WhenIdle(
            [&] {
                auto* list = tavrotest::ActiveDialog<P>();
                // Records that the callback ran. Without it the expectations inside would be
                // skipped unnoticed if the command opened nothing.
                opened = true;
                Import(*list, first);
                Import(*list, second);
                // One of the two is loaded and the other is not, so the picture covers both states
                // of the list.
                Load(*list, L"新闻组件");
                // The preview of the first row, drawn below its details.
                harness.Advance(kApartMs);
                CGridViewWnd& grid = list->Grid();
                harness.Click(grid.m_hWnd, os::POINT{60, int(grid.GetHeaderHeight()) + 5});
                // Lets the pending drawing finish before the screen is compared; otherwise the
                // preview of the row just clicked might not be in the picture yet.
                harness.Pump();
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "component-list", kTolerance));
                harness.Advance(kApartMs);
                harness.Click(list->m_hWnd, Centre(list->OkRect()));
            },
            [] { return tavrotest::ActiveDialog<P>() != nullptr; });
        commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdTemplateComponents));
        harness.Pump();
        EXPECT_TRUE(opened);
    });
}

}
