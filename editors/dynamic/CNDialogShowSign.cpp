/*
 * Shows a text, copied in the constructor, in a text area under a single closing button.
 */
#include "editors/dynamic/CNDialogShowSign.h"

#include "uikit/base/CUITextArea.h"

namespace {

constexpr os::RECT kTextRect{10, 40, 490, 140};

}

CNDialogShowSign::CNDialogShowSign(const std::wstring& text) : text_(text)
{
    SetTitle(L"标识符");
    SetButtonMode(kOkOnly);
    ok_.caption = L"关闭";
}

CNDialogShowSign::~CNDialogShowSign() = default;

bool CNDialogShowSign::OnInitDialog()
{
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    // The area needs the dialog as its parent, so GetTextArea gives null until this has run.
    area_ = std::make_unique<CUITextArea>();
    area_->Create(this, kTextRect, kTextId);
    area_->SetText(text_);
    return result;
}
