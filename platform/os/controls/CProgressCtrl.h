#pragma once
// The standard progress bar: a sunken track filled from the left in
// proportion to the position within the range (0 to 100 at first).
#include "platform/os/CWnd.h"

namespace os {

class CProgressCtrl : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"msctls_progress32";

    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int lower, int upper) const;
    int SetPos(int position) const;
    int GetPos() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    LRESULT OnSetRange(int lower, int upper);
    LRESULT OnSetPos(int position);

    int lower_ = 0;
    int upper_ = 100;
    int position_ = 0;
};

}
