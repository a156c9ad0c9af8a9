#pragma once
// "事件选择": one editable drop-down of event names. The options are the
// given names but the excluded one; OK takes the field's text as typed, a
// name that is not listed included.
#include <memory>
#include <string>
#include <vector>

#include "uikit/base/CUIDialogShadow.h"

class CUIEdit;

class CNDialogSelectEventName : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1650;
    static constexpr int kBodyWidth = 290;
    static constexpr int kBodyHeight = 80;

    explicit CNDialogSelectEventName(std::vector<std::wstring> names);
    ~CNDialogSelectEventName() override;

    // Compared ignoring case and surrounding blanks.
    void SetExcluded(const std::wstring& name) { excluded_ = name; }
    const std::wstring& GetName() const { return name_; }
    CUIEdit* NameEdit() const { return edit_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring name_;
    std::wstring excluded_;
    std::unique_ptr<CUIEdit> edit_;
    std::vector<std::wstring> names_;
};
