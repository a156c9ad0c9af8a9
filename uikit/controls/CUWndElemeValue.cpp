/*
 * Pairs a value edit with a unit list or a hint and converts what they hold to and from a
 * CUnitValue. Create reads the settings left by SetLabel, SetKeywordList and SetPercentAllowed, so
 * those calls come first. GetValue is the one place that judges typed text, and TakesTypedText
 * builds on its answer.
 */
#include "uikit/controls/CUWndElemeValue.h"

#include "model/helpers/CssHelpers.h"
#include "model/helpers/NumberHelpers.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

namespace {

constexpr int kPxOption = 0;
constexpr int kPercentOption = 1;

}

CUWndElemeValue::CUWndElemeValue() = default;

CUWndElemeValue::~CUWndElemeValue() = default;

void CUWndElemeValue::SetLabel(const std::wstring& text, int gap, int position, int captionWidth,
                               int captionLeftAlign, int valueEditType)
{
    value_.SetLabel(text, gap, position);
    value_.SetCaptionWidth(captionWidth, captionLeftAlign);
    valueType_ = valueEditType;
}

void CUWndElemeValue::SetKeywordList(const std::wstring& hint)
{
    // An empty hint keeps the unit list. With a hint there is no list to read, so GetUnitKind
    // reports px.
    unitBox_ = hint.empty();
    hint_ = hint;
}

void CUWndElemeValue::AddKeyword(const std::wstring& word, int value)
{
    value_.AddOption(word, value, -1, -1);
    // A second copy of the word for GetValue, which compares the whole text exactly, case
    // included.
    keywords_.insert(word);
}

void CUWndElemeValue::StyleEdit(CUIEdit& edit) const
{
    const CUITheme& theme = UIToolkit().GetTheme();
    edit.SetPadding(editPadding_.left, editPadding_.top, editPadding_.right, editPadding_.bottom);
    edit.SetBackColor(backColour_);
    edit.SetBorder(1, theme.editBorder, 0, -1);
    edit.SetFocusBorder(1, theme.editBorderFocused, 0, -1);
    edit.SetBorderAroundLabel(false);
}

bool CUWndElemeValue::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUWndElemeValue");
    const int width = rect.Width();
    const int height = rect.Height();
    StyleEdit(value_);
    // The edit ends 50 pixels short of the right side: at a width of 200 it spans 0 to 150 and the
    // unit part 155 to 200.
    value_.Create(this, {0, 0, width - kUnitWidth - kUnitGap, height}, id + kValueIdOffset, valueType_);
    const os::RECT unitRect{width - kUnitWidth, 0, width, height};
    if (unitBox_) {
        StyleEdit(unit_);
        unit_.Create(this, unitRect, id + kUnitIdOffset, CUIEdit::kPickList);
        unit_.AddOption(L"px", kPxOption, -1, -1);
        if (percentAllowed_)
            unit_.AddOption(L"%", kPercentOption, -1, -1);
    } else {
        hintLabel_.SetText(hint_, 0, L"", kNoColor, 12);
        hintLabel_.SetVerticalCentring(true);
        hintLabel_.Create(this, unitRect, id + kUnitIdOffset);
    }
    return created;
}

void CUWndElemeValue::SetValue(const CUnitValue* value, const std::wstring& fallback)
{
    // Null and unset are treated alike: the fallback text is shown and the unit list stays as it
    // was.
    if (!value || value->IsUnset()) {
        value_.SetValueText(fallback);
        return;
    }
    // A value without a fraction is printed from its integer part, so 12 reads "12" with no
    // decimals.
    const std::wstring text =
        value->fracPart != 0 ? FormatFloatKeepDecimal(value->value) : std::to_wstring(value->intPart);
    value_.SetValueText(text);
    if (unitBox_)
        unit_.SetText(value->unit == UnitCode::Percent ? L"%" : L"px", true);
}

int CUWndElemeValue::GetValue(CUnitValue* out, std::wstring* text) const
{
    // Set before the checks, so a keyword returns 1 with the unit still Unset, which tells it
    // apart from a number.
    out->unit = UnitCode::Unset;
    *text = value_.GetText();
    if (!keywords_.empty() && keywords_.count(*text))
        return 1;
    // Only a bare number passes. Text that parses to another unit code is refused, since the unit
    // is chosen in the list.
    const CUnitValue parsed = ParseUnitValue(*text);
    if (parsed.unit != UnitCode::Number)
        return 0;
    *out = parsed;
    out->unit = GetUnitKind();
    return 1;
}

bool CUWndElemeValue::TakesTypedText() const
{
    CUnitValue value;
    std::wstring text;
    // GetValue fills text even when it returns 0, so blank input can be recognised here. Spaces
    // and tabs count as blank.
    return GetValue(&value, &text) != 0 || text.find_first_not_of(L" \t") == std::wstring::npos;
}

int CUWndElemeValue::GetUnitKind() const
{
    return unitBox_ && unit_.GetText() == L"%" ? kUnitPercent : kUnitPx;
}

void CUWndElemeValue::Enable(bool enable, bool redraw)
{
    CUControls::Enable(enable, redraw);
    value_.Enable(enable, redraw);
    if (unitBox_)
        unit_.Enable(enable, redraw);
}

void CUWndElemeValue::OnSetFocus(os::HWND)
{
    value_.SetFocus();
}

os::LRESULT CUWndElemeValue::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::EditChanged: return NotifyParent(ToolkitMsg::EditChanged, wParam);
    // These end here with 0 and do not reach the base class handler.
    case ToolkitMsg::EditFocusLost:
    case ToolkitMsg::EditTab:
    case ToolkitMsg::EditEscape:
    case ToolkitMsg::DropOpening:
    case ToolkitMsg::EditActivating: return 0;
    default: return CUControls::OnUserMessage(message, wParam, lParam);
    }
}
