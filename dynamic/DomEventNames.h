#pragma once
// The on-event items a page or an element offers for its script handlers,
// and the DOM event each one names.
#include <span>
#include <string>

// "OnLoad" alone: a page has its load handler only.
std::span<const wchar_t* const> PageEventItems();
// The seventeen element events, in the order they are listed.
std::span<const wchar_t* const> ElementEventItems();
// "OnMouseOver" -> "mouseover"; the items are compared exactly, any other
// text gives an empty name.
std::wstring DomEventName(const std::wstring& item);
