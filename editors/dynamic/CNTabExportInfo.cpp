/*
 * Stacks a disabled version edit, a label and a description area on one page, and moves both
 * values in and out of those controls. The controls hold the only copy of the values. Create makes
 * them, so it must run before any setter or getter, which use the pointers without a check.
 */
#include "editors/dynamic/CNTabExportInfo.h"

#include "editors/DialogLookServices.h"
#include "model/helpers/NumberHelpers.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/controls/CUIEdit.h"

namespace {

constexpr int kMargin = 10;
constexpr int kVersionBottom = 65;
constexpr int kLabelTop = 75;
constexpr int kLabelBottom = 95;
constexpr int kDescriptionTop = 105;
constexpr int kDescriptionBottomGap = 5;
constexpr int kLabelSize = 13;

}

// Defined here, where the control classes are complete, because the header only declares them and
// unique_ptr needs the full type to delete one.
CNTabExportInfo::CNTabExportInfo() = default;
CNTabExportInfo::~CNTabExportInfo() = default;

bool CNTabExportInfo::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CNTabExportInfo");
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    dialoglook::MakeEdit(version_, this, L"版本(V)：", {kMargin, kMargin, width - kMargin, kVersionBottom}, kVersionId,
                         CUIEdit::kText);
    // Disabling stops the user's typing, while SetVersion still changes the text through the
    // control.
    os::EnableWindow(version_->m_hWnd, false);
    label_ = std::make_unique<CUIText>();
    label_->Create(this, {kMargin, kLabelTop, width - kMargin, kLabelBottom}, kLabelId);
    label_->SetText(L"简单描述(100个字符内)：", kLabelSize, false);
    description_ = std::make_unique<CUITextArea>();
    description_->Create(this, {kMargin, kDescriptionTop, width - kMargin, height - kDescriptionBottomGap},
                         kDescriptionId);
    description_->SetBorderColor(UIToolkit().GetTheme().editBorder);
    return created;
}

void CNTabExportInfo::SetVersion(float version)
{
    // to_wstring writes six decimals, so 1.5 starts as 1.500000 and is trimmed to 1.5; digits past
    // the sixth decimal are lost here.
    std::wstring text = std::to_wstring(version);
    TrimFloatZeros(text);
    version_->SetText(text, true);
}

void CNTabExportInfo::SetDescription(const std::wstring& text)
{
    description_->SetText(text);
}

std::optional<float> CNTabExportInfo::GetVersion() const
{
    // The version is parsed back from the shown text, so it is what SetVersion displayed, not the
    // float it was given.
    float value = 0;
    if (!ParseDouble(version_->GetText(), &value))
        return std::nullopt;
    return value;
}

std::wstring CNTabExportInfo::GetDescription() const
{
    std::wstring text;
    description_->GetText(text);
    return text;
}
