/*
 * Validates two typed sizes and turns them into a new Div element in the page tree. The view is
 * taken once, in the constructor, and OnOK works on that same view however long the dialog is
 * open. OnOK checks all input before it touches the model, then links the child, queues its layout
 * and moves the selection to it. The notices, the redraw and the history step come after that,
 * when the tree already holds the child.
 */
#include "editors/dialogs/CNDialogInsertChildEleme.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "editors/DialogLookServices.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "platform/os/UserPrompt.h"
#include "uikit/controls/CUIEdit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const wchar_t kTitle[] = L"插入子节点";
const wchar_t kNoElementText[] = L"请选择要插入子节点的元素";
const wchar_t kBadWidthText[] = L"请填写有效的宽度值！";
const wchar_t kBadHeightText[] = L"请填写有效的高度值！";
const wchar_t kBadSizeText[] = L"请填写有效的宽度和高度";
constexpr os::RECT kWidthRect{20, 40, 280, 70};
constexpr os::RECT kHeightRect{20, 80, 280, 110};
const wchar_t kDefaultSize[] = L"100";

}

CNDialogInsertChildEleme::CNDialogInsertChildEleme() : view_(CanvasServices().GetCurrentView()) {}

CNDialogInsertChildEleme::~CNDialogInsertChildEleme() = default;

bool CNDialogInsertChildEleme::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    dialoglook::MakeEdit(width_, this, L"宽度：", kWidthRect, kWidthId, CUIEdit::kText);
    dialoglook::MakeEdit(height_, this, L"高度：", kHeightRect, kHeightId, CUIEdit::kNumber);
    width_->SetText(kDefaultSize, false);
    height_->SetText(kDefaultSize, false);
    return result;
}

// Callers return right after this without reaching the base OnOK, so the dialog stays open with
// the typed text.
void CNDialogInsertChildEleme::Refuse(const std::wstring& text, CUIEdit* field)
{
    AppServices().ShowAlert(text, os::kPromptOk);
    if (field)
        field->SetFocus();
}

void CNDialogInsertChildEleme::OnOK()
{
    int width = 0;
    int height = 0;
    if (!TryParseInt(width_->GetText(), &width))
        return Refuse(kBadWidthText, width_.get());
    if (!TryParseInt(height_->GetText(), &height))
        return Refuse(kBadHeightText, height_.get());
    // The parse lets zero and negative numbers through, so they are stopped here. With 0 and 0 the
    // focus goes to the width; with 50 and 0 it goes to the height.
    if (width < 1 || height < 1)
        return Refuse(kBadSizeText, width < 1 ? width_.get() : height_.get());
    CElemeBaseAttrModel* parent = view_ ? view_->GetSelection().GetFirst() : nullptr;
    if (!parent)
        return Refuse(kNoElementText, nullptr);

    CPageSelection& selection = view_->GetSelection();
    // Taken before the selection changes, because the redraw at the end must cover the old
    // selection as well as the child.
    const CIntRect before = selection.GetBounds();
    auto* child = new CElemeBaseAttrModel();
    child->kind = ElemeKind::Div;
    child->page = parent->page;
    // The child starts at the parent's corner. With left 100 and width 2147483647 the 64-bit sum
    // is 2147483747, which is cut to 2147483647.
    const int left = parent->GetLeft();
    const int top = parent->GetTop();
    // Sizes past the 32-bit range are refused by the parse; the sum may not be.
    child->SetRect(left, top, int(std::min<long long>(INT32_MAX, 0LL + left + width)),
                   int(std::min<long long>(INT32_MAX, 0LL + top + height)));
    child->ResetLocalRect();
    // The parent's list and the child's parent pointer are separate links, and both have to be
    // set.
    child->InsertIntoList(&parent->children);
    child->SetParent(parent);
    parent->layerExpanded = true;
    view_->GetDrawObject(*child);
    CElemeLayoutCalc(view_).QueueRelayout(child, false, 0);
    selection.Clear(false);
    selection.Add(child, false);
    CanvasServices().Notify<kNotifyTreeChanged>();
    std::vector<CElemeBaseAttrModel*> inserted{child};
    CanvasServices().Notify<kNotifyElementMoved>(&inserted);
    view_->SetModifiedRect(UnionRects(before, selection.GetBounds()), false);
    std::wstring parentId = parent->GetId();
    CanvasServices().Notify<kNotifyChildInserted>(parentId);
    view_->GetHistory().AddCreate(child);
    view_->MarkTitle();
    CUIDialogShadow::OnOK();
}
