#pragma once
// "添加过渡": one CSS transition of an element: a title, the property (from
// the list, the offsets only for a positioned element), the time it takes,
// the timing function and the delay. The caller reads the result after 1;
// 2 means cancelled, or an edit that changed nothing.
#include <memory>
#include <span>
#include <string>

#include "model/TransitionRecord.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIEdit;
class CUIText;

class CNDialogTransitionAdd : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1560;
    static constexpr os::UINT kPropertyId = 1561;
    static constexpr os::UINT kDurationLabelId = 1562;
    static constexpr os::UINT kDurationId = 1563;
    static constexpr os::UINT kFunctionId = 1564;
    static constexpr os::UINT kDelayLabelId = 1565;
    static constexpr os::UINT kDelayId = 1566;
    static constexpr int kBodyWidth = 300;
    static constexpr int kBodyHeight = 310;

    // edited: the transition to edit (not owned), or null to add one.
    CNDialogTransitionAdd(const TransitionRecord* edited, bool positioned);
    ~CNDialogTransitionAdd() override;

    // The properties offered, in order; "left", "top", "right" and "bottom"
    // only for a positioned element.
    static std::vector<std::wstring> OfferedProperties(bool positioned);
    static std::span<const wchar_t* const> TimingFunctions();

    const TransitionRecord* GetResult() const { return result_.get(); }
    CUIEdit* GetEdit(os::UINT id) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void CreateEdit(std::unique_ptr<CUIEdit>& slot, const wchar_t* label, const os::RECT& rect, os::UINT id,
                    int editType);
    void CreateLabel(std::unique_ptr<CUIText>& slot, const wchar_t* text, const os::RECT& rect, os::UINT id);
    void LoadRecord();
    static float ReadSeconds(const CUIEdit& edit);

    const TransitionRecord* edited_;
    bool positioned_;
    std::unique_ptr<TransitionRecord> result_;
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUIEdit> property_;
    std::unique_ptr<CUIText> durationLabel_;
    std::unique_ptr<CUIEdit> duration_;
    std::unique_ptr<CUIEdit> function_;
    std::unique_ptr<CUIText> delayLabel_;
    std::unique_ptr<CUIEdit> delay_;
};
