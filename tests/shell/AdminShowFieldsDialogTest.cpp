// The back-end display settings of a data source over the running main
// window: ticks, the order popup with its typed position, and what OK
// stores in the project and its file.
#include "canvas/draw/CGridViewWnd.h"
#include "editors/dialogs/CNDialogSetValue.h"
#include "editors/dynamic/CNDialogDataDBAdminShowFields.h"
#include "editors/dynamic/DataDialogServices.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/DataDialogHost.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "support/MainWindowRun.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

using ShowFields = CNDialogDataDBAdminShowFields;

namespace admin_show_fields_dialog_test {

// Plays a user's session against the field grid: MakeProject sets up one table, Run opens the
// dialog through a service call and performs a step before clicking OK, and RunOrderCommand works
// the popup from within such a step. Since the dialogs are modal, the steps that operate them are
// queued before the call that opens them. The tests then compare the grid, the recorded prompts,
// the result and the stored field list. Harness time is moved on by this constant so that
// neighbouring clicks stay separate.
constexpr std::uint64_t kApartMs = 1000;

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class AdminShowFieldsDialogTest : public tavrotest::MainWindowFixture {
protected:
    // The argument is the stored list of ticked fields, joined with a bar, while the table itself
    // has four fields in a fixed order.
    void MakeProject(const std::wstring& shown)
    {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        project_->Model().kind = 2;
        CDataTableInfo& news = project_->Model().GetTables()[L"news"];
        news.name = L"news";
        news.adminFields = shown;
        for (const wchar_t* name : {L"title", L"pubdate", L"hits", L"body"})
            news.fields.push_back({.name = name, .alias = name});
    }
    std::wstring Stored() { return project_->Model().GetTables().at(L"news").adminFields; }

    // Names come in grid order with a plus sign after the ticked ones, so one comparison covers
    // both order and ticks: "title+" is a ticked title.
    std::vector<std::wstring> GridNames(ShowFields& dialog)
    {
        std::vector<std::wstring> names;
        for (const CGridViewWnd::TR& row : *dialog.GetGrid().GetRows())
            names.push_back(row.cells[0].text + (row.checked ? L"+" : L""));
        return names;
    }

    // Right-clicks the row and runs the popup's command; the one-value
    // dialog it opens takes each of the values in turn.
    void RunOrderCommand(ShowFields& dialog, int row, int command, std::vector<std::wstring> values = {})
    {
        CGridViewWnd& grid = dialog.GetGrid();
        harness.Pump();
        // Five pixels into the row, counted from zero below the header. A row past the last, such
        // as 6 with four fields, lands on empty grid.
        const int y = int(grid.GetHeaderHeight()) + grid.GetRowHeight() * row + 5;
        harness.Advance(kApartMs);
        harness.Click(grid.m_hWnd, os::POINT{60, y}, os::MouseButton::Right);
        const CUIMenu* menu = TheApp().GetMenuTools().OpenMenu(&dialog);
        ASSERT_NE(menu, nullptr);
        for (const CUIMenuItem* item : menu->Items())
            enabled_[item->id] = item->enabled != 0;
        harness.Advance(kApartMs);
        // A click on the dialog outside the popup puts it away; the command is then sent directly,
        // so it reaches the dialog even when its item was shown as disabled.
        harness.ClickAt(harness.ScreenPoint(dialog.m_hWnd, os::POINT{5, 5}));
        // Queued before the command is sent, because that call does not return until the one-value
        // dialog closes. A refused value leaves the dialog open for the next one, so the last
        // value has to be acceptable.
        if (!values.empty()) {
            harness.WhenIdle(
                [this, values] {
                    auto* value = dynamic_cast<CNDialogSetValue*>(os::CWnd::FromHandlePermanent(harness.Active()));
                    ASSERT_NE(value, nullptr);
                    EXPECT_EQ(value->GetLabel(), L"排序值：");
                    for (const std::wstring& text : values) {
                        value->GetEdit()->SetText(text, true);
                        harness.Advance(kApartMs);
                        harness.Click(value->m_hWnd, Centre(value->OkRect()));
                    }
                },
                [this] { return dynamic_cast<CNDialogSetValue*>(os::CWnd::FromHandlePermanent(harness.Active())); });
        }
        os::SendMessage(dialog.m_hWnd, CUIMenuOwner::kExecuteMessage, os::WPARAM(command), 0);
    }

    // Opens the dialog as the data-source list does; the step, then OK.
    int Run(const std::function<void(ShowFields&)>& step)
    {
        harness.WhenIdle(
            [&] {
                auto* dialog = dynamic_cast<ShowFields*>(os::CWnd::FromHandlePermanent(harness.Active()));
                ASSERT_NE(dialog, nullptr);
                step(*dialog);
                harness.Advance(kApartMs);
                harness.Click(dialog->m_hWnd, Centre(dialog->OkRect()));
            },
            [&] { return dynamic_cast<ShowFields*>(os::CWnd::FromHandlePermanent(harness.Active())) != nullptr; });
        return EditAdminShowFields(L"news");
    }

    os::TestHarness harness{{1600, 900}};
    std::unique_ptr<tavrotest::PageProject> project_;
    std::map<int, bool> enabled_;
};

TEST_F(AdminShowFieldsDialogTest, TicksAndTypedPositionsAreSavedAfterTheQuestion)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(L"title|pubdate");
        std::vector<std::wstring> loaded, moved;
        EXPECT_EQ(Run([&](ShowFields& d) {
                      loaded = GridNames(d);
                      // Row 3 is body. "x" and "-1" are refused with a prompt each, and 0 then
                      // moves body to the top, so positions count from zero.
                      RunOrderCommand(d, 3, kCmdFieldCustomValue, {L"x", L"-1", L"0"});
                      moved = GridNames(d);
                      // Untick "title" (now the second row) in the check column.
                      harness.Advance(kApartMs);
                      harness.Click(d.GetGrid().m_hWnd,
                                    os::POINT{15, int(d.GetGrid().GetHeaderHeight()) +
                                                      d.GetGrid().GetRowHeight() * 1 + d.GetGrid().GetRowHeight() / 2});
                  }),
                  os::IDOK);
        EXPECT_EQ(loaded, (std::vector<std::wstring>{L"title+", L"pubdate+", L"hits", L"body"}));
        EXPECT_EQ(moved, (std::vector<std::wstring>{L"body", L"title+", L"pubdate+", L"hits"}));
        // The popup was opened on the last row, which can move up but not down.
        EXPECT_TRUE(enabled_[kCmdFieldUp]);
        EXPECT_FALSE(enabled_[kCmdFieldDown]);
        EXPECT_EQ(prompts_.Texts(), (std::vector<std::wstring>{L"请填写有效的排序值，它是一个数字!",
                                                               L"排序值必须是一个大于或等于0的数字！",
                                                               L"确定要保存后台显示设置？"}));
        // The grid now reads body, title, pubdate, hits with the tick left on pubdate alone, so
        // that one name is stored.
        EXPECT_EQ(Stored(), L"pubdate");
        // A fresh model loaded from disk shows that the list reached the project file as well as
        // the model in memory.
        CProjectModel readBack;
        readBack.projectFilePath = project_->Model().projectFilePath;
        ASSERT_TRUE(CProjectLoader().ReadProject(readBack, project_->Model().folder));
        EXPECT_EQ(readBack.GetTables().at(L"news").adminFields, L"pubdate");
    });
}

TEST_F(AdminShowFieldsDialogTest, TheSameTextInOtherCaseClosesWithTwoAndNoTicksSaveNothing)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakeProject(L"TITLE|PubDate");
        // The names match the fields whatever their case, so nothing counts as changed: OK returns
        // IDCANCEL without asking.
        EXPECT_EQ(Run([](ShowFields&) {}), os::IDCANCEL);
        EXPECT_TRUE(prompts_.Texts().empty());

        EXPECT_EQ(Run([&](ShowFields& d) {
                      // Ticks are cleared in the rows directly, without clicks; saving then stores
                      // an empty list.
                      for (CGridViewWnd::TR& row : *d.GetGrid().GetRows())
                          row.checked = 0;
                      // The popup over no row offers nothing.
                      RunOrderCommand(d, 6, kCmdFieldUp);
                  }),
                  os::IDOK);
        EXPECT_FALSE(enabled_[kCmdFieldUp]);
        EXPECT_FALSE(enabled_[kCmdFieldCustomValue]);
        EXPECT_EQ(Stored(), L"");
    });
}

}
