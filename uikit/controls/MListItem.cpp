/*
 * Gives each new item a fresh id and appends its text lines.
 */
#include "uikit/controls/MListItem.h"

#include "model/helpers/IdHelpers.h"

MListItem::MListItem() : id(NewGuidId()) {}

MListItem::~MListItem() = default;

MListItemLine* MListItem::AddLine(const std::wstring& text)
{
    lines.push_back(std::make_unique<MListItemLine>());
    lines.back()->text = text;
    // The line stays owned by the item, and its address holds when lines grows.
    return lines.back().get();
}
