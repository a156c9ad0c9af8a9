// The server event list as a user works it over the main window: its
// filters, the popup's states by group, selecting LOAD events for the page
// (hub 22/23), deleting an imported event with its data sources, the event
// package import into a PHP project with its own database, and the command
// strip's "页面脚本事件(E)" with its "新建(N)". The packages that import are
// written by the product's exporter from a first project; the test writes
// only the damaged and refused ones.
#include "ActiveDialog.h"
#include "DialogProbe.h"
#include "canvas/draw/CGridViewWnd.h"
#include "dynamic/CEventPackageExport.h"
#include "editors/dynamic/CNDialogEventAdd.h"
#include "editors/dynamic/CNDialogEventList.h"
#include "editors/dynamic/CNDialogExport.h"
#include "editors/dynamic/EventDialogServices.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CHubPanel.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"
#include "shell/CUIToolBar.h"
#include "store/CProjectModel.h"
#include "support/MainWindowRun.h"
#include "support/MariaDbServer.h"
#include "support/PackageFixtures.h"
#include "support/ScriptedChooser.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace server_event_list_test {

// The harness clock moves on by this much before each right click on the grid and each click on
// the list's closing button, so successive clicks stay well apart in time.
constexpr std::uint64_t kApartMs = 1000;
// The two project kinds used here, as CProjectModel::kind holds them. A package exported from a
// project of one kind is refused by a project of the other, which the import test relies on.
constexpr int kPhp = 2;
constexpr int kAspNet = 1;

using L = CNDialogEventList;
using Names = std::vector<std::wstring>;
using Ids = std::vector<int>;

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Takes the fixtures' packaged event and changes only its origin, the value the source filter and
// the popup go by. The class name is the event name with a C before it, so beta shows up in the
// details as "Cbeta.Run".
ServerEventRecord Event(const std::wstring& name, int group, int method, wchar_t keyDigit)
{
    ServerEventRecord event = tavrotest::PackagedEvent(name, L"C" + name, keyDigit, method);
    event.origin = group;
    return event;
}

// Stands where the page-component pane hears of the selection.
struct HubListener : CHubPanel {
    int OnHubAction(HubAction action, void* argument) override
    {
        // The argument is cast without a look at the action, so this listener fits only hub
        // actions that carry an event record. The name is copied out, because a record reported on
        // deletion need not outlive the call.
        told.emplace_back(action, static_cast<ServerEventRecord*>(argument)->name);
        return 1;
    }
    os::HWND HubWindow() const override { return nullptr; }
    std::vector<std::pair<HubAction, std::wstring>> told;
};

// Each test runs its body inside the main window, makes a project and then works the modal list
// through Run. The dialog's questions are answered and recorded by prompts_ of the base fixture,
// and Said() reads them back in the order they were shown.
class ServerEventListTest : public tavrotest::MainWindowFixture {
protected:
    // Runs the list: the step while it is open, then its "关闭".
    void Run(tavrotest::DialogProbe<CNDialogEventList>& dialog, const std::function<void(L&)>& step)
    {
        // Queued before RunModal, because that call does not return while the list is open. The
        // second function holds the work back until the dialog has a visible window; before that
        // there are no rows or buttons to click.
        harness.WhenIdle(
            [&] {
                step(dialog);
                harness.Advance(kApartMs);
                harness.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
            },
            [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        // Returns once the queued click on the closing button has ended the dialog, so whatever a
        // test checks after Run sees the finished state of the project.
        dialog.RunModal(true);
    }
    void RightClick(L& dialog, int row)
    {
        CGridViewWnd& grid = dialog.Grid();
        // A negative row means the empty area: 20 pixels below the last row. Other rows are hit 5
        // pixels under their top edge; with rows 24 high, row 2 is clicked 53 pixels below the
        // header. A scroll position is not counted in, so the first row must be at the top.
        const int y = int(grid.GetHeaderHeight()) +
                      (row < 0 ? grid.GetRowHeight() * grid.GetRowCount() + 20 : grid.GetRowHeight() * row + 5);
        harness.Advance(kApartMs);
        harness.Click(grid.m_hWnd, os::POINT{60, y}, os::MouseButton::Right);
        // A second click, in the dialog's corner and away from the grid, follows the right click.
        // Callers then query and run the commands by message, for the row that was right-clicked,
        // and not through the popup's own items.
        harness.ClickAt(harness.ScreenPoint(dialog.m_hWnd, os::POINT{5, 5}));
    }
    Ids EnabledCommands(L& dialog)
    {
        Ids enabled;
        // Asks the dialog for each command in turn, which needs the ids from kNew to kIdentifier
        // to be consecutive. The result comes out in ascending id order, so expected lists must be
        // written in that order too. The state is made anew for each id, so that no answer carries
        // over to the next.
        for (int id = L::kNew; id <= L::kIdentifier; ++id) {
            CUIMenuItemState state;
            os::SendMessage(dialog.m_hWnd, CUIMenuOwner::kQueryMessage, id, os::LPARAM(&state));
            if (state.enabled)
                enabled.push_back(id);
        }
        return enabled;
    }
    // SendMessage returns only after the command has been handled, with its questions and any
    // modal dialog it opens. Answers and WhenIdle steps for those must therefore be queued before
    // this call.
    void Command(L& dialog, int id) { os::SendMessage(dialog.m_hWnd, CUIMenuOwner::kExecuteMessage, id, 0); }
    // Sets both boxes before the one EditChanged message goes out, so its handler finds the new
    // source and the new type together.
    void Filter(L& dialog, int source, int type)
    {
        dialog.SourceEdit()->SelectOptionByValue(source, true);
        dialog.TypeEdit()->SelectOptionByValue(type, true);
        os::SendMessage(dialog.m_hWnd, ToolkitMsg::EditChanged, 2, 0);
    }
    // Reads the first column in the order the grid shows it, so a comparison also checks the
    // sorting: delta comes before gamma although the first test stores gamma earlier.
    static Names RowNames(L& dialog)
    {
        Names names;
        for (const CGridViewWnd::TR& row : *dialog.Grid().GetRows())
            names.push_back(row.cells.at(0).text);
        return names;
    }
    void MakeProject(int kind)
    {
        // The new project is built before the assignment would release an old one. Each caller
        // here has no project open at this point; a test that wants a second one should reset
        // project_ first, as ExportEvent does.
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        Project().kind = kind;
    }
    // The event package the exporter writes from a first project of that
    // kind holding the event and the sources, kept in the work folder
    // before the first project goes.
    fs::path ExportEvent(int kind, const ServerEventRecord& event, const tavrotest::SourceMap& sources,
                         const std::string& name)
    {
        // Closes the fixture's project, so that the exporting project is the only one of the two
        // alive. Project() must not be used after this until MakeProject has been called again.
        project_.reset();
        tavrotest::PageProject first({});
        first.Model().kind = kind;
        first.Model().SetServerEvent(event.name, event);
        first.Model().GetTables().insert(sources.begin(), sources.end());
        // EXPECT and not ASSERT, because an ASSERT can only stand in a function returning void. If
        // no package was written, the copy below throws and the test still fails.
        EXPECT_TRUE(CEventPackageExport(event, event.version, event.description, sources).Write(first.Model()));
        const fs::path kept = Work() / name;
        fs::copy_file(os::ResolveWinPath(CEventPackageExport::PackagePath(first.Model(), event.identifier)), kept,
                      fs::copy_options::overwrite_existing);
        return kept;
    }
    CProjectModel& Project() { return project_->Model(); }
    std::vector<std::wstring> Said() const { return prompts_.Texts(); }
    fs::path Work() const { return work_.Path(); }

    // Members are destroyed in reverse order: the project goes first, then the work folder, and
    // the harness last.
    os::TestHarness harness{{1600, 900}};
    tavrotest::TempDir work_;
    std::unique_ptr<tavrotest::PageProject> project_;
};

TEST_F(ServerEventListTest, FiltersAndThePopupFollowTheGroupAndTheSelection)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(kPhp);
        // Three origins and three methods are spread over five events, so that each filter below
        // has its own result. They are stored out of name order on purpose of the sorting check:
        // gamma goes in before delta.
        for (const ServerEventRecord& e :
             {Event(L"alpha", EventOrigin::Designer, EventMethod::Get, 'a'),
              Event(L"beta", EventOrigin::Imported, EventMethod::Load, 'b'),
              Event(L"gamma", EventOrigin::Component, EventMethod::Load, 'c'),
              Event(L"delta", EventOrigin::Designer, EventMethod::Load, 'd'),
              Event(L"omega", EventOrigin::Designer, EventMethod::Post, 'e')})
            Project().SetServerEvent(e.name, e);
        // The dialog gets the address of this vector, so it has to outlive the dialog. omega is a
        // POST event: it counts as selected, yet the opening view, limited to LOAD events, shows
        // delta alone until the type filter is widened.
        const Names references{L"delta", L"omega"};
        tavrotest::DialogProbe<L> dialog(&references);
        Run(dialog, [&](L& d) {
            EXPECT_EQ(d.SourceEdit()->GetText(), L"选择");
            EXPECT_EQ(RowNames(d), (Names{L"delta"})) << "selection mode opens on the selected LOAD events";
            std::vector<int> widths;
            for (const auto& column : d.Grid().Columns())
                widths.push_back(int(column.width));
            EXPECT_EQ(widths, (Ids{390, 50, 100, 100}));
            struct FilterCase {
                int source, type;
                Names rows;
            } filters[] = {
                {L::kAllSources, L::kAllTypes, {L"alpha", L"beta", L"delta", L"gamma", L"omega"}},
                {EventOrigin::Designer, L::kAllTypes, {L"alpha", L"delta", L"omega"}},
                {EventOrigin::Imported, L::kAllTypes, {L"beta"}},
                {EventOrigin::Component, EventMethod::Load, {L"gamma"}},
                {L::kAllSources, EventMethod::Post, {L"omega"}},
                {L::kSelectedSource, L::kAllTypes, {L"delta", L"omega"}},
            };
            // Both filters are set for each case, so no case depends on the one before it. The
            // last one, selected events of all types, brings back omega, which the opening view
            // left out.
            for (const FilterCase& f : filters) {
                Filter(d, f.source, f.type);
                EXPECT_EQ(RowNames(d), f.rows) << f.source << " " << f.type;
            }

            // The last filter left only two rows. With all five back, the row numbers below mean 0
            // alpha, 1 beta, 2 delta, 3 gamma, and -1 the area under the rows.
            Filter(d, L::kAllSources, L::kAllTypes);
            // beta is imported, so it offers details but neither edit nor export. delta is already
            // selected: it can be deselected but not deleted. gamma belongs to a component and
            // offers no more than the empty area does. alpha, a GET event, still has kSelect
            // enabled; the refusal comes when the command runs.
            struct PopupCase {
                int row;
                Ids enabled;
            } popups[] = {
                {0, {L::kNew, L::kImport, L::kSelect, L::kEdit, L::kDelete, L::kExport, L::kIdentifier}},
                {1, {L::kNew, L::kImport, L::kSelect, L::kDelete, L::kDetails, L::kIdentifier}},
                {2, {L::kNew, L::kImport, L::kDeselect, L::kEdit, L::kExport, L::kIdentifier}},
                {3, {L::kNew, L::kImport}},
                {-1, {L::kNew, L::kImport}},
            };
            for (const PopupCase& p : popups) {
                RightClick(d, p.row);
                EXPECT_EQ(EnabledCommands(d), p.enabled) << p.row;
            }
            // The loop ended with a click on the empty area, so beta has to be made the current
            // row again before its details are read.
            RightClick(d, 1);
            EXPECT_EQ(d.DetailText(0), L"作者：作者");
            EXPECT_EQ(d.DetailText(1), L"版本：1.25");
            EXPECT_EQ(d.DetailText(2), L"对象：Cbeta.Run");
            EXPECT_EQ(d.DetailText(3), L"描述：取新闻");
        });
    });
}

TEST_F(ServerEventListTest, SelectingTellsThePaneAndOnlyLoadEventsAreTaken)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(kPhp);
        Project().SetServerEvent(L"alpha", Event(L"alpha", EventOrigin::Designer, EventMethod::Get, 'a'));
        Project().SetServerEvent(L"delta", Event(L"delta", EventOrigin::Designer, EventMethod::Load, 'd'));
        HubListener pane;
        TheApp().SetHubPanel(HubPanel::PageModule, &pane);
        // An empty list of names, not a null pointer: the dialog starts in selection mode with
        // nothing selected.
        const Names references;
        tavrotest::DialogProbe<L> dialog(&references);
        Run(dialog, [&](L& d) {
            // Nothing is selected yet, so the opening view has no rows. With the filters wide open
            // alpha is row 0 and delta row 1.
            Filter(d, L::kAllSources, L::kAllTypes);
            RightClick(d, 0);
            Command(d, L::kSelect);
            EXPECT_EQ(Said().back(), L"请选择LOAD 事件");
            EXPECT_TRUE(d.SelectedNames().empty());

            // The queued Cancel answers the next question only. The second kSelect finds nothing
            // queued and is accepted by default. It needs no new right click, because a cancelled
            // question leaves delta as the current row.
            prompts_.Queue(os::PromptAnswer::Cancel);
            RightClick(d, 1);
            Command(d, L::kSelect);
            EXPECT_TRUE(d.SelectedNames().empty()) << "cancel selects nothing";
            Command(d, L::kSelect);
            EXPECT_EQ(Said().back(), L"确定要选择事件？");
            EXPECT_EQ(d.Grid().GetRows()->at(1).cells.at(1).text, L"已选");
            EXPECT_EQ(EnabledCommands(d), (Ids{L::kNew, L::kImport, L::kDeselect, L::kEdit, L::kExport, L::kIdentifier}))
                << "a selected event cannot be deleted";

            // Now delta is the only row shown, hence row 0 in the next click.
            Filter(d, L::kSelectedSource, L::kAllTypes);
            RightClick(d, 0);
            Command(d, L::kDeselect);
            EXPECT_EQ(Said().back(), L"确定要取消选择事件？");
            EXPECT_TRUE(RowNames(d).empty()) << "under \"选择\" the deselected row leaves";
        });
        // The application was given a bare pointer to pane, which ends with this lambda, so it is
        // taken back first.
        TheApp().SetHubPanel(HubPanel::PageModule, nullptr);
        // The list is exact: neither the refused GET event nor the cancelled question may reach
        // the pane, and the selection is told before the deselection.
        EXPECT_EQ(pane.told, (std::vector<std::pair<HubAction, std::wstring>>{{HubAction::AddServerEvent, L"delta"},
                                                                             {HubAction::RemoveServerEvent, L"delta"}}));
        // Deselecting takes the event off the page's selection and leaves it in the project.
        EXPECT_NE(Project().FindServerEvent(L"delta"), nullptr);
    });
}

TEST_F(ServerEventListTest, ExportRunsTheWizardInEventModeForTheRowsEvent)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(kPhp);
        Project().SetServerEvent(L"alpha", Event(L"alpha", EventOrigin::Designer, EventMethod::Load, 'a'));
        int wizardPages = 0;
        tavrotest::DialogProbe<L> dialog(nullptr);
        Run(dialog, [&](L& d) {
            // Queued before the command, since kExport does not return while the wizard is open.
            // The step notes the page count while the wizard exists and then cancels it, so no
            // package is written.
            harness.WhenIdle(
                [&] {
                    auto* wizard = tavrotest::ActiveDialog<CNDialogExport>();
                    wizardPages = wizard->PageCount();
                    wizard->EndDialog(os::IDCANCEL);
                },
                [] { return tavrotest::ActiveDialog<CNDialogExport>() != nullptr; });
            RightClick(d, 0);
            Command(d, L::kExport);
        });
        EXPECT_EQ(wizardPages, 2) << "event mode: the information and data pages";
    });
}

TEST_F(ServerEventListTest, DeletingAnImportedEventDropsItsTagAndItsOwnerlessDataSources)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(kPhp);
        const ServerEventRecord imported = Event(L"getnews", EventOrigin::Imported, EventMethod::Load, 'b');
        Project().SetServerEvent(imported.name, imported);
        // A data source records its users by such tags: the event's identifier followed by
        // "Event". The import test finds the same form in the sources it brings in.
        const std::wstring tag = imported.identifier + L"Event";
        auto source = [&](const std::wstring& name, std::set<std::wstring> users) {
            CDataTableInfo table = tavrotest::NewsSource();
            table.name = name;
            table.guid = name;
            table.origin = TableOrigin::Imported;
            table.users = std::move(users);
            Project().GetTables()[name] = table;
        };
        // news is used by this event alone and must go with it. shared has a second user, so it
        // stays and loses only this event's tag.
        source(L"news", {tag});
        source(L"shared", {tag, L"ffffffffffffffffffffffffffffffff"});
        HubListener pane;
        TheApp().SetHubPanel(HubPanel::PageModule, &pane);
        tavrotest::DialogProbe<L> dialog(nullptr);
        Run(dialog, [&](L& d) {
            RightClick(d, 0);
            Command(d, L::kDelete);
            EXPECT_EQ(Said().back(), L"确定要删除事件？");
            EXPECT_TRUE(RowNames(d).empty());
        });
        TheApp().SetHubPanel(HubPanel::PageModule, nullptr);
        // A deleted event leaves the page-component pane as a deselected one does.
        EXPECT_EQ(pane.told, (std::vector<std::pair<HubAction, std::wstring>>{{HubAction::RemoveServerEvent, L"getnews"}}));
        EXPECT_EQ(Project().FindServerEvent(L"getnews"), nullptr);
        EXPECT_FALSE(Project().HasTable(L"news"));
        // ASSERT, because the at() call below would throw if the table were gone.
        ASSERT_TRUE(Project().HasTable(L"shared"));
        EXPECT_EQ(Project().GetTables().at(L"shared").users, std::set<std::wstring>{L"ffffffffffffffffffffffffffffffff"});
        EXPECT_TRUE(fs::exists(fs::path(os::ToUtf8(Project().folder)) / "site.tpro"));
    });
}

TEST_F(ServerEventListTest, AnEventPackageImportsOnceIntoAProjectOfItsKindWithItsTable)
{
    tavrotest::MariaDbServer* server = nullptr;
    SITE_REQUIRE_MARIADB(server);
    const std::wstring database = server->NewDatabase();
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        // The packages come first, because ExportEvent closes the fixture's project; the project
        // that imports them is made afterwards and pointed at the new database. Both packages hold
        // an event of the same name and differ in the project kind and the sources.
        const ServerEventRecord getnews = tavrotest::PackagedEvent(L"getnews", L"News", 'a');
        const fs::path package = ExportEvent(kPhp, getnews, {{L"news", tavrotest::NewsSource()}}, "getnews.exeqel");
        const fs::path aspPackage = ExportEvent(kAspNet, getnews, {}, "asp.exeqel");
        MakeProject(kPhp);
        Project().connection = {server->Server(), server->User(), server->Password(), database};

        tavrotest::ScriptedChooser chooser;
        // One choice for each round of the loop. The first import stores the event, the second is
        // refused because the name exists, and the third is refused for its kind. The third does
        // not add a second "already exists" message, so the kind is decided before the name.
        chooser.Choose(os::FromUtf8(package.string()));
        chooser.Choose(os::FromUtf8(package.string()));
        chooser.Choose(os::FromUtf8(aspPackage.string()));
        tavrotest::DialogProbe<L> dialog(nullptr);
        Run(dialog, [&](L& d) {
            for (int i = 0; i < 3; ++i) {
                RightClick(d, -1);
                Command(d, L::kImport);
            }
            // The list opened without this filter being set by the test: the import itself
            // switches the source to the imported events, where the new row can be seen.
            EXPECT_EQ(d.SourceEdit()->GetText(), L"导入");
            EXPECT_EQ(RowNames(d), (Names{L"getnews"}));
        });
        ASSERT_EQ(chooser.Asked().size(), 3u);
        EXPECT_EQ(chooser.Asked()[0].filters.at(0).pattern, L"*.exeqel");
        const Names said = Said();
        EXPECT_EQ(std::count(said.begin(), said.end(), L"事件已经存在！:getnews"), 1);
        EXPECT_EQ(said.back(), L"项目类型不一样，不能导入到当前项目！");
        EXPECT_EQ(Project().GetServerEvents().size(), 1u) << "one copy";
        const ServerEventRecord* stored = Project().FindServerEvent(L"getnews");
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->origin, EventOrigin::Imported);
        // The event carries the same tag as its data source below, the link that deletion uses to
        // find the sources it may drop.
        EXPECT_EQ(stored->users, std::set<std::wstring>{getnews.identifier + L"Event"});
        ASSERT_TRUE(Project().HasTable(L"news"));
        EXPECT_EQ(Project().GetTables().at(L"news").origin, TableOrigin::Imported);
        EXPECT_EQ(Project().GetTables().at(L"news").users, std::set<std::wstring>{getnews.identifier + L"Event"});
        // The import creates the table in the project's own database as well as in the model. The
        // database was new, so the one news table counted here comes from this import.
        EXPECT_EQ(server->QueryValue(database, "SELECT COUNT(*) FROM information_schema.tables WHERE "
                                               "table_schema = DATABASE() AND table_name = 'news'"),
                  std::optional<std::string>("1"));
    });
}

TEST_F(ServerEventListTest, DamagedOrRefusedPackagesSayItOnceAndImportNothing)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(kPhp);
        const ServerEventRecord getnews = tavrotest::PackagedEvent(L"getnews", L"News", 'a');
        const fs::path good = Work() / "good.exeqel";
        // A package that is in order; the cut and the altered one below are made from its bytes.
        tavrotest::WriteEventPackage(good, kPhp, {{L"news", tavrotest::NewsSource()}}, getnews);
        std::string bytes;
        {
            std::ifstream in(good, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        auto write = [&](const std::string& name, const std::string& content) {
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the path is handed back.
            std::ofstream(Work() / name, std::ios::binary) << content;
            return Work() / name;
        };
        // With a fixed seed mt19937 gives the same sequence everywhere, so a failure on the noise
        // file can be repeated.
        std::mt19937 random(61);
        std::string noise(4096, '\0');
        for (char& c : noise)
            c = char(random());
        // "tC" is the first field of the first record: its value follows the
        // 4-byte file header, the record length, the name length, the type
        // and the two-letter name.
        std::string huge = bytes;
        const std::int32_t count = 2'000'000'000;
        // The three fours put the value at byte 12. Two billion still fits a signed 32-bit number
        // and stays positive, so a test for negative counts alone would not stop it; the reader
        // has to hold it against the data that is there.
        std::memcpy(huge.data() + 4 + 4 + 4, &count, 4);
        // From here on the packages are well formed and have one wrong value each: a key with path
        // parts, a class name with a bracket, a table name with SQL in it, and the field type 99.
        // They can be read, so they are refused for their content and get another message than the
        // damaged ones.
        ServerEventRecord badKey = getnews;
        badKey.identifier = L"../k";
        tavrotest::WriteEventPackage(Work() / "key.exeqel", kPhp, {}, badKey);
        ServerEventRecord badClass = getnews;
        badClass.className = L"Foo(";
        tavrotest::WriteEventPackage(Work() / "class.exeqel", kPhp, {}, badClass);
        CDataTableInfo badSource = tavrotest::NewsSource();
        badSource.name = L"news; drop table x";
        tavrotest::WriteEventPackage(Work() / "source.exeqel", kPhp, {{badSource.name, badSource}}, getnews);
        CDataTableInfo badType = tavrotest::NewsSource();
        badType.fields[0].type = 99;
        tavrotest::WriteEventPackage(Work() / "type.exeqel", kPhp, {{L"news", badType}}, getnews);

        // A damaged package is told as an error after this, with its path.
        const std::wstring kDamaged = L"文件已损坏：";
        struct Case {
            fs::path file;
            std::wstring shown;
        } cases[] = {
            {write("cut.exeqel", bytes.substr(0, bytes.size() / 2)), kDamaged},
            {write("noise.exeqel", noise), kDamaged},
            {write("count.exeqel", huge), kDamaged},
            {Work() / "key.exeqel", L"无法导入事件！"},
            {Work() / "class.exeqel", L"无法导入事件！"},
            {Work() / "source.exeqel", L"无法导入事件！"},
            {Work() / "type.exeqel", L"无法导入事件！"},
        };
        for (const Case& c : cases) {
            tavrotest::ScriptedChooser chooser;
            chooser.Choose(os::FromUtf8(c.file.string()));
            // prompts_ keeps the messages of all cases, so each case compares only what was added
            // after this count.
            const size_t before = Said().size();
            const auto start = std::chrono::steady_clock::now();
            tavrotest::DialogProbe<L> dialog(nullptr);
            Run(dialog, [&](L& d) {
                RightClick(d, -1);
                Command(d, L::kImport);
            });
            // Catches a reader that believes the count of two billion and loops or allocates by
            // it.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.file;
            const Names said = Said();
            const bool damaged = c.shown == kDamaged;
            // A list of exactly one message: a second one for the same file fails the case too.
            // Only a damaged file has its path added, and only it gets the error icon checked
            // below.
            EXPECT_EQ(Names(said.begin() + long(before), said.end()),
                      Names{damaged ? kDamaged + os::FromUtf8(c.file.string()) : c.shown})
                << c.file;
            EXPECT_EQ(prompts_.Asked().back().type,
                      damaged ? unsigned(os::kPromptOk | os::kPromptIconError) : unsigned(os::kPromptOk))
                << c.file;
            // One project serves all cases, so anything a refused package left behind shows here.
            // The source and type packages carry a table, which a half-done import would leave in
            // GetTables().
            EXPECT_TRUE(Project().GetServerEvents().empty()) << c.file;
            EXPECT_TRUE(Project().GetTables().empty()) << c.file;
        }
    });
}

TEST_F(ServerEventListTest, TheCommandStripOpensThePlainListAndItsNewOpensTheEventEditor)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        MakeProject(kPhp);
        window.ShowProjectPanels();
        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        // A null pointer means that the control is missing or of another class. The ASSERT leaves
        // only this lambda, which is enough to keep the calls below from using it.
        ASSERT_NE(commands, nullptr);
        CUIMenuItemState state;
        commands->SendMessage(CUITopSysEnum::kQueryProject, os::WPARAM(kCmdPageScriptEvents), os::LPARAM(&state));
        EXPECT_EQ(state.enabled, 1);
        bool editorOpened = false;
        bool plain = false;
        // Two modal dialogs are nested, and each step is queued before the call that opens its
        // dialog: this one before kExecute, the inner one before kNew. In the other order the call
        // would block with nothing left to close the dialog.
        harness.WhenIdle(
            [&] {
                auto* list = tavrotest::ActiveDialog<L>();
                plain = !list->IsSelectionMode();
                harness.WhenIdle(
                    [&] {
                        editorOpened = true;
                        tavrotest::ActiveDialog<CNDialogEventAdd>()->EndDialog(os::IDCANCEL);
                    },
                    [] { return tavrotest::ActiveDialog<CNDialogEventAdd>() != nullptr; });
                RightClick(*list, -1);
                Command(*list, L::kNew);
                harness.Advance(kApartMs);
                // Closes the list, which lets the kExecute call below come to its end.
                harness.Click(list->m_hWnd, Centre(list->OkRect()));
            },
            [] { return tavrotest::ActiveDialog<L>() != nullptr; });
        commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdPageScriptEvents));
        harness.Pump();
        // Both flags start as false and are set only inside the queued steps, so a command that
        // opens nothing fails here.
        EXPECT_TRUE(plain);
        EXPECT_TRUE(editorOpened);
    });
}

}
