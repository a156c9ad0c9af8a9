// The page-component pane of the running main window: what it lists for a
// page and for a selected element, its menu's enabling, the hub's events,
// deleting and opening items, the data preview's questions, the source mark
// it gives the file pane, and the dialogs it opens.
#include "support/MainWindowRun.h"
#include "support/ScreenPicture.h"
#include "ActiveDialog.h"
#include "PlacedBox.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "editors/dynamic/CNDialogEventProperty.h"
#include "editors/dynamic/CNDialogJsEventList.h"
#include "editors/panes/CUIFileProperty.h"
#include "editors/panes/CUIPageModule.h"
#include "editors/panes/CUITagModule.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/ScriptEventRecord.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"
#include "shell/CUIToolBar.h"
#include "store/CProjectModel.h"
#include "store/ServerEventRecord.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace page_module_pane_test {

using Pane = CUIPageModule;
using tavrotest::ActiveDialog;

// How far the harness clock is moved on before a click, so that it is not taken together with an
// earlier one.
constexpr std::uint64_t kApartMs = 1000;
// The two messages by which the tests use the pane's menu without opening it: one asks for the
// state of a command, the other carries it out.
constexpr os::UINT kMenuQuery = CUIMenuOwner::kQueryMessage;
constexpr os::UINT kMenuExecute = CUIMenuOwner::kExecuteMessage;
constexpr int kPhpProject = 2;
// Run gives this id to the project's news table and Binding uses it by default, so such a binding
// finds its table. Any other id makes the data source count as removed.
const wchar_t kNewsTableId[] = L"6E1A2B3C4D5E6F708192A3B4C5D6E7F8";

// The commands that EnabledCommands asks about. A command missing here would never show up in the
// comparison, whether enabled or not.
const std::vector<int> kCommands = {Pane::kAddSource,  Pane::kAddDetail,    Pane::kAddSingle,    Pane::kAddList,
                                    Pane::kServerEvents, Pane::kScriptEvents, Pane::kShowData,    Pane::kHideData,
                                    Pane::kPresetFields, Pane::kGlobalFields, Pane::kOpen,        Pane::kEdit,
                                    Pane::kDelete};

// The table name stays "news" even when another tableId is passed, so a test can have a binding
// whose name looks right but whose table does not exist.
CDataSourceBinding Binding(int mode, const std::wstring& guid, const std::wstring& tableId = kNewsTableId)
{
    CDataSourceBinding binding;
    binding.mode = mode;
    binding.guid = guid;
    binding.script.tableName = L"news";
    binding.script.tableId = tableId;
    return binding;
}

// For server events the id is free: "r1" is kept for the event whose identifier is "id-load",
// because the name "load" exists. The script event tests use the event's own identifier, "tip01".
EventPropertyRecord Reference(const std::wstring& id, const std::wstring& name, const std::wstring& title)
{
    return {id, name, title, {}};
}

// The tests put their work into a callback for Run, since the project, window, pane and view they
// use exist only while Run is active.
class PageModulePaneTest : public tavrotest::MainWindowFixture {
protected:
    // The body runs with page.qel of a PHP project open in the main window
    // (the news table, the server event "load" and the script event "tip"
    // in the project).
    void Run(const std::function<void(CTAVROSoftDlg&, Pane&, CPageView&)>& body)
    {
        // The project is filled before the window opens, so tables and events are there when the
        // pane first looks them up. It is declared outside the window callback and so outlives the
        // window.
        tavrotest::PageProject project({L"page.qel"});
        CProjectModel& model = project.Model();
        model.kind = kPhpProject;
        model.GetTables()[L"news"].guid = kNewsTableId;
        model.GetTables()[L"news"].name = L"news";
        // The events are stored under their names, with identifiers such as "id-load" that differ
        // from them.
        for (const wchar_t* name : {L"load", L"save", L"list"}) {
            ServerEventRecord event;
            event.identifier = std::wstring(L"id-") + name;
            event.name = name;
            model.SetServerEvent(name, event);
        }
        ScriptEventRecord tip;
        tip.identifier = L"tip01";
        tip.name = L"tip";
        model.SetJsEvent(tip);
        tavrotest::RunMainWindow(harness_, [&](CTAVROSoftDlg& window) {
            // Comes before the document is opened, so that the panes are there to hear about the
            // new page.
            window.ShowProjectPanels();
            auto page = std::make_unique<CPageData>();
            page->filePath = project.PagePath(L"page.qel");
            window.GetMainView().OpenDocument(std::move(page), false);
            harness_.Pump();
            // A failed ASSERT returns from this lambda only, which is enough to skip the body and
            // its use of the pane.
            ASSERT_NE(window.GetPageModule(), nullptr);
            body(window, *window.GetPageModule(), *TheApp().GetCurrentView());
        });
    }

    // Shows the page afresh, as switching to another page and back does.
    static void ShowPage(CPageView& view)
    {
        TheApp().Notify(kNotifySelectionEmpty, nullptr);
        TheApp().Notify(kNotifySelectionEmpty, &view);
    }
    static void ShowElement(CElemeBaseAttrModel* element) { TheApp().Notify(kNotifyElementSelected, element); }

    // The number keeps ids, rows and places apart: box 1 covers 20 to 35 from the top and box 2
    // covers 40 to 55, so they do not overlap.
    CElemeBaseAttrModel* Box(CPageView& view, int n)
    {
        return tavrotest::PlaceBox(view, {.elementId = L"box" + std::to_wstring(n), .left = 20, .top = 20 * n,
                                          .width = 80, .height = 15, .rowId = L"row" + std::to_wstring(n)});
    }

    // SendMessage returns only after the pane has answered, so the state may live on the stack and
    // can be read right away.
    static bool Enabled(Pane& pane, int command)
    {
        CUIMenuItemState state;
        pane.SendMessage(kMenuQuery, os::WPARAM(command), os::LPARAM(&state));
        return state.enabled != 0;
    }
    static std::set<int> EnabledCommands(Pane& pane)
    {
        std::set<int> enabled;
        for (int command : kCommands)
            if (Enabled(pane, command))
                enabled.insert(command);
        return enabled;
    }
    // Carries the command out without asking first whether it is enabled. The call returns when
    // the command is done, so if it opens a modal dialog, the steps that close the dialog must be
    // queued beforehand.
    static void Run(Pane& pane, int command) { pane.SendMessage(kMenuExecute, os::WPARAM(command), 0); }

    // Clears first, so that the given item is the only one selected, whatever the pane had
    // selected by itself.
    static void Select(Pane& pane, TreeItem* item)
    {
        pane.Tree().ClearSelection();
        pane.Tree().SelectItem(item, false);
    }
    // Lists the direct children only, in the order shown; whatever lies deeper is not compared.
    static std::vector<std::wstring> Texts(const TreeItem* root)
    {
        std::vector<std::wstring> texts;
        for (const TreeItem* child : root->children)
            texts.push_back(child->text);
        return texts;
    }
    // Reads the rectangle from the last layout, so the tree must have been drawn since its items
    // changed. The point lies 40 to the right of the row's edge and halfway down the row.
    static os::POINT RowCentre(const TreeItem* item)
    {
        return {item->rowRect.left + 40, (item->rowRect.top + item->rowRect.bottom) / 2};
    }
    // Redraws and pumps before RowCentre is evaluated, as rows of freshly listed items have no
    // valid place until then.
    void DoubleClick(Pane& pane, const TreeItem* item)
    {
        pane.Tree().Redraw();
        harness_.Pump();
        harness_.Advance(kApartMs);
        harness_.DoubleClick(pane.Tree().m_hWnd, RowCentre(item));
        harness_.Pump();
    }
    // Opens the pane's caption menu and clicks the row of that text.
    void ChooseFromCaptionMenu(CUIDockPane& pane, const std::wstring& text)
    {
        const os::RECT button = pane.CaptionButton();
        harness_.Advance(kApartMs);
        harness_.Click(pane.m_hWnd, os::POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        harness_.Pump();
        CUIDrop* menu = pane.CaptionMenu();
        ASSERT_NE(menu, nullptr);
        const auto& options = pane.MenuOptions();
        int row = 0;
        // Looks the row up by its text, so the test does not depend on the menu's order. If the
        // text is missing, row ends up equal to the number of options and the ASSERT below stops
        // before a wrong click.
        while (row < int(options.size()) && options[row].text != text)
            ++row;
        ASSERT_LT(row, int(options.size()));
        // Computes the row height from the pane's text size, so this has to match how the
        // drop-down lays out its rows. With a text height of 16 a row is 26 high, and the middle
        // of row 2 lies 5 + 52 + 13 = 70 below the top of the menu.
        const int rowHeight = pane.GetTextSize().cy + 10;
        const os::RECT drop = menu->GetWindowRect();
        // GetWindowRect gives screen coordinates, hence ClickAt, while the caption button above is
        // clicked relative to its pane.
        harness_.ClickAt({drop.left + 30, drop.top + 5 + row * rowHeight + rowHeight / 2});
        harness_.Pump();
    }
    // Searches all prompts shown so far in the test, not just the latest, so it tells that a
    // question came up but not when.
    bool Asked(const std::wstring& text) const
    {
        for (const std::wstring& asked : prompts_.Texts())
            if (asked == text)
                return true;
        return false;
    }

    os::TestHarness harness_;
};

TEST_F(PageModulePaneTest, ThePanesFillTheirBerthsAndTheirCommandsToggleThem)
{
    Run([&](CTAVROSoftDlg& window, Pane& pane, CPageView& view) {
        ASSERT_NE(window.GetTagModule(), nullptr);
        EXPECT_EQ(pane.GetParent(), &window.BottomBerth());
        EXPECT_EQ(window.GetTagModule()->GetParent(), &window.LeftBerth());
        EXPECT_EQ(pane.View(), &view);
        // The strip is looked up by its id among the tool bar's children. The cast gives null if
        // that window is of another class, which the ASSERT below catches.
        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        ASSERT_NE(commands, nullptr);
        const struct {
            int command;
            CUIDockPane* pane;
        } cases[] = {{kCmdPageComponentPane, &pane}, {kCmdTagComponentPane, window.GetTagModule()}};
        // The same command is sent twice: the first time has to close the visible pane, the second
        // to open it again.
        for (const auto& c : cases) {
            EXPECT_EQ(TheApp().GetPaneById(c.pane->GetDlgCtrlID()), c.pane) << c.command;
            EXPECT_TRUE(os::IsWindowVisible(c.pane->m_hWnd)) << c.command;
            commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(c.command));
            harness_.Pump();
            EXPECT_TRUE(c.pane->IsClosed()) << c.command;
            commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(c.command));
            harness_.Pump();
            EXPECT_FALSE(c.pane->IsClosed()) << c.command;
        }
        // The canvas's keys close and reopen the floating panes: Ctrl+E the
        // page-component pane, Ctrl+R the tag pane.
        const struct {
            int key;
            CUIDockPane* pane;
        } keys[] = {{'E', &pane}, {'R', window.GetTagModule()}};
        for (const auto& k : keys) {
            // The panes are made floating first, because that is the state in which the canvas's
            // keys are to work on them.
            ChooseFromCaptionMenu(*k.pane, L"浮动");
            ASSERT_EQ(k.pane->GetState(), CUIDockPane::kFloating);
            // The expected state after each press: the first closes the pane, the second brings it
            // back.
            for (const bool closed : {true, false}) {
                // Repeated before each press, since keys go to the window with the focus and
                // closing or opening a pane may move it.
                os::SetFocus(view.GetWorkView()->m_hWnd);
                harness_.KeyDown(os::VK_CONTROL);
                harness_.PressKey(k.key);
                harness_.KeyUp(os::VK_CONTROL);
                harness_.Pump();
                EXPECT_EQ(k.pane->IsClosed(), closed) << char(k.key);
            }
        }
    });
}

TEST_F(PageModulePaneTest, TheMenuEnablesItsCommandsByProjectModeItemAndBinding)
{
    // One situation of the pane with the exact set of commands it should enable, so a command
    // enabled too many fails as well as one missing.
    struct Case {
        const char* what;
        // Arranges the page and the pane; the project kind to use.
        std::function<void(Pane&, CPageView&, CElemeBaseAttrModel&)> arrange;
        int kind;
        std::set<int> enabled;
    };
    auto pageRoot = [](Pane& pane, CPageView& view, CElemeBaseAttrModel&) {
        ShowPage(view);
        Select(pane, pane.PageRoot());
    };
    // The binding goes into the page data before ShowPage, which is what makes the pane notice it.
    auto withSource = [](Pane& pane, CPageView& view, CElemeBaseAttrModel&) {
        view.GetPageData().dataLists.push_back(Binding(BindingMode::Source, L"s1"));
        ShowPage(view);
        Select(pane, pane.PageRoot());
    };
    // Returns the function that arranges the case. The inner lambda captures the flag by value
    // because it runs long after this call has ended.
    auto elementRoot = [](bool bound) {
        return [bound](Pane& pane, CPageView&, CElemeBaseAttrModel& element) {
            if (bound)
                element.dataBinding = std::make_unique<CDataSourceBinding>(Binding(BindingMode::List, L"e1"));
            // Nothing is selected by hand here: the element root cases rely on the selection the
            // pane makes itself when an element is shown.
            ShowElement(&element);
        };
    };
    using P = Pane;
    // Neighbouring cases show what each condition changes. A source binding on the page takes away
    // only kAddSource, while the other three kinds can still be added. An element has room for one
    // binding, so a bound one loses all the add commands and gains the server events, the preview
    // and the preset fields. A binding item offers just open, edit and delete.
    const std::vector<Case> cases = {
        {"plain HTML, page root", pageRoot, 0, {P::kScriptEvents}},
        {"page root, no binding",
         pageRoot,
         kPhpProject,
         {P::kAddSource, P::kAddDetail, P::kAddSingle, P::kAddList, P::kServerEvents, P::kScriptEvents}},
        {"page root, a source binding",
         withSource,
         kPhpProject,
         {P::kAddDetail, P::kAddSingle, P::kAddList, P::kServerEvents, P::kScriptEvents, P::kShowData, P::kHideData,
          P::kGlobalFields}},
        {"the page's binding item",
         [](Pane& pane, CPageView& view, CElemeBaseAttrModel&) {
             view.GetPageData().dataLists.push_back(Binding(BindingMode::List, L"l1"));
             ShowPage(view);
             Select(pane, pane.PageRoot()->children.front());
         },
         kPhpProject,
         {P::kOpen, P::kEdit, P::kDelete}},
        {"element root, unbound element", elementRoot(false), kPhpProject, {P::kAddDetail, P::kAddSingle, P::kAddList}},
        {"element root, bound element",
         elementRoot(true),
         kPhpProject,
         {P::kServerEvents, P::kShowData, P::kHideData, P::kPresetFields}},
        {"the element's binding item",
         [](Pane& pane, CPageView&, CElemeBaseAttrModel& element) {
             element.dataBinding = std::make_unique<CDataSourceBinding>(Binding(BindingMode::Detail, L"e2"));
             ShowElement(&element);
             Select(pane, pane.ElementRoot()->children.front());
         },
         kPhpProject,
         {P::kOpen, P::kEdit, P::kDelete}},
        {"nothing selected",
         [](Pane& pane, CPageView& view, CElemeBaseAttrModel&) {
             ShowPage(view);
             pane.Tree().ClearSelection();
         },
         kPhpProject,
         {}},
    };
    for (const Case& c : cases) {
        // Each case gets a new project and window, so bindings and selection from one cannot
        // change the next.
        Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
            // Overrides the PHP kind set by Run. It has to come before arrange, which makes the
            // pane show its content.
            TheApp().GetCurrentProject()->kind = c.kind;
            // The box is created for every case, including those that only look at the page, and
            // exists before the pane is arranged.
            c.arrange(pane, view, *Box(view, 1));
            EXPECT_EQ(EnabledCommands(pane), c.enabled) << c.what;
        });
    }
}

TEST_F(PageModulePaneTest, ABindingIsRefusedWhereThereIsOneAlready)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
        view.GetPageData().dataLists.push_back(Binding(BindingMode::Source, L"s1"));
        ShowPage(view);
        // A refusal gives null and a message. A page may have one source binding, but a detail
        // binding is still granted beside it.
        EXPECT_EQ(pane.BeginBinding(BindingMode::Source), nullptr);
        EXPECT_TRUE(Asked(L"您已经设置了来源数据，不能再设置！"));
        const std::unique_ptr<CDataSourceBinding> detail = pane.BeginBinding(BindingMode::Detail);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->mode, BindingMode::Detail);
        // A granted binding comes with its mode and an identifier already filled in.
        EXPECT_FALSE(detail->guid.empty());

        CElemeBaseAttrModel* element = Box(view, 1);
        element->dataBinding = std::make_unique<CDataSourceBinding>(Binding(BindingMode::List, L"e1"));
        ShowElement(element);
        // Refused although the mode differs from the existing list binding: on an element any
        // binding blocks a further one.
        EXPECT_EQ(pane.BeginBinding(BindingMode::Single), nullptr);
        EXPECT_TRUE(Asked(L"元素中已经包含了数据源!"));
    });
}

TEST_F(PageModulePaneTest, ABindingOfADeletedDataSourceSaysSoAndDoesNotOpen)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
        // Names the table "news", which exists, but by an id that does not. The second binding has
        // the proper id and shows that only the first is reported.
        view.GetPageData().dataLists.push_back(Binding(BindingMode::List, L"gone", L"NO-SUCH-TABLE"));
        view.GetPageData().dataLists.push_back(Binding(BindingMode::Single, L"kept"));
        ShowPage(view);
        // The name in the message comes from the binding itself, as no table can be found for its
        // id.
        EXPECT_EQ(Texts(pane.PageRoot()), (std::vector<std::wstring>{L"列表数据，\"news\"数据配置已经不存在！", L"单个数据"}));
        TreeItem* gone = pane.PageRoot()->children.front();
        Select(pane, gone);
        // No steps are queued for a dialog, since the double click should end with the message.
        DoubleClick(pane, gone);
        EXPECT_TRUE(Asked(L"当前数据源已经移除"));
    });
}

TEST_F(PageModulePaneTest, EventReferencesWhoseEventIsGoneAreDroppedAsTheyShow)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
        CPageData& page = view.GetPageData();
        page.globalFields = {L"title"};
        // "gone" is in no list of the project. "save" has a title that differs from its name and
        // is listed with both, while "load" has equal ones and is listed with the name alone.
        page.eventProperties1 = {Reference(L"r1", L"load", L"load"), Reference(L"r2", L"gone", L"gone"),
                                 Reference(L"r3", L"save", L"保存")};
        page.eventProperties2 = {Reference(L"nothere", L"old", L"old"), Reference(L"tip01", L"tip", L"tip")};
        ShowPage(view);
        // The order of the rows is fixed: global fields, then server events, then script events,
        // whatever order they were set in.
        EXPECT_EQ(Texts(pane.PageRoot()), (std::vector<std::wstring>{L"页面全局字段", L"事件(load)",
                                                                      L"事件(save，保存)", L"JavaScript事件(tip)"}));
        // Listing the page also changes its data: three server references become two, and two
        // script references become one.
        EXPECT_EQ(page.eventProperties1.size(), 2u);
        ASSERT_EQ(page.eventProperties2.size(), 1u);
        EXPECT_EQ(page.eventProperties2.front().identifier, L"tip01");

        CElemeBaseAttrModel* element = Box(view, 1);
        element->dataBinding = std::make_unique<CDataSourceBinding>(Binding(BindingMode::Detail, L"e1"));
        // These extra texts are what brings up the row for preset fields, between the binding and
        // the events.
        element->dataBinding->extraTexts = {L"id"};
        element->eventProperties = {Reference(L"x1", L"gone", L"gone"), Reference(L"x2", L"list", L"list")};
        ShowElement(element);
        EXPECT_EQ(Texts(pane.ElementRoot()), (std::vector<std::wstring>{L"详情数据", L"预设置字段", L"事件(list)"}));
        EXPECT_EQ(element->eventProperties.size(), 1u);
        // Showing an element folds the page's part of the tree.
        EXPECT_EQ(pane.PageRoot()->expanded, 0);

        // A template instance lists nothing of its own.
        element->kind = ElemeKind::Template;
        element->elementId = L"instance";
        ShowElement(element);
        EXPECT_TRUE(pane.ElementRoot()->children.empty());
    });
}

TEST_F(PageModulePaneTest, ShowingAndHidingThePreviewEmptyTheHistory)
{
    const struct {
        int command;
        const wchar_t* question;
    } cases[] = {{Pane::kShowData, L"确定要显示配置的数据源？当前操作回清空记录！"},
                 {Pane::kHideData, L"确定要隐藏配置的数据源？当前操作回清空记录！"}};
    for (const auto& c : cases) {
        Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
            view.GetPageData().dataLists.push_back(Binding(BindingMode::List, L"l1"));
            ShowPage(view);
            Select(pane, pane.PageRoot());
            // Puts one step into the history, so that there is something to keep or to lose.
            view.GetHistory().AddCreate(Box(view, 1));
            ASSERT_TRUE(view.GetHistory().CanUndo());
            // Cancel keeps the history.
            prompts_.Queue(os::PromptAnswer::Cancel);
            Run(pane, c.command);
            EXPECT_TRUE(view.GetHistory().CanUndo()) << c.command;
            Run(pane, c.command);
            EXPECT_TRUE(Asked(c.question)) << c.command;
            EXPECT_EQ(view.GetHistory().GetCount(), 0) << c.command;
        });
    }
}

TEST_F(PageModulePaneTest, DeletingAnElementsBindingTakesItsServerEventsAlong)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
        CElemeBaseAttrModel* element = Box(view, 1);
        element->dataBinding = std::make_unique<CDataSourceBinding>(Binding(BindingMode::List, L"e1"));
        element->eventProperties = {Reference(L"x1", L"load", L"load"), Reference(L"x2", L"list", L"list")};
        ShowElement(element);
        // One row for the binding, which comes first, and one for each of the two events.
        ASSERT_EQ(pane.ElementRoot()->children.size(), 3u);
        Select(pane, pane.ElementRoot()->children.front());
        // Deleting the binding row must clear the event references too, not just hide their rows.
        Run(pane, Pane::kDelete);
        EXPECT_TRUE(Asked(L"确定要删除数据源？"));
        EXPECT_EQ(element->dataBinding, nullptr);
        EXPECT_TRUE(element->eventProperties.empty());
        EXPECT_TRUE(pane.ElementRoot()->children.empty());
        // The project hears about the removal through this queue: one entry, named after the
        // element, with operation 0.
        const auto& pending = view.GetDocument().GetPendingDataSourceChanges();
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending.front().name, element->GetId());
        EXPECT_EQ(pending.front().operation, 0);
        EXPECT_EQ(view.GetDocument().projectChanged, 1);
    });
}

TEST_F(PageModulePaneTest, EventsFromTheHubEachKeepTheirOwnReference)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
        CProjectModel& project = *TheApp().GetCurrentProject();
        // Makes the page the thing shown, so the events that follow are added to it and not to an
        // element.
        ShowPage(view);
        // Each new reference may move the page's vector.
        for (const wchar_t* name : {L"load", L"save", L"list"})
            TheApp().Notify(kNotifyServerEventAdded, project.FindServerEvent(name));
        TheApp().Notify(kNotifyScriptEventAdded, project.FindJsEvent(L"tip01"));
        EXPECT_EQ(Texts(pane.PageRoot()),
                  (std::vector<std::wstring>{L"事件(load)", L"事件(save)", L"事件(list)", L"JavaScript事件(tip)"}));
        const std::vector<std::wstring> names = {L"load", L"save", L"list", L"tip"};
        // Looks the references up only after all events were added. A row that had kept a pointer
        // from its own insertion could point into memory the vector has since left; this finds
        // each row's own record by name.
        for (std::size_t i = 0; i < names.size(); ++i) {
            const EventPropertyRecord* reference = pane.ReferenceOf(*pane.PageRoot()->children[i]);
            ASSERT_NE(reference, nullptr) << i;
            EXPECT_EQ(reference->name, names[i]);
        }
        EXPECT_EQ(view.GetPageData().eventProperties2.front().identifier, L"tip01");

        // Removing "save" takes out the middle one of three, so the rows before and after it must
        // survive. The only script reference goes too, which leaves that list empty.
        TheApp().Notify(kNotifyServerEventRemoved, project.FindServerEvent(L"save"));
        TheApp().Notify(kNotifyScriptEventRemoved, project.FindJsEvent(L"tip01"));
        EXPECT_EQ(Texts(pane.PageRoot()), (std::vector<std::wstring>{L"事件(load)", L"事件(list)"}));
        EXPECT_EQ(view.GetPageData().eventProperties1.size(), 2u);
        EXPECT_TRUE(view.GetPageData().eventProperties2.empty());
    });
}

TEST_F(PageModulePaneTest, ASourceBindingMarksThePageInTheFilePaneUntilItIsDeleted)
{
    Run([&](CTAVROSoftDlg& window, Pane& pane, CPageView& view) {
        ShowPage(view);
        Select(pane, pane.PageRoot());
        // Returns a binding that is not yet part of the page. The test fills in the table by hand
        // and then hands it over with AttachBinding, which takes the ownership.
        std::unique_ptr<CDataSourceBinding> binding = pane.BeginBinding(BindingMode::Source);
        ASSERT_NE(binding, nullptr);
        binding->script.tableName = L"news";
        binding->script.tableId = kNewsTableId;
        pane.AttachBinding(std::move(binding));
        CUIFileProperty& files = *window.GetFileProperty();
        const TreeItem* page = nullptr;
        // The page's row is found by its file name. If it is missing, the pointer stays null and
        // the ASSERT ends the test.
        for (const TreeItem* item : files.Root()->children)
            if (item->text == L"page.qel")
                page = item;
        ASSERT_NE(page, nullptr);
        // Must hold before the next line dereferences the icons; a row without marks has none at
        // all.
        ASSERT_TRUE(page->extraIcons);
        EXPECT_EQ(*page->extraIcons, std::vector<int>{CUIFileProperty::kIconSourceMark});
        EXPECT_EQ(Texts(pane.PageRoot()), std::vector<std::wstring>{L"来源数据"});
        EXPECT_EQ(view.GetDocument().projectChanged, 1);

        Select(pane, pane.PageRoot()->children.front());
        Run(pane, Pane::kDelete);
        // Looks at the same row as before, so the mark has to be taken off in place, without
        // rebuilding the file pane's list.
        EXPECT_FALSE(page->extraIcons);
        EXPECT_TRUE(view.GetPageData().dataLists.empty());
        EXPECT_TRUE(pane.PageRoot()->children.empty());
        // A source binding is the page's own: nothing queued for the project.
        EXPECT_TRUE(view.GetDocument().GetPendingDataSourceChanges().empty());
    });
}

TEST_F(PageModulePaneTest, AScriptEventIsTakenAwayInItsListNotByDelete)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
        view.GetPageData().eventProperties2 = {Reference(L"tip01", L"tip", L"tip")};
        ShowPage(view);
        Select(pane, pane.PageRoot()->children.front());
        Run(pane, Pane::kDelete);
        // The delete command leads to this message and leaves the reference in the page, as the
        // next check shows.
        EXPECT_TRUE(Asked(L"请选择有效的数据?"));
        EXPECT_EQ(view.GetPageData().eventProperties2.size(), 1u);

        // Set from inside the dialog steps; without it the test would pass even if the list never
        // opened.
        bool opened = false;
        Select(pane, pane.PageRoot());
        // Queued before the command runs, because the command does not return until the dialog is
        // closed. The second function tells when the dialog is up and the steps may start.
        harness_.WhenIdle(
            [&] {
                auto* list = ActiveDialog<CNDialogJsEventList>();
                opened = true;
                EXPECT_TRUE(list->IsSelectionMode());
                // The list opens with the page's present script events already chosen.
                EXPECT_EQ(list->SelectedIds(), std::set<std::wstring>{L"tip01"});
                harness_.Advance(kApartMs);
                // The click lies just inside the corner of the OK button and closes the dialog,
                // which lets the command below return.
                harness_.Click(list->m_hWnd, os::POINT{list->OkRect().left + 5, list->OkRect().top + 5});
            },
            [] { return ActiveDialog<CNDialogJsEventList>() != nullptr; });
        Run(pane, Pane::kScriptEvents);
        harness_.Pump();
        EXPECT_TRUE(opened);
    });
}

TEST_F(PageModulePaneTest, OpeningAServerEventEditsItsTitle)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
        view.GetPageData().eventProperties1 = {Reference(L"r1", L"load", L"load")};
        ShowPage(view);
        TreeItem* item = pane.PageRoot()->children.front();
        Select(pane, item);
        // Types a new title and presses OK once the dialog is up. It is queued first because the
        // double click below opens the dialog and waits for it.
        harness_.WhenIdle(
            [&] {
                auto* dialog = ActiveDialog<CNDialogEventProperty>();
                dialog->TitleEdit()->SetText(L"载入", true);
                harness_.Advance(kApartMs);
                harness_.Click(dialog->m_hWnd, os::POINT{dialog->OkRect().left + 5, dialog->OkRect().top + 5});
            },
            [] { return ActiveDialog<CNDialogEventProperty>() != nullptr; });
        DoubleClick(pane, item);
        // The new title must reach the page's own record, and the row that was clicked must change
        // its text. The title now differs from the name, so both are shown.
        EXPECT_EQ(view.GetPageData().eventProperties1.front().title, L"载入");
        EXPECT_EQ(item->text, L"事件(load，载入)");
    });
}

TEST_F(PageModulePaneTest, PictureOfTheBottomBerthWithAPageSComponents)
{
    constexpr tavrotest::PictureTolerance kTolerance{8, 300};
    Run([&](CTAVROSoftDlg& window, Pane& pane, CPageView& view) {
        CElemeBaseAttrModel* box = Box(view, 1);
        // One hidden and locked box beside a plain one, so that the picture covers both looks of a
        // layer row.
        box->visible = 0;
        box->locked = 1;
        Box(view, 2);
        // Has the layer pane list the boxes, after their flags are set and before the picture is
        // taken.
        view.NotifyPage(kNotifyLayerShowView);
        CPageData& page = view.GetPageData();
        page.dataLists.push_back(Binding(BindingMode::List, L"l1"));
        page.globalFields = {L"title"};
        page.eventProperties1 = {Reference(L"r1", L"load", L"载入")};
        ShowPage(view);
        // The last row is the event, after the list binding and the global fields.
        Select(pane, pane.PageRoot()->children.back());
        view.GetSelection().Add(box, false);
        // Sent after the selection has changed, so that the layer pane can follow it.
        TheApp().Notify(kNotifyElementsInserted, nullptr);
        pane.Tree().Redraw();
        harness_.Pump();
        // Limits the comparison to the bottom berth, in screen coordinates; the rest of the window
        // may change without touching this picture.
        const os::RECT berth = window.BottomBerth().GetWindowRect();
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "bottom-berth-panes", kTolerance, berth));
    });
}

}
