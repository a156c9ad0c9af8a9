#pragma once
// The standard drop-down list: shows the selected entry with an arrow; a
// click or Alt+Down/F4 opens the list below it, Up and Down step through the
// entries without opening it. CBN_SELCHANGE goes to the parent (in
// WM_COMMAND) whenever the user changes the selection.
#include "platform/os/CWnd.h"
#include "platform/os/controls/CPopupList.h"

#include <string>
#include <vector>

namespace os {

class CComboBox : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"ComboBox";
    // The closed field's height; the template height is the dropped size.
    static constexpr int kFieldHeight = 21;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(const std::wstring& text) const;
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index) const;
    void ResetContent() const;
    std::wstring GetLBText(int index) const;
    bool GetDroppedState() const;
    void ShowDropDown(bool show = true) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    void OnLButtonDown();
    void OnKeyDown(int vk);
    LRESULT OnSetCurSel(int index);
    LRESULT OnGetLBText(int index, std::wstring* out) const;
    void OpenList();
    void UserSelect(int index);

    std::vector<std::wstring> items_;
    int selected_ = -1;
    CPopupList list_;
};

}
