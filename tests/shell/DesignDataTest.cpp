// Sample data in the running main window: the template data dialog as the
// element menu and the command strip open it, what it counts as a change,
// an instance showing its test data, and the page-component pane's preset
// fields, global fields and data preview.
#include "support/MainWindowRun.h"
#include "support/ScreenPicture.h"
#include "ActiveDialog.h"
#include "PlacedBox.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "editors/dialogs/CNDialogKeyValue.h"
#include "editors/dynamic/CGridItemMenu.h"
#include "editors/dynamic/CNDialogEventBeforehand.h"
#include "editors/dynamic/CNDialogGlobalFields.h"
#include "editors/dynamic/CNDialogTempleteSetData.h"
#include "editors/dynamic/EventDialogServices.h"
#include "editors/panes/CUIPageModule.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CFunCallRecord.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/CUnitValue.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/helpers/TemplateFields.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuItem.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace design_data_test {

using DataMap = std::map<std::wstring, std::wstring>;
using Pane = CUIPageModule;
using tavrotest::ActiveDialog;

// Harness time let pass before a click on OK, so that click is set apart from the mouse input that
// came before it.
constexpr std::uint64_t kApartMs = 1000;
constexpr os::UINT kPaneMenuExecute = CUIMenuOwner::kExecuteMessage;
// Compared as a whole string against the recorded prompts, so it must match the dialog's wording
// character for character.
const wchar_t kAskSave[] = L"确定要保存数据？";

// Left and top are given in the same coordinates as the parent's rectangle, also for a child; the
// offset in the parent is derived from the two. The title at (10, 10) under a root at (0, 0) gets
// offset (10, 10), and a box at (20, 30) in a list at (20, 30) gets (0, 0). The result is a raw
// pointer, so a box without a parent must be put into a page's or template's element list by the
// caller.
CElemeBaseAttrModel* Box(const std::wstring& id, int left, int top, int width, int height,
                         CElemeBaseAttrModel* parent = nullptr)
{
    auto* e = new CElemeBaseAttrModel();
    e->elementId = id;
    e->SetRect(left, top, left + width, top + height);
    if (parent) {
        e->offsetInParent = {float(left - parent->GetLeft()), float(top - parent->GetTop())};
        e->AttachAsChild(parent);
    }
    return e;
}

// Whether OK (or anything else) already ended a dialog.
struct EndedFlag : os::CDialogEx {
    // Naming the member through the derived struct gets past its access level, yet the pointer has
    // the type of a member of os::CDialogEx. It therefore applies to a dialog of that base type
    // directly, without a cast to EndedFlag.
    static bool Of(os::CDialogEx& dialog) { return dialog.*(&EndedFlag::ended_); }
};

// Shared ground for the tests: a helper that opens a modal dialog must have its answer queued with
// WhenIdle first, because the opening call does not return until the dialog has closed. Prompts
// are counted through the inherited prompts_, and the looping tests compare the count before and
// after a step instead of expecting an absolute number.
class DesignData : public tavrotest::MainWindowFixture {
protected:
    // The body runs with the page open in the main window; the project has
    // the template "card": a 200 x 100 root whose child shows "title".
    void Run(const std::function<void(CTAVROSoftDlg&, CPageView&)>& body, int pageType = PageType::Normal,
             const std::vector<std::wstring>& templateFields = {})
    {
        // Declared ahead of the window run because the callback below captures it by reference and
        // takes the page path from it.
        tavrotest::PageProject project({L"page.qel"});
        auto card = std::make_unique<CTemplateRecord>();
        card->name = L"card";
        card->pageData = std::make_shared<CPageData>();
        card->pageData->globalFields = templateFields;
        CElemeBaseAttrModel* root = Box(L"root", 0, 0, 200, 100);
        CElemeBaseAttrModel* title = Box(L"title", 10, 10, 150, 30, root);
        // "@title" refers to the field "title"; an instance holding {title: Hello} is expected to
        // show "Hello" in this child.
        title->dataTextTemplate = L"@title";
        title->calls = std::make_unique<CFunCallRecord>();
        title->calls->Add(kFunCallText, L"title");
        card->elements.push_back(root);
        // The template must be in the project before the body runs, since instances refer to it
        // just by the name "card". The unique_ptr is empty after the move.
        project.Model().SetTemplate(L"card", std::move(card));
        tavrotest::RunMainWindow(harness_, [&](CTAVROSoftDlg& window) {
            window.ShowProjectPanels();
            auto page = std::make_unique<CPageData>();
            page->filePath = project.PagePath(L"page.qel");
            page->pageType = pageType;
            window.GetMainView().OpenDocument(std::move(page), false);
            // The queued messages are handled before the current view is fetched, as the next line
            // dereferences it without a null check.
            harness_.Pump();
            CPageView& view = *TheApp().GetCurrentView();
            body(window, view);
            // The tests read an asterisk in the title as the mark of a changed page; the plain
            // title is put back before closing, so the page is closed unmarked. A failed ASSERT in
            // the body returns from the body alone, so this clean-up still follows.
            view.SetTitle(L"page.qel");
            window.GetMainView().CloseAllDocuments();
        });
    }
    // A selected instance of "card" at (20, 30).
    static CElemeBaseAttrModel* Instance(CPageView& view, const DataMap& values = {})
    {
        CElemeBaseAttrModel* e = Box(L"0123456789abcdef0123456789ab4001", 20, 30, 200, 100);
        e->kind = ElemeKind::Template;
        e->page = &view.GetPageData();
        // Set before the draw object is requested, because tests read the children's texts as soon
        // as this function returns.
        e->dataValues = values;
        // The helper returns a reference to the stored name, so this assignment writes into the
        // element. The text must equal the name under which Run registered the template.
        TemplateNameOf(*e) = L"card";
        view.GetElements().push_back(e);
        // Called for its effect, with the result dropped; once Instance has returned, tests expect
        // the instance to have its template's children.
        view.GetDrawObject(*e);
        view.GetSelection().Clear(false);
        view.GetSelection().Add(e, false);
        return e;
    }

    // Answers the next name/value dialog with these texts and OK.
    void AnswerKeyValue(const std::wstring& name, const std::wstring& value)
    {
        // Queue this before sending the command that opens the dialog. The condition stores the
        // active dialog in keyValue_, and the action then works through that pointer. Name and
        // value are captured by copy because the action runs after this function has returned.
        harness_.WhenIdle(
            [this, name, value] {
                keyValue_->GetNameEdit()->SetText(name, false);
                keyValue_->GetValueArea()->SetText(value);
                os::SendMessage(keyValue_->m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            },
            [this] { return (keyValue_ = ActiveDialog<CNDialogKeyValue>()) != nullptr; });
    }
    static void Command(CNDialogTempleteSetData& d, int id)
    {
        // Sends the command id in wParam, as a menu choice would. SendMessage returns after the
        // handler is done, so a dialog opened by the command has already closed when the next
        // statement runs.
        os::SendMessage(d.m_hWnd, CUIMenuOwner::kExecuteMessage, id, 0);
    }
    // Right-clicks the grid's row, then closes the popup as a click elsewhere.
    void PickRow(CNDialogTempleteSetData& d, int row)
    {
        CGridViewWnd& grid = d.GetGrid();
        // Aims five pixels below the row's top edge: row 0 is hit at the header height plus 5, row
        // 1 one row height further down.
        const int y = int(grid.GetHeaderHeight()) + grid.GetRowHeight() * row + 5;
        harness_.Click(grid.m_hWnd, os::POINT{60, y}, os::MouseButton::Right);
        harness_.ClickAt(harness_.ScreenPoint(d.m_hWnd, os::POINT{5, 5}));
        // An enabled Edit command proves that the right-click picked a row and that closing the
        // popup kept it picked. A failure here returns from PickRow alone; the calling test goes
        // on.
        CUIMenuItemState state;
        os::SendMessage(d.m_hWnd, CUIMenuOwner::kQueryMessage, CGridItemMenu::kEdit, os::LPARAM(&state));
        ASSERT_EQ(state.enabled, 1) << "no row under the right-click at " << y;
    }
    // Runs the dialog: act works in it, then OK is clicked; a dialog still
    // open is cancelled.
    template <class Dialog>
    int RunDialog(Dialog& dialog, const std::function<void(Dialog&)>& act)
    {
        // Queued before RunModal, which blocks until the dialog ends. Capturing by reference works
        // because the action runs inside that call, while the arguments are still alive.
        harness_.WhenIdle([&] {
            act(dialog);
            harness_.Advance(kApartMs);
            const os::RECT ok = dialog.OkRect();
            harness_.Click(dialog.m_hWnd, os::POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
            // If the click on OK left the dialog open, RunModal would not return and the test
            // would hang; cancelling turns that into a result the caller can check.
            if (!EndedFlag::Of(dialog))
                dialog.EndDialog(os::IDCANCEL);
        }, [&] { return dialog.m_hWnd && os::GetActiveWindow() == dialog.m_hWnd; });
        return dialog.RunModal(true);
    }
    // The element menu as the canvas opens it on a right-click, and a click
    // on its row of that label.
    void ChooseFromElementMenu(CTAVROSoftDlg& window, CPageView& view, const std::wstring& label)
    {
        // The ASSERT macros return from the enclosing function, which is why this helper returns
        // void and reports nothing to its caller.
        CWorkView* canvas = window.GetMainView().GetActiveCanvas();
        ASSERT_NE(canvas, nullptr);
        TheApp().ShowElementMenu(canvas, {60, 60}, view.GetSelection().GetList());
        harness_.Pump();
        const CUIMenu* menu = TheApp().GetMenuTools().OpenMenu(canvas);
        ASSERT_NE(menu, nullptr);
        // Stays empty when no enabled item carries the label, and the assertion below then stops
        // before a click at an undefined place.
        std::optional<os::POINT> at;
        for (const CUIMenuItem* item : menu->Items()) {
            // The label must match in full, including the access key in brackets; a disabled item
            // with that label does not count.
            if (item->label == label && item->enabled == 1)
                at = harness_.ScreenPoint(menu->m_hWnd, os::POINT{60, (item->rect.top + item->rect.bottom) / 2});
        }
        ASSERT_TRUE(at);
        harness_.MoveTo(*at);
        harness_.ClickAt(*at);
        harness_.Pump();
    }

    // Counts the recorded prompts whose text equals the given one exactly; a prompt that merely
    // contains it is not counted.
    int AskedCount(const std::wstring& text) const
    {
        int count = 0;
        for (const std::wstring& asked : prompts_.Texts())
            count += asked == text ? 1 : 0;
        return count;
    }

    os::TestHarness harness_;
    // Written by each poll of the condition in AnswerKeyValue, also with null, so it is meaningful
    // only while that dialog is open.
    CNDialogKeyValue* keyValue_ = nullptr;
};

// Follows one value from the menu through the dialog into the instance: the dialog edits a working
// map, and OK stores it in the element, refreshes the child's text, empties the undo history and
// marks the title.
TEST_F(DesignData, TheElementMenuOpensTheTemplateDataAndOkShowsItInTheInstance)
{
    Run([&](CTAVROSoftDlg& window, CPageView& view) {
        CElemeBaseAttrModel* instance = Instance(view);
        // Guards the front() call below, which is undefined on an empty vector.
        ASSERT_FALSE(instance->children.empty());
        CElemeBaseAttrModel* title = instance->children.front();
        // Puts a step into the undo history, so that the later count of 0 shows the history was
        // cleared and not just empty from the start.
        view.GetHistory().AddCreate(tavrotest::PlaceBox(view, {.elementId = L"undoable", .left = 300, .top = 300,
                                                               .width = 10, .height = 10, .rowId = L"r9"}));
        // The menu is opened for the current selection list, so the instance alone has to be
        // selected again after the extra box was placed.
        view.GetSelection().Clear(false);
        view.GetSelection().Add(instance, false);
        bool opened = false;
        harness_.WhenIdle(
            [&] {
                opened = true;
                auto* dialog = ActiveDialog<CNDialogTempleteSetData>();
                // Both texts carry outer spaces: the name is expected as "title", trimmed and in
                // lower case, the value as "Hello", trimmed with its letter case kept.
                AnswerKeyValue(L" Title ", L" Hello ");
                Command(*dialog, CGridItemMenu::kAdd);
                // The name already exists, so this add must be refused with the prompt counted
                // below, leaving "Hello" in place of "again".
                AnswerKeyValue(L"title", L"again");
                Command(*dialog, CGridItemMenu::kAdd);
                EXPECT_EQ(dialog->GetWorkingMap(), (DataMap{{L"title", L"Hello"}}));
                harness_.Advance(kApartMs);
                const os::RECT ok = dialog->OkRect();
                harness_.Click(dialog->m_hWnd, os::POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
            },
            [] { return ActiveDialog<CNDialogTempleteSetData>() != nullptr; });
        ChooseFromElementMenu(window, view, L"赋值(D)");
        ASSERT_TRUE(opened);
        EXPECT_EQ(AskedCount(L"当前名称已经存在，不能重复添加！"), 1);
        EXPECT_EQ(AskedCount(kAskSave), 1);
        EXPECT_EQ(instance->dataValues, (DataMap{{L"title", L"Hello"}}));
        EXPECT_EQ(title->GetText(), L"Hello");
        EXPECT_EQ(view.GetHistory().GetCount(), 0);
        EXPECT_NE(view.GetTitle().find(L'*'), std::wstring::npos);
    });
}

// Starts each case from {ab: c} and checks that a save is asked for exactly when the map differs
// as pairs.
TEST_F(DesignData, ChangesAreJudgedPairByPair)
{
    struct Case {
        const char* name;
        const wchar_t* newName;  // null: OK without an edit
        const wchar_t* newValue;
        // The instance's values expected after OK; the expected number of prompts is derived from
        // them.
        DataMap stored;
    };
    // The last case guards against comparing joined text: {ab: c} and {a: bc} both join to "abc"
    // but are different data. "AB" is stored as "ab" and so equals the old name, whereas the value
    // "C" differs from "c".
    const Case cases[] = {
        {"NoEdit", nullptr, nullptr, {{L"ab", L"c"}}},
        {"ValueCaseIsAChange", L"ab", L"C", {{L"ab", L"C"}}},
        {"NameCaseIsNot", L"AB", L"c", {{L"ab", L"c"}}},
        {"CharactersMovedBetweenNameAndValue", L"a", L"bc", {{L"a", L"bc"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](CTAVROSoftDlg&, CPageView& view) {
            CElemeBaseAttrModel* instance = Instance(view, {{L"ab", L"c"}});
            const int askedBefore = AskedCount(kAskSave);
            CNDialogTempleteSetData dialog(&view, instance);
            const int result = RunDialog<CNDialogTempleteSetData>(dialog, [&](CNDialogTempleteSetData& d) {
                // Returning without an edit lets RunDialog go straight on to OK, which must still
                // end with IDOK but without a prompt.
                if (!c.newName)
                    return;
                PickRow(d, 0);
                AnswerKeyValue(c.newName, c.newValue);
                Command(d, CGridItemMenu::kEdit);
            });
            EXPECT_EQ(result, os::IDOK);
            // {ab: C} differs from the starting map and expects one prompt; {ab: c} equals it and
            // expects none.
            const bool saved = c.stored != DataMap{{L"ab", L"c"}};
            EXPECT_EQ(AskedCount(kAskSave) - askedBefore, saved ? 1 : 0);
            EXPECT_EQ(instance->dataValues, c.stored);
        });
    }
}

// On a template page the same dialog edits the page's own stringMap instead of an instance's
// dataValues, and the name is again stored in lower case.
TEST_F(DesignData, TheCommandStripOpensThePagesTestDataOnATemplatePage)
{
    Run(
        [&](CTAVROSoftDlg&, CPageView& view) {
            view.GetPageData().pageType = PageType::Template;
            bool opened = false;
            // Has to be queued before ExecuteCommand below, which opens the dialog.
            harness_.WhenIdle(
                [&] {
                    opened = true;
                    auto* dialog = ActiveDialog<CNDialogTempleteSetData>();
                    AnswerKeyValue(L"Name", L"x");
                    Command(*dialog, CGridItemMenu::kAdd);
                    const os::RECT ok = dialog->OkRect();
                    harness_.Advance(kApartMs);
                    harness_.Click(dialog->m_hWnd, os::POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
                },
                [] { return ActiveDialog<CNDialogTempleteSetData>() != nullptr; });
            CUITopSysEnum strip;
            strip.ExecuteCommand(kCmdTemplateTestData);
            harness_.Pump();
            EXPECT_TRUE(opened);
            EXPECT_EQ(view.GetPageData().stringMap, (DataMap{{L"name", L"x"}}));
            EXPECT_NE(view.GetTitle().find(L'*'), std::wstring::npos);
        },
        PageType::Template);
}

// The template's fields x, y, x, z must reach the binding without the duplicate. The expected
// order z, x, y is what reading from the end gives when a name already met is skipped.
TEST_F(DesignData, AnInstanceCarriesItsTemplatesDataFieldsOnceAndShowsItsTestData)
{
    Run(
        [&](CTAVROSoftDlg&, CPageView& view) {
            CElemeBaseAttrModel* instance = Instance(view, {{L"title", L"Shown"}});
            ASSERT_NE(instance->dataBinding, nullptr);
            EXPECT_EQ(instance->dataBinding->script.columns, (std::vector<std::wstring>{L"z", L"x", L"y"}));
            EXPECT_EQ(instance->children.front()->GetText(), L"Shown");
        },
        PageType::Normal, {L"x", L"y", L"x", L"z"});
}

// ---- The page-component pane ----

constexpr int kPhpSite = 2;

// Drives the pane by messages instead of clicks: an element is announced to it, a tree item is
// selected, and then a menu command is sent.
class DesignDataPane : public DesignData {
protected:
    static void Send(Pane& pane, int command) { pane.SendMessage(kPaneMenuExecute, os::WPARAM(command), 0); }
    // Announces the element to the application's listeners. The last test calls it a second time,
    // after giving the list its child and sample rows.
    static void ShowElement(CElemeBaseAttrModel* element) { TheApp().Notify(kNotifyElementSelected, element); }
    // Makes a selected 300 x 200 element with a data binding and shows it in the pane. The project
    // kind and the binding are in place before ShowElement, so the pane is filled from the
    // finished state.
    static CElemeBaseAttrModel* BoundBox(CPageView& view, int mode, const std::vector<std::wstring>& presets = {})
    {
        // The pane offers its data commands on server sites only.
        TheApp().GetCurrentProject()->kind = kPhpSite;
        CElemeBaseAttrModel* e = Box(L"0123456789abcdef0123456789ab4002", 20, 30, 300, 200);
        e->page = &view.GetPageData();
        e->dataBinding = std::make_unique<CDataSourceBinding>();
        e->dataBinding->mode = mode;
        e->dataBinding->extraTexts = presets;
        view.GetElements().push_back(e);
        view.GetDrawObject(*e);
        view.GetSelection().Clear(false);
        view.GetSelection().Add(e, false);
        ShowElement(e);
        return e;
    }
};

// Checks how the text area is split into names and when saving is asked for; the cases cover CRLF,
// a lone LF and a lone CR as line ends.
TEST_F(DesignDataPane, PresetFieldsAreTrimmedLowerCasedLinesAndOnlyRealChangesAsk)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        std::vector<std::wstring> before;
        std::vector<std::wstring> after;
        // Tells whether the save prompt is expected: IDOK means one, IDCANCEL none. It is not
        // compared with a return value of the dialog.
        int result;
    };
    // The blank line in the first case yields no name. "NAME" and "Id" become the stored names and
    // change nothing, while the same two names in another order do count as a change.
    const Case cases[] = {
        {"BlankLinesGo", L" Name \r\n\r\nID", {}, {L"name", L"id"}, os::IDOK},
        {"OtherLetterCaseIsNoChange", L"NAME\nId", {L"name", L"id"}, {L"name", L"id"}, os::IDCANCEL},
        {"ReorderingIsAChange", L"id\rname", {L"name", L"id"}, {L"id", L"name"}, os::IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](CTAVROSoftDlg& window, CPageView& view) {
            CElemeBaseAttrModel* bound = BoundBox(view, BindingMode::Single, c.before);
            const int askedBefore = AskedCount(L"确定要保存预设置字段？");
            // Merely records that the dialog appeared and was answered; unlike the field of the
            // same name in Case, it holds no dialog code.
            int result = 0;
            harness_.WhenIdle(
                [&] {
                    auto* dialog = ActiveDialog<CNDialogEventBeforehand>();
                    dialog->GetTextArea()->SetText(c.text);
                    const os::RECT ok = dialog->OkRect();
                    harness_.Advance(kApartMs);
                    harness_.Click(dialog->m_hWnd, os::POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
                    result = 1;
                },
                [] { return ActiveDialog<CNDialogEventBeforehand>() != nullptr; });
            // The element root's command without preset fields, else a
            // double-click on their item.
            Pane& pane = *window.GetPageModule();
            pane.Tree().ClearSelection();
            // Starts at the element root and moves to the preset-fields child if the pane has one,
            // so one variable serves both ways of opening the dialog.
            TreeItem* item = pane.ElementRoot();
            for (TreeItem* child : pane.ElementRoot()->children)
                if (child->sortKey == Pane::kTagPresetFields)
                    item = child;
            // The child item must exist exactly when the element already has preset fields;
            // otherwise the command below would go to the wrong item.
            ASSERT_EQ(item != pane.ElementRoot(), !c.before.empty());
            pane.Tree().SelectItem(item, false);
            Send(pane, c.before.empty() ? Pane::kPresetFields : Pane::kOpen);
            ASSERT_EQ(result, 1);
            EXPECT_EQ(bound->dataBinding->extraTexts, c.after);
            EXPECT_EQ(AskedCount(L"确定要保存预设置字段？") - askedBefore, c.result == os::IDOK ? 1 : 0);
        });
    }
}

// Checks which names the dialog offers and that the old and new lists are compared name by name:
// {ab, c} and {a, bc} both join to "abc", yet saving must be asked for.
TEST_F(DesignDataPane, GlobalFieldsOfferRecordBindingsNamesAndAreJudgedNameByName)
{
    struct Case {
        const char* name;
        // Indexed by grid row, so the order of the ticks depends on the order in which the
        // bindings are added below.
        std::vector<bool> ticks;  // rows ab, c, a, bc
        std::vector<std::wstring> after;
        bool asked;
    };
    const Case cases[] = {
        {"CharactersMovedBetweenNames", {false, false, true, true}, {L"a", L"bc"}, true},
        {"Untouched", {true, true, false, false}, {L"ab", L"c"}, false},
        {"OneMore", {true, true, true, false}, {L"ab", L"c", L"a"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](CTAVROSoftDlg&, CPageView& view) {
            CPageData& page = view.GetPageData();
            // The List binding comes first and its "zz" must not appear among the rows; the
            // columns of the Single and Detail bindings are offered in binding order.
            for (const auto& [mode, columns] : std::vector<std::pair<int, std::vector<std::wstring>>>{
                     {BindingMode::List, {L"zz"}}, {BindingMode::Single, {L"ab", L"c"}}, {BindingMode::Detail, {L"a", L"bc"}}}) {
                CDataSourceBinding binding;
                binding.mode = mode;
                binding.script.columns = columns;
                page.dataLists.push_back(binding);
            }
            // The starting state: the "Untouched" case ticks exactly these two rows and must cause
            // no prompt.
            page.globalFields = {L"ab", L"c"};
            const int askedBefore = AskedCount(L"确定要保存页面全局字段？");
            std::vector<std::wstring> rows;
            CNDialogGlobalFields dialog(&page);
            RunDialog<CNDialogGlobalFields>(dialog, [&](CNDialogGlobalFields& d) {
                auto& grid = *d.GetGrid().GetRows();
                for (std::size_t i = 0; i < grid.size(); ++i) {
                    // The texts are copied out while the dialog is open, because they are compared
                    // after it has closed.
                    rows.push_back(grid[i].cells[0].text);
                    grid[i].checked = c.ticks[i] ? 1 : 0;
                }
            });
            EXPECT_EQ(rows, (std::vector<std::wstring>{L"ab", L"c", L"a", L"bc"}));
            EXPECT_EQ(page.globalFields, c.after);
            EXPECT_EQ(AskedCount(L"确定要保存页面全局字段？") - askedBefore, c.asked ? 1 : 0);
        });
    }
}

// Shows the sample rows in the list, checks their layout and picture, then hides them and checks
// that the design is as before, with no undo step added.
TEST_F(DesignDataPane, ThePaneShowsAFlowingListAndHidesItAgain)
{
    Run([&](CTAVROSoftDlg& window, CPageView& view) {
        CElemeBaseAttrModel* list = BoundBox(view, BindingMode::List);
        list->dataBinding->itemsFloatLeft = 1;
        for (int i = 0; i < 7; ++i)
            list->dataBinding->sampleRows.push_back({{L"name", L"row" + std::to_wstring(i)}});
        // Sits at the list's top left corner and serves as the pattern for the rows. At 100 wide
        // in a 300 wide list, three fit on a line.
        CElemeBaseAttrModel* first = Box(L"0123456789abcdef0123456789ab4003", 20, 30, 100, 40, list);
        first->page = list->page;
        first->dataTextTemplate = L"@name";
        first->SetText(L"@name");
        first->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(230, 230, 255, 255);
        first->GetStyleTable(true)->border.left.width = {1.0f, 1.0f, 1, 0.0f, UnitCode::Px};
        view.GetDrawObject(*first);
        // The child and the sample rows were added after BoundBox had shown the list, so the pane
        // is told again.
        ShowElement(list);
        Pane& pane = *window.GetPageModule();
        pane.Tree().ClearSelection();
        pane.Tree().SelectItem(pane.ElementRoot(), false);

        Send(pane, Pane::kShowData);
        harness_.Pump();
        // One child for each sample row: seven in all, not seven in addition to the pattern.
        ASSERT_EQ(list->children.size(), 7u);
        EXPECT_EQ(list->children.back()->GetText(), L"row6");
        // Seven rows three to a line: the last starts the third line.
        EXPECT_EQ(list->children.back()->GetTop(), list->GetTop() + 80);
        EXPECT_EQ(list->children.back()->GetLeft(), list->GetLeft());
        constexpr tavrotest::PictureTolerance kTolerance{8, 400};
        // The window is repainted and the messages are pumped before the comparison, so the
        // picture shows the filled list.
        window.RepaintAfterReopen();
        harness_.Pump();
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "preview-fill", kTolerance));

        Send(pane, Pane::kHideData);
        harness_.Pump();
        // Hiding must leave the original child, as the next line still reads through its pointer
        // and expects the text "@name" back.
        ASSERT_EQ(list->children.size(), 1u);
        EXPECT_EQ(first->GetText(), L"@name");
        EXPECT_EQ(view.GetHistory().GetCount(), 0);
    });
}

}
