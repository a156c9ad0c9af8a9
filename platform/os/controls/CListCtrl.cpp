/*
 * Keeps a table of strings in memory and draws the whole of it on each paint, without scrolling,
 * so a row's place follows from its index alone. Changes to cells or selection just invalidate the
 * window, and OnPaint later reads columns_, rows_ and selected_ afresh. Mouse and keyboard input
 * meet in UserSelect, the path that notifies the parent, while SetSelectedRow called from code
 * stays silent. Add the columns before filling their cells, since a row has room for the known
 * columns alone.
 */
#include "platform/os/controls/CListCtrl.h"

#include "platform/os/MessageCrackers.h"
#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlPaint.h"

#include <algorithm>

namespace os {
namespace {

constexpr int kCellPadding = 6;
constexpr COLORREF kListBorder = RGB(130, 135, 144);
constexpr COLORREF kGridLine = RGB(240, 240, 240);
constexpr COLORREF kHeaderLine = RGB(229, 229, 229);
constexpr COLORREF kInactiveSelection = RGB(217, 217, 217);

}

bool CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    return CreateEx(0, kClassName, L"", style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id);
}

int CListCtrl::InsertColumn(const std::wstring& text, int width)
{
    columns_.push_back({text, width});
    // OnPaint indexes every row by every column without a check, so existing rows must gain an
    // empty cell here.
    for (std::vector<std::wstring>& row : rows_)
        row.resize(columns_.size());
    Invalidate();
    return int(columns_.size()) - 1;
}

int CListCtrl::InsertItem(const std::wstring& text)
{
    // One cell is made even when there are no columns, so row[0] exists; the first InsertColumn
    // then keeps that text as column 0.
    std::vector<std::wstring> row(std::max<std::size_t>(columns_.size(), 1));
    row[0] = text;
    rows_.push_back(std::move(row));
    Invalidate();
    return int(rows_.size()) - 1;
}

bool CListCtrl::SetItemText(int row, int column, const std::wstring& text)
{
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= int(rows_[std::size_t(row)].size()))
        return false;
    rows_[std::size_t(row)][std::size_t(column)] = text;
    Invalidate();
    return true;
}

std::wstring CListCtrl::GetItemText(int row, int column) const
{
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= int(rows_[std::size_t(row)].size()))
        return {};
    return rows_[std::size_t(row)][std::size_t(column)];
}

bool CListCtrl::DeleteItem(int row)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    rows_.erase(rows_.begin() + row);
    // The selection stays with its row: if row 5 is selected, deleting row 2 makes it 4, deleting
    // row 5 clears it and deleting row 7 leaves it. The parent is not notified.
    if (selected_ == row)
        selected_ = -1;
    else if (selected_ > row)
        --selected_;
    Invalidate();
    return true;
}

void CListCtrl::SetSelectedRow(int row)
{
    // An index outside the list, including any index into an empty one, clears the selection.
    selected_ = row >= 0 && row < GetItemCount() ? row : -1;
    Invalidate();
}

RECT CListCtrl::GetRowRect(int row) const
{
    RECT rc = GetClientRect();
    // The 1 is the frame's top edge. Row 2 starts at 1 + 22 + 2 * 18 = 59 and ends at 77; the
    // index is not checked.
    int top = 1 + kHeaderHeight + row * kRowHeight;
    return {rc.left + 1, top, rc.right - 1, top + kRowHeight};
}

void CListCtrl::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    ControlLook::Fill(cr, rc, ControlLook::kWindow);
    ControlLook::HorizontalLine(cr, rc.left, rc.right, kHeaderHeight, kHeaderLine);
    const bool focused = GetFocus() == m_hWnd;
    // Backgrounds go down across the full width before the cell texts, or the highlight would
    // cover them.
    for (int row = 0; row < GetItemCount(); ++row) {
        RECT line = GetRowRect(row);
        if (row == selected_)
            ControlLook::Fill(cr, line, focused ? ControlLook::kHighlight : kInactiveSelection);
        ControlLook::HorizontalLine(cr, line.left, line.right, line.bottom - 1, kGridLine);
    }
    int left = 1;
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        const int right = left + columns_[column].width;
        ControlLook::Text(cr, columns_[column].text, {left + kCellPadding, 1, right, kHeaderHeight}, ControlLook::kText,
                          ControlLook::kVCenter);
        ControlLook::Fill(cr, {right - 1, 1, right, kHeaderHeight}, kHeaderLine);
        // This line runs to the bottom of the window, so the columns continue below the last row.
        ControlLook::Fill(cr, {right - 1, kHeaderHeight, right, rc.bottom}, kGridLine);
        for (int row = 0; row < GetItemCount(); ++row) {
            RECT line = GetRowRect(row);
            const COLORREF color = row == selected_ && focused ? ControlLook::kHighlightText : ControlLook::kText;
            ControlLook::Text(cr, rows_[std::size_t(row)][column], {left + kCellPadding, line.top, right - 1, line.bottom},
                              color, ControlLook::kVCenter);
        }
        left = right;
    }
    // Drawn last, so that the fills reaching the window's edge cannot cover the border.
    ControlLook::Frame(cr, rc, kListBorder);
}

void CListCtrl::UserSelect(int row)
{
    // Clicks below the last row and a repeated choice of the same row end here, so the parent
    // hears of real changes only.
    if (row < 0 || row >= GetItemCount() || row == selected_)
        return;
    // The selection is stored before the message is sent, so a parent that calls GetSelectedRow
    // while handling it gets the new row.
    SetSelectedRow(row);
    NMHDR notice{m_hWnd, UINT_PTR(GetDlgCtrlID()), LVN_ITEMCHANGED};
    HWND parent = os::GetParent(m_hWnd);
    if (parent)
        os::SendMessage(parent, WM_NOTIFY, WPARAM(GetDlgCtrlID()), LPARAM(&notice));
}

void CListCtrl::OnLButtonDown(POINT client)
{
    SetFocus();
    const int top = 1 + kHeaderHeight;
    // A click at y = 60 gives (60 - 23) / 18 = 2. The header test is needed because integer
    // division rounds towards zero: y = 10 would otherwise give row 0.
    if (client.y >= top)
        UserSelect((client.y - top) / kRowHeight);
}

void CListCtrl::OnKeyDown(int vk)
{
    // With no selection (-1) both keys lead to row 0. In an empty list they yield 0 and -1, which
    // UserSelect rejects.
    if (vk == VK_UP)
        UserSelect(std::max(0, selected_ - 1));
    else if (vk == VK_DOWN)
        UserSelect(std::min(GetItemCount() - 1, selected_ + 1));
}

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // OnPaint fills the whole client area, so reporting the background as erased avoids
        // flicker.
        return 1;
    case WM_LBUTTONDOWN:
        OnLButtonDown(PointFromLParam(lParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(int(wParam));
        return 0;
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between its controls.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The colour of the selected row depends on the focus.
        Invalidate();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

}
