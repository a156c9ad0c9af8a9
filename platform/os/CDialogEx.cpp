/*
 * Runs dialogs, modal or modeless, on one window-creating path and moves the focus among their
 * controls on Tab. CreateDialogWindow resets the end state, creates the window and sends
 * WM_INITDIALOG; DoModal then loops until EndDialog sets ended_ or the window is gone. For Tab,
 * PreTranslateMessage calls MoveFocus, which gathers the stops afresh each time, so controls
 * shown, hidden or moved since the last key are taken into account.
 */
#include "platform/os/CDialogEx.h"

#include "platform/os/WindowSystem.h"
#include "platform/os/controls/ControlMessages.h"

#include <algorithm>

namespace os {
namespace {

// Template 129: WS_POPUP | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS, 8 x 11
// dialog units of "MS Shell Dlg" 8.
constexpr DWORD kTemplateStyle = WS_POPUP | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS;
// Dialog units become pixels with base units of 6 by 13: 8 * 6 / 4 = 12, and 11 * 13 / 8 = 17.875,
// rounded to 18.
constexpr int kTemplateWidth = 12;
constexpr int kTemplateHeight = 18;

}

CDialogEx::CDialogEx(UINT templateId, CWnd* parent)
    : templateId_(templateId)
    , parent_(parent)
{
}

bool CDialogEx::CreateDialogWindow(HWND owner)
{
    // Reset before the window exists, because OnInitDialog may already call EndDialog and its
    // result must survive.
    ended_ = false;
    result_ = -1;
    if (!CreateEx(0, L"#32770", L"", kTemplateStyle, {0, 0, kTemplateWidth, kTemplateHeight}, owner, 0))
        return false;
    SendMessage(WM_INITDIALOG, 0, 0);
    return m_hWnd != nullptr;
}

bool CDialogEx::Create(UINT templateId, CWnd* parent)
{
    templateId_ = templateId;
    parent_ = parent;
    return CreateDialogWindow(parent ? parent->m_hWnd : nullptr);
}

int CDialogEx::DoModal()
{
    HWND owner = parent_ && parent_->m_hWnd ? GetAncestor(parent_->m_hWnd, GA_ROOT) : GetActiveWindow();
    // Only an owner that was enabled is disabled here and enabled again later; one already
    // disabled, say by another modal dialog, stays so.
    bool disabledOwner = owner && os::IsWindowEnabled(owner);
    if (disabledOwner)
        os::EnableWindow(owner, false);
    modalRunning_ = true;
    if (CreateDialogWindow(owner) && !ended_)
        ShowWindow(SW_SHOW);
    // Copied because m_hWnd becomes null if the window is destroyed inside the loop; IsWindow on
    // the copy then ends the loop.
    HWND self = m_hWnd;
    WindowSystem::Instance().RunLoopWhile([&] { return !ended_ && IsWindow(self); });
    modalRunning_ = false;
    // The owner is enabled and activated while the dialog still exists, so the activation does not
    // have to pass to some other window when the dialog goes.
    if (disabledOwner && IsWindow(owner)) {
        os::EnableWindow(owner, true);
        SetActiveWindow(owner);
    }
    if (IsWindow(self))
        os::DestroyWindow(self);
    return result_;
}

// Wakes the loop that waits for the end, wherever EndDialog was called from.
void CDialogEx::EndDialog(int result)
{
    result_ = result;
    ended_ = true;
    if (!m_hWnd)
        return;
    // A modal dialog is destroyed by DoModal once its loop ends; a modeless one is only hidden and
    // keeps its window.
    if (modalRunning_)
        PostMessage(WM_NULL);
    else
        ShowWindow(SW_HIDE);
}

bool CDialogEx::OnInitDialog()
{
    return true;
}

void CDialogEx::OnOK()
{
    EndDialog(IDOK);
}

void CDialogEx::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialogEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog() ? 1 : 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == unsigned(IDOK)) {
            OnOK();
            return 0;
        }
        if (LOWORD(wParam) == unsigned(IDCANCEL)) {
            OnCancel();
            return 0;
        }
        return Default(message, wParam, lParam);
    default:
        return Default(message, wParam, lParam);
    }
}

bool CDialogEx::WalksTab() const
{
    return (GetStyle() & WS_CHILD) == 0;
}

bool CDialogEx::WalksTabFor(HWND hwnd)
{
    const auto* dialog = dynamic_cast<const CDialogEx*>(CWnd::FromHandlePermanent(os::GetAncestor(hwnd, GA_ROOT)));
    return dialog && dialog->WalksTab();
}

bool CDialogEx::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->wParam != WPARAM(VK_TAB) || !WalksTab())
        return CWnd::PreTranslateMessage(msg);
    // GetKeyState is negative while Shift is held, so that direction is backward.
    MoveFocus(os::GetKeyState(VK_SHIFT) >= 0);
    return true;
}

bool CDialogEx::IsTabStop(HWND window)
{
    return (os::GetWindowLongPtr(window, GWL_STYLE) & WS_TABSTOP) != 0
           || os::SendMessage(window, WM_GETDLGCODE, 0, 0) != 0;
}

// A stop is not walked into (a list's own parts); any other window is, so
// the controls of a page or panel inside the dialog are reached.
void CDialogEx::CollectTabStops(HWND parent, std::vector<HWND>& stops)
{
    for (HWND child = os::GetWindow(parent, GW_CHILD); child; child = os::GetWindow(child, GW_HWNDNEXT)) {
        if (!os::IsWindowVisible(child) || !os::IsWindowEnabled(child))
            continue;
        if (IsTabStop(child))
            stops.push_back(child);
        else
            CollectTabStops(child, stops);
    }
}

std::vector<HWND> CDialogEx::TabStops() const
{
    std::vector<HWND> stops;
    CollectTabStops(m_hWnd, stops);
    // Tops are compared exactly: a control at top 99 comes before one at top 100, even if it lies
    // further right. Controls at the same position keep their child order.
    std::stable_sort(stops.begin(), stops.end(), [](HWND a, HWND b) {
        RECT ra{};
        RECT rb{};
        os::GetWindowRect(a, &ra);
        os::GetWindowRect(b, &rb);
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    return stops;
}

// The stop holding the focus: a control, or one inside it (a list's edit),
// or a drawn stop while the dialog itself holds the focus; -1 for none.
int CDialogEx::FocusedStop(const std::vector<HWND>& windows)
{
    const HWND focus = os::GetFocus();
    for (HWND up = focus; up && up != m_hWnd; up = os::GetParent(up)) {
        const auto found = std::find(windows.begin(), windows.end(), up);
        if (found != windows.end())
            return int(found - windows.begin());
    }
    const int drawn = FocusedDrawnStop();
    if (focus == m_hWnd && drawn >= 0)
        return int(windows.size()) + drawn;
    return -1;
}

void CDialogEx::MoveFocus(bool forward)
{
    const std::vector<HWND> windows = TabStops();
    const int count = int(windows.size()) + DrawnStopCount();
    if (count == 0)
        return;
    const int current = FocusedStop(windows);
    int next = forward ? 0 : count - 1;
    // Adding count - 1 steps back without going negative: with 5 stops, back from 0 is (0 + 4) % 5
    // = 4, and forward from 4 is (4 + 1) % 5 = 0.
    if (current >= 0)
        next = (current + (forward ? 1 : count - 1)) % count;
    if (next >= int(windows.size())) {
        FocusDrawnStop(next - int(windows.size()));
        return;
    }
    os::SetFocus(windows[std::size_t(next)]);
    SelectTextOf(windows[std::size_t(next)]);
}

void CDialogEx::SelectTextOf(HWND window)
{
    if (os::SendMessage(window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        os::SendMessage(window, EM_SETSEL, 0, LPARAM(-1));
}

}
