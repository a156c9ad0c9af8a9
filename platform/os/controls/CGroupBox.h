#pragma once
// The standard group box: an etched frame with its caption set into the top
// edge, drawn around controls that belong together. It takes no input:
// clicks inside it reach the dialog and the controls it frames, and it
// paints only its frame and caption, never over them.
#include "platform/os/CWnd.h"

namespace os {

class CGroupBox : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"Button";

    bool Create(const std::wstring& text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Through WM_SETTEXT, so the control redraws its new caption.
    void SetWindowText(const std::wstring& text) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
};

}
