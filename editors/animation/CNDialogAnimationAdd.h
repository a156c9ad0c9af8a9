#pragma once
// "新建动画" / "编辑动画": the settings of an animation (name, play time,
// timing, delay, play count, direction, play state, fill mode). OK checks
// every field first; the editor reads the accepted values after 1. An edit
// that changes nothing closes as cancelled.
#include <memory>
#include <string>

#include "model/animation/CAnimationData.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIEdit;
class CUIText;

class CNDialogAnimationAdd : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1560;
    static constexpr os::UINT kDurationId = 1561;
    static constexpr os::UINT kTimingId = 1562;
    static constexpr os::UINT kDelayId = 1563;
    static constexpr os::UINT kCountId = 1564;
    static constexpr os::UINT kDirectionId = 1565;
    static constexpr os::UINT kPlayStateId = 1566;
    static constexpr os::UINT kFillModeId = 1567;
    static constexpr os::UINT kDurationUnitId = 15611;
    static constexpr os::UINT kDelayUnitId = 15631;
    static constexpr int kBodyWidth = 380;
    static constexpr int kBodyHeight = 340;

    // animation: the one to edit (not owned), or null for a new one named
    // "AN_" + suffix.
    CNDialogAnimationAdd(const CAnimationData* animation, std::wstring suffix);
    ~CNDialogAnimationAdd() override;

    const CAnimationData& GetResult() const { return result_; }
    CUIEdit* GetEdit(os::UINT id) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void LoadValues();
    bool ReadValues(CAnimationData& values);
    bool Refuse(const wchar_t* text, CUIEdit& field);
    bool IsChanged(const CAnimationData& values) const;

    const CAnimationData* animation_;
    std::wstring suffix_;
    CAnimationData result_;
    std::unique_ptr<CUIEdit> edits_[8];
    std::unique_ptr<CUIText> durationUnit_;
    std::unique_ptr<CUIText> delayUnit_;
};
