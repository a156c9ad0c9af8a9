#pragma once
// Adds or edits one request parameter of a server event's main function:
// name, data type, where the request value comes from, default, pattern
// and whether a value is required. RunModal gives 1 only for a new or
// changed parameter; the caller then takes GetParam.
#include <memory>

#include "store/EventParamRecord.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIEdit;
class CUISelectButtom;

class CNDialogEventParamerAdd : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1631;
    static constexpr os::UINT kTypeId = 1632;
    static constexpr os::UINT kSourceId = 1633;
    static constexpr os::UINT kDefaultId = 1634;
    static constexpr os::UINT kPatternId = 1635;
    static constexpr os::UINT kRequiredId = 1636;
    static constexpr int kBodyWidth = 360;
    static constexpr int kBodyHeight = 260;

    // param: the parameter to edit, or null for a new one.
    explicit CNDialogEventParamerAdd(const EventParamRecord* param);
    ~CNDialogEventParamerAdd() override;

    EventParamRecord GetParam() const { return result_; }

    CUIEdit* GetEdit(os::UINT id) const;
    CUISelectButtom* RequiredChoice() const { return required_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void CreateFields();
    void ShowParam(const EventParamRecord& param);
    EventParamRecord ReadFields() const;

    const EventParamRecord* param_;
    EventParamRecord result_;
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUIEdit> type_;
    std::unique_ptr<CUIEdit> source_;
    std::unique_ptr<CUIEdit> default_;
    std::unique_ptr<CUIEdit> pattern_;
    std::unique_ptr<CUISelectButtom> required_;
};
