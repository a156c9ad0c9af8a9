#pragma once
// "添加(修改)值": one name and its value. The name edit offers the
// suggested names; the value is multi-line. OK gives 1 when either text
// changed (letter case counts), 2 when both are as given.
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <string>
#include <vector>

class CUIEdit;
class CUIText;
class CUITextArea;

class CNDialogKeyValue : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1250;
    static constexpr os::UINT kValueLabelId = 1251;
    static constexpr os::UINT kValueId = 1252;
    static constexpr int kBodyWidth = 500;
    static constexpr int kBodyHeight = 300;

    CNDialogKeyValue(std::wstring name, std::wstring value);
    ~CNDialogKeyValue() override;

    // Before RunModal: a name the name edit offers.
    void AddNameSuggestion(const std::wstring& name) { suggestions_.push_back(name); }
    const std::vector<std::wstring>& GetNameSuggestions() const { return suggestions_; }
    // After a result of 1 the texts as typed; otherwise those given.
    const std::wstring& GetName() const { return name_; }
    const std::wstring& GetValue() const { return value_; }

    CUIEdit* GetNameEdit() const { return nameEdit_.get(); }
    CUITextArea* GetValueArea() const { return valueArea_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring name_;
    std::wstring value_;
    std::vector<std::wstring> suggestions_;
    std::unique_ptr<CUIEdit> nameEdit_;
    std::unique_ptr<CUIText> valueLabel_;
    std::unique_ptr<CUITextArea> valueArea_;
};
