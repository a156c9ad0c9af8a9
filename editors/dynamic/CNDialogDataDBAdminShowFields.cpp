/*
 * Lets the user tick and order the columns of one data source. On opening, the items are loaded
 * from the project's table and shown as grid rows, each row pointing at its item in items_. A
 * popup command first copies the ticks into the items, then changes their order and rebuilds the
 * rows from them. OK reads the ticks straight from the grid, joins the names in row order and
 * saves them if the result differs from the stored list.
 */
#include "editors/dynamic/CNDialogDataDBAdminShowFields.h"

#include "editors/dialogs/CNDialogSetValue.h"
#include "editors/dynamic/DataDialogServices.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "editors/dynamic/RecordGridRows.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitle[] = L"后台显示设置";
const wchar_t kSaveQuestion[] = L"确定要保存后台显示设置？";
const wchar_t kValueCaption[] = L"设置排序值";
const wchar_t kValueLabel[] = L"排序值";
const wchar_t kNotANumber[] = L"请填写有效的排序值，它是一个数字!";
const wchar_t kNegative[] = L"排序值必须是一个大于或等于0的数字！";

constexpr int kLeft = 10;
constexpr int kTop = 40;
constexpr int kBottomGap = 60;
constexpr float kCheckBoxSize = 14;
constexpr int kCheckColumnWidth = 30;
constexpr os::COLORREF kCheckBoxColour = os::RGB(0x39, 0x39, 0x39);
constexpr int kNameWidth = 100;
constexpr int kPositionWidth = 60;
constexpr int kFixedWidth = 200;

}

CNDialogDataDBAdminShowFields::CNDialogDataDBAdminShowFields(const std::wstring& name) : name_(name)
{
    SetTitle(kTitle);
}

CNDialogDataDBAdminShowFields::~CNDialogDataDBAdminShowFields() = default;

bool CNDialogDataDBAdminShowFields::OnInitDialog()
{
    // The size has to be set before CreateGrid, which places the grid by Width() and Height().
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateGrid();
    LoadItems();
    FillGrid();
    return result;
}

void CNDialogDataDBAdminShowFields::CreateGrid()
{
    const int right = Width() - kLeft;
    grid_.Create(this, {kLeft, kTop, right, Height() - kBottomGap}, kGridId);
    ApplyDialogGridStyle(grid_);
    grid_.SetCheckColumn(true, kCheckBoxSize, kCheckColumnWidth, kCheckBoxColour, L"#");
    grid_.AddColumn(L"名称", kNameWidth);
    grid_.AddColumn(L"位置", kPositionWidth);
    // The alias column takes what is left. With a width of 500, right is 490 and the column gets
    // 490 - 10 - 200 = 280. The other three use 30 + 100 + 60 = 190, so 10 stay spare. The max
    // keeps a narrow dialog from asking for a negative width.
    grid_.AddColumn(L"别名", std::max(0, right - kLeft - kFixedWidth));
    grid_.Relayout();
    grid_.SetContextMenuCallback([this](int, CGridViewWnd::TR* row, os::POINT screen) { OpenMenu(row, screen); });
}

void CNDialogDataDBAdminShowFields::LoadItems()
{
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return;
    const auto found = project->GetTables().find(name_);
    if (found == project->GetTables().end())
        return;
    // Points into the project's own table collection, so it holds only while that entry exists.
    // Without a project or a matching name it stays null, the grid is empty and OK acts as a
    // cancel.
    table_ = &found->second;
    LoadAdminShowItems(*table_, items_);
}

void CNDialogDataDBAdminShowFields::FillGrid()
{
    grid_.DeleteAllRows();
    // Sorts items_ itself, so that an item's index equals its row number; MenuIndex and the up and
    // down commands depend on that.
    SortAdminShowItems(items_);
    for (const auto& item : items_) {
        CGridViewWnd::TR row;
        row.data = item.get();
        row.checked = item->shown;
        const std::wstring cells[] = {item->name, std::to_wstring(item->position), item->alias};
        SetRowCells(grid_, row, cells);
        grid_.AddRow(row, false);
    }
    grid_.RelayoutAndRedraw();
}

void CNDialogDataDBAdminShowFields::OpenMenu(CGridViewWnd::TR* row, os::POINT screen)
{
    // Keeps the item rather than the row, because FillGrid deletes the rows while the items live
    // on.
    menuItem_ = row ? static_cast<AdminShowItem*>(row->data) : nullptr;
    grid_.SetHotTrack(false);
    datadlg::ShowFieldOrderMenu(this, screen);
}

std::size_t CNDialogDataDBAdminShowFields::MenuIndex() const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == menuItem_)
            return i;
    // The count means "not found", which is also the answer when menuItem_ is null.
    return items_.size();
}

void CNDialogDataDBAdminShowFields::KeepTicks()
{
    // Has to run before FillGrid, which sets the ticks from item->shown and would otherwise bring
    // back the old ones.
    for (const CGridViewWnd::TR& row : *grid_.GetRows())
        static_cast<AdminShowItem*>(row.data)->shown = row.checked;
}

bool CNDialogDataDBAdminShowFields::IsMenuCommandEnabled(int command) const
{
    const std::size_t index = MenuIndex();
    if (index == items_.size())
        return false;
    switch (command) {
    // With three items, index 0 can only move down, index 2 only up, and index 1 both ways.
    case kCmdFieldUp: return index > 0;
    case kCmdFieldDown: return index + 1 < items_.size();
    case kCmdFieldCustomValue: return true;
    default: return false;
    }
}

void CNDialogDataDBAdminShowFields::OnMenuClosed()
{
    grid_.SetHotTrack(true);
}

os::LRESULT CNDialogDataDBAdminShowFields::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

void CNDialogDataDBAdminShowFields::OnMenuCommand(int command)
{
    switch (command) {
    case kCmdFieldUp: MoveItem(true); break;
    case kCmdFieldDown: MoveItem(false); break;
    case kCmdFieldCustomValue: SetOrderValue(); break;
    default: break;
    }
}

void CNDialogDataDBAdminShowFields::MoveItem(bool up)
{
    KeepTicks();
    MoveAdminShowItem(items_, MenuIndex(), up);
    FillGrid();
}

void CNDialogDataDBAdminShowFields::SetOrderValue()
{
    // Needs a menuItem_; the command is enabled only when MenuIndex finds one.
    CNDialogSetValue dialog(kValueCaption, kValueLabel, std::to_wstring(menuItem_->position), CUIEdit::kNumber);
    dialog.SetValidator([](const std::wstring& text) {
        int ok = 0;
        const int value = ParseIntChecked(text, &ok);
        if (!ok) {
            AppServices().ShowAlert(kNotANumber, os::kPromptOk);
            return false;
        }
        // Zero is accepted. Text that is no number has been turned down above with its own
        // message.
        if (value < 0) {
            AppServices().ShowAlert(kNegative, os::kPromptOk);
            return false;
        }
        return true;
    });
    if (dialog.RunModal(false) != os::IDOK)
        return;
    int ok = 0;
    const int value = ParseIntChecked(dialog.GetValue(), &ok);
    KeepTicks();
    SetAdminShowPosition(items_, MenuIndex(), value);
    FillGrid();
}

void CNDialogDataDBAdminShowFields::OnOK()
{
    std::vector<std::wstring> names;
    for (const CGridViewWnd::TR& row : *grid_.GetRows())
        if (row.checked)
            names.push_back(static_cast<const AdminShowItem*>(row.data)->name);
    const std::wstring shown = JoinAdminShowNames(names);
    // The comparison ignores case but not order: swapping two ticked columns counts as a change,
    // while moving an unticked one does not.
    if (!table_ || IsSameTextNoCase(shown, table_->adminFields)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    // Declining the question, like a failed save below, returns without ending the dialog, so the
    // ticks and order remain on screen.
    if (AppServices().ShowAlert(kSaveQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    if (SaveAdminShowFields(*StoreServices().GetCurrentProject(), name_, shown) != AdminShowSaveOutcome::Saved)
        return;
    CUIDialogShadow::OnOK();
}
