/*
 * Shows an element's transitions in a grid and edits them in a working copy. The constructor takes
 * the copy, and OnInitDialog fills the grid and records a fingerprint of the list as loaded. Menu
 * commands change the copy through RunCommand and then call Refill, because the rows refer to
 * entries by index. OnOK compares fingerprints and writes the copy back only if they differ and
 * the user agrees.
 */
#include "editors/animation/CNDialogTransition.h"

#include <cstdint>

#include "canvas/CPageView.h"
#include "editors/animation/CNDialogTransitionAdd.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "editors/dynamic/RecordGridRows.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/Md5Helpers.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"

namespace {

const wchar_t kTitle[] = L"过渡";
const wchar_t kAskDelete[] = L"确定要删除过渡？";
const wchar_t kAskChange[] = L"确定要修改过渡？";

constexpr os::RECT kGridRect{0, 30, 550, 330};

std::wstring Seconds(float value)
{
    return FormatFloatCompact(value) + L"s";
}

std::wstring PrintfFloat(float value)
{
    // The longest float in "%f" form has 39 digits before the point, so with sign, point, six
    // decimals and the terminator it needs 48 of the 64 places.
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"%f", double(value));
    return text;
}

}

CNDialogTransition::CNDialogTransition(CPageView* view) : view_(view)
{
    if (view_)
        element_ = view_->GetSelection().GetLast();
    // A null list on the element means no transitions; the working copy then starts empty.
    if (element_ && element_->transitions)
        working_ = *element_->transitions;
}

CNDialogTransition::~CNDialogTransition() = default;

// Entry order counts, and times count to six decimals: 0.25 enters the text as "0.250000".
std::wstring CNDialogTransition::Fingerprint(const std::vector<TransitionRecord>& list)
{
    std::wstring text;
    for (const TransitionRecord& item : list)
        text += item.title + item.property + item.timing + PrintfFloat(item.duration) + PrintfFloat(item.delay);
    return Md5OfText(text);
}

bool CNDialogTransition::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    grid_.Create(this, kGridRect, kGridId);
    ApplyDialogGridStyle(grid_);
    // The widths add up to 150 + 160 + 3 * 80 = 550, the full width of the grid.
    grid_.AddColumn(L"过渡名称", 150);
    grid_.AddColumn(L"属性名称", 160);
    grid_.AddColumn(L"函数", 80);
    grid_.AddColumn(L"完成时间", 80);
    grid_.AddColumn(L"延迟时间", 80);
    grid_.Relayout();
    Refill();
    loadedFingerprint_ = Fingerprint(working_);
    menu_.Attach(grid_, *this, [this](CGridItemMenu::Command command, CGridViewWnd::TR* row) {
        RunCommand(command, row);
    });
    return result;
}

void CNDialogTransition::Refill()
{
    grid_.DeleteAllRows();
    for (size_t i = 0; i < working_.size(); ++i) {
        const TransitionRecord& item = working_[i];
        // The row's data pointer holds the index itself, not an address, and must never be
        // dereferenced. Indexes shift when the list changes: after entry 1 of three is deleted,
        // the old entry 2 is entry 1, so the rows have to be rebuilt each time.
        AddRecordRow(grid_, reinterpret_cast<void*>(std::uintptr_t(i)),
                     std::vector<std::wstring>{item.title, item.property, item.timing, Seconds(item.duration),
                                               Seconds(item.delay)});
    }
    grid_.RelayoutAndRedraw();
}

size_t CNDialogTransition::RowIndex(const CGridViewWnd::TR& row)
{
    return size_t(reinterpret_cast<std::uintptr_t>(row.data));
}

os::LRESULT CNDialogTransition::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (CUIMenuOwner::IsMenuMessage(message))
        return menu_.AnswerMenuMessage(message, wParam, lParam);
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

// Adding does not read the row, but editing and deleting dereference it, so those commands must
// come with one.
void CNDialogTransition::RunCommand(CGridItemMenu::Command command, CGridViewWnd::TR* row)
{
    switch (command) {
    case CGridItemMenu::kAdd: AddTransition(); break;
    case CGridItemMenu::kEdit: EditTransition(RowIndex(*row)); break;
    case CGridItemMenu::kDelete: DeleteTransition(RowIndex(*row)); break;
    }
}

void CNDialogTransition::AddTransition()
{
    CNDialogTransitionAdd dialog(nullptr, element_ && element_->IsPositioned());
    if (dialog.RunModal(false) != os::IDOK)
        return;
    working_.push_back(*dialog.GetResult());
    Refill();
}

void CNDialogTransition::EditTransition(size_t index)
{
    if (index >= working_.size())
        return;
    CNDialogTransitionAdd dialog(&working_[index], element_ && element_->IsPositioned());
    if (dialog.RunModal(false) != os::IDOK)
        return;
    // The add dialog holds a pointer to this entry while it runs, so the entry is replaced only
    // after it has returned.
    working_[index] = *dialog.GetResult();
    Refill();
}

void CNDialogTransition::DeleteTransition(size_t index)
{
    // The index is tested first, so an index out of range brings up no question.
    if (index >= working_.size() || AppServices().ShowAlert(kAskDelete, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    working_.erase(working_.begin() + std::ptrdiff_t(index));
    Refill();
}

void CNDialogTransition::OnOK()
{
    // Adding an entry and deleting it again gives the same fingerprint, so nothing is asked or
    // written.
    if (!element_ || IsSameTextNoCase(Fingerprint(working_), loadedFingerprint_)) {
        CUIDialogShadow::OnOK();
        return;
    }
    // Declining keeps the dialog open with the working copy intact.
    if (AppServices().ShowAlert(kAskChange, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // An emptied list is stored as null rather than as an empty vector. The view needs no test
    // below, since an element can only have come from one.
    element_->transitions.reset();
    if (!working_.empty())
        element_->transitions = std::make_unique<std::vector<TransitionRecord>>(working_);
    view_->SetModified(true);
    CUIDialogShadow::OnOK();
}
