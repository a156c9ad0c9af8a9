#pragma once
// The list of kinds the new-project and add-page dialogs choose from: one
// look, one row per kind with its icon pair from the sprite sheet.
#include "uikit/controls/CMultirowList.h"

#include <memory>
#include <string>

// The list made in the parent at the rectangle, icons from the sheet row,
// every selection reported to the callback.
std::unique_ptr<CMultirowList> MakeKindList(os::CWnd* parent, const os::RECT& rect, os::UINT id, int iconRow,
                                              CMultirowList::SelectCallback onSelect);
void AddKindRow(CMultirowList& list, const std::wstring& text, int kind, int icon, int selectedIcon);

template <class Kinds>
void AddKindRows(CMultirowList& list, const Kinds& kinds)
{
    for (const auto& kind : kinds)
        AddKindRow(list, kind.text, kind.kind, kind.icon, kind.selectedIcon);
}
