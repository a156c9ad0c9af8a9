// The application's side of updating: the notice slot and the one place a
// downloaded installer is opened.
#include "shell/CTAVROSoftApp.h"

#include "shell/CUIToolBar.h"
#include "uikit/docking/CUINoticeContent.h"

void CTAVROSoftApp::RunPendingInstaller()
{
    const std::wstring installer = std::move(pendingInstaller_);
    pendingInstaller_.clear();
    if (!installer.empty())
        update_.StartInstaller(installer);
}

void CTAVROSoftApp::ShowNotice(std::unique_ptr<CUINoticeContent> notice, int delaySeconds)
{
    if (noticeBar_)
        noticeBar_->ShowNotice(std::move(notice), delaySeconds);
}
