/*
 * Lists the event items for pages and for elements and maps an item to its DOM event name.
 */
#include "dynamic/DomEventNames.h"

namespace {

constexpr const wchar_t* kPageItems[] = {L"OnLoad"};
constexpr const wchar_t* kElementItems[] = {
    L"OnClick", L"OnDblclick", L"OnMouseOver", L"OnMouseOut", L"OnMouseDown", L"OnMouseMove",
    L"OnMouseUp", L"OnBlur",   L"OnChange",    L"OnError",    L"OnFocus",     L"OnKeyDown",
    L"OnKeyPress", L"OnKeyUp", L"OnSelect",    L"OnSubmit",   L"OnReset"};

struct NamePair {
    const wchar_t* item;
    const wchar_t* dom;
};

// Each item in the two lists above has its pair here; one added there without a pair would map to
// an empty name.
constexpr NamePair kNames[] = {
    {L"OnLoad", L"load"},           {L"OnClick", L"click"},         {L"OnDblclick", L"dblclick"},
    {L"OnMouseOver", L"mouseover"}, {L"OnMouseOut", L"mouseout"},   {L"OnMouseDown", L"mousedown"},
    {L"OnMouseMove", L"mousemove"}, {L"OnMouseUp", L"mouseup"},     {L"OnBlur", L"blur"},
    {L"OnChange", L"change"},       {L"OnError", L"error"},         {L"OnFocus", L"focus"},
    {L"OnKeyDown", L"keydown"},     {L"OnKeyPress", L"keypress"},   {L"OnKeyUp", L"keyup"},
    {L"OnSelect", L"select"},       {L"OnSubmit", L"submit"},       {L"OnReset", L"reset"}};

}

// The span views a static array, so it stays valid for the whole run.
std::span<const wchar_t* const> PageEventItems()
{
    return kPageItems;
}

std::span<const wchar_t* const> ElementEventItems()
{
    return kElementItems;
}

// The match is exact, case included: "OnDblclick" gives "dblclick", while "onclick" or an unknown
// item gives an empty string.
std::wstring DomEventName(const std::wstring& item)
{
    for (const NamePair& pair : kNames)
        if (item == pair.item)
            return pair.dom;
    return L"";
}
