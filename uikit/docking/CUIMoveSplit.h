#pragma once
// The feedback bar shown while a berth or pane edge is dragged: a
// borderless, semi-transparent popup painted in one colour. Its user moves
// it with MoveWindow and destroys it.
#include "platform/os/CDialogEx.h"
#include "platform/os/TypedWnd.h"

class CUIMoveSplit : public os::TypedWnd<os::CDialogEx> {
public:
    static constexpr os::BYTE kAlpha = 100;

    explicit CUIMoveSplit(os::CWnd* parent);
    ~CUIMoveSplit() override;

    bool Create();
    void SetColor(os::COLORREF colour) { colour_ = colour; }
    bool OnInitDialog() override;

protected:
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }

private:
    os::COLORREF colour_ = os::RGB(255, 0, 0);
};
