/*
 * Divides one menu text into label and shortcut; a text without a shortcut clears the previous
 * one.
 */
#include "uikit/docking/CUIMenuItem.h"

void CUIMenuItem::SetText(const std::wstring& text)
{
    const std::size_t tab = text.find(L'\t');
    if (tab == std::wstring::npos || tab == 0) {
        label = text;
        shortcut.clear();
        return;
    }
    label = text.substr(0, tab);
    shortcut = text.substr(tab + 1);
}
