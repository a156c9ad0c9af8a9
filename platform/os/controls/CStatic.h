#pragma once
// The standard static control: text in the dialog font on the dialog face,
// left, centred or right, broken at words; with SS_ETCHEDHORZ an etched
// horizontal rule along its top instead.
#include "platform/os/CWnd.h"

namespace os {

class CStatic : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"Static";

    bool Create(const std::wstring& text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Through WM_SETTEXT, so the control redraws its new text.
    void SetWindowText(const std::wstring& text) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
};

}
