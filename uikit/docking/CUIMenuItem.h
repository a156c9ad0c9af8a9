#pragma once
// One row of a popup menu: a command (or a separator, id 0 with no label),
// the two message offsets its target answers, the last answered state and
// the rows of its sub-menu, which it owns.
#include "platform/os/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

struct CUIMenuItem {
    int id = 0;
    std::wstring label;
    std::wstring shortcut;
    int icon = -1;
    int hoverIcon = -1;
    // Null: the menu's default target.
    os::HWND target = nullptr;
    int subLabelWidth = 0;
    int subShortcutWidth = 0;
    int subHeight = 0;
    // The row in the menu's client coordinates, recorded at the first paint.
    os::RECT rect;
    int queryOffset = -1;
    int executeOffset = -1;
    int enabled = 0;
    int checkMark = 0;
    std::vector<std::unique_ptr<CUIMenuItem>> subItems;

    bool IsSeparator() const { return id == 0 && label.empty(); }
    // Splits "label<TAB>shortcut" at the first TAB; a TAB at the start or
    // none leaves the whole text as the label.
    void SetText(const std::wstring& text);
};
