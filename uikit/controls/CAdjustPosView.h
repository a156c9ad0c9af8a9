#pragma once
// A 120 by 120 picker of one of nine anchor cells: the chosen cell shows a
// marker and its neighbours arrows pointing away from it. The owner reads
// the cell when it needs it.
#include "uikit/base/CUControls.h"

class CAdjustPosView : public CUControls {
public:
    static constexpr os::UINT kControlId = 1005687;
    static constexpr os::UINT kBackgroundId = 181;
    static constexpr os::UINT kFramesId = 179;
    static constexpr int kFrameSize = 40;
    static constexpr int kMarkerFrame = 8;

    bool Create(os::CWnd* parent, const os::RECT& rect);
    int GetSelectedCell() const { return selected_; }
    void Draw(gfx::Graphics* g) override;
    // The frame an arrow cell shows for a neighbour of the selected cell
    // (rows and columns differ by at most one), or -1.
    static int FrameFor(int selected, int cell);

protected:
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;

private:
    int selected_ = 0;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    const gfx::Bitmap* background_ = nullptr;
    const gfx::Bitmap* frames_ = nullptr;
};
