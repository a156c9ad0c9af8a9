#pragma once
// The standard list box: a framed column of entries in the order they were
// added, one of them selected across the list's width, with a scroll bar
// when they do not all fit. A click, Up/Down, Home/End select; with
// LBS_NOTIFY every click on an entry and every change of the selection by
// a key goes to the parent as LBN_SELCHANGE (in WM_COMMAND).
#include "platform/os/CWnd.h"

#include <string>
#include <vector>

namespace os {

class CListBox : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"ListBox";
    static constexpr int kItemHeight = 18;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(const std::wstring& text) const;
    int GetCount() const;
    // The selected entry, or -1.
    int GetCurSel() const;
    // -1, or an index out of range, clears the selection.
    int SetCurSel(int index) const;
    void ResetContent() const;
    std::wstring GetText(int index) const;
    int GetTopIndex() const;
    void SetTopIndex(int index) const;
    // Where the entry is drawn now, in client coordinates.
    RECT GetItemRect(int index) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    void OnLButtonDown(POINT client);
    void OnKeyDown(int vk);
    void OnVScroll(int code, int position);
    LRESULT OnSetCurSel(int index);
    LRESULT OnGetText(int index, std::wstring* out) const;
    void OnResetContent();
    void UserSelect(int index, bool evenIfSelected = false);
    int VisibleRows() const;
    void ScrollTo(int top);
    void EnsureVisible(int index);
    void UpdateScrollBar();

    std::vector<std::wstring> items_;
    int selected_ = -1;
    int top_ = 0;
};

}
