/*
 * Edits the style, colour and opacity of either the guide lines or the drawn borders, depending on
 * mode_. Stored brings both settings into one form of plain integers, which loading shows in the
 * controls and applying compares with what they hold. The mode must be set before the page window
 * is made, because the automatic colour is chosen during initialisation.
 */
#include "editors/CTabSettingAuxiliary.h"

#include "editors/InitColorButton.h"

namespace {

using Kind = os::CDialogTemplate::Kind;
// Labels that no code addresses carry this id.
constexpr int kNoId = os::CDialogTemplate::kNoId;

constexpr os::CDialogTemplate::Item kTemplate[] = {
    {kNoId, Kind::Static, L"样式：", 34, 9, 27, 8},
    {CTabSettingAuxiliary::kIdStyle, Kind::DropList, nullptr, 64, 7, 48, 30},
    {kNoId, Kind::Static, L"颜色：", 34, 31, 27, 8},
    {CTabSettingAuxiliary::kIdColor, Kind::ColorButton, nullptr, 64, 29, 56, 14},
    {kNoId, Kind::Static, L"颜色透明度：", 9, 54, 52, 8},
    {CTabSettingAuxiliary::kIdAlpha, Kind::Slider, nullptr, 60, 51, 89, 15},
    {CTabSettingAuxiliary::kIdPercent, Kind::Static, nullptr, 154, 55, 19, 8},
};

}

CTabSettingAuxiliary::CTabSettingAuxiliary()
    : CTabSettingBase(kResource)
{
}

std::span<const os::CDialogTemplate::Item> CTabSettingAuxiliary::Template() const
{
    return kTemplate;
}

void CTabSettingAuxiliary::DoDataExchange(os::CDialogTemplate& dx)
{
    dx.Bind(kIdStyle, style_);
    dx.Bind(kIdAlpha, slider_);
    dx.Bind(kIdColor, color_);
}

bool CTabSettingAuxiliary::OnInitDialog()
{
    CTabSettingBase::OnInitDialog();
    FillStyleList(style_);
    // A freshly constructed object supplies the default colours, so the button's automatic colour
    // is the default and not the stored one.
    CConfigColors defaults;
    os::COLORREF automatic = mode_ == kGuideLines
        ? ToColorRef(defaults.guideColor.r, defaults.guideColor.g, defaults.guideColor.b)
        : ToColorRef(defaults.drawnBorderColor);
    InitColorButton(color_, automatic);
    InitAlphaSlider(slider_);
    return true;
}

CTabSettingAuxiliary::Values CTabSettingAuxiliary::Stored() const
{
    const CConfigColors& colors = config_->colors;
    // Values are widened to int here, which lets ApplyToConfig use a single comparison for both
    // modes.
    if (mode_ == kGuideLines)
        return {colors.guideColor.a, colors.guideColor.r, colors.guideColor.g, colors.guideColor.b, colors.guideStyle};
    return {colors.drawnBorderColor.a, colors.drawnBorderColor.r, colors.drawnBorderColor.g, colors.drawnBorderColor.b,
            colors.drawnBorderStyle};
}

void CTabSettingAuxiliary::LoadFromConfig()
{
    Values stored = Stored();
    color_.SetColor(ToColorRef(stored.r, stored.g, stored.b));
    slider_.SetPos(stored.a);
    SelectStyle(style_, stored.style);
    // Comes after SetPos, because the label is computed from the slider's position.
    SetPercent(kIdPercent, slider_);
}

int CTabSettingAuxiliary::ApplyToConfig()
{
    // While the button is automatic this is its automatic colour, which is then stored like any
    // picked one.
    os::COLORREF color = ChosenColor(color_);
    Values shown{slider_.GetPos(), os::GetRValue(color), os::GetGValue(color), os::GetBValue(color), style_.GetCurSel()};
    // A stored style outside the list also counts as a difference: 9 is shown as entry 3, so
    // applying writes 3 and returns 1 even if the user touched nothing.
    if (shown == Stored())
        return 0;
    CConfigColors& colors = config_->colors;
    if (mode_ == kGuideLines) {
        colors.guideColor = {shown.a, shown.r, shown.g, shown.b};
        colors.guideStyle = shown.style;
    } else {
        // Braces do not allow narrowing from int, hence the casts. The slider's range of 0 to 255
        // and the byte-sized colour parts mean no value is cut.
        colors.drawnBorderColor = {std::uint8_t(shown.a), std::uint8_t(shown.r), std::uint8_t(shown.g), std::uint8_t(shown.b)};
        colors.drawnBorderStyle = shown.style;
    }
    return 1;
}

void CTabSettingAuxiliary::OnHScroll(os::HWND)
{
    SetPercent(kIdPercent, slider_);
}
