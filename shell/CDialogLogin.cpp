#include "shell/CDialogLogin.h"

#include "platform/os/IdleTask.h"
#include "shell/CTAVROSoftApp.h"
#include "uikit/base/CUIResourceManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr os::UINT_PTR kSlideTimer = 1;
constexpr os::UINT kSlideIntervalMs = 100;
constexpr int kSlideSteps = 5;

}

CDialogLogin::CDialogLogin()
    : TypedWnd(kEmptyPopupTemplate)
{
}

CDialogLogin::~CDialogLogin() = default;

bool CDialogLogin::OnInitDialog()
{
    TypedWnd::OnInitDialog();
    int workWidth = 0;
    int workHeight = 0;
    TheApp().GetResourceManager().GetWorkArea(&workWidth, &workHeight);
    const int x = (workWidth - kWidth) / 2;
    const int y = (workHeight - kHeight) / 2;
    MoveWindow({x, y, x + kWidth, y + kHeight});
    startPage_.Create(this, {kWidth, 0, 2 * kWidth, kHeight}, kStartPageId);
    startPage_.ShowWindow(os::SW_HIDE);
    // A click on the moving page could be handled after its next step and
    // land on the action beside the one the user saw: it takes input once
    // it stands still.
    startPage_.EnableWindow(false);
    shadow_.Create(m_hWnd, true);
    // The page is offered as soon as the dialog stands on the screen: until
    // it slides in nothing of it shows, so the first frame does not wait for
    // its painting.
    const os::HWND dialog = m_hWnd;
    os::RunWhenIdle([dialog] {
        if (os::IsWindow(dialog))
            os::PostMessage(dialog, CNTabOSProject::kLoginMessage, kSlideIn, 0);
    });
    return true;
}

bool CDialogLogin::PreTranslateMessage(os::MSG* msg)
{
    if (msg->message == os::WM_KEYDOWN && msg->wParam == os::WPARAM(os::VK_RETURN))
        return true;
    return TypedWnd::PreTranslateMessage(msg);
}

void CDialogLogin::SlideIn()
{
    SetTimer(kSlideTimer, kSlideIntervalMs);
    startPage_.ShowWindow(os::SW_SHOW);
    slideStep_ = kWidth / kSlideSteps;
}

void CDialogLogin::OnTimer(os::UINT_PTR id)
{
    if (id != kSlideTimer)
        return;
    slideOffset_ -= slideStep_;
    const int x = std::max(kWidth + slideOffset_, 0);
    startPage_.SetWindowPos(nullptr, x, 0, 0, 0, os::SWP_NOSIZE | os::SWP_NOZORDER | os::SWP_NOACTIVATE);
    if (x == 0)
        startPage_.EnableWindow(true);
    if (std::abs(slideOffset_) > kWidth)
        KillTimer(kSlideTimer);
}

os::LRESULT CDialogLogin::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == CNTabOSProject::kLoginMessage)
        return OnLoginMessage(wParam);
    return TypedWnd::OnUserMessage(message, wParam, lParam);
}

os::LRESULT CDialogLogin::OnLoginMessage(os::WPARAM what)
{
    switch (what) {
    case CNTabOSProject::kLoginCancel:
        EndDialog(os::IDCANCEL);
        break;
    case kSlideIn:
        SlideIn();
        break;
    case CNTabOSProject::kLoginRequestMade:
        EndDialog(os::IDOK);
        break;
    default:
        break;
    }
    return 1;
}
