#pragma once
// An indeterminate progress bar: while its timer runs the bar grows by 3
// percent a tick and each new sweep paints over the last in the other colour.
#include "uikit/base/CUControls.h"

class CUILoading : public CUControls {
public:
    static constexpr os::UINT_PTR kTimerId = 1;
    static constexpr float kStep = 3;

    void SetColors(os::COLORREF back, os::COLORREF first, os::COLORREF second);
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void Start(os::UINT intervalMs);
    void Stop();
    float Progress() const { return progress_; }
    int Phase() const { return phase_; }

    void Draw(gfx::Graphics* g) override;

protected:
    void OnPaint() override;
    void OnTimer(os::UINT_PTR id) override;

private:
    void MakeBrushes();

    os::COLORREF back_ = os::RGB(255, 255, 255);
    os::COLORREF first_ = os::RGB(255, 255, 255);
    os::COLORREF second_ = os::RGB(255, 255, 255);
    std::unique_ptr<gfx::SolidBrush> firstBrush_;
    std::unique_ptr<gfx::SolidBrush> secondBrush_;
    float progress_ = 0;
    int phase_ = -1;
};
