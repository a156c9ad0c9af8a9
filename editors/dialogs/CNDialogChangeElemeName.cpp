/*
 * Changes the tag of the last element in the current view's selection. OnInitDialog remembers the
 * view, the element and the tag it displays; OnOK compares the typed text with that tag, asks,
 * stores it as the custom tag and announces the rename.
 */
#include "editors/dialogs/CNDialogChangeElemeName.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/NotifyIds.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitle[] = L"更改元素名称";
const wchar_t kLabel[] = L"元素名称：";
const wchar_t kNoElementText[] = L"请选择要修改名称的元素";
const wchar_t kAskChange[] = L"确定要修改元素名称？";
constexpr os::RECT kEditRect{10, 40, 390, 95};
constexpr int kLabelGap = 10;
constexpr int kPadding = 2;

}

CNDialogChangeElemeName::CNDialogChangeElemeName() = default;

CNDialogChangeElemeName::~CNDialogChangeElemeName() = default;

bool CNDialogChangeElemeName::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    view_ = CanvasServices().GetCurrentView();
    element_ = view_ ? view_->GetSelection().GetLast() : nullptr;
    // Doubles as the baseline against which OnOK decides whether anything was changed.
    shown_ = element_ ? element_->GetTagName() : std::wstring();
    const CUITheme& theme = UIToolkit().GetTheme();
    edit_ = std::make_unique<CUIEdit>();
    edit_->SetLabel(kLabel, kLabelGap, CUIEdit::kLabelAbove);
    edit_->SetPadding(kPadding, kPadding, kPadding, kPadding);
    edit_->SetLineBorders(theme.editBorder, theme.editBorderFocused);
    edit_->SetBorderAroundLabel(false);
    edit_->Create(this, kEditRect, kNameId, CUIEdit::kText);
    edit_->SetText(shown_, false);
    return result;
}

void CNDialogChangeElemeName::OnOK()
{
    if (!element_) {
        AppServices().ShowAlert(kNoElementText, os::kPromptOk);
        return;
    }
    std::wstring tag = TrimText(edit_->GetText());
    // A blank entry cannot clear the tag: it falls back to the current one, which then normally
    // counts as unchanged below.
    if (tag.empty())
        tag = element_->GetTagName();
    // Case is ignored, so typing "DIV" over "div" closes as cancelled and stores nothing.
    if (IsSameTextNoCase(tag, shown_)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    if (AppServices().ShowAlert(kAskChange, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    element_->customTag = tag;
    // view_ needs no test here, because element_ is non-null only if it was taken from that view.
    view_->MarkTitle();
    // The layer pane's label names the tag.
    std::wstring id = element_->GetId();
    // Sent after customTag is set, so that a listener reading the tag gets the new one.
    CanvasServices().Notify<kNotifyElementRenamed>(id);
    CUIDialogShadow::OnOK();
}
