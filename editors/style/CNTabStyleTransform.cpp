/*
 * Provides the rows, the edited copy and the checks shared by the transform tabs. Building lays
 * out the time and origin rows and places the separator; loading copies the handle's record and
 * shows it. Reading goes through the virtual ReadControls, so the refusal check and the comparison
 * also take in a subclass's rows. Committing passes on the copy as last read, so one of those two
 * has to run first.
 */
#include "editors/style/CNTabStyleTransform.h"

#include "editors/style/CStyleHandle.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "platform/gfx/Graphics.h"
#include "uikit/base/CUITheme.h"

#include <utility>

namespace {

const wchar_t kTimeCaption[] = L"时间：";
const wchar_t kOriginXCaption[] = L"原点X轴：";
const wchar_t kOriginYCaption[] = L"原点Y轴：";
const wchar_t kBadOriginX[] = L"原点X轴只能填写数字，或 center、left、right";
const wchar_t kBadOriginY[] = L"原点Y轴只能填写数字，或 center、top、bottom";
const wchar_t kOriginWithoutTransform[] = L"原点只随变形保存：请先填写变形的值";
const wchar_t kCenter[] = L"center";
const wchar_t* const kOriginXWords[] = {L"center", L"left", L"right", nullptr};
const wchar_t* const kOriginYWords[] = {L"center", L"top", L"bottom", nullptr};
constexpr os::COLORREF kSeparator = os::RGB(160, 160, 160);
constexpr int kTimePadTop = 3;
constexpr int kPadLeft = 5;
constexpr int kCommonRows = 3;

os::RECT RowRect(int top)
{
    using T = CNTabStyleTransform;
    return {T::kContentLeft, top, T::kContentLeft + T::kRowWidth, top + T::kRowHeight};
}

// Common rows start at 10 and repeat every 40, so rows 0, 1 and 2 span 10 to 40, 50 to 80 and 90
// to 120.
os::RECT CommonRowRect(int row)
{
    using T = CNTabStyleTransform;
    return RowRect(T::kContentTop + T::kRowGap + row * (T::kRowHeight + T::kRowGap));
}

}

CNTabStyleTransform::CNTabStyleTransform() = default;

CNTabStyleTransform::~CNTabStyleTransform() = default;

os::RECT CNTabStyleTransform::SubRowRect(int row) const
{
    // With the separator at 130, a subclass's row 0 starts at 140 and row 1 at 180. Before
    // CTabBuild has run, separatorY_ is 0 and the rows would land on the common ones.
    return RowRect(separatorY_ + kRowGap + row * (kRowHeight + kRowGap));
}

void CNTabStyleTransform::BuildNumberRow(CUIEdit& edit, const wchar_t* caption, const os::RECT& rect, os::UINT id,
                                         int padTop)
{
    const CUITheme theme;
    edit.SetLabel(caption, kCaptionGap, CUIEdit::kLabelLeft);
    edit.SetCaptionWidth(kCaptionWidth, 1);
    edit.SetPadding(kPadLeft, padTop, 0, 0);
    edit.SetLineBorders(theme.editBorder, theme.editBorderFocused);
    edit.SetBorderAroundLabel(false);
    edit.Create(this, rect, id, CUIEdit::kNumber);
}

void CNTabStyleTransform::BuildOriginRow(CUWndElemeValue& box, const wchar_t* caption,
                                         const wchar_t* const* keywords, int row, os::UINT id)
{
    box.SetLabel(caption, kCaptionGap, CUIEdit::kLabelLeft, kCaptionWidth, 1, CUIEdit::kCombo);
    box.Create(this, CommonRowRect(row), id);
    // The keyword list must end with a null pointer, which is what stops this loop.
    for (int i = 0; keywords[i]; ++i)
        box.AddKeyword(keywords[i], i);
    box.ValueEdit().SetText(kCenter, false);
}

// Does not load anything: subclasses call CTabLoad themselves once their own rows exist, since
// their overrides fill those too.
void CNTabStyleTransform::CTabBuild()
{
    separatorPen_ = CreatePen(kSeparator, 1.0f);
    BuildNumberRow(time_, kTimeCaption, CommonRowRect(0), kTimeId, kTimePadTop);
    // The handle decides whether the time is editable (no target does yet).
    time_.Enable(handle_ && handle_->GetTransformOption() != 0, false);
    BuildOriginRow(originX_, kOriginXCaption, kOriginXWords, 1, kOriginXId);
    BuildOriginRow(originY_, kOriginYCaption, kOriginYWords, 2, kOriginYId);
    separatorY_ = CommonRowRect(kCommonRows - 1).bottom + kRowGap;
}

void CNTabStyleTransform::CTabLoad()
{
    // A record is made even when the target has none, so subclasses can use GetEdited() after this
    // call without a null check.
    edited_ = std::make_unique<CTransformStyle>();
    loaded_ = handle_ ? handle_->GetTransform() : nullptr;
    if (loaded_)
        CopyTransformStyle(edited_.get(), loaded_);
    // A time of -1 means unset and shows as an empty box; 0 is a real value and is shown.
    time_.SetText(edited_->transitionTime > -1.0f ? FormatFloatKeepDecimal(edited_->transitionTime) : L"", true);
    originX_.SetValue(&edited_->origin.x.length, PositionKeyName(edited_->origin.x.keyword));
    originY_.SetValue(&edited_->origin.y.length, PositionKeyName(edited_->origin.y.keyword));
    // The texts are taken back from the boxes after filling them, so the later comparison is
    // against exactly what the box showed, not against the record's own form.
    shownOriginX_ = originX_.ValueEdit().GetText();
    shownOriginY_ = originY_.ValueEdit().GetText();
}

void CNTabStyleTransform::ReadOrigin(CUWndElemeValue& box, CBackgroundPosition& half) const
{
    std::wstring text;
    box.GetValue(&half.length, &text);
    // A length replaces the keyword; otherwise the text names one (or none).
    half.keyword = half.length.IsUnset() ? ParsePositionKey(text) : PositionKey::None;
}

// Returns the message to show, or an empty string when the tab can be accepted. Text that a box
// does not take is refused before ReadControls runs, so it never gets into the copy from here;
// focus goes to the offending box, X before Y.
std::wstring CNTabStyleTransform::CTabRefusal()
{
    for (auto [box, text] : {std::pair{&originX_, kBadOriginX}, std::pair{&originY_, kBadOriginY}}) {
        if (!box->TakesTypedText()) {
            box->ValueEdit().SetFocus();
            return text;
        }
    }
    const bool originTyped =
        originX_.ValueEdit().GetText() != shownOriginX_ || originY_.ValueEdit().GetText() != shownOriginY_;
    ReadControls();
    // ReadControls has just run with the subclass's part, so a transform typed together with the
    // origin counts. Changing the origin to "left" while the record still counts as unset is
    // refused; an origin left as loaded is not.
    if (originTyped && IsTransformUnset(edited_.get())) {
        originX_.ValueEdit().SetFocus();
        return kOriginWithoutTransform;
    }
    return {};
}

void CNTabStyleTransform::ReadControls()
{
    if (!edited_)
        edited_ = std::make_unique<CTransformStyle>();
    // A disabled box cannot have been edited: the loaded time (which may
    // hold a fraction) stays as it was.
    if (time_.IsEnabled()) {
        float time = 0;
        // Negative or unparsable text is stored as -1, the unset mark that CTabLoad shows as
        // empty.
        edited_->transitionTime = ParseDouble(time_.GetText(), &time) && time >= 0 ? time : -1.0f;
    }
    ReadOrigin(originX_, edited_->origin.x);
    ReadOrigin(originY_, edited_->origin.y);
}

bool CNTabStyleTransform::CTabIsModified()
{
    ReadControls();
    // No record and a record that sets nothing are the same to the target.
    if (!loaded_)
        return IsTransformUnset(edited_.get());
    return IsSameTransform(edited_.get(), loaded_);
}

void CNTabStyleTransform::CTabCommit()
{
    if (handle_)
        handle_->SetTransform(edited_.get());
}

void CNTabStyleTransform::Draw(gfx::Graphics* g)
{
    // The pen exists only after CTabBuild, so an earlier paint draws no line.
    if (separatorPen_)
        g->DrawLine(*separatorPen_, 0.0f, float(separatorY_), float(GetClientRect().Width()), float(separatorY_));
}
