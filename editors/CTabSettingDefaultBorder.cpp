/*
 * Shows the default border settings in a small dialog and writes them back when they differ. The
 * controls come from kTemplate; the list, slider and colour button are bound to members, while the
 * check box and percent text are reached by id. OnInitDialog prepares the list and slider, which
 * LoadFromConfig then sets. Colour and opacity are separate controls but one Argb value in the
 * configuration, so ApplyToConfig joins them again.
 */
#include "editors/CTabSettingDefaultBorder.h"

#include "editors/InitColorButton.h"

namespace {

using Kind = os::CDialogTemplate::Kind;
constexpr int kNoId = os::CDialogTemplate::kNoId;

constexpr os::CDialogTemplate::Item kTemplate[] = {
    {kNoId, Kind::Static, L"状态：", 38, 11, 27, 8},
    {CTabSettingDefaultBorder::kIdShown, Kind::CheckBox, L"开启", 69, 10, 33, 10},
    {kNoId, Kind::Static, L"边框样式：", 22, 27, 44, 8},
    {CTabSettingDefaultBorder::kIdStyle, Kind::DropList, nullptr, 69, 26, 48, 30},
    {kNoId, Kind::Static, L"边框颜色：", 22, 49, 44, 8},
    {CTabSettingDefaultBorder::kIdColor, Kind::ColorButton, nullptr, 69, 47, 56, 14},
    {kNoId, Kind::Static, L"颜色透明度：", 14, 70, 52, 8},
    {CTabSettingDefaultBorder::kIdAlpha, Kind::Slider, nullptr, 64, 67, 89, 15},
    {CTabSettingDefaultBorder::kIdPercent, Kind::Static, nullptr, 159, 70, 19, 8},
};

}

CTabSettingDefaultBorder::CTabSettingDefaultBorder()
    : CTabSettingBase(kResource)
{
}

std::span<const os::CDialogTemplate::Item> CTabSettingDefaultBorder::Template() const
{
    return kTemplate;
}

void CTabSettingDefaultBorder::DoDataExchange(os::CDialogTemplate& dx)
{
    dx.Bind(kIdStyle, style_);
    dx.Bind(kIdAlpha, slider_);
    dx.Bind(kIdColor, color_);
}

bool CTabSettingDefaultBorder::OnInitDialog()
{
    CTabSettingBase::OnInitDialog();
    FillStyleList(style_);
    InitAlphaSlider(slider_);
    return true;
}

void CTabSettingDefaultBorder::LoadFromConfig()
{
    const CConfigColors& colors = config_->colors;
    // A fresh CConfigColors supplies the button's default colour; the stored colour is set
    // separately afterwards.
    InitColorButton(color_, ToColorRef(CConfigColors().defaultBorderColor));
    color_.SetColor(ToColorRef(colors.defaultBorderColor));
    SetChecked(kIdShown, colors.defaultBorderShown != 0);
    slider_.SetPos(colors.defaultBorderColor.a);
    SelectStyle(style_, colors.defaultBorderStyle);
    // Takes its value from the slider, so it has to follow SetPos.
    SetPercent(kIdPercent, slider_);
}

int CTabSettingDefaultBorder::ApplyToConfig()
{
    CConfigColors& colors = config_->colors;
    std::int32_t shown = IsChecked(kIdShown) ? 1 : 0;
    // The list index itself is stored as the style, so the order of the list's entries is part of
    // what a saved value means.
    std::int32_t style = style_.GetCurSel();
    os::COLORREF color = ChosenColor(color_);
    // The slider position becomes the alpha byte unscaled, 128 as 128, because a COLORREF carries
    // no alpha.
    CConfigColors::Argb shownColor{std::uint8_t(slider_.GetPos()), std::uint8_t(os::GetRValue(color)),
                                   std::uint8_t(os::GetGValue(color)), std::uint8_t(os::GetBValue(color))};
    // A stored flag of 2 loads as ticked but reads back as 1, so it counts as a change.
    if (shown == colors.defaultBorderShown && style == colors.defaultBorderStyle && shownColor == colors.defaultBorderColor)
        return 0;
    colors.defaultBorderShown = shown;
    colors.defaultBorderColor = shownColor;
    colors.defaultBorderStyle = style;
    return 1;
}

// The handle can be ignored because the page has a single slider.
void CTabSettingDefaultBorder::OnHScroll(os::HWND)
{
    SetPercent(kIdPercent, slider_);
}
