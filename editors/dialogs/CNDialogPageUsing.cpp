#include "editors/dialogs/CNDialogPageUsing.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "model/CPageData.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIImageTextButton.h"

#include <set>

namespace {

const wchar_t kTitle[] = L"视图引用文件";
const wchar_t kLabel[] = L"引用的文件列表：";
const wchar_t kAddText[] = L"添加文件(A)";
const wchar_t kQuestion[] = L"确定要修改页面引用？";
const wchar_t kLineEnd[] = L";\r\n";
constexpr os::RECT kLabelRect{10, 40, 140, 70};
constexpr os::RECT kAddRect{432, 40, 532, 70};
constexpr os::RECT kTextRect{10, 80, 532, 305};
constexpr os::COLORREF kTextBorder = os::RGB(184, 184, 184);
constexpr int kLabelSize = 13;
constexpr unsigned kOkCancel = 1;
constexpr int kOk = 1;

}

CNDialogPageUsing::CNDialogPageUsing() = default;

CNDialogPageUsing::~CNDialogPageUsing() = default;

std::vector<std::wstring> CNDialogPageUsing::ParseList(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    SplitString(parts, text, L";", true);
    std::vector<std::wstring> list;
    std::set<std::wstring> seen;
    for (const std::wstring& part : parts) {
        const std::wstring file = TrimText(part);
        if (!file.empty() && seen.insert(LowerCaseAZ(file)).second)
            list.push_back(file);
    }
    return list;
}

bool CNDialogPageUsing::IsSameList(const std::vector<std::wstring>& newList, const std::vector<std::wstring>& oldList)
{
    if (newList.size() != oldList.size())
        return false;
    for (const std::wstring& entry : newList) {
        bool found = false;
        for (const std::wstring& old : oldList)
            found = found || IsSameTextNoCase(entry, old);
        if (!found)
            return false;
    }
    return true;
}

bool CNDialogPageUsing::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    view_ = CanvasServices().GetCurrentView();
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
    if (view_)
        for (const std::wstring& file : view_->GetPageData().referencedFiles)
            text += file + kLineEnd;
    text_->SetText(text);
    return result;
}

os::LRESULT CNDialogPageUsing::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == ToolkitMsg::ButtonClicked) {
        OnAddFile();
        return 1;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

void CNDialogPageUsing::OnAddFile()
{
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    if (!project)
        return;
    CNDialogSelectFile picker(CNDialogSelectFile::kScripts, project->folder);
    if (picker.RunModal(true) != os::IDOK || !picker.GetSelectedFile())
        return;
    std::wstring relative = project->MakeHtmlRelativePath(picker.GetSelectedFile()->path);
    ReplaceAll(relative, L"\\", L"/");
    std::wstring text;
    text_->GetText(text);
    if (LowerCaseAZ(text).find(LowerCaseAZ(relative)) != std::wstring::npos)
        return;
    text_->SetText(text + relative + kLineEnd);
}

void CNDialogPageUsing::OnOK()
{
    if (!view_) {
        CUIDialogShadow::OnCancel();
        return;
    }
    std::wstring text;
    text_->GetText(text);
    std::vector<std::wstring> list = ParseList(text);
    CPageData& page = view_->GetPageData();
    if (IsSameList(list, page.referencedFiles)) {
        CUIDialogShadow::OnOK();
        return;
    }
    if (CanvasServices().ShowAlert(kQuestion, kOkCancel) != kOk)
        return;
    view_->SetModified(true);
    page.referencedFiles = std::move(list);
    CUIDialogShadow::OnOK();
}
