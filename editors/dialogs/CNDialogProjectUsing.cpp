#include "editors/dialogs/CNDialogProjectUsing.h"

#include "canvas/CCanvasServices.h"
#include "store/CProjectModel.h"
#include "store/ProjectSettingSaves.h"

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
    // On a failed write the writer has told the user and the project keeps
    // its old list; the dialog keeps the edited text for another try.
    return SaveReferencedFiles(*project_, std::move(list)) == SettingSaveOutcome::Saved;
}
