/*
 * Lets the user type a colour as three channel numbers and previews it in a swatch. The edits hold
 * the working value: each change invalidates the swatch, and painting parses the texts again. The
 * stored colour changes only on OK, so until then it also supplies the value for an edit that
 * holds no number.
 */
#include "platform/os/controls/CColorDialog.h"

#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlPaint.h"

#include <algorithm>
#include <cwchar>

namespace os {
namespace {

constexpr int kWidth = 260;
constexpr int kHeight = 150;
constexpr int kRowHeight = 28;
constexpr COLORREF kSwatchBorder = RGB(100, 100, 100);
const wchar_t* const kLabels[] = {L"红(&R)：", L"绿(&G)：", L"蓝(&U)："};

// Reads the leading number and clamps it: "300" gives 255, "-5" gives 0 and "12x" gives 12. Empty
// text, or text with no number at its start, gives the fallback.
int Channel(const std::wstring& text, int fallback)
{
    wchar_t* end = nullptr;
    long value = std::wcstol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str())
        return fallback;
    return int(std::clamp(value, 0L, 255L));
}

}

CColorDialog::CColorDialog(COLORREF initial, CWnd* parent)
    : CDialogEx(kEmptyPopupTemplate, parent)
    , color_(initial)
{
}

bool CColorDialog::OnInitDialog()
{
    SetWindowText(L"颜色");
    // Centred in the work area: one of 1920 by 1040 at the origin puts the dialog at (830, 445).
    RECT work = GetWorkArea();
    SetWindowPos(nullptr, work.left + (work.right - work.left - kWidth) / 2, work.top + (work.bottom - work.top - kHeight) / 2,
                 kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    const int values[] = {GetRValue(color_), GetGValue(color_), GetBValue(color_)};
    for (int i = 0; i < 3; ++i) {
        int y = 12 + i * kRowHeight;
        labels_[size_t(i)].Create(kLabels[i], WS_VISIBLE, {12, y + 4, 70, y + 20}, this, UINT(-1));
        // The ids are counted up from kIdRed, so the three id constants must stay consecutive and
        // in the order red, green, blue.
        edits_[size_t(i)].Create(WS_VISIBLE | WS_TABSTOP, {72, y, 132, y + 22}, this, UINT(kIdRed + i));
        edits_[size_t(i)].SetWindowText(std::to_wstring(values[i]));
    }
    // The bottom comes to 90, level with the third edit, which starts at 68 and is 22 high.
    swatch_ = {150, 12, 246, 12 + 2 * kRowHeight + 22};
    ok_.Create(L"确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {92, 112, 167, 135}, this, UINT(IDOK));
    cancel_.Create(L"取消", WS_VISIBLE | WS_TABSTOP, {173, 112, 248, 135}, this, UINT(IDCANCEL));
    edits_[0].SetFocus();
    edits_[0].SetSel(0, -1);
    // False tells the dialog code that the focus has already been set, here to the red edit with
    // its text selected.
    return false;
}

COLORREF CColorDialog::ColorFromEdits() const
{
    return RGB(Channel(edits_[0].GetWindowText(), GetRValue(color_)), Channel(edits_[1].GetWindowText(), GetGValue(color_)),
               Channel(edits_[2].GetWindowText(), GetBValue(color_)));
}

void CColorDialog::OnOK()
{
    // Read the edits before the base class ends the dialog.
    color_ = ColorFromEdits();
    CDialogEx::OnOK();
}

void CColorDialog::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    ControlLook::Fill(cr, swatch_, ColorFromEdits());
    ControlLook::Frame(cr, swatch_, kSwatchBorder);
}

LRESULT CColorDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_COMMAND:
        // Only the swatch area is invalidated; other commands, such as those of the two buttons,
        // go on to the base class.
        if (HIWORD(wParam) == EN_CHANGE) {
            InvalidateRect(&swatch_);
            return 0;
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

}
