/*
 * Hosts the animation editor in a dialog with a single button. OK and cancel both end in OnCancel,
 * which may refuse to close.
 */
#include "editors/animation/CNDialogAnimation.h"

#include "canvas/CPageView.h"
#include "model/CAppServices.h"
#include "platform/os/UserPrompt.h"

namespace {

const wchar_t kAskDropChanges[] = L"当前动画尚未保存！确定不用保存动画？";
const wchar_t kStillRunning[] = L"当前动画尚未结束！不能关闭当前窗口！";

}

CNDialogAnimation::CNDialogAnimation(CPageView* view, CElemeBaseAttrModel* element) : element_(element), view_(view) {}

CNDialogAnimation::~CNDialogAnimation() = default;

bool CNDialogAnimation::OnInitDialog()
{
    SetTitle(L"动画");
    SetContentSize(kBodyWidth, kBodyHeight - kEditorTop);
    SetButtonMode(kOkOnly);
    const bool result = CUIDialogShadow::OnInitDialog();
    editor_.Create(this, os::RECT{0, kEditorTop, kBodyWidth, kBodyHeight}, kEditorId);
    editor_.SetPageView(view_);
    editor_.SetElement(element_);
    return result;
}

// The one button closes, under the same rules as the close box.
void CNDialogAnimation::OnOK()
{
    OnCancel();
}

void CNDialogAnimation::OnCancel()
{
    // Any answer but Ok keeps the dialog open with the changes still in the editor.
    if (editor_.IsModified() && AppServices().ShowAlert(kAskDropChanges, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // A running animation blocks closing even after the user agreed to drop the changes.
    if (!editor_.IsRunnerIdle()) {
        AppServices().ShowAlert(kStillRunning, os::kPromptOk);
        return;
    }
    // Once the editor has been activated, the page's selection is put back to just the edited
    // element, or to nothing without one.
    if (editor_.IsActivated() && view_) {
        view_->GetSelection().Clear(false);
        if (element_)
            view_->GetSelection().Add(element_, false);
        view_->SetModified(false);
    }
    CUIDialogShadow::OnCancel();
}
