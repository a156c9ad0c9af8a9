#pragma once
// The standard horizontal track bar: a channel and a thumb. Dragging the
// thumb, clicking beside it (a page) and the arrow, page, Home and End keys
// move it; each move goes to the parent as WM_HSCROLL (the code in the low
// word, the position in the high word for thumb moves, lParam the slider),
// followed by TB_ENDTRACK.
#include "platform/os/CWnd.h"

namespace os {

class CSliderCtrl : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"msctls_trackbar32";

    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int minimum, int maximum, bool redraw = true) const;
    int GetPos() const;
    void SetPos(int position) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    void OnLButtonDown(POINT client);
    void OnMouseMove(POINT client);
    void OnLButtonUp(POINT client);
    void OnKeyDown(int vk);
    LRESULT OnSetRange(int minimum, int maximum);

    RECT ThumbRect() const;
    int PositionAt(int x) const;
    // Moves to the position and tells the parent with the code.
    void MoveTo(int position, int code);
    void Report(int code, int position);

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int lineSize_ = 1;
    int pageSize_ = 20;
    bool dragging_ = false;
    int dragOffset_ = 0;
};

}
