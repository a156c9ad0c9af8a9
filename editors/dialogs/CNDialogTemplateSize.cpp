/*
 * Edits the two flags that say whether the current page's first element may change its width and
 * height. Opening reads them into a pair of yes/no selectors; OK compares the choices with the
 * element, refuses those its sizing rules out, and writes both flags together once the user
 * confirms.
 */
#include "editors/dialogs/CNDialogTemplateSize.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "editors/DialogLookServices.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "platform/os/UserPrompt.h"
#include "uikit/controls/CUISelectButtom.h"

namespace {

const wchar_t kTitle[] = L"设置模板宽高属性";
const wchar_t kNoRootText[] = L"模板文件需要一个节点元素！";
const wchar_t kWidthNotFixed[] = L"当前模板元素\"宽度\"不固定，不能设置当前值!";
const wchar_t kHeightNotFixed[] = L"当前模板元素\"高度\"不固定，不能设置当前值!";
const wchar_t kAskSet[] = L"确定要设置模板宽高？";
constexpr int kLeft = 10;
constexpr int kRight = 390;
constexpr int kCaptionGap = 10;
constexpr int kCaptionSize = 12;
constexpr int kIconSize = 20;
constexpr int kIconRow = 60;
constexpr os::COLORREF kText = os::RGB(57, 57, 57);
constexpr os::COLORREF kSelectedText = os::RGB(255, 255, 255);
constexpr os::COLORREF kSelectedBack = os::RGB(238, 83, 21);

bool IsYes(CUISelectButtom& selector)
{
    const ButtonItem* item = selector.GetSelectedItem();
    // No selected item counts as "no".
    return item && item->value == CNDialogTemplateSize::kYes;
}

}

CNDialogTemplateSize::CNDialogTemplateSize() = default;

CNDialogTemplateSize::~CNDialogTemplateSize() = default;

bool CNDialogTemplateSize::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    view_ = CanvasServices().GetCurrentView();
    // Null when there is no view or the page is empty. The dialog still opens, with both selectors
    // on "no", and OnOK then reports the missing element.
    root_ = view_ && !view_->GetElements().empty() ? view_->GetElements().front() : nullptr;
    width_ = MakeSelector(L"允许改变宽度大小：", 40, root_ && root_->widthResizable);
    height_ = MakeSelector(L"允许改变高度大小：", 80, root_ && root_->heightResizable);
    return result;
}

std::unique_ptr<CUISelectButtom> CNDialogTemplateSize::MakeSelector(const wchar_t* caption, int top, bool yes)
{
    auto selector = std::make_unique<CUISelectButtom>();
    selector->SetText(caption, kCaptionGap, dialoglook::UiFace(), kText, kCaptionSize);
    selector->SetColors(kSelectedBack, kSelectedText, kText);
    selector->SetSheetIcon(kIconSize, kIconSize, kIconRow);
    selector->Create(this, {kLeft, top, kRight, top + 35}, kSelectorId);
    selector->SetKeepSelection(true);
    selector->AddIconItem(L"是", 0, 2, kYes);
    selector->AddIconItem(L"否", 3, 5, kNo);
    // The index follows the order of the two calls above, 0 for "是" and 1 for "否". Reordering them
    // would preset the opposite answer.
    selector->SetSelected(yes ? 0 : 1, true, false);
    return selector;
}

void CNDialogTemplateSize::OnOK()
{
    if (!root_) {
        AppServices().ShowAlert(kNoRootText, os::kPromptOk);
        return;
    }
    const bool widthAdjustable = IsYes(*width_);
    const bool heightAdjustable = IsYes(*height_);
    // Nothing changed, so the dialog closes as cancelled, without a question and without marking
    // the page.
    if (widthAdjustable == root_->widthResizable && heightAdjustable == root_->heightResizable) {
        EndDialog(os::IDCANCEL);
        return;
    }
    // Only a "no" is checked against the element's sizing; a "yes" passes for any element. The two
    // tests differ: width asks for a maximum or minimum, height for auto.
    if (!widthAdjustable && root_->IsWidthMaxOrMin()) {
        AppServices().ShowAlert(kWidthNotFixed, os::kPromptOk);
        return;
    }
    if (!heightAdjustable && root_->IsHeightAuto()) {
        AppServices().ShowAlert(kHeightNotFixed, os::kPromptOk);
        return;
    }
    if (AppServices().ShowAlert(kAskSet, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // Both flags are written only after every check and the confirmation, so a refusal cannot
    // leave one changed without the other.
    root_->widthResizable = widthAdjustable;
    root_->heightResizable = heightAdjustable;
    view_->MarkTitle();
    CUIDialogShadow::OnOK();
}
