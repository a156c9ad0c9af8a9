/*
 * Edits a list of file paths as plain text for subclasses that own the storage and supply it
 * through StoredList and StoreList. The text area holds the working state: OnInitDialog writes the
 * stored list into it, OnAddFile appends to it, and OnOK parses it back. Storage is reached only
 * at the end, once the parsed list differs from the stored one and the question was answered with
 * OK.
 */
#include "editors/dialogs/CNDialogUsingBase.h"

#include "canvas/CCanvasServices.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "store/CProjectModel.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIImageTextButton.h"

#include <unordered_set>

namespace {

const wchar_t kLabel[] = L"引用的文件列表：";
const wchar_t kAddText[] = L"添加文件(A)";
const wchar_t kLineEnd[] = L";\r\n";
constexpr os::RECT kLabelRect{10, 40, 140, 70};
constexpr os::RECT kAddRect{432, 40, 532, 70};
constexpr os::RECT kTextRect{10, 80, 532, 305};
constexpr os::COLORREF kTextBorder = os::RGB(184, 184, 184);
constexpr int kLabelSize = 13;

}

CNDialogUsingBase::CNDialogUsingBase(std::wstring title, std::wstring question, bool lowerCase)
    : title_(std::move(title)), question_(std::move(question)), lowerCase_(lowerCase)
{
}

CNDialogUsingBase::~CNDialogUsingBase() = default;

std::vector<std::wstring> CNDialogUsingBase::ParseList(const std::wstring& text, bool lowerCase)
{
    std::vector<std::wstring> parts;
    SplitString(parts, text, L";", true);
    std::vector<std::wstring> list;
    std::unordered_set<std::wstring> seen;
    for (const std::wstring& part : parts) {
        // Splitting at ";" leaves the line break of kLineEnd at the head of the next part, so the
        // trim comes before both the empty test and the duplicate test.
        const std::wstring file = TrimText(part);
        if (file.empty())
            continue;
        // The lower-case form is the key for duplicates, while the first spelling is what gets
        // listed: "/JS/a.js;/js/A.js" gives "/JS/a.js", or "/js/a.js" when lowerCase is set.
        std::wstring lower = LowerCaseAZ(file);
        if (seen.insert(lower).second)
            list.push_back(lowerCase ? std::move(lower) : file);
    }
    return list;
}

// Neither order nor letter case counts as a difference. The equal sizes prove equal sets only if
// newList has no duplicates, which ParseList ensures: {a, a} against {a, b} would pass here.
bool CNDialogUsingBase::IsSameList(const std::vector<std::wstring>& newList, const std::vector<std::wstring>& oldList)
{
    if (newList.size() != oldList.size())
        return false;
    // One set of the old entries, so that long lists compare in linear time.
    std::unordered_set<std::wstring> old;
    old.reserve(oldList.size());
    for (const std::wstring& entry : oldList)
        old.insert(LowerCaseAZ(TrimText(entry)));
    for (const std::wstring& entry : newList) {
        if (old.count(LowerCaseAZ(TrimText(entry))) == 0)
            return false;
    }
    return true;
}

bool CNDialogUsingBase::OnInitDialog()
{
    SetTitle(title_);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    label_ = std::make_unique<CUIText>();
    label_->Create(this, kLabelRect, kLabelId);
    label_->SetVerticalCenter();
    label_->SetText(kLabel, kLabelSize, false);
    add_ = std::make_unique<CUIImageTextButton>();
    add_->SetText(kAddText);
    add_->Create(this, kAddRect, kAddId);
    text_ = std::make_unique<CUITextArea>();
    text_->SetBorderColor(kTextBorder);
    text_->Create(this, kTextRect, kTextId);
    std::wstring text;
    // Without a stored list the area starts empty; otherwise the last entry gets its line end too.
    if (const std::vector<std::wstring>* list = StoredList())
        for (const std::wstring& file : *list)
            text += file + kLineEnd;
    text_->SetText(text);
    return result;
}

os::LRESULT CNDialogUsingBase::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == ToolkitMsg::ButtonClicked) {
        OnAddFile();
        return 1;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

void CNDialogUsingBase::OnAddFile()
{
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    if (!project)
        return;
    CNDialogSelectFile picker(CNDialogSelectFile::kScripts, project->folder);
    if (picker.RunModal(true) != os::IDOK || !picker.GetSelectedFile())
        return;
    std::wstring inSite = project->MakeHtmlRelativePath(picker.GetSelectedFile()->path);
    ReplaceAll(inSite, L"\\", L"/");
    std::wstring text;
    text_->GetText(text);
    const std::wstring lowerText = LowerCaseAZ(text);
    // An entry written with or without the leading "/" names the file already.
    if (lowerText.find(LowerCaseAZ(inSite)) != std::wstring::npos)
        return;
    // From the site's root, as the project's own entries are written.
    const std::wstring relative = L"/" + inSite;
    // With lowerCase_ the whole text is lowered, not just the new entry, so the area shows what
    // ParseList will return. A file at "js\a.js" in the site is appended as "/js/a.js;" and a line
    // break.
    text_->SetText(lowerCase_ ? lowerText + LowerCaseAZ(relative) + kLineEnd : text + relative + kLineEnd);
}

void CNDialogUsingBase::OnOK()
{
    const std::vector<std::wstring>* stored = StoredList();
    // With no list to compare or replace, OK ends the dialog as a cancel.
    if (!stored) {
        CUIDialogShadow::OnCancel();
        return;
    }
    std::wstring text;
    text_->GetText(text);
    std::vector<std::wstring> list = ParseList(text, lowerCase_);
    // An unchanged list closes with the OK result but skips both the question and StoreList.
    if (IsSameList(list, *stored)) {
        CUIDialogShadow::OnOK();
        return;
    }
    // Any other answer returns without closing, so the typed text stays in the area for further
    // editing.
    if (CanvasServices().ShowAlert(question_, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    if (StoreList(std::move(list)))
        CUIDialogShadow::OnOK();
}
