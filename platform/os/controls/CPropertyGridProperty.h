#pragma once
// One row of a property grid: a group (a heading with sub-items) or a
// property with a name, a value (text, whole number or true/false), a
// description, item data and the options of its drop-down list. A value
// that differs from the one last marked original counts as modified.
#include <memory>
#include <string>
#include <vector>

namespace os {

class CPropertyGridProperty {
public:
    enum class Kind { Group, Text, Integer, Bool };

    static std::unique_ptr<CPropertyGridProperty> Group(const std::wstring& name);
    static std::unique_ptr<CPropertyGridProperty> Text(const std::wstring& name, const std::wstring& value,
                                                       const std::wstring& description, int data = 0);
    static std::unique_ptr<CPropertyGridProperty> Integer(const std::wstring& name, int value,
                                                          const std::wstring& description, int data = 0);
    static std::unique_ptr<CPropertyGridProperty> Bool(const std::wstring& name, bool value,
                                                       const std::wstring& description, int data = 0);

    Kind GetKind() const { return kind_; }
    const std::wstring& GetName() const { return name_; }
    const std::wstring& GetDescription() const { return description_; }
    int GetData() const { return data_; }

    void AddSubItem(std::unique_ptr<CPropertyGridProperty> item);
    const std::vector<std::unique_ptr<CPropertyGridProperty>>& SubItems() const { return subItems_; }
    bool IsExpanded() const { return expanded_; }
    void Expand(bool expand) { expanded_ = expand; }

    void AddOption(const std::wstring& option);
    const std::vector<std::wstring>& Options() const { return options_; }
    // Whether the value may be typed (true/false values are only chosen).
    bool AllowsEdit() const { return kind_ == Kind::Text || kind_ == Kind::Integer; }

    // The value as shown: the text, the number in decimal, "True" or "False".
    const std::wstring& GetValueText() const { return value_; }
    // False (value unchanged) when the text is no value of this kind.
    bool SetValueText(const std::wstring& text);
    int GetInt() const;
    bool GetBool() const;
    void SetInt(int value);
    void SetBool(bool value);

    bool IsModified() const { return value_ != original_; }
    void SetOriginalValue() { original_ = value_; }

private:
    CPropertyGridProperty(Kind kind, std::wstring name, std::wstring value, std::wstring description, int data);

    Kind kind_;
    std::wstring name_;
    std::wstring value_;
    std::wstring original_;
    std::wstring description_;
    int data_;
    bool expanded_ = true;
    std::vector<std::wstring> options_;
    std::vector<std::unique_ptr<CPropertyGridProperty>> subItems_;
};

}
