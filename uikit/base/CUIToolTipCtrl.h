#pragma once
// A tooltip with rectangular hot regions of its parent, each with its own
// text: a top-most popup near the pointer that shows a short while after the
// pointer enters a region and hides when it leaves them all. The owner relays
// its mouse messages from PreTranslateMessage.
#include "platform/os/TypedWnd.h"

#include <string>
#include <vector>

class CUIToolTipCtrl : public os::TypedWnd<os::CWnd> {
public:
    static constexpr os::UINT_PTR kShowTimer = 1;
    static constexpr os::UINT kShowDelayMs = 500;

    bool Create(os::CWnd* parent);
    // rect in the parent's client coordinates.
    void AddRegion(const os::RECT* rect, const std::wstring& text);
    void ClearRegions() { regions_.clear(); }
    // True when the message's point lies in a region (its text is the tip).
    bool RelayMouse(const os::MSG* msg);
    void Pop();
    const std::wstring& CurrentText() const { return text_; }

protected:
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnTimer(os::UINT_PTR id) override;

private:
    struct Region {
        os::RECT rect;
        std::wstring text;
    };
    void ShowTip();

    std::vector<Region> regions_;
    os::CWnd* parent_ = nullptr;
    std::wstring text_;
    os::POINT anchor_;
};
