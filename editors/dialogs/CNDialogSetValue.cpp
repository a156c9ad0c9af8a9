/*
 * Builds one labelled edit preset with the initial value; at OK the edit's text goes into value_
 * and past the validator, if one is set, before the base class handles OK.
 */
#include "editors/dialogs/CNDialogSetValue.h"

#include "uikit/base/CUITheme.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kLabelEnd[] = L"：";
constexpr os::RECT kEditRect{10, 40, 390, 95};
constexpr int kLabelGap = 10;
constexpr int kPadding = 2;

}

CNDialogSetValue::CNDialogSetValue(std::wstring caption, const std::wstring& label, std::wstring value,
                                   int editType)
    : caption_(std::move(caption)), value_(std::move(value)), label_(label + kLabelEnd), editType_(editType)
{
}

// Defined here, where CUIEdit is complete: the header only declares it, and destroying the
// unique_ptr member needs the full type.
CNDialogSetValue::~CNDialogSetValue() = default;

bool CNDialogSetValue::OnInitDialog()
{
    SetTitle(caption_);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    const CUITheme theme;
    edit_ = std::make_unique<CUIEdit>();
    edit_->SetLabel(label_, kLabelGap, CUIEdit::kLabelAbove);
    edit_->SetPadding(kPadding, kPadding, kPadding, kPadding);
    edit_->SetLineBorders(theme.editBorder, theme.editBorderFocused);
    edit_->SetBorderAroundLabel(false);
    edit_->Create(this, kEditRect, kValueId, editType_);
    edit_->SetText(value_, true);
    edit_->SetFocus();
    return result;
}

void CNDialogSetValue::OnOK()
{
    value_ = edit_->GetText();
    // With no validator set, every text is accepted.
    if (validator_ && !validator_(value_)) {
        edit_->SetFocus();
        return;
    }
    CUIDialogShadow::OnOK();
}
