/*
 * Gives the settings pages their window, their message routing and shared helpers for colours,
 * opacity and line styles. CreatePage makes the window and triggers OnInitDialog, which binds and
 * creates the controls a derived page lists in Template. Derived pages call this OnInitDialog
 * first, then fill their controls.
 */
#include "editors/CTabSettingBase.h"

#include "platform/os/controls/CColorButton.h"
#include "platform/os/controls/CComboBox.h"
#include "platform/os/controls/CSliderCtrl.h"
#include "platform/os/controls/ControlMessages.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kAlphaMax = 255;
// The position is the style code kept in the settings, so reordering entries would change the
// meaning of stored codes.
const wchar_t* const kLineStyles[] = {L"Solid", L"Dashed", L"Dotted", L"DashDot"};

}

CTabSettingBase::CTabSettingBase(os::UINT resourceId)
    : os::CDialogEx(resourceId, nullptr)
{
}

bool CTabSettingBase::CreatePage(os::CWnd& dialog)
{
    parent_ = &dialog;
    // "#32770" is the Windows dialog class. Without WS_VISIBLE the page stays hidden until its
    // owner has loaded, placed and shown it.
    if (!CreateEx(0, L"#32770", L"", os::WS_CHILD, {0, 0, 1, 1}, dialog.m_hWnd, 0))
        return false;
    // Plain window creation does not send this message as the dialog functions do, so it is sent
    // by hand; without it the page would have no controls.
    SendMessage(os::WM_INITDIALOG);
    return m_hWnd != nullptr;
}

bool CTabSettingBase::OnInitDialog()
{
    DoDataExchange(template_);
    template_.Create(*this, Template());
    return true;
}

os::LRESULT CTabSettingBase::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case os::WM_HSCROLL:
        OnHScroll(reinterpret_cast<os::HWND>(lParam));
        return 0;
    case os::WM_COMMAND:
        // The page sees the command first, and the base class still gets it afterwards.
        OnCommand(int(os::LOWORD(wParam)), int(os::HIWORD(wParam)));
        return os::CDialogEx::WindowProc(message, wParam, lParam);
    default:
        return os::CDialogEx::WindowProc(message, wParam, lParam);
    }
}

std::wstring CTabSettingBase::PercentText(int position)
{
    // The cast cuts the fraction: 128 gives 50.19 and shows 50%, and 254 gives 99.6 and shows 99%,
    // so only the full 255 reads 100%.
    int percent = int(float(position) / 255.0f * 100.0f);
    return std::to_wstring(percent) + L"%";
}

os::COLORREF CTabSettingBase::ToColorRef(int red, int green, int blue)
{
    return os::RGB(red, green, blue);
}

os::COLORREF CTabSettingBase::ToColorRef(const CConfigColors::Argb& color)
{
    // A COLORREF has no opacity, so the alpha part is dropped and travels separately through the
    // slider.
    return os::RGB(color.r, color.g, color.b);
}

os::COLORREF CTabSettingBase::ChosenColor(const os::CColorButton& button)
{
    return button.GetShownColor();
}

void CTabSettingBase::InitAlphaSlider(os::CSliderCtrl& slider)
{
    slider.SetRange(0, kAlphaMax);
}

void CTabSettingBase::FillStyleList(os::CComboBox& list)
{
    for (const wchar_t* style : kLineStyles)
        list.AddString(style);
}

void CTabSettingBase::SelectStyle(os::CComboBox& list, int code)
{
    // With four styles the valid codes are 0 to 3: -1 selects "Solid" and 9 selects "DashDot".
    list.SetCurSel(std::clamp(code, 0, int(std::size(kLineStyles)) - 1));
}

void CTabSettingBase::SetPercent(int labelId, const os::CSliderCtrl& slider) const
{
    std::wstring text = PercentText(slider.GetPos());
    os::SendMessage(os::GetDlgItem(m_hWnd, labelId), os::WM_SETTEXT, 0, os::LPARAM(text.c_str()));
}

bool CTabSettingBase::IsChecked(int id) const
{
    // Only the checked state counts; an indeterminate box reads as not checked.
    return os::SendMessage(os::GetDlgItem(m_hWnd, id), os::BM_GETCHECK, 0, 0) == os::LRESULT(os::BST_CHECKED);
}

void CTabSettingBase::SetChecked(int id, bool checked) const
{
    os::SendMessage(os::GetDlgItem(m_hWnd, id), os::BM_SETCHECK, checked ? os::BST_CHECKED : os::BST_UNCHECKED, 0);
}
