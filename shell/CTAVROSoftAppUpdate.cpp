// The application's side of updating: the notice slot, the unsaved-pages
// question and the one place a downloaded installer is opened.
#include "shell/CTAVROSoftApp.h"

#include "canvas/CPageView.h"
#include "shell/CUIToolBar.h"
#include "uikit/docking/CUINoticeContent.h"

void CTAVROSoftApp::RunPendingInstaller()
{
    const std::wstring installer = std::move(pendingInstaller_);
    pendingInstaller_.clear();
    if (!installer.empty())
        update_.StartInstaller(installer);
}

bool CTAVROSoftApp::HasUnsavedViews() const
{
    bool unsaved = false;
    ForEachView([&unsaved](CPageView* view, bool) {
        unsaved = view && view->IsModified();
        return unsaved;
    });
    return unsaved;
}

void CTAVROSoftApp::ShowNotice(std::unique_ptr<CUINoticeContent> notice, int delaySeconds)
{
    if (noticeBar_)
        noticeBar_->ShowNotice(std::move(notice), delaySeconds);
}
