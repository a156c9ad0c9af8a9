/*
 * Edits the virtual directory of one project. OnInitDialog shows the stored value; OnOK normalises
 * the text, asks, stores and saves it, then updates the preview. A missing project or an unchanged
 * value ends as a cancel.
 */
#include "shell/CNDialogVirtualPath.h"

#include "model/helpers/TextHelpers.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/DialogEdit.h"
#include "store/CProjectModel.h"
#include "uikit/controls/CUIEdit.h"

namespace {

constexpr int kBodyWidth = 400;
constexpr int kBodyHeight = 80;
constexpr os::RECT kEditRect{10, 40, 390, 95};

}

CNDialogVirtualPath::CNDialogVirtualPath() : CNDialogVirtualPath(TheApp().GetCurrentProject()) {}

// The project is borrowed and may be null: the edit then starts empty and OnOK cancels.
CNDialogVirtualPath::CNDialogVirtualPath(CProjectModel* project) : project_(project) {}

CNDialogVirtualPath::~CNDialogVirtualPath() = default;

// " /shop/ " becomes "/shop" and blanks alone become "", while a single "/" stays "/".
std::wstring CNDialogVirtualPath::NormalizeVirtualPath(const std::wstring& text)
{
    const std::wstring path = TrimChars(text, L" ");
    if (path.empty())
        return {};
    return L"/" + TrimChars(path, L"/");
}

bool CNDialogVirtualPath::OnInitDialog()
{
    SetTitle(L"设置虚拟目录");
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    MakeDialogEdit(edit_, this, L"虚拟目录名称：", kEditRect, kEditId);
    edit_->SetText(project_ ? project_->virtualPath : std::wstring(), true);
    return result;
}

void CNDialogVirtualPath::OnOK()
{
    if (!project_) {
        CUIDialogShadow::OnCancel();
        return;
    }
    const std::wstring path = NormalizeVirtualPath(edit_->GetText());
    // Compared after normalising, so typing "shop" over a stored "/shop" counts as no change.
    if (path == project_->virtualPath) {
        CUIDialogShadow::OnCancel();
        return;
    }
    if (TheApp().ShowAlert(L"确定要设置虚拟目录？", os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    project_->virtualPath = path;
    // The project file tells the user itself when it cannot be written.
    if (!project_->Save())
        return;
    // The running preview serves under the new directory at once.
    if (project_ == TheApp().GetCurrentProject())
        TheApp().GetPreview().SetRootFromProject(project_->folder);
    CUIDialogShadow::OnOK();
}
