/*
 * Edits a target's font through six controls stacked in rows. CTabLoad copies the handle's font
 * into edited_ and ShowFont displays it; ReadControls goes the other way, field by field, and
 * weighs most fields against the parent's font to decide what is stored as inherited. The readers
 * silently skip text they cannot use, so CTabRefusal is the place where the user is told about it.
 * CTabCommit sends edited_ without reading the controls, so ReadControls, which CTabIsModified
 * calls, must come before it.
 */
#include "editors/style/CNTabStyleFont.h"

#include "editors/style/CStyleHandle.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "model/helpers/TextHelpers.h"
#include "uikit/controls/CUIColorButtom.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIFontText.h"
#include "uikit/controls/CUISelectButtom.h"

#include <array>
#include <string>

namespace {

const wchar_t kDefaultText[] = L"(默认)";
const wchar_t kDefaultFace[] = L"新宋体";
const wchar_t kNormalText[] = L"Normal";
const wchar_t kBadSize[] = L"字体大小只能填写数字（如 12 或 12px），或选择“(默认)”";
const wchar_t kBadLineHeight[] = L"Line-Height 只能填写数字、像素值（如 20px）或 Normal";
// Stands for "no size of its own": ShowFont displays any negative size as the default text, and
// ReadSize turns that text back into this value.
constexpr int kDefaultSizeValue = -1;
constexpr int kFirstSize = 9;
constexpr int kLastSize = 30;
constexpr int kPadLeft = 5;
constexpr int kPadTop = 10;
constexpr int kRowGap = 5;
constexpr int kLastRowGap = 11;
constexpr int kCaptionWidth = 100;
constexpr int kBoxWidth = 200;
constexpr int kIconSize = 20;
constexpr int kAlignSelectedOffset = 3;
constexpr int kCaptionGap = 0;
constexpr int kCaptionSize = 12;
constexpr os::COLORREF kLine = os::RGB(243, 243, 243);
constexpr os::COLORREF kLineFocused = os::RGB(57, 57, 57);
constexpr os::COLORREF kSelectedBack = os::RGB(238, 83, 21);
constexpr os::COLORREF kSelectedText = os::RGB(255, 255, 255);

struct AlignRow {
    const wchar_t* text;
    int icon;
    int code;
};
// The row order must match AlignItem, because a row's index is also its item's index in the
// selector. ReadAlignment maps a selected item back to its code the same way.
constexpr std::array<AlignRow, 3> kAlignRows{{
    {L"左边", 3, TextAlign::Left},
    {L"居中", 4, TextAlign::Center},
    {L"右边", 5, TextAlign::Right},
}};

struct StyleRow {
    const wchar_t* text;
    int icon;
};
// The order must match StyleItem, whose values are used to check and read these items.
constexpr std::array<StyleRow, 4> kStyleRows{{{L"粗体", 4}, {L"倾斜", 5}, {L"下划线", 6}, {L"删除线", 7}}};

// Bold as the tab shows it: the bold code or any weight of 700 and more.
bool ShowsBold(int weight)
{
    return weight == FontWeight::Bold || weight > 699;
}

bool IsNumber(const CUnitValue& value)
{
    return value.unit == UnitCode::Px || value.unit == UnitCode::Number;
}

void StyleEdit(CUIEdit& edit, const wchar_t* caption)
{
    edit.SetLabel(caption, kCaptionGap, CUIEdit::kLabelLeft);
    edit.SetCaptionWidth(kCaptionWidth, 1);
    edit.SetLineBorders(kLine, kLineFocused, CUIEdit::kBottomSide);
    edit.SetBorderAroundLabel(false);
}

}

CNTabStyleFont::CNTabStyleFont() = default;

CNTabStyleFont::~CNTabStyleFont() = default;

// Hands out rows from top to bottom, so the order of the calls is the layout. A width of 0 runs
// the row to the client's right edge; 200 ends it at 205. The first row of height 25 spans 10 to
// 35 and the next starts at 40.
os::RECT CNTabStyleFont::NextRow(int height, int width)
{
    const int right = width > 0 ? kPadLeft + width : GetClientRect().Width();
    const os::RECT row{kPadLeft, nextRowY_, right, nextRowY_ + height};
    nextRowY_ += height + kRowGap;
    return row;
}

void CNTabStyleFont::CTabBuild()
{
    // Puts the row cursor back at the top, so rows do not continue below those of an earlier
    // build.
    nextRowY_ = kPadTop;
    family_ = std::make_unique<CUIFontText>();
    family_->SetText(L"字体名称：", kCaptionGap, L"", kTextColour, kCaptionSize);
    family_->SetCaptionWidth(kCaptionWidth, 1);
    family_->SetUnderlineColors(kLine, kLineFocused);
    family_->SetFont(kDefaultFace, CUIFontText::kNameSize, kNoColor);
    family_->Create(this, NextRow(25), kFamilyId);

    size_ = std::make_unique<CUIEdit>();
    StyleEdit(*size_, L"字体大小：");
    size_->Create(this, NextRow(25, kBoxWidth), kSizeId, CUIEdit::kCombo);
    // The option carries -1 as its value, while the numbered ones carry the size they show.
    size_->AddOption(kDefaultText, kDefaultSizeValue, -1, -1);
    for (int size = kFirstSize; size <= kLastSize; ++size)
        size_->AddOption(std::to_wstring(size), size, -1, -1);

    color_ = std::make_unique<CUIColorButtom>();
    color_->SetText(L"字体颜色：", kCaptionGap, L"", kTextColour, kCaptionSize);
    color_->SetCaptionWidth(kCaptionWidth, 1);
    color_->Create(this, NextRow(30), kColorId);

    align_ = std::make_unique<CUISelectButtom>();
    align_->SetText(L"字体位置：", kCaptionGap, L"", kTextColour, kCaptionSize);
    align_->SetCaptionWidth(kCaptionWidth, 1);
    align_->SetImageStrip(kAlignStrip, kIconSize, kIconSize);
    align_->SetColors(kSelectedBack, kSelectedText, kNoColor);
    // The strip's selected cells are drawn for the selected back; the
    // normal ones sit three cells before them.
    for (const AlignRow& row : kAlignRows)
        align_->AddIconItem(row.text, row.icon - kAlignSelectedOffset, row.icon, row.code);
    align_->Create(this, NextRow(38), kAlignId);

    styles_ = std::make_unique<CUISelectButtom>();
    styles_->SetText(L"字体样式：", kCaptionGap, L"", kTextColour, kCaptionSize);
    styles_->SetCaptionWidth(kCaptionWidth, 1);
    styles_->SetImageStrip(kStylesStrip, kIconSize, kIconSize);
    // Styles can be combined, unlike the alignment, where one item is chosen.
    styles_->SetMultiSelect(true);
    for (std::size_t i = 0; i < kStyleRows.size(); ++i)
        styles_->AddIconItem(kStyleRows[i].text, kStyleRows[i].icon, kStyleRows[i].icon, int(i));
    styles_->Create(this, NextRow(32), kStylesId);

    // Widens the gap already added from 5 to 11: the styles row ends at 180, so the line height
    // starts at 191 instead of 185.
    nextRowY_ += kLastRowGap - kRowGap;
    lineHeight_ = std::make_unique<CUIEdit>();
    // The caption is spelt as users of earlier versions know it.
    StyleEdit(*lineHeight_, L"Line-Hieght：");
    lineHeight_->Create(this, NextRow(30, kBoxWidth), kLineHeightId, CUIEdit::kCombo);
    lineHeight_->AddOption(kNormalText, 0, -1, -1);

    // Last, because ShowFont fills every control created above.
    CTabLoad();
}

void CNTabStyleFont::CTabLoad()
{
    // Defaults first, so a target without a font does not show the previous target's values.
    edited_ = std::make_unique<CFontStyle>();
    loaded_ = handle_ ? handle_->GetFont() : nullptr;
    if (loaded_)
        CopyFontStyle(edited_.get(), loaded_);
    ShowFont();
}

void CNTabStyleFont::ShowFont()
{
    // Before CTabBuild a load only fills edited_. The family control is the first one created, so
    // it stands in for all of them here.
    if (!family_)
        return;
    const CFontStyle& font = *edited_;
    family_->SetFontName(font.family);
    color_->SetColor(font.color);
    size_->SetText(font.size < 0 ? std::wstring(kDefaultText) : std::to_wstring(font.size), true);
    styles_->SetItemChecked(kBold, ShowsBold(font.weight), false);
    // These flags have three states: 1 is on, 0 is off and -1 is inherited. The last two both show
    // as unchecked, and ReadStyles tells them apart again by the parent's value.
    styles_->SetItemChecked(kItalic, font.italic == 1, false);
    styles_->SetItemChecked(kUnderline, font.underline == 1, false);
    styles_->SetItemChecked(kLineThrough, font.lineThrough == 1, true);
    // Stays -1 when the stored alignment matches no row, and the selector is then told to select
    // nothing.
    int chosen = -1;
    for (std::size_t i = 0; i < kAlignRows.size(); ++i) {
        if (kAlignRows[i].code == font.alignment)
            chosen = int(i);
    }
    align_->SetSelected(chosen, chosen >= 0, true);
    // An unset line height shows as an empty field, which ReadLineHeight takes as "no change", so
    // showing and reading it back leaves it unset.
    lineHeight_->SetText(font.lineHeight.IsUnset() ? std::wstring() : font.lineHeight.ToCssText(), true);
}

void CNTabStyleFont::ReadControls()
{
    // A target whose parent keeps no font of its own inherits everything.
    const CFontStyle noParent;
    const CFontStyle* found = handle_ ? handle_->GetParentFont() : nullptr;
    const CFontStyle& parent = found ? *found : noParent;
    ReadFamily(parent);
    ReadSize(parent);
    ReadColor();
    ReadAlignment(parent);
    ReadStyles(parent);
    ReadLineHeight(parent);
}

void CNTabStyleFont::ReadFamily(const CFontStyle& parent)
{
    std::wstring text;
    family_->GetFontName(text);
    // The default text is something to display, not a face name; an empty family is what means
    // inherited.
    if (text == kDefaultText)
        text.clear();
    // An unchanged entry returns before the parent is looked at, so a stored family equal to the
    // parent's stays until the user changes it. ReadSize, ReadAlignment and ReadLineHeight do the
    // same.
    if (IsSameTextNoCase(text, edited_->family))
        return;
    // With "Arial" on the parent, typing "arial" stores an empty name; another face is stored as
    // typed.
    edited_->family = IsSameTextNoCase(parent.family, text) ? std::wstring() : text;
}

// An emptied size field keeps the size as it was, so it is no wrong entry.
bool CNTabStyleFont::IsDefaultSizeText(const std::wstring& text)
{
    return text == kDefaultText;
}

bool CNTabStyleFont::IsLineHeightUnit(const CUnitValue& value)
{
    return value.unit == UnitCode::Px || value.unit == UnitCode::Number || value.unit == UnitCode::Normal;
}

// Returns an empty string when both typed fields are acceptable. Otherwise the first bad field
// gets the focus and its message is returned, so a wrong line height is reported only once the
// size is in order. Nothing is written to edited_.
std::wstring CNTabStyleFont::CTabRefusal()
{
    const std::wstring size = TrimText(size_->GetText());
    // "12", "12px", the default text and an empty field all pass; a value in another unit does
    // not.
    if (!size.empty() && !IsDefaultSizeText(size) && !IsNumber(ParseUnitValue(size))) {
        size_->SetFocus();
        return kBadSize;
    }
    const std::wstring lineHeight = TrimText(lineHeight_->GetText());
    if (!lineHeight.empty() && !IsLineHeightUnit(ParseUnitValue(lineHeight))) {
        lineHeight_->SetFocus();
        return kBadLineHeight;
    }
    return {};
}

void CNTabStyleFont::ReadSize(const CFontStyle& parent)
{
    const std::wstring text = TrimText(size_->GetText());
    const bool byDefault = IsDefaultSizeText(text);
    CUnitValue value = byDefault ? CUnitValue{} : ParseUnitValue(text);
    // Recasts the default text as the plain number -1, so the steps below need no special case for
    // it.
    if (byDefault) {
        value.unit = UnitCode::Number;
        value.value = float(kDefaultSizeValue);
    }
    if (!IsNumber(value))
        return;
    // Fractions are cut off and the unit is dropped: 12.7 becomes 12, and "12px" equals "12".
    int size = int(value.value);
    if (size == edited_->size)
        return;
    // Any lower number also means default, so -5 is stored as -1.
    if (size < kDefaultSizeValue)
        size = kDefaultSizeValue;
    // With a parent size of 14, entering 14 stores -1 and entering 16 stores 16.
    edited_->size = parent.size == size ? kDefaultSizeValue : size;
}

void CNTabStyleFont::ReadColor()
{
    // The button shows "no colour" opaque; an unset colour stays as stored.
    CColorRGBA chosen;
    color_->GetColor(chosen);
    // Skips only when both colours are unset. If a colour was stored and the button now has none,
    // the assignment clears it.
    if (chosen.IsSet() || edited_->color.IsSet())
        edited_->color = chosen;
}

void CNTabStyleFont::ReadAlignment(const CFontStyle& parent)
{
    // Remains None when no item is selected, which is also the value stored for an inherited
    // alignment.
    int code = TextAlign::None;
    for (std::size_t i = 0; i < kAlignRows.size(); ++i) {
        if (const ButtonItem* item = align_->GetItem(int(i)); item && item->selected)
            code = kAlignRows[i].code;
    }
    if (code == edited_->alignment)
        return;
    // Choosing centre under a centred parent stores None, so the target goes on following its
    // parent.
    edited_->alignment = parent.alignment == code ? TextAlign::None : code;
}

void CNTabStyleFont::ReadStyles(const CFontStyle& parent)
{
    // An item the selector does not have counts as unchecked.
    const auto checked = [this](int index) {
        const ButtonItem* item = styles_->GetItem(index);
        return item && item->selected;
    };
    // Unchecked stores "inherit" under an inheriting parent, else "off".
    const auto flag = [&](int index, std::int32_t parentValue) {
        // An unchecked style under a parent with 1 gives 0, which lets a target switch off what
        // its parent switches on. A checked one gives 1 whatever the parent has.
        return checked(index) ? 1 : parentValue == -1 ? -1 : 0;
    };
    // The weight is handled apart from the flags because it holds weight codes instead of 1, 0 and
    // -1.
    if (checked(kBold))
        edited_->weight = FontWeight::Bold;
    else
        edited_->weight = parent.weight == FontWeight::Unset ? FontWeight::Unset : FontWeight::Normal;
    edited_->italic = flag(kItalic, parent.italic);
    edited_->underline = flag(kUnderline, parent.underline);
    edited_->lineThrough = flag(kLineThrough, parent.lineThrough);
}

void CNTabStyleFont::ReadLineHeight(const CFontStyle& parent)
{
    const std::wstring text = TrimText(lineHeight_->GetText());
    // An emptied field keeps the line height as it was.
    if (text.empty())
        return;
    CUnitValue value = ParseUnitValue(text);
    if (!IsLineHeightUnit(value))
        return;
    if (value.Equals(edited_->lineHeight))
        return;
    // The value is reset before the comparison below, so the parent is compared with what would
    // really be stored. Normal is a keyword, so its number is not tested.
    if (value.unit != UnitCode::Normal && value.value < 0)
        ResetUnitValue(&value, value.unit);
    // With 20px on the parent, entering 20px stores an unset line height.
    if (parent.lineHeight.Equals(value))
        ResetUnitValue(&edited_->lineHeight, UnitCode::Unset);
    else
        edited_->lineHeight = value;
}

bool CNTabStyleFont::CTabIsModified()
{
    ReadControls();
    return IsSameFontStyle(edited_.get(), loaded_);
}

void CNTabStyleFont::CTabCommit()
{
    if (handle_)
        handle_->SetFont(edited_.get());
}
