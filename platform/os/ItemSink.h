#pragma once
// What a window tells the screen map about itself beyond its record: the
// text it shows where that is not its window text, its check state, and the
// items it draws inside its one window (menu rows, tabs, tree rows, list
// rows, buttons drawn on a dialog's frame).
#include "platform/os/WinTypes.h"

#include <string>

namespace os {

struct DescribedItem {
    std::wstring text;
    // In the window's client coordinates, as drawn.
    RECT rect;
    // The item's command or row id where it has one.
    int id = 0;
    // Nesting inside the window: a tree row's depth below the roots.
    int level = 0;
    bool enabled = true;
    // A check mark or a pressed toggle is drawn on it; a tree row's
    // expander shows it open.
    bool checked = false;
    // Drawn as the current one: the highlighted row, the active tab.
    bool selected = false;
    // Holds the keyboard focus: a drawn button reached by Tab.
    bool focused = false;
};

class ItemSink {
public:
    virtual ~ItemSink() = default;
    virtual void Text(const std::wstring& text) = 0;
    virtual void Checked(bool checked) = 0;
    virtual void Item(const DescribedItem& item) = 0;
};

}
