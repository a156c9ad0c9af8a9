#pragma once
// What the two data viewers share: the grid over the whole content and the
// refresh button at the left of the button bar.
#include <memory>

#include "platform/os/WinTypes.h"

class CGridViewWnd;
class CUIDialogShadow;
class CUIImageTextButton;

void CreateViewerGrid(CGridViewWnd& grid, CUIDialogShadow& dialog, os::UINT id);
void CreateRefreshButton(std::unique_ptr<CUIImageTextButton>& button, CUIDialogShadow& dialog, os::UINT id);
