// What the header bar's items and the element commands of the top command
// strip do.
#include "shell/CUIHead.h"

#include "canvas/CPageView.h"
#include "model/NotifyIds.h"
#include "platform/os/WindowApi.h"
#include "shell/CIISExpressHost.h"
#include "shell/CTAVROSoftApp.h"
#include "uikit/base/CommandMessages.h"

namespace {

constexpr bool kLock = false;
constexpr bool kHide = true;

}

void CUIHead::RunItemAction(int id)
{
    switch (id) {
    case kItemSave:
        SavePage();
        break;
    case kItemPreview:
        PreviewPage();
        break;
    case kItemGenerate:
        RegenerateSite();
        break;
    case kItemLock:
        ToggleLockHide(kLock);
        break;
    case kItemHide:
        ToggleLockHide(kHide);
        break;
    default:
        // "新建" and "排版" open their lists on hover.
        break;
    }
}

void CUIHead::RunCommand(int id)
{
    if (id == kCmdSave)
        SavePage();
}

void CUIHead::SavePage()
{
    CPageView* view = TheApp().GetCurrentView();
    if (!view)
        return;
    os::SendMessage(view->GetOwnerHandle(), kSaveRequest, 0, kSaveRequestCode);
    SetItemEnabled(kItemSave, false);
    if (strips_[0].m_hWnd)
        strips_[0].Invalidate(false);
}

void CUIHead::PreviewPage()
{
    CIISExpressHost::OpenPageInBrowser(TheApp().GetCurrentView());
}

void CUIHead::RegenerateSite()
{
    TheApp().Notify(kNotifyRegenerate, nullptr);
}

void CUIHead::ToggleLockHide(bool hide)
{
    if (CPageView* view = TheApp().GetCurrentView())
        view->ToggleHideLock(hide, true);
}
