#pragma once
// The standard list view in report form: a header of columns over rows of
// cells, grid lines between them, one selected row shown across its whole
// width. A click or Up/Down selects a row; every change of the selection
// by the user goes to the parent as WM_NOTIFY with LVN_ITEMCHANGED.
#include "platform/os/CWnd.h"

#include <string>
#include <vector>

namespace os {

constexpr int LVN_ITEMCHANGED = -101;

class CListCtrl : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"SysListView32";
    static constexpr int kRowHeight = 18;
    static constexpr int kHeaderHeight = 22;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int InsertColumn(const std::wstring& text, int width);
    // Appends a row whose first cell is the text; returns its index.
    int InsertItem(const std::wstring& text);
    bool SetItemText(int row, int column, const std::wstring& text);
    std::wstring GetItemText(int row, int column) const;
    int GetItemCount() const { return int(rows_.size()); }
    bool DeleteItem(int row);
    // The selected row, or -1.
    int GetSelectedRow() const { return selected_; }
    void SetSelectedRow(int row);
    RECT GetRowRect(int row) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    struct Column {
        std::wstring text;
        int width = 0;
    };

    void OnPaint();
    void OnLButtonDown(POINT client);
    void OnKeyDown(int vk);
    void UserSelect(int row);

    std::vector<Column> columns_;
    std::vector<std::vector<std::wstring>> rows_;
    int selected_ = -1;
};

}
