/*
 * Offers the given event names in an editable field and hands back the text through GetName after
 * OK.
 */
#include "editors/dynamic/CNDialogSelectEventName.h"

#include "editors/DialogLookServices.h"
#include "model/CAppServices.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitle[] = L"事件选择";
const wchar_t kNoName[] = L"请填写或选择事件名称";
constexpr os::RECT kNameRect{10, 40, 280, 70};

}

CNDialogSelectEventName::CNDialogSelectEventName(std::vector<std::wstring> names) : names_(std::move(names)) {}

CNDialogSelectEventName::~CNDialogSelectEventName() = default;

bool CNDialogSelectEventName::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    dialoglook::MakeEdit(edit_, this, L"事件名称：", kNameRect, kNameId, CUIEdit::kCombo);
    // Values count the options added, not the names given: of three names with the second
    // excluded, the first gets 0 and the third 1.
    int value = 0;
    for (const std::wstring& name : names_)
        if (!IsSameTextNoCase(name, excluded_))
            edit_->AddOption(name, value++, -1, -1);
    return result;
}

void CNDialogSelectEventName::OnOK()
{
    name_ = edit_->GetText();
    // Trimming serves the test only; blanks alone are refused and the dialog stays open.
    if (TrimText(name_).empty()) {
        AppServices().ShowAlert(kNoName, os::kPromptOk);
        edit_->SetFocus();
        return;
    }
    CUIDialogShadow::OnOK();
}
