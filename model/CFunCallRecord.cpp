/*
 * Keeps the calls in the order they were added and, beside them, the names by kind from which the
 * placeholders are written.
 */
#include "model/CFunCallRecord.h"

#include "model/CFunCallParser.h"

namespace {

std::wstring Placeholder(const std::wstring& name)
{
    return L"@{" + name + L"}";
}

}

void CFunCallRecord::Add(int32_t kind, const std::wstring& value)
{
    // Kinds 1 and 4 share one list, so (1,"a") then (4,"b") gives "@{a} @{b}". A create call
    // matches no case and lands only in calls.
    switch (kind) {
    case kFunCallShow:
    case kFunCallBgColor:
        hasShow = 1;
        showValues.push_back(value);
        break;
    case kFunCallImage:
        hasImage = 1;
        imageValue = value;
        break;
    case kFunCallText:
        hasText = 1;
        textValue = value;
        break;
    default:
        break;
    }
    calls.push_back({kind, value});
}

void CFunCallRecord::AddCall(const CFunCallParser& parser, const std::wstring& value)
{
    Add(parser.kind, value);
}

void CFunCallRecord::AppendShowPlaceholders(std::wstring& out) const
{
    if (!hasShow)
        return;
    for (const std::wstring& value : showValues) {
        if (!out.empty())
            out += L' ';
        out += Placeholder(value);
    }
}

// Gives "@{}" when no text call was added, so hasText is the caller's to check.
void CFunCallRecord::AppendTextPlaceholder(std::wstring& out) const
{
    out += Placeholder(textValue);
}

void CFunCallRecord::AppendImagePlaceholder(std::wstring& out) const
{
    out += Placeholder(imageValue);
}
