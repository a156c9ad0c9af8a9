#pragma once
// "添加/修改动画帧值": adds a property value to a keyframe, or changes one
// (SetEditProperty before running). The value is checked and turned into
// its CSS text by BuildValue; the keyframe changes only when everything
// passed.
#include <memory>
#include <string>

#include "model/CUnitValue.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIEdit;
struct KeyFrameProperty;
struct KeyFrames;

class CNDialogAnKeyFrameValues : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1560;
    static constexpr os::UINT kValueId = 1561;
    static constexpr int kBodyWidth = 270;
    static constexpr int kBodyHeight = 175;

    struct BuiltValue {
        bool ok = false;
        std::wstring cssText;
        CUnitValue value;
        std::wstring error;  // empty: the general refusal
    };

    explicit CNDialogAnKeyFrameValues(KeyFrames* keyframe);
    ~CNDialogAnKeyFrameValues() override;

    void SetEditProperty(KeyFrameProperty* property) { property_ = property; }
    bool IsChanged() const { return changed_; }
    CUIEdit* GetEdit(os::UINT id) const;

    static BuiltValue BuildValue(const std::wstring& name, const std::wstring& valueText);
    // What the value field shows for a property.
    static std::wstring ValueText(const KeyFrameProperty& property);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool NameTakenByOther(const std::wstring& name) const;
    void ApplyEdit(const std::wstring& name, const std::wstring& valueText);

    KeyFrames* keyframe_;
    KeyFrameProperty* property_ = nullptr;
    bool changed_ = false;
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUIEdit> value_;
};
