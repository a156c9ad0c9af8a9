#pragma once
// The standard single-line edit: white field, dialog font, a caret, a
// selection made with Shift and the arrows or the mouse, typing replaces
// the selection. EN_CHANGE goes to the parent after each change and
// EN_KILLFOCUS when the edit loses the focus.
#include "platform/os/CWnd.h"

namespace os {

class CEdit : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"Edit";

    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetSel(int start, int end) const;
    // An edit inside another control keeps Enter and Esc for itself.
    void SetWantAllKeys(bool want) { wantAllKeys_ = want; }

    // Through WM_SETTEXT, so the control redraws its new text.
    void SetWindowText(const std::wstring& text) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    void OnChar(wchar_t ch);
    void OnKeyDown(int vk);
    void OnLButtonDown(POINT client);
    void OnMouseMove(WPARAM flags, POINT client);
    void OnSetFocus();
    void OnKillFocus();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDlgCode() const;
    void OnSetSel(int start, int end);

    void ReplaceSelection(const std::wstring& with);
    void MoveCaret(int position, bool extend);
    int PositionAt(int x) const;
    int TextX(int position) const;
    void PlaceCaret();
    void Notify(UINT code);

    int caret_ = 0;
    int anchor_ = 0;
    int scroll_ = 0;
    bool wantAllKeys_ = false;
};

}
