/*
 * Builds a column of shadow controls and moves their values through an edited copy to the handle.
 * Loading copies the target's record and fills the boxes, ReadControls writes the boxes back into
 * the copy, and committing hands over that copy. The kind list has a single option and is not part
 * of what is read back.
 */
#include "editors/style/CNTabStyleShadow.h"

#include "editors/style/CStyleHandle.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "uikit/base/CUITheme.h"

namespace {

const wchar_t kKindCaption[] = L"类型：";
const wchar_t kOuterShadow[] = L"外阴影";
const wchar_t kColourCaption[] = L"颜色：";
const wchar_t* const kLengthCaptions[] = {L"水平偏移量：", L"垂直偏移量：", L"模糊半径：", L"扩展半径："};
constexpr int kLeft = 10;
constexpr int kTop = 10;
constexpr int kRowWidth = 250;
constexpr int kRowHeight = 25;
constexpr int kRowStep = 35;
constexpr int kCaptionWidth = 90;
constexpr int kCaptionGap = 10;
constexpr int kColourTextSize = 12;
constexpr int kOuterValue = 0;

// Rows are 35 apart and 25 high, starting at 10: row 5, the colour, spans 185 to 210.
os::RECT Row(int row)
{
    const int top = kTop + row * kRowStep;
    return {kLeft, top, kLeft + kRowWidth, top + kRowHeight};
}

}

CNTabStyleShadow::CNTabStyleShadow() = default;

CNTabStyleShadow::~CNTabStyleShadow() = default;

void CNTabStyleShadow::CTabBuild()
{
    const CUITheme theme;
    kind_.SetLabel(kKindCaption, kCaptionGap, CUIEdit::kLabelLeft);
    kind_.SetCaptionWidth(kCaptionWidth, 1);
    kind_.SetPadding(5, 2, 0, 0);
    kind_.SetLineBorders(theme.editBorder, theme.editBorderFocused);
    kind_.SetBorderAroundLabel(false);
    kind_.Create(this, Row(0), kKindId, CUIEdit::kPickList);
    kind_.AddOption(kOuterShadow, kOuterValue, -1, -1);
    kind_.SelectOptionByValue(kOuterValue, false);
    kind_.SetText(kOuterShadow, false);
    for (int i = 0; i < kLengthCount; ++i) {
        CUWndElemeValue& box = lengths_[std::size_t(i)];
        box.SetLabel(kLengthCaptions[i], kCaptionGap, CUIEdit::kLabelLeft, kCaptionWidth, 1, CUIEdit::kNumber);
        // The rendered shadow image is measured in pixels only.
        box.SetPercentAllowed(false);
        // Row 0 is the kind, so length i sits in row 1 + i; its id is counted up from kOffsetXId
        // in the order of Length.
        box.Create(this, Row(1 + i), kOffsetXId + os::UINT(i));
    }
    colour_.SetText(kColourCaption, kCaptionGap, L"", kTextColour, kColourTextSize);
    colour_.SetCaptionWidth(kCaptionWidth, 1);
    colour_.SetPadding(0, 5, 5, 5);
    colour_.Create(this, Row(5), kColourId);
    CTabLoad();
}

// With no shadow on the target this stops early: the copy stays null and the controls keep what
// they already show.
void CNTabStyleShadow::CTabLoad()
{
    edited_.reset();
    loaded_ = handle_ ? handle_->GetShadow() : nullptr;
    if (!loaded_)
        return;
    edited_ = std::make_unique<CShadowStyle>();
    CopyShadowStyle(edited_.get(), loaded_);
    // These pointers must follow the order of Length, as the boxes and captions are indexed by it;
    // ReadControls uses the same order.
    const CUnitValue* values[] = {&edited_->offsetX, &edited_->offsetY, &edited_->blur, &edited_->spread};
    for (int i = 0; i < kLengthCount; ++i)
        lengths_[std::size_t(i)].SetValue(values[i], L"");
    colour_.SetColor(edited_->color);
}

void CNTabStyleShadow::ReadControls()
{
    // The target had no shadow, so a fresh record takes the values.
    if (!edited_)
        edited_ = std::make_unique<CShadowStyle>();
    colour_.GetColor(edited_->color);
    CUnitValue* values[] = {&edited_->offsetX, &edited_->offsetY, &edited_->blur, &edited_->spread};
    std::wstring text;
    for (int i = 0; i < kLengthCount; ++i)
        lengths_[std::size_t(i)].GetValue(values[i], &text);
}

bool CNTabStyleShadow::CTabIsModified()
{
    ReadControls();
    return IsSameShadow(edited_.get(), loaded_);
}

// Sends the copy as it stands without reading the controls, so edits reach the handle only if
// CTabIsModified, which reads them, ran before.
void CNTabStyleShadow::CTabCommit()
{
    if (handle_)
        handle_->SetShadow(edited_.get());
}

os::LRESULT CNTabStyleShadow::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The colour is read with the other fields, at OK.
    if (message == ToolkitMsg::ColorChosen)
        return 1;
    return CNTabStyleBase::OnUserMessage(message, wParam, lParam);
}
