/*
 * Lets the user enter one property name and value for a keyframe and stores the result.
 * OnInitDialog fills the fields, from property_ when one is being edited. OnOK checks for empty
 * fields and duplicate names, then BuildValue parses the value and forms its CSS text. A null
 * property_ means adding, which appends to the keyframe's list; otherwise ApplyEdit overwrites the
 * property in place. Any refusal leaves the dialog open and the keyframe as it was.
 */
#include "editors/animation/CNDialogAnKeyFrameValues.h"

#include "editors/DialogLookServices.h"
#include "model/CAppServices.h"
#include "model/animation/AnimPropertyKind.h"
#include "model/animation/KeyFrames.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kNoName[] = L"请填写帧的属性名称！";
const wchar_t kNoValue[] = L"请填写帧值！";
const wchar_t kNameExists[] = L"帧的属性名称已经存在！";
const wchar_t kBadValue[] = L"无效帧值！";
const wchar_t kBadOpacity[] = L"Opacity值只能是0 ~ 1 之间！";

constexpr const wchar_t* kNames[] = {L"background-color", L"opacity", L"translateX", L"translateY", L"scaleX",
                                     L"scaleY",           L"skewX",   L"skewY",      L"rotate"};

constexpr os::RECT kNameRect{20, 40, 250, 95};
constexpr os::RECT kValueRect{20, 105, 250, 160};
constexpr int kLabelGap = 5;

bool SameName(const std::wstring& a, const std::wstring& b)
{
    return LowerCaseAZ(TrimText(a)) == LowerCaseAZ(TrimText(b));
}

// Kinds whose value is a plain number, shown without a unit.
bool IsNumberKind(std::int32_t kind)
{
    // Depends on the numeric order of the kinds: whatever is numbered from ScaleX upwards counts
    // as a plain number, including a kind added there later.
    return kind == AnimPropertyKind::Opacity || kind >= AnimPropertyKind::ScaleX;
}

}

CNDialogAnKeyFrameValues::CNDialogAnKeyFrameValues(KeyFrames* keyframe) : keyframe_(keyframe) {}

CNDialogAnKeyFrameValues::~CNDialogAnKeyFrameValues() = default;

CUIEdit* CNDialogAnKeyFrameValues::GetEdit(os::UINT id) const
{
    // Null for an unknown id, and for both ids until OnInitDialog has made the fields.
    return id == kNameId ? name_.get() : id == kValueId ? value_.get() : nullptr;
}

CNDialogAnKeyFrameValues::BuiltValue CNDialogAnKeyFrameValues::BuildValue(const std::wstring& name,
                                                                          const std::wstring& valueText)
{
    // ok starts out false, so each early return is a refusal. An empty error makes the caller show
    // its general message.
    BuiltValue built;
    const CUnitValue length = ParseUnitValue(valueText);
    if (length.unit != UnitCode::Px && length.unit != UnitCode::Number)
        return built;
    const std::wstring trimmed = TrimText(name);
    const std::int32_t kind = GetAnimPropertyKind(trimmed);
    const float number = length.value;
    // A bare number is accepted and written as pixels. The unit is changed on a copy, so the
    // stored value keeps the unit that was typed.
    if (kind == AnimPropertyKind::TranslateX || kind == AnimPropertyKind::TranslateY) {
        CUnitValue px = length;
        px.unit = UnitCode::Px;
        built.cssText = trimmed + L"(" + px.ToCssText() + L")";
    } else if (IsNumberKind(kind)) {
        // These kinds refuse a pixel value, which the test at the top let through for the others.
        if (length.unit != UnitCode::Number)
            return built;
        if (kind == AnimPropertyKind::Rotate || kind == AnimPropertyKind::SkewX || kind == AnimPropertyKind::SkewY) {
            built.cssText = trimmed + L"(" + FormatFloatKeepDecimal(number) + L"deg)";
        } else if (kind == AnimPropertyKind::Opacity) {
            // Both ends are allowed: 0 and 1 pass, 1.5 is refused with its own message. Opacity is
            // written as the bare number, while the transform kinds are wrapped as name(value).
            if (number < 0.0f || number > 1.0f) {
                built.error = kBadOpacity;
                return built;
            }
            built.cssText = FormatFloatCompact(number);
        } else {
            built.cssText = trimmed + L"(" + FormatFloatCompact(number) + L")";
        }
    } else {
        built.cssText = length.ToCssText();
    }
    built.value = length;
    built.value.value = number;
    built.value.pixel = number;
    built.ok = true;
    return built;
}

// Gives text that BuildValue can read again. The stored valueText would not do for a transform,
// since it already has the name and brackets around the number.
std::wstring CNDialogAnKeyFrameValues::ValueText(const KeyFrameProperty& property)
{
    if (IsNumberKind(GetAnimPropertyKind(property.name)))
        return FormatFloatKeepDecimal(property.value.value);
    return property.value.ToCssText();
}

bool CNDialogAnKeyFrameValues::OnInitDialog()
{
    SetTitle(L"添加/修改动画帧值");
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    dialoglook::MakeEdit(name_, this, L"帧属性名称：", kNameRect, kNameId, CUIEdit::kPickList);
    name_->SetLabel(L"帧属性名称：", kLabelGap, CUIEdit::kLabelAbove);
    dialoglook::MakeEdit(value_, this, L"帧值：", kValueRect, kValueId, CUIEdit::kText);
    value_->SetLabel(L"帧值：", kLabelGap, CUIEdit::kLabelAbove);
    int value = 0;
    // Options are numbered from 0 in the order of kNames.
    for (const wchar_t* name : kNames)
        name_->AddOption(name, value++, -1, -1);
    if (property_) {
        name_->SetText(property_->name, false);
        value_->SetText(ValueText(*property_), false);
    }
    return result;
}

bool CNDialogAnKeyFrameValues::NameTakenByOther(const std::wstring& name) const
{
    // The edited property is skipped by address so that it may keep its own name. When adding,
    // property_ is null and each entry is compared. Case and outer spaces do not matter, so
    // Opacity collides with opacity.
    for (const KeyFrameProperty& property : keyframe_->properties)
        if (&property != property_ && SameName(property.name, name))
            return true;
    return false;
}

void CNDialogAnKeyFrameValues::OnOK()
{
    const std::wstring name = TrimText(name_->GetText());
    const std::wstring valueText = TrimText(value_->GetText());
    if (name.empty()) {
        AppServices().ShowAlert(kNoName, os::kPromptOk);
        name_->SetFocus();
        return;
    }
    if (valueText.empty()) {
        AppServices().ShowAlert(kNoValue, os::kPromptOk);
        value_->SetFocus();
        return;
    }
    // Must come before the split below, as ApplyEdit does not check for duplicates itself.
    if (NameTakenByOther(name)) {
        AppServices().ShowAlert(kNameExists, os::kPromptOk);
        name_->SetFocus();
        return;
    }
    if (property_) {
        ApplyEdit(name, valueText);
        return;
    }
    const BuiltValue built = BuildValue(name, valueText);
    if (!built.ok) {
        AppServices().ShowAlert(built.error.empty() ? kBadValue : built.error, os::kPromptOk);
        value_->SetFocus();
        return;
    }
    KeyFrameProperty property;
    property.name = name;
    property.valueText = built.cssText;
    property.value = built.value;
    // The kind is derived from the name and has to be set together with it.
    property.kind = GetAnimPropertyKind(name);
    keyframe_->properties.push_back(std::move(property));
    // Set on success alone, so IsChanged stays false after a refusal or a cancel.
    changed_ = true;
    CUIDialogShadow::OnOK();
}

void CNDialogAnKeyFrameValues::ApplyEdit(const std::wstring& name, const std::wstring& valueText)
{
    // Built completely before property_ is touched, so a refused value leaves the old one intact.
    const BuiltValue built = BuildValue(name, valueText);
    if (!built.ok) {
        AppServices().ShowAlert(built.error.empty() ? kBadValue : built.error, os::kPromptOk);
        value_->SetFocus();
        return;
    }
    // Nothing new was entered, so the dialog ends as cancelled and changed_ stays false. The name
    // is compared exactly here, so a change of case alone still counts as an edit.
    if (name == property_->name && built.cssText == property_->valueText) {
        EndDialog(os::IDCANCEL);
        return;
    }
    property_->name = name;
    property_->valueText = built.cssText;
    property_->value = built.value;
    property_->kind = GetAnimPropertyKind(name);
    changed_ = true;
    CUIDialogShadow::OnOK();
}
