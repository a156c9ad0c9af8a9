#pragma once
// The CSS classes that data-binding calls give elements of one page view,
// with the declarations each class carries. Names are "s1", "s2", ... from
// the view's own counter, which is never reset so a name is never reused.
#include <map>
#include <string>

class CCssClassTable {
public:
    struct Entry {
        std::wstring className;
        std::wstring declarations;
        bool operator==(const Entry&) const = default;
    };
    using ClassMap = std::map<std::wstring, Entry>;  // binding key -> class

    void AddNewClass(const std::wstring& elementKey, const std::wstring& bindingKey, const std::wstring& declarations);
    // Replaces the element's entry under the binding key.
    void AddClass(const std::wstring& elementKey, const std::wstring& bindingKey, const std::wstring& className,
                  const std::wstring& declarations);
    // Null when the element has no class.
    const ClassMap* FindClasses(const std::wstring& elementKey) const;
    // Drops the element's classes; 1 when it had any.
    int HasClass(const std::wstring& elementKey);
    // ".name{declarations}\r\n" per class with declarations, by element then
    // binding key.
    void WriteRules(std::wstring& out) const;
    // Empties the table; the counter keeps counting.
    void Clear() { classes_.clear(); }
    int GetCounter() const { return counter_; }

private:
    std::map<std::wstring, ClassMap> classes_;
    int counter_ = 0;
};
