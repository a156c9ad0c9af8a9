/*
 * Builds grid rows and keeps each value as the text the grid shows. The factories share one
 * private constructor, which starts the original equal to the value, so a new property does not
 * count as modified. Typed text comes in through SetValueText, which checks it against the kind,
 * while SetInt and SetBool write without looking at the kind. GetInt and GetBool work the value
 * out of the stored text on each call.
 */
#include "platform/os/controls/CPropertyGridProperty.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>

namespace os {
namespace {

const wchar_t kTrue[] = L"True";
const wchar_t kFalse[] = L"False";

// Writes out only on success, so a caller's default survives a refusal: "42 " gives 42, "4x" is
// refused.
bool ParseInt(const std::wstring& text, int& out)
{
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but does not clear it on success, so a leftover error would
    // make a good number fail.
    errno = 0;
    long long value = std::wcstoll(text.c_str(), &end, 10);
    while (end && *end == L' ')
        ++end;
    // The range test catches numbers that fit long long but not int, such as 3000000000.
    if (errno != 0 || !end || *end != 0 || end == text.c_str() || value < INT_MIN || value > INT_MAX)
        return false;
    out = int(value);
    return true;
}

}

// original_ copies the member, not the parameter, which has been moved from by then; this relies
// on value_ being declared before original_.
CPropertyGridProperty::CPropertyGridProperty(Kind kind, std::wstring name, std::wstring value, std::wstring description,
                                             int data)
    : kind_(kind)
    , name_(std::move(name))
    , value_(std::move(value))
    , original_(value_)
    , description_(std::move(description))
    , data_(data)
{
}

std::unique_ptr<CPropertyGridProperty> CPropertyGridProperty::Group(const std::wstring& name)
{
    return std::unique_ptr<CPropertyGridProperty>(new CPropertyGridProperty(Kind::Group, name, L"", L"", 0));
}

std::unique_ptr<CPropertyGridProperty> CPropertyGridProperty::Text(const std::wstring& name, const std::wstring& value,
                                                                   const std::wstring& description, int data)
{
    return std::unique_ptr<CPropertyGridProperty>(new CPropertyGridProperty(Kind::Text, name, value, description, data));
}

std::unique_ptr<CPropertyGridProperty> CPropertyGridProperty::Integer(const std::wstring& name, int value,
                                                                      const std::wstring& description, int data)
{
    return std::unique_ptr<CPropertyGridProperty>(
        new CPropertyGridProperty(Kind::Integer, name, std::to_wstring(value), description, data));
}

std::unique_ptr<CPropertyGridProperty> CPropertyGridProperty::Bool(const std::wstring& name, bool value,
                                                                   const std::wstring& description, int data)
{
    auto property = std::unique_ptr<CPropertyGridProperty>(
        new CPropertyGridProperty(Kind::Bool, name, value ? kTrue : kFalse, description, data));
    property->options_ = {kTrue, kFalse};
    return property;
}

void CPropertyGridProperty::AddSubItem(std::unique_ptr<CPropertyGridProperty> item)
{
    subItems_.push_back(std::move(item));
}

// A repeated option is dropped, so the list keeps the order of first insertion.
void CPropertyGridProperty::AddOption(const std::wstring& option)
{
    if (std::find(options_.begin(), options_.end(), option) == options_.end())
        options_.push_back(option);
}

bool CPropertyGridProperty::SetValueText(const std::wstring& text)
{
    switch (kind_) {
    case Kind::Group:
        return false;
    case Kind::Text:
        value_ = text;
        return true;
    case Kind::Integer: {
        int value = 0;
        if (!ParseInt(text, value))
            return false;
        // Storing the number's plain form keeps IsModified honest: typing "007" over an original
        // "7" stores "7" and shows no change.
        value_ = std::to_wstring(value);
        return true;
    }
    case Kind::Bool:
        if (text != kTrue && text != kFalse)
            return false;
        value_ = text;
        return true;
    }
    return false;
}

// Text that is no number reads as 0, since ParseInt then leaves value alone.
int CPropertyGridProperty::GetInt() const
{
    int value = 0;
    ParseInt(value_, value);
    return value;
}

bool CPropertyGridProperty::GetBool() const
{
    return value_ == kTrue;
}

void CPropertyGridProperty::SetInt(int value)
{
    value_ = std::to_wstring(value);
}

void CPropertyGridProperty::SetBool(bool value)
{
    value_ = value ? kTrue : kFalse;
}

}
