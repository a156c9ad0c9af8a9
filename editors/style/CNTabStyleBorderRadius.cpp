/*
 * Edits the four corner radii through one value box per corner and a toggle that makes three of
 * them follow the first. CTabLoad fills the controls from a private copy of the handle's radius,
 * and ReadControls takes them back into that copy. CTabCommit sends the copy as it stands without
 * reading the controls, so ReadControls, which CTabIsModified calls, has to run first. CTabLoad
 * uses the toggle unchecked and therefore needs CTabBuild to have created it.
 */
#include "editors/style/CNTabStyleBorderRadius.h"

#include "editors/style/CStyleHandle.h"
#include "model/helpers/StyleCopy.h"
#include "uikit/base/CUITheme.h"
#include "uikit/controls/CUIImageTextButton.h"

namespace {

const wchar_t kAllSameText[] = L"设置全部相同";
const wchar_t* const kCaptions[] = {L"Top-Left：", L"Top-Right：", L"Bottom-Right：", L"Bottom-Left："};
constexpr int kTop = 10;
constexpr int kRowHeight = 30;
constexpr int kRowGap = 10;
constexpr int kRowWidth = 250;
constexpr int kToggleLeft = 110;
constexpr int kCaptionGap = 10;
constexpr int kCaptionWidth = 100;
constexpr int kToggleTextSize = 12;
constexpr int kIconSize = 20;
constexpr int kIconGap = 5;
constexpr int kCheckIconRow = 60;

// The index order must match kCaptions, because the same index picks the caption, the value box
// and the field. It must be 0 to 3; there is no range check.
CUnitValue* Corner(CRadiusStyle& radius, int index)
{
    CUnitValue* corners[] = {&radius.topLeft, &radius.topRight, &radius.bottomRight, &radius.bottomLeft};
    return corners[index];
}

}

void CNTabStyleBorderRadius::CTabBuild()
{
    const int left = padding_.left;
    const int top = padding_.top + kTop;
    // Row 0 holds the toggle and rows 1 to 4 the corners. With no top padding, row 0 starts at 10,
    // row 1 at 50 and row 4 at 170.
    auto row = [&](int index) {
        const int y = top + index * (kRowHeight + kRowGap);
        return os::RECT{left, y, left + kRowWidth, y + kRowHeight};
    };
    setAllButton_ = std::make_unique<CUIImageTextButton>();
    setAllButton_->SetText(kAllSameText, 0, L"", kTextColour, kToggleTextSize);
    setAllButton_->SetToggle(true);
    setAllButton_->SetIconLayout(kIconGap, true);
    setAllButton_->SetIconIndexes(3, 5, 4);
    setAllButton_->SetCheckedIconIndexes(2, 2, 1);
    const os::RECT first = row(0);
    // The offset of 110 equals the corner boxes' caption gap plus caption width, 10 + 100.
    setAllButton_->Create(this, {left + kToggleLeft, first.top, left + kRowWidth, first.bottom}, kToggleId);
    setAllButton_->SetIcon(CUITheme().GetIconSheet(), kIconSize, kIconSize, kCheckIconRow);
    for (int i = 0; i < kCornerCount; ++i) {
        CUWndElemeValue& box = corners_[std::size_t(i)];
        box.SetLabel(kCaptions[i], kCaptionGap, CUIEdit::kLabelLeft, kCaptionWidth, 1, CUIEdit::kNumber);
        box.SetBackColor(backColour_);
        box.Create(this, row(i + 1), kFirstCornerId + os::UINT(i));
    }
    CTabLoad();
}

void CNTabStyleBorderRadius::CTabLoad()
{
    loaded_ = handle_ ? handle_->GetBorderRadius() : nullptr;
    // A new object each time, so a handle without a radius shows the default values and not those
    // of the previous target.
    edited_ = std::make_unique<CRadiusStyle>();
    if (loaded_)
        CopyRadiusStyle(edited_.get(), loaded_);
    setAllButton_->SetChecked(edited_->allCorners != 0);
    for (int i = 0; i < kCornerCount; ++i)
        corners_[std::size_t(i)].SetValue(Corner(*edited_, i), L"");
    // Must follow SetChecked above, since it reads the toggle to decide which boxes are enabled.
    CTabSetAllSame();
}

void CNTabStyleBorderRadius::CTabSetAllSame()
{
    const bool followers = !setAllButton_->IsChecked();
    // Starts at 1 so that the top-left box stays editable whatever the toggle says.
    for (int i = 1; i < kCornerCount; ++i)
        corners_[std::size_t(i)].Enable(followers, true);
}

void CNTabStyleBorderRadius::ReadControls()
{
    edited_->allCorners = setAllButton_->IsChecked() ? 1 : 0;
    for (int i = 0; i < kCornerCount; ++i) {
        std::wstring text;
        corners_[std::size_t(i)].GetValue(Corner(*edited_, i), &text);
    }
    // Runs after all boxes are read, so the greyed boxes' own contents are dropped: 8, 4, 4, 4
    // with the toggle checked is stored as 8 in all four corners.
    if (edited_->allCorners)
        edited_->topRight = edited_->bottomRight = edited_->bottomLeft = edited_->topLeft;
}

bool CNTabStyleBorderRadius::IsSameRadius(const CRadiusStyle* a, const CRadiusStyle* b)
{
    // Two missing styles count as the same; one missing style differs from any present one.
    if (!a || !b)
        return !a && !b;
    return a->topLeft.Equals(b->topLeft) && a->topRight.Equals(b->topRight) &&
           a->bottomRight.Equals(b->bottomRight) && a->bottomLeft.Equals(b->bottomLeft);
}

bool CNTabStyleBorderRadius::CTabIsModified()
{
    ReadControls();
    return IsSameRadius(edited_.get(), loaded_);
}

void CNTabStyleBorderRadius::CTabCommit()
{
    if (handle_)
        handle_->SetBorderRadius(edited_.get());
}
