/*
 * Keeps a two-level map from element to binding to class and turns it into style rules on request.
 * Classes named here and classes named by the caller share the same map.
 */
#include "generate/CCssClassTable.h"

void CCssClassTable::AddNewClass(const std::wstring& elementKey, const std::wstring& bindingKey,
                                 const std::wstring& declarations)
{
    // Counted up before use, so the first name is s1.
    ++counter_;
    AddClass(elementKey, bindingKey, L"s" + std::to_wstring(counter_), declarations);
}

void CCssClassTable::AddClass(const std::wstring& elementKey, const std::wstring& bindingKey,
                              const std::wstring& className, const std::wstring& declarations)
{
    classes_[elementKey].insert_or_assign(bindingKey, Entry{className, declarations});
}

const CCssClassTable::ClassMap* CCssClassTable::FindClasses(const std::wstring& elementKey) const
{
    auto found = classes_.find(elementKey);
    // Points into the map, so it holds only until the element's classes are dropped or the table
    // is cleared.
    return found == classes_.end() ? nullptr : &found->second;
}

int CCssClassTable::HasClass(const std::wstring& elementKey)
{
    return classes_.erase(elementKey) != 0 ? 1 : 0;
}

void CCssClassTable::WriteRules(std::wstring& out) const
{
    for (const auto& [element, entries] : classes_)
        for (const auto& [binding, entry] : entries)
            if (!entry.declarations.empty())
                out += L"." + entry.className + L"{" + entry.declarations + L"}\r\n";
}
