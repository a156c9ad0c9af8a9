/*
 * Builds three rows (style list, width box, colour button) from side_ and writes them back to
 * side_ on OK. CreateContent fills the controls only for a side that is drawn, and OnOK reads them
 * in one go, so side_ does not change while the user is typing. Enter in a box takes the same path
 * as the OK button. On both ways the style list's values are one higher than the stored codes.
 */
#include "editors/style/CUBorderPanle.h"

#include "editors/style/PanelRows.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/ToolkitMessages.h"

#include <array>

namespace {

const wchar_t kTitle[] = L"边框";
const wchar_t kStyleCaption[] = L"样式：";
const wchar_t kWidthCaption[] = L"宽度：";
const wchar_t kColourCaption[] = L"颜色：";
constexpr int kCaptionWidth = 50;
constexpr int kCaptionGap = 10;
constexpr int kColourTextSize = 12;
// Distance from a style's normal icon to its hovered one: option value 2 shows cell 2 normally and
// cell 6 when hovered.
constexpr int kHoverIconOffset = 4;
// Enter in a box.
constexpr os::WPARAM kEnterPressed = 1;

struct StyleOption {
    const wchar_t* text;
    int code;
};
// Option value = code + 1, icon = value.
constexpr std::array<StyleOption, 4> kStyles{{
    {L"None", BorderLine::Unset},
    {L"Solid", BorderLine::Solid},
    {L"Dashed", BorderLine::Dashed},
    {L"Dotted", BorderLine::Dotted},
}};

}

void CUBorderPanle::CreateContent()
{
    SetTitle(kTitle);
    // The rows span the panel less a margin on both sides: at width 250 they run from 10 to 240.
    const int width = anchor_.Width();
    const CUITheme theme;
    style_.SetLabel(kStyleCaption, kCaptionGap, CUIEdit::kLabelLeft);
    style_.SetCaptionWidth(kCaptionWidth, 1);
    style_.SetPadding(5, 2, 0, 0);
    style_.SetLineBorders(theme.editBorder, theme.editBorderFocused);
    style_.SetBorderAroundLabel(false);
    style_.SetBackColor(panelrows::kBack);
    style_.SetSheetIcon20(kIconRow);
    style_.Create(this, panelrows::Row(width, 0), kStyleId, CUIEdit::kPickList);
    for (const StyleOption& option : kStyles) {
        const int value = option.code + 1;
        style_.AddOption(option.text, value, value, value + kHoverIconOffset);
    }

    width_.SetLabel(kWidthCaption, kCaptionGap, CUIEdit::kLabelLeft, kCaptionWidth, 1, CUIEdit::kNumber);
    width_.SetPercentAllowed(false);
    width_.SetBackColor(panelrows::kBack);
    width_.Create(this, panelrows::Row(width, 1), kWidthId);

    colour_.SetText(kColourCaption, kCaptionGap, L"", CUControls::kTextColour, kColourTextSize);
    colour_.SetCaptionWidth(kCaptionWidth, 1);
    colour_.SetPadding(0, 5, 5, 5);
    colour_.SetBackColor(panelrows::kBack);
    colour_.Create(this, panelrows::Row(width, 2), kColourId);

    // A side that is not drawn has nothing to show, so the controls keep the state they were
    // created with.
    if (side_.IsNone())
        return;
    // Adds the same 1 that the option values got above; OnOK takes it off again.
    style_.SelectOptionByValue(side_.style + 1, false);
    width_.SetValue(&side_.width, L"");
    colour_.SetColor(side_.color);
}

void CUBorderPanle::OnOK()
{
    colour_.GetColor(side_.color);
    // Text that is no pixel length of 0 or more gives an unset width.
    side_.width = panelrows::ReadPixels(width_);
    const CUIDropOption* chosen = style_.GetSelectedOption();
    // With nothing selected there is no option to read, so the style becomes unset.
    side_.style = chosen ? chosen->value - 1 : BorderLine::Unset;
    // A side that is not drawn keeps nothing of what was typed.
    if (side_.IsNone()) {
        side_.color = CColorRGBA();
        side_.style = BorderLine::Unset;
        side_.width = CUnitValue();
    }
    EndDialog(os::IDOK);
}

os::LRESULT CUBorderPanle::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == ToolkitMsg::EditChanged) {
        // Other edit notices are also answered with 1 and do not reach the base class; the values
        // are read only in OnOK.
        if (wParam == kEnterPressed)
            OnOK();
        return 1;
    }
    return CUIPanle::OnUserMessage(message, wParam, lParam);
}
