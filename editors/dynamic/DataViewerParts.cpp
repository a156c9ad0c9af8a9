/*
 * Builds the grid and the refresh button of a data viewer, placed from the dialog's measurements
 * at the time of the call. The dialog must therefore already have its size.
 */
#include "editors/dynamic/DataViewerParts.h"

#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/controls/CUIImageTextButton.h"

namespace {

constexpr int kGridLeft = 5;
constexpr int kButtonLeft = 10;
constexpr int kButtonRight = 120;

}

void CreateViewerGrid(CGridViewWnd& grid, CUIDialogShadow& dialog, os::UINT id)
{
    // Fills the space between caption and button bar, with the same 5 pixel margin left and right.
    const os::RECT rect{kGridLeft, CUIDialogShadow::kCaptionHeight, dialog.Width() - kGridLeft,
                        dialog.Height() - CUIDialogShadow::kButtonBarHeight};
    grid.Create(&dialog, rect, id);
    ApplyDialogGridStyle(grid);
}

void CreateRefreshButton(std::unique_ptr<CUIImageTextButton>& button, CUIDialogShadow& dialog, os::UINT id)
{
    // Borrowing the OK button's top and bottom keeps both buttons on one line.
    const os::RECT ok = dialog.OkRect();
    button = std::make_unique<CUIImageTextButton>();
    button->SetText(L"刷新数据(R)");
    button->Create(&dialog, {kButtonLeft, ok.top, kButtonRight, ok.bottom}, id);
}
