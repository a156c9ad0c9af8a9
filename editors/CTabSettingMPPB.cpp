/*
 * Serves four overlay pages with one dialog, each page editing its own flag and Argb colour.
 * GroupOf turns the page's kind into pointers to that pair, and the loading, saving and default
 * colour all go through it, so no other method needs to know the kind. The kind must be set before
 * the dialog is initialised.
 */
#include "editors/CTabSettingMPPB.h"

#include "editors/InitColorButton.h"

namespace {

using Kind = os::CDialogTemplate::Kind;
constexpr int kNoId = os::CDialogTemplate::kNoId;

// Kind here is the template's control type; inside the class the same name means its own enum of
// pages.
constexpr os::CDialogTemplate::Item kTemplate[] = {
    {kNoId, Kind::Static, L"状态：", 11, 9, 27, 8},
    {CTabSettingMPPB::kIdShown, Kind::CheckBox, L"开启", 43, 8, 33, 10},
    {kNoId, Kind::Static, L"颜色：", 11, 26, 27, 8},
    {CTabSettingMPPB::kIdColor, Kind::ColorButton, nullptr, 41, 23, 61, 14},
    {kNoId, Kind::Static, L"透明：", 11, 45, 27, 8},
    {CTabSettingMPPB::kIdAlpha, Kind::Slider, nullptr, 36, 42, 100, 15},
    {CTabSettingMPPB::kIdPercent, Kind::Static, L"100%", 137, 45, 29, 8},
};

}

CTabSettingMPPB::CTabSettingMPPB()
    : CTabSettingBase(kResource)
{
}

std::span<const os::CDialogTemplate::Item> CTabSettingMPPB::Template() const
{
    return kTemplate;
}

void CTabSettingMPPB::DoDataExchange(os::CDialogTemplate& dx)
{
    dx.Bind(kIdAlpha, slider_);
    dx.Bind(kIdColor, color_);
}

// The pointers lead into the object passed in and are valid only as long as it is. A kind outside
// the enum, such as 7, is treated as margin.
CTabSettingMPPB::Group CTabSettingMPPB::GroupOf(CConfigColors& colors) const
{
    switch (kind_) {
    case kPadding:
        return {&colors.paddingShown, &colors.paddingColor};
    case kPosition:
        return {&colors.positionShown, &colors.positionColor};
    case kBox:
        return {&colors.boxShown, &colors.boxColor};
    default:
        return {&colors.marginShown, &colors.marginColor};
    }
}

bool CTabSettingMPPB::OnInitDialog()
{
    CTabSettingBase::OnInitDialog();
    CConfigColors defaults;
    // The same selection run on fresh defaults gives this page's default colour; it is read while
    // the local still exists.
    InitColorButton(color_, ToColorRef(*GroupOf(defaults).color));
    InitAlphaSlider(slider_);
    return true;
}

void CTabSettingMPPB::LoadFromConfig()
{
    Group group = GroupOf(config_->colors);
    slider_.SetPos(group.color->a);
    color_.SetColor(ToColorRef(*group.color));
    SetChecked(kIdShown, *group.shown != 0);
    // Has to follow SetPos, as the text is taken from the slider.
    SetPercent(kIdPercent, slider_);
}

int CTabSettingMPPB::ApplyToConfig()
{
    Group group = GroupOf(config_->colors);
    std::int32_t shown = IsChecked(kIdShown) ? 1 : 0;
    os::COLORREF color = ChosenColor(color_);
    CConfigColors::Argb shownColor{std::uint8_t(slider_.GetPos()), std::uint8_t(os::GetRValue(color)),
                                   std::uint8_t(os::GetGValue(color)), std::uint8_t(os::GetBValue(color))};
    // Both fields are compared first, so an unchanged page leaves the configuration untouched.
    if (shown == *group.shown && shownColor == *group.color)
        return 0;
    *group.shown = shown;
    *group.color = shownColor;
    return 1;
}

void CTabSettingMPPB::OnHScroll(os::HWND)
{
    SetPercent(kIdPercent, slider_);
}
