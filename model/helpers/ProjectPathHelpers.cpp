/*
 * Judges names by their characters alone, without touching the disk.
 */
#include "model/helpers/ProjectPathHelpers.h"

#include "model/helpers/TextHelpers.h"

bool NormaliseRelativePath(const std::wstring& path, std::wstring& normalised)
{
    std::wstring result;
    std::wstring component;
    // Closes the component gathered so far; it runs at each separator and once more after the loop
    // for the last one. Thus './a//b' becomes 'a\b', while 'a/../b' is refused even though it
    // would stay below its base.
    auto take = [&]() {
        if (component == L"..")
            return false;
        if (!component.empty() && component != L".")
            result += (result.empty() ? L"" : L"\\") + component;
        component.clear();
        return true;
    };
    for (wchar_t ch : path) {
        if (ch == L':' || ch == L'\0')
            return false;
        if (ch == L'\\' || ch == L'/') {
            if (!take())
                return false;
        } else {
            component += ch;
        }
    }
    if (!take() || result.empty())
        return false;
    // Written only on success, so a refused path leaves the caller's text unchanged.
    normalised = result;
    return true;
}

bool IsValidPluginKey(const std::wstring& key)
{
    if (key.empty() || key.size() > 64)
        return false;
    for (wchar_t ch : key) {
        if (!IsIdentChar(ch) && ch != L'-')
            return false;
    }
    return true;
}

bool IsPlainTemplateFileName(const std::wstring& name)
{
    // The extension is five characters long, so the size test demands a name in front of it.
    return EndsWith(name, L".tqel", true) && name.size() > 5 && name.find_first_of(L"\\/:") == std::wstring::npos;
}
