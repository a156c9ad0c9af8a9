/*
 * Edits a name and value pair held in name_ and value_, which serve first as the starting texts
 * and later as the result. OnInitDialog copies them into the controls, and OnOK writes them back
 * only when something differs, so the getters still give the original texts after a cancel.
 */
#include "editors/dialogs/CNDialogKeyValue.h"

#include "model/CAppServices.h"
#include "platform/os/UserPrompt.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitle[] = L"添加(修改)值";
const wchar_t kNameLabel[] = L"名称：";
const wchar_t kValueLabel[] = L"值：";
const wchar_t kEmptyNameText[] = L"请填写名称！";
constexpr os::RECT kNameRect{10, 40, 490, 95};
constexpr os::RECT kValueLabelRect{10, 105, 490, 125};
constexpr os::RECT kValueRect{10, 130, 490, 240};
constexpr int kLabelGap = 10;
constexpr int kLabelSize = 12;

}

CNDialogKeyValue::CNDialogKeyValue(std::wstring name, std::wstring value)
    : name_(std::move(name)), value_(std::move(value))
{
}

CNDialogKeyValue::~CNDialogKeyValue() = default;

bool CNDialogKeyValue::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    const CUITheme& theme = UIToolkit().GetTheme();
    nameEdit_ = std::make_unique<CUIEdit>();
    nameEdit_->SetLabel(kNameLabel, kLabelGap, CUIEdit::kLabelAbove);
    nameEdit_->SetPadding(2, 5, 2, 2);
    nameEdit_->SetLineBorders(theme.editBorder, theme.editBorderFocused);
    nameEdit_->SetBorderAroundLabel(false);
    nameEdit_->Create(this, kNameRect, kNameId, CUIEdit::kCombo);
    // The suggestions are read once, here; one added later does not reach the open dialog.
    for (const std::wstring& suggestion : suggestions_)
        nameEdit_->AddOption(suggestion, 0, -1, -1);
    nameEdit_->SetText(name_, false);
    valueLabel_ = std::make_unique<CUIText>();
    valueLabel_->Create(this, kValueLabelRect, kValueLabelId);
    valueLabel_->SetText(kValueLabel, kLabelSize, false);
    valueArea_ = std::make_unique<CUITextArea>();
    valueArea_->SetBorderColor(theme.editBorder);
    valueArea_->Create(this, kValueRect, kValueId);
    valueArea_->SetText(value_);
    return result;
}

void CNDialogKeyValue::OnOK()
{
    const std::wstring name = nameEdit_->GetText();
    std::wstring value;
    valueArea_->GetText(value);
    // Tested before the comparison below, so an empty name is refused even when the dialog was
    // opened with one.
    if (name.empty()) {
        AppServices().ShowAlert(kEmptyNameText, os::kPromptOk);
        nameEdit_->SetFocus();
        return;
    }
    // An exact comparison: "Color" changed to "color" is a change. Equal texts end as a cancel,
    // which tells the caller that there is nothing to apply.
    if (name == name_ && value == value_) {
        EndDialog(os::IDCANCEL);
        return;
    }
    name_ = name;
    value_ = value;
    CUIDialogShadow::OnOK();
}
