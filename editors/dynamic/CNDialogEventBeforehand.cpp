/*
 * Shows the extraTexts of a data binding one per line and turns the edited text back into a list
 * of names. OnOK parses the text, compares it with the stored list and replaces that list only if
 * it differs and the user agrees. Without a binding the text area stays empty and OK closes as
 * Cancel.
 */
#include "editors/dynamic/CNDialogEventBeforehand.h"

#include "model/CAppServices.h"
#include "model/CDataSourceBinding.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIToolkit.h"

namespace {

const wchar_t kTitle[] = L"预设置字段";
const wchar_t kLabel[] = L"字段列表F：";
const wchar_t kAskSave[] = L"确定要保存预设置字段？";
constexpr int kMargin = 10;
constexpr int kLabelTop = 40;
constexpr int kLabelBottom = 65;
constexpr int kTextTop = 70;
constexpr int kBottomGap = 60;
constexpr int kLabelSize = 12;

// Order counts and letter case does not: "a, b" equals "A, B" but differs from "b, a".
bool SameNames(const std::vector<std::wstring>& a, const std::vector<std::wstring>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!IsSameTextNoCase(a[i], b[i]))
            return false;
    }
    return true;
}

}

CNDialogEventBeforehand::CNDialogEventBeforehand(CDataSourceBinding* binding) : binding_(binding) {}

CNDialogEventBeforehand::~CNDialogEventBeforehand() = default;

std::vector<std::wstring> CNDialogEventBeforehand::ParseFieldLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    SplitLines(text, lines);
    std::vector<std::wstring> names;
    for (const std::wstring& line : lines) {
        // Trimmed before the test, so a line of blanks counts as empty. The lines " Name ", "" and
        // "ID" give "name" and "id"; repeated names are kept.
        const std::wstring name = TrimText(line);
        if (!name.empty())
            names.push_back(LowerCaseAZ(name));
    }
    return names;
}

bool CNDialogEventBeforehand::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    const int width = Width();
    label_ = std::make_unique<CUIText>();
    label_->Create(this, {kMargin, kLabelTop, width - kMargin, kLabelBottom}, kLabelId);
    label_->SetText(kLabel, kLabelSize, false);
    text_ = std::make_unique<CUITextArea>();
    text_->SetBorderColor(UIToolkit().GetTheme().editBorder);
    text_->Create(this, {kMargin, kTextTop, width - kMargin, Height() - kBottomGap}, kTextId);
    if (binding_) {
        // Every name is followed by a line break, and trimming the joined text removes the last
        // one so no empty line trails.
        std::wstring fields;
        for (const std::wstring& name : binding_->extraTexts)
            fields += name + L"\r\n";
        text_->SetText(TrimText(fields));
    }
    return result;
}

void CNDialogEventBeforehand::OnOK()
{
    if (!binding_) {
        EndDialog(os::IDCANCEL);
        return;
    }
    std::wstring text;
    text_->GetText(text);
    std::vector<std::wstring> names = ParseFieldLines(text);
    if (SameNames(names, binding_->extraTexts)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    // Declining returns without closing, so the typed lines stay for further editing.
    if (AppServices().ShowAlert(kAskSave, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // The list is replaced as a whole, before the base closes the dialog.
    binding_->extraTexts = std::move(names);
    CUIDialogShadow::OnOK();
}
