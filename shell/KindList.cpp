/*
 * Makes a multirow list with one fixed look and fills it row by row. MakeKindList returns the list
 * to the caller, who owns it, and AddKindRow then appends a row that carries its kind as a number.
 */
#include "shell/KindList.h"

namespace {

constexpr int kItemFontSize = 14;
constexpr int kIconSize = 30;

}

std::unique_ptr<CMultirowList> MakeKindList(os::CWnd* parent, const os::RECT& rect, os::UINT id, int iconRow,
                                              CMultirowList::SelectCallback onSelect)
{
    auto list = std::make_unique<CMultirowList>();
    list->SetItemPadding(10);
    list->SetLinePadding(3);
    list->SetHoverColor(0xF6F6F6);
    list->SetSelectedColor(0x393939);
    list->SetSelectedHoverColor(0xFF9933);
    list->SetSelectedTextColor(0xFFFFFF);
    list->Create(parent, rect, id);
    list->SetSheetIcon(kIconSize, kIconSize, iconRow);
    list->SetSelectCallback(std::move(onSelect));
    return list;
}

void AddKindRow(CMultirowList& list, const std::wstring& text, int kind, int icon, int selectedIcon)
{
    auto* item = new MListItem;
    item->AddLine(text)->fontSize = kItemFontSize;
    item->icon = icon;
    item->selectedIcon = selectedIcon;
    // The kind travels with the row, so a row can be matched to its kind without relying on its
    // position or text.
    item->hostValue = kind;
    list.AddItem(item);
}
