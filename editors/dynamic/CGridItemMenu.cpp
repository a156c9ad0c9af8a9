#include "editors/dynamic/CGridItemMenu.h"

#include "editors/dynamic/EventDialogServices.h"
#include "uikit/docking/CUIMenuItemState.h"

void CGridItemMenu::Attach(CGridViewWnd& grid, os::CWnd& owner, Runner run)
{
    grid_ = &grid;
    owner_ = &owner;
    run_ = std::move(run);
    grid.SetContextMenuCallback([this](int, CGridViewWnd::TR* row, os::POINT screen) { Open(row, screen); });
}

void CGridItemMenu::Open(CGridViewWnd::TR* row, os::POINT screen)
{
    row_ = row;
    grid_->SetHotTrack(false);
    eventdlg::ShowAddEditDeleteMenu(owner_, screen);
}

bool CGridItemMenu::Handle(os::UINT message, os::WPARAM wParam, os::LPARAM lParam, os::LRESULT& result)
{
    result = 1;
    // Without the popup's messages installed there is no popup to answer.
    if (eventdlg::MenuQuery() == 0)
        return false;
    if (message == eventdlg::MenuQuery()) {
        auto* state = reinterpret_cast<CUIMenuItemState*>(lParam);
        state->enabled = int(wParam) == kAdd || row_ ? 1 : 0;
        return true;
    }
    if (message == eventdlg::MenuExecute()) {
        const auto command = Command(int(wParam));
        if (command == kAdd || ((command == kEdit || command == kDelete) && row_))
            run_(command, command == kAdd ? nullptr : row_);
        return true;
    }
    if (message == eventdlg::MenuClosed()) {
        grid_->SetHotTrack(true);
        return true;
    }
    return false;
}
