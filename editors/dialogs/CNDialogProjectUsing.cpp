#include "editors/dialogs/CNDialogProjectUsing.h"

#include "canvas/CCanvasServices.h"
#include "store/CProjectModel.h"

#include <utility>

namespace {

const wchar_t kTitle[] = L"项目引用文件";
const wchar_t kQuestion[] = L"确定要修改项目引用？";

}

CNDialogProjectUsing::CNDialogProjectUsing() : CNDialogUsingBase(kTitle, kQuestion, true) {}

bool CNDialogProjectUsing::OnInitDialog()
{
    project_ = CanvasServices().GetCurrentProject();
    return CNDialogUsingBase::OnInitDialog();
}

const std::vector<std::wstring>* CNDialogProjectUsing::StoredList() const
{
    return project_ ? &project_->referencedFiles : nullptr;
}

bool CNDialogProjectUsing::StoreList(std::vector<std::wstring> list)
{
    std::vector<std::wstring> previous = std::exchange(project_->referencedFiles, std::move(list));
    if (project_->Save())
        return true;
    // The writer has told the user; memory keeps matching the file on disk
    // and the dialog keeps the edited text for another try.
    project_->referencedFiles = std::move(previous);
    return false;
}
