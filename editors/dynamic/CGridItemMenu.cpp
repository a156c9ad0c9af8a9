/*
 * Remembers the right-clicked row, opens a popup for it and hands the chosen command to the
 * runner.
 */
#include "editors/dynamic/CGridItemMenu.h"

#include "editors/EditorMenuServices.h"

void CGridItemMenu::Attach(CGridViewWnd& grid, os::CWnd& owner, Runner run)
{
    grid_ = &grid;
    owner_ = &owner;
    run_ = std::move(run);
    // The callback captures this object's address, so it must not move or die while the grid can
    // still call it.
    grid.SetContextMenuCallback([this](int, CGridViewWnd::TR* row, os::POINT screen) { Open(row, screen); });
}

void CGridItemMenu::Open(CGridViewWnd::TR* row, os::POINT screen)
{
    row_ = row;
    grid_->SetHotTrack(false);
    editormenu::ShowAddEditDeleteMenu(owner_, screen);
}

bool CGridItemMenu::IsMenuCommandEnabled(int command) const
{
    switch (command) {
    case kAdd: return true;
    case kEdit:
    case kDelete: return row_ != nullptr;
    default: return false;
    }
}

void CGridItemMenu::OnMenuCommand(int command)
{
    // Adding gets null even when a row was clicked.
    run_(Command(command), command == kAdd ? nullptr : row_);
}

void CGridItemMenu::OnMenuClosed()
{
    grid_->SetHotTrack(true);
}
