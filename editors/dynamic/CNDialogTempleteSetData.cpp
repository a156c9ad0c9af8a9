/*
 * Edits name/value pairs in a grid on a private copy, working_, and writes them back only when OK
 * is confirmed. The constructor chosen decides the target: an element's data values or the page's
 * map. Adding, editing and deleting change the grid and working_ together, and OnOK compares
 * working_ with the pairs saved at opening. Store then writes to the target and marks the view as
 * modified.
 */
#include "editors/dynamic/CNDialogTempleteSetData.h"

#include "canvas/CPageView.h"
#include "editors/dialogs/CNDialogKeyValue.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "model/CActionHistory.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementResizer.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"

namespace {

const wchar_t kTitle[] = L"模板数据";
const wchar_t kNameTaken[] = L"当前名称已经存在，不能重复添加！";
const wchar_t kAskDelete[] = L"确定要删除当前选择项？";
const wchar_t kAskSave[] = L"确定要保存数据？";
constexpr int kNameWidth = 150;
// Both columns together fill the grid: 150 + 540 = 690, which is 695 - 5.
constexpr int kValueWidth = 540;
constexpr int kGridLeft = 5;
constexpr int kGridTop = 30;
constexpr int kGridRight = 695;
constexpr int kGridBottom = 380;

}

// A null element gives an empty map, and Store then has no target to write to.
CNDialogTempleteSetData::CNDialogTempleteSetData(CPageView* view, CElemeBaseAttrModel* element)
    : working_(element ? element->dataValues : DataMap{}), element_(element), view_(view)
{
}

// Keeps the map's address for Store, so the map must outlive the dialog.
CNDialogTempleteSetData::CNDialogTempleteSetData(CPageView* view, DataMap& pageMap)
    : working_(pageMap), pageMap_(&pageMap), view_(view)
{
}

CNDialogTempleteSetData::~CNDialogTempleteSetData() = default;

bool CNDialogTempleteSetData::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    grid_.Create(this, {kGridLeft, kGridTop, kGridRight, kGridBottom}, kGridId);
    ApplyDialogGridStyle(grid_);
    grid_.AddColumn(L"名称", kNameWidth);
    grid_.AddColumn(L"对应值", kValueWidth);
    // Edit and delete dereference the row and must come with one; add does not use it.
    menu_.Attach(grid_, *this, [this](CGridItemMenu::Command command, CGridViewWnd::TR* row) {
        switch (command) {
        case CGridItemMenu::kAdd: AddEntry(); break;
        case CGridItemMenu::kEdit: EditEntry(*row); break;
        case CGridItemMenu::kDelete: DeleteEntry(*row); break;
        }
    });
    FillGrid();
    return result;
}

os::LRESULT CNDialogTempleteSetData::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The menu belongs to menu_, not to the dialog, so its messages are passed on there.
    if (CUIMenuOwner::IsMenuMessage(message))
        return menu_.AnswerMenuMessage(message, wParam, lParam);
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

void CNDialogTempleteSetData::FillGrid()
{
    for (const auto& [name, value] : working_) {
        CGridViewWnd::TR row;
        grid_.AddCell(&row, name);
        grid_.AddCell(&row, value);
        grid_.AddRow(row, false);
    }
    // Taken once at opening as the measure for OnOK; later changes go to working_ alone.
    opening_ = working_;
    grid_.Relayout();
}

void CNDialogTempleteSetData::AddEntry()
{
    CNDialogKeyValue dialog(L"", L"");
    if (dialog.RunModal(false) != os::IDOK)
        return;
    // Names are kept trimmed and in lower case, so " Price " is stored as "price" and a second
    // "PRICE" is refused as taken. An empty name ends the adding without a message.
    const std::wstring name = LowerCaseAZ(TrimText(dialog.GetName()));
    if (name.empty())
        return;
    if (working_.count(name) != 0) {
        AppServices().ShowAlert(kNameTaken, os::kPromptOk);
        return;
    }
    AddEntryRow(name, dialog.GetValue());
}

void CNDialogTempleteSetData::AddEntryRow(const std::wstring& name, const std::wstring& value)
{
    const std::wstring key = LowerCaseAZ(name);
    const std::wstring text = TrimText(value);
    CGridViewWnd::TR row;
    grid_.AddCell(&row, key);
    grid_.AddCell(&row, text);
    grid_.AddRow(row, false);
    working_.emplace(key, text);
    grid_.RelayoutAndRedraw();
}

void CNDialogTempleteSetData::EditEntry(CGridViewWnd::TR& row)
{
    CNDialogKeyValue dialog(row.cells[0].text, row.cells[1].text);
    if (dialog.RunModal(false) != os::IDOK)
        return;
    // Copied before the cell is overwritten, because the old name is still needed to find the pair
    // in the map.
    const std::wstring oldName = row.cells[0].text;
    const std::wstring name = LowerCaseAZ(TrimText(dialog.GetName()));
    const std::wstring value = TrimText(dialog.GetValue());
    row.cells[0].text = name;
    row.cells[1].text = value;
    if (name == oldName) {
        working_[name] = value;
    } else {
        working_.erase(oldName);
        working_.emplace(name, value);
    }
    grid_.RelayoutAndRedraw();
}

void CNDialogTempleteSetData::DeleteEntry(CGridViewWnd::TR& row)
{
    if (AppServices().ShowAlert(kAskDelete, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // The name is read from the row's cell, so the pair has to go before the row does.
    working_.erase(row.cells[0].text);
    grid_.DeleteRow(&row);
    grid_.RelayoutAndRedraw();
}

void CNDialogTempleteSetData::OnOK()
{
    // Judged pair by pair: characters moved between a name and its value
    // are a change.
    if (working_ == opening_) {
        CUIDialogShadow::OnOK();
        return;
    }
    // Reached only when the pairs differ; a name added and deleted again closes without this
    // question. A refusal leaves the dialog open with the edits kept.
    if (AppServices().ShowAlert(kAskSave, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    Store();
    CUIDialogShadow::OnOK();
}

void CNDialogTempleteSetData::Store()
{
    if (element_) {
        // The element must hold the new values before they are reapplied.
        element_->dataValues = working_;
        CElementResizer(element_, view_).ReapplyData(true);
        // The data replaced the instance's texts and pictures outside the
        // undo steps, so earlier steps no longer fit the page.
        if (view_)
            view_->GetHistory().Clear();
    } else if (pageMap_) {
        *pageMap_ = working_;
    }
    if (view_)
        view_->SetModified(true);
}
