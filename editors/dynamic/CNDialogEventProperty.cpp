/*
 * Runs the dialog in which a title and a grid of named values are edited. Each value in values_ is
 * a separate heap object that its grid row points at, so a menu command gets from the clicked row
 * straight to the record. Commands arrive through RunCommand, and the handlers keep values_ and
 * the grid in step before redrawing. The caller's reference is not written until OnOK has found a
 * difference and the user has agreed.
 */
#include "editors/dynamic/CNDialogEventProperty.h"

#include <algorithm>

#include "editors/DialogLookServices.h"
#include "editors/dynamic/CNDialogEventPropertyADD.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "editors/dynamic/RecordGridRows.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "store/CStoreServices.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitle[] = L"事件属性";
const wchar_t kValuesLabel[] = L"属性值(P)";
const wchar_t kAskDelete[] = L"确定要删除选择项？";
const wchar_t kAskSave[] = L"确定要保存事件属性值？";

constexpr os::RECT kTitleRect{10, 40, 590, 70};
constexpr os::RECT kLabelRect{10, 80, 590, 100};
constexpr int kGridTop = 105;
constexpr int kNameWidth = 150;
constexpr int kTypeWidth = 100;
constexpr int kFixedWidth = 270;
constexpr int kLabelSize = 12;

// Letter case and surrounding blanks do not count as a difference, so " Abc" equals "abc".
bool SameText(const std::wstring& a, const std::wstring& b)
{
    return IsSameTextNoCase(TrimText(a), TrimText(b));
}

}

CNDialogEventProperty::CNDialogEventProperty(EventPropertyRecord& reference) : reference_(reference)
{
    // Separate allocations keep each value's address fixed while the vector grows or shrinks; rows
    // and sibling lists hold those addresses.
    for (const NamedValue& value : reference.values)
        values_.push_back(std::make_unique<NamedValue>(value));
}

// Defined here, where CUIEdit is a complete type, as unique_ptr needs for deletion. Members go in
// reverse order, so the grid is destroyed before the values its rows point at.
CNDialogEventProperty::~CNDialogEventProperty() = default;

bool CNDialogEventProperty::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    dialoglook::MakeEdit(title_, this, L"事件标题(T)：", kTitleRect, kTitleId, CUIEdit::kText);
    title_->SetText(reference_.title, false);
    // Read after SetContentSize, so that the grid is fitted to the final client area, above the
    // button bar.
    const os::RECT client = GetClientRect();
    grid_.Create(this, {10, kGridTop, client.right - 10, client.bottom - kButtonBarHeight - 10}, kGridId);
    ApplyDialogGridStyle(grid_);
    grid_.AddColumn(L"名称", kNameWidth);
    grid_.AddColumn(L"数据类型", kTypeWidth);
    // 600 less 270 gives 330; with 150 and 100 beside it the columns total 580, the body width
    // less a margin of 10 on each side.
    grid_.AddColumn(L"默认值", std::max(0, kBodyWidth - kFixedWidth));
    for (const auto& value : values_)
        AddRow(*value);
    grid_.Relayout();
    menu_.Attach(grid_, *this, [this](CGridItemMenu::Command command, CGridViewWnd::TR* row) {
        RunCommand(command, row);
    });
    return result;
}

void CNDialogEventProperty::Draw(gfx::Graphics* g)
{
    // The base draws first so that the label lands on top of its output.
    CUIDialogShadow::Draw(g);
    const gfx::Font font(dialoglook::UiFace(), float(kLabelSize));
    const gfx::RectF where{float(kLabelRect.left), float(kLabelRect.top), float(kLabelRect.right - kLabelRect.left),
                           float(kLabelRect.bottom - kLabelRect.top)};
    g->DrawString(kValuesLabel, font, where, gfx::StringFormat::GenericTypographic(), bodyTextBrush_);
}

os::LRESULT CNDialogEventProperty::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (CUIMenuOwner::IsMenuMessage(message))
        return menu_.AnswerMenuMessage(message, wParam, lParam);
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

void CNDialogEventProperty::RunCommand(CGridItemMenu::Command command, CGridViewWnd::TR* row)
{
    // Adding ignores the row, but editing and deleting dereference it, so those two commands must
    // come with a row.
    switch (command) {
    case CGridItemMenu::kAdd: AddValue(); break;
    case CGridItemMenu::kEdit: EditValue(*row); break;
    case CGridItemMenu::kDelete: DeleteValue(*row); break;
    }
}

// Includes the value being edited; the value dialog skips that one by its address. The pointers
// stay valid while that dialog runs, because values_ changes only after it closes.
std::vector<const NamedValue*> CNDialogEventProperty::Siblings() const
{
    std::vector<const NamedValue*> siblings;
    for (const auto& value : values_)
        siblings.push_back(value.get());
    return siblings;
}

void CNDialogEventProperty::AddValue()
{
    CNDialogEventPropertyADD dialog(nullptr);
    dialog.SetSiblings(Siblings());
    if (dialog.RunModal(false) != os::IDOK)
        return;
    // The row must point at the stored object, not at the dialog's result, which ends with this
    // method.
    AddRow(*values_.emplace_back(std::make_unique<NamedValue>(dialog.GetValue())));
    grid_.RelayoutAndRedraw();
}

void CNDialogEventProperty::EditValue(CGridViewWnd::TR& row)
{
    auto* value = static_cast<NamedValue*>(row.data);
    CNDialogEventPropertyADD dialog(value);
    dialog.SetSiblings(Siblings());
    if (dialog.RunModal(false) != os::IDOK)
        return;
    // The dialog has already written the new content through the pointer, so only the cell texts
    // need refreshing.
    SetRowCells(grid_, row, CellTexts(*value));
    grid_.RelayoutAndRedraw();
}

void CNDialogEventProperty::DeleteValue(CGridViewWnd::TR& row)
{
    if (AppServices().ShowAlert(kAskDelete, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    DeleteRecordRow(grid_, values_, row);
    grid_.RelayoutAndRedraw();
}

void CNDialogEventProperty::AddRow(NamedValue& value)
{
    AddRecordRow(grid_, &value, CellTexts(value));
}

std::vector<std::wstring> CNDialogEventProperty::CellTexts(const NamedValue& value)
{
    return {value.name, DataFieldTypeName(value.type), value.value};
}

bool CNDialogEventProperty::IsUnchanged(const std::wstring& title) const
{
    // Equal sizes are established first, which keeps the index into the reference's values in
    // range below.
    if (!SameText(title, reference_.title) || values_.size() != reference_.values.size())
        return false;
    // Order matters: deleting A from A, B and adding it again gives B, A, which counts as a
    // change.
    for (size_t i = 0; i < values_.size(); ++i) {
        const NamedValue& now = *values_[i];
        const NamedValue& was = reference_.values[i];
        if (!SameText(now.name, was.name) || now.type != was.type || !SameText(now.value, was.value))
            return false;
    }
    return true;
}

void CNDialogEventProperty::OnOK()
{
    const std::wstring title = title_->GetText();
    if (IsUnchanged(title)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    // Declining returns to the open dialog with the edits still in place.
    if (AppServices().ShowAlert(kAskSave, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    reference_.title = title;
    reference_.values.clear();
    for (const auto& value : values_)
        reference_.values.push_back(*value);
    CUIDialogShadow::OnOK();
}
