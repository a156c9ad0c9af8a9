#pragma once
// Adds or edits one property value (name, data type, value) of an event
// reference. The name must differ, in any letter case, from the other
// values given with SetSiblings. An edited value is overwritten in place on
// OK; for a new one the caller takes GetValue.
#include <memory>
#include <vector>

#include "model/NamedValue.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIEdit;

class CNDialogEventPropertyADD : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1641;
    static constexpr os::UINT kTypeId = 1642;
    static constexpr os::UINT kValueId = 1643;
    static constexpr int kBodyWidth = 400;
    static constexpr int kBodyHeight = 150;

    // value: the value to edit, or null for a new one.
    explicit CNDialogEventPropertyADD(NamedValue* value);
    ~CNDialogEventPropertyADD() override;

    // The values the name must not repeat (the edited one among them is
    // skipped); not owned.
    void SetSiblings(const std::vector<const NamedValue*>& siblings) { siblings_ = siblings; }
    const NamedValue& GetValue() const { return result_; }

    CUIEdit* GetEdit(os::UINT id) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool Refuse(const std::wstring& text, CUIEdit* edit);
    bool RepeatsSibling(const std::wstring& name) const;

    NamedValue* value_;
    NamedValue result_;
    std::vector<const NamedValue*> siblings_;
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUIEdit> type_;
    std::unique_ptr<CUIEdit> default_;
};
