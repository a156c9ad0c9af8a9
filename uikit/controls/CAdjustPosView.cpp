/*
 * Shows a grid of three by three cells and lets a left press choose one. Cells are numbered row by
 * row from 0 to 8, so cell / 3 is the row and cell % 3 the column; the press, the painting and
 * FrameFor all rely on this. Create has to come first, as it sets the cell size and fetches both
 * pictures.
 */
#include "uikit/controls/CAdjustPosView.h"

#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"

#include <cstdlib>

namespace {

constexpr int kSide = 120;

// Frames by direction from the selected cell: (column step + 1, row step + 1).
constexpr int kDirectionFrames[3][3] = {
    {4, 0, 5},  // up-left, up, up-right
    {3, -1, 1}, // left, the cell itself, right
    {7, 2, 6},  // down-left, down, down-right
};

}

bool CAdjustPosView::Create(os::CWnd* parent, const os::RECT& rect)
{
    clientSize_ = {rect.Width(), rect.Height()};
    cellWidth_ = rect.Width() / 3;
    cellHeight_ = rect.Height() / 3;
    CUIResourceManager& resources = UIToolkit().GetResourceManager();
    background_ = resources.GetPng(kBackgroundId);
    frames_ = resources.GetPng(kFramesId);
    return CUControls::Create(parent, rect, kControlId, L"CAdjustPosView");
}

int CAdjustPosView::FrameFor(int selected, int cell)
{
    // With cell 4 selected, cell 2 gives dr -1 and dc 1, and the table yields frame 5, up-right.
    const int dr = cell / 3 - selected / 3;
    const int dc = cell % 3 - selected % 3;
    if (std::abs(dr) > 1 || std::abs(dc) > 1 || (dr == 0 && dc == 0))
        return -1;
    return kDirectionFrames[dr + 1][dc + 1];
}

void CAdjustPosView::Draw(gfx::Graphics* g)
{
    if (background_)
        g->DrawImage(*background_, gfx::RectF{0, 0, kSide, kSide});
    if (!frames_)
        return;
    const float size = float(kFrameSize);
    auto drawFrame = [&](int frame, int cell) {
        // The frames lie side by side in one row of the sheet, so frame 8 is read from x = 320.
        g->DrawImage(*frames_, gfx::RectF{float(cell % 3 * cellWidth_), float(cell / 3 * cellHeight_), size, size},
                     gfx::RectF{float(frame * kFrameSize), 0, size, size});
    };
    drawFrame(kMarkerFrame, selected_);
    for (int cell = 0; cell < 9; ++cell)
        if (int frame = FrameFor(selected_, cell); frame >= 0)
            drawFrame(frame, cell);
}

void CAdjustPosView::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    // A point on a boundary belongs to the lower band: with a step of 40, 40 gives 0, 41 gives 1
    // and anything above 80 gives 2, so the cell stays within 0 to 8.
    auto band = [](int v, int step) { return v <= step ? 0 : v <= 2 * step ? 1 : 2; };
    const int cell = band(point.y, cellHeight_) * 3 + band(point.x, cellWidth_);
    if (cell != selected_) {
        selected_ = cell;
        Invalidate(false);
    }
    DefaultHandling();
}
