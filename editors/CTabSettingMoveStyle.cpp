/*
 * Edits the border and fill used while elements are moved. Each of the two colours is spread over
 * a colour button, a slider for its alpha and a percent text, and Shown joins button and slider
 * into one Argb again. OnInitDialog prepares the controls, LoadFromConfig sets them from the
 * configuration, and ApplyToConfig compares all three values before storing them.
 */
#include "editors/CTabSettingMoveStyle.h"

#include "editors/InitColorButton.h"

namespace {

using Kind = os::CDialogTemplate::Kind;
constexpr int kNoId = os::CDialogTemplate::kNoId;

constexpr os::CDialogTemplate::Item kTemplate[] = {
    {kNoId, Kind::Static, L"边框样式：", 8, 12, 44, 8},
    {CTabSettingMoveStyle::kIdStyle, Kind::DropList, nullptr, 56, 10, 48, 30},
    {kNoId, Kind::Static, L"边框颜色：", 8, 28, 44, 8},
    {CTabSettingMoveStyle::kIdBorderColor, Kind::ColorButton, nullptr, 55, 26, 56, 14},
    {kNoId, Kind::Static, L"边框透明：", 7, 46, 44, 8},
    {CTabSettingMoveStyle::kIdBorderAlpha, Kind::Slider, nullptr, 50, 45, 93, 15},
    {CTabSettingMoveStyle::kIdBorderPercent, Kind::Static, nullptr, 147, 47, 19, 8},
    {kNoId, Kind::Static, L"背景颜色：", 8, 67, 44, 8},
    {CTabSettingMoveStyle::kIdFillColor, Kind::ColorButton, nullptr, 55, 65, 56, 14},
    {kNoId, Kind::Static, L"背景透明：", 8, 88, 44, 8},
    {CTabSettingMoveStyle::kIdFillAlpha, Kind::Slider, nullptr, 51, 85, 92, 15},
    {CTabSettingMoveStyle::kIdFillPercent, Kind::Static, nullptr, 146, 88, 19, 8},
};

}

CTabSettingMoveStyle::CTabSettingMoveStyle()
    : CTabSettingBase(kResource)
{
}

std::span<const os::CDialogTemplate::Item> CTabSettingMoveStyle::Template() const
{
    return kTemplate;
}

void CTabSettingMoveStyle::DoDataExchange(os::CDialogTemplate& dx)
{
    dx.Bind(kIdStyle, style_);
    dx.Bind(kIdBorderColor, borderColor_);
    dx.Bind(kIdBorderAlpha, borderAlpha_);
    dx.Bind(kIdFillColor, fillColor_);
    dx.Bind(kIdFillAlpha, fillAlpha_);
}

bool CTabSettingMoveStyle::OnInitDialog()
{
    CTabSettingBase::OnInitDialog();
    FillStyleList(style_);
    // A default-constructed configuration supplies the buttons' default colours, which are
    // independent of what is stored.
    CConfigColors defaults;
    InitColorButton(borderColor_, ToColorRef(defaults.moveBorderColor));
    InitColorButton(fillColor_, ToColorRef(defaults.moveFillColor));
    InitAlphaSlider(borderAlpha_);
    InitAlphaSlider(fillAlpha_);
    return true;
}

void CTabSettingMoveStyle::LoadFromConfig()
{
    const CConfigColors& colors = config_->colors;
    borderColor_.SetColor(ToColorRef(colors.moveBorderColor));
    borderAlpha_.SetPos(colors.moveBorderColor.a);
    SelectStyle(style_, colors.moveBorderStyle);
    fillColor_.SetColor(ToColorRef(colors.moveFillColor));
    fillAlpha_.SetPos(colors.moveFillColor.a);
    // The percent texts are refreshed here because they are derived from the slider positions just
    // set.
    SetPercent(kIdBorderPercent, borderAlpha_);
    SetPercent(kIdFillPercent, fillAlpha_);
}

// Takes alpha from the slider position and the other three bytes from the button. Position 128
// with red 255, green 0 and blue 0 gives {128, 255, 0, 0}, in the order alpha, red, green, blue.
// The cast keeps only the low eight bits, so positions have to stay within 0 to 255.
CConfigColors::Argb CTabSettingMoveStyle::Shown(const os::CColorButton& button, const os::CSliderCtrl& slider)
{
    os::COLORREF color = ChosenColor(button);
    return {std::uint8_t(slider.GetPos()), std::uint8_t(os::GetRValue(color)), std::uint8_t(os::GetGValue(color)),
            std::uint8_t(os::GetBValue(color))};
}

int CTabSettingMoveStyle::ApplyToConfig()
{
    CConfigColors& colors = config_->colors;
    // The list index is the stored style, so reordering the entries would change the meaning of
    // saved values.
    std::int32_t style = style_.GetCurSel();
    CConfigColors::Argb border = Shown(borderColor_, borderAlpha_);
    CConfigColors::Argb fill = Shown(fillColor_, fillAlpha_);
    // One difference is enough to store all three values and return 1; otherwise nothing is
    // written.
    if (style == colors.moveBorderStyle && border == colors.moveBorderColor && fill == colors.moveFillColor)
        return 0;
    colors.moveBorderStyle = style;
    colors.moveBorderColor = border;
    colors.moveFillColor = fill;
    return 1;
}

void CTabSettingMoveStyle::OnHScroll(os::HWND slider)
{
    // Both sliders report here, so the window handle decides which percent text to refresh; a
    // handle of neither is ignored.
    if (slider == borderAlpha_.m_hWnd)
        SetPercent(kIdBorderPercent, borderAlpha_);
    else if (slider == fillAlpha_.m_hWnd)
        SetPercent(kIdFillPercent, fillAlpha_);
}
