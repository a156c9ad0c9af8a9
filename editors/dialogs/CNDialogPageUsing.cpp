/*
 * Gives the shared list editor the current page's referenced files. The view is fetched before the
 * base OnInitDialog runs, so StoredList can already answer; without a view it returns null.
 * StoreList changes the page in memory only and marks it modified.
 */
#include "editors/dialogs/CNDialogPageUsing.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "model/CPageData.h"

namespace {

const wchar_t kTitle[] = L"视图引用文件";
const wchar_t kQuestion[] = L"确定要修改页面引用？";

}

CNDialogPageUsing::CNDialogPageUsing() : CNDialogUsingBase(kTitle, kQuestion, false) {}

bool CNDialogPageUsing::OnInitDialog()
{
    view_ = CanvasServices().GetCurrentView();
    return CNDialogUsingBase::OnInitDialog();
}

const std::vector<std::wstring>* CNDialogPageUsing::StoredList() const
{
    return view_ ? &view_->GetPageData().referencedFiles : nullptr;
}

bool CNDialogPageUsing::StoreList(std::vector<std::wstring> list)
{
    view_->SetModified(true);
    view_->GetPageData().referencedFiles = std::move(list);
    return true;
}
