/*
 * Draws an animation as a horizontal time line and turns mouse input and menu commands into
 * keyframe edits reported through callbacks. OnSize derives the track rectangle, and FractionAt
 * and KeyframeX convert between pixels and fractions of it. Painting refreshes the keyframes'
 * marker rectangles when the layout is dirty, and hit testing reads those markers. A press sets
 * the state flags, moves drag a keyframe or a range, and the release decides between create, move,
 * select and delete. selected_ and hovered_ are raw pointers into animation_'s keyframe list, so
 * they must be reset when their entry or the animation goes.
 */
#include "editors/animation/CAnimationTimePanel.h"

#include <algorithm>
#include <cmath>

#include "canvas/animation/CAnimationRun.h"
#include "canvas/draw/BaseDraw.h"
#include "editors/DialogLookServices.h"
#include "editors/EditorMenuServices.h"
#include "model/animation/CAnimationData.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/Cursor.h"
#include "platform/os/WindowApi.h"
#include "store/CConfigStore.h"
#include "store/CStoreServices.h"
#include "uikit/base/CommandMessages.h"

namespace {

const wchar_t kClassName[] = L"CAnimationTimePanel";
const wchar_t kNothingHere[] = L"当前位置没有动画！";
const wchar_t* const kCaptions[] = {L"播放时间：", L"播放次数：", L"播放方式："};

constexpr int kTrackLeft = 20;
constexpr int kTrackTop = 36;
constexpr int kTrackRightGap = 30;
constexpr int kTrackBottomGap = 100;
// The hit area reaches two pixels past the track on both sides, so FractionAt can give slightly
// less than 0 or more than 1 for a point that counts as a hit.
constexpr int kHitLeft = 18;
constexpr int kHitRightGap = 28;
constexpr int kMarkerHalf = 3;
constexpr int kTickLength = 10;
constexpr int kMinorTickLength = 5;
constexpr int kMinorTickStep = 5;
constexpr int kLabelGap = 3;
// A tenth of the track must be wider than this to carry its label: a 200 pixel track gives exactly
// 20, so just 0% and 100% are written.
constexpr float kLabelMinSpacing = 20.0f;
constexpr int kInfoGap = 30;
constexpr int kInfoLineGap = 7;
constexpr int kEventRightGap = 10;
constexpr int kBlockWidth = 5;
constexpr int kBlockHeight = 6;
constexpr int kKeyframeTextGap = 5;
constexpr int kHoverTextGap = 5;
constexpr int kDashDot = 2;
constexpr int kMoveCursor = 157;
constexpr int kFontSize = 12;
constexpr float kTextScale = 1.0f;
enum Alignment : int { kNear = 0, kCentre = 1, kFar = 2 };

std::unique_ptr<CDrawPen> Pen(int red, int green, int blue, int dash)
{
    return std::make_unique<CDrawPen>(255, red, green, blue, 1.0f, dash);
}

std::unique_ptr<CDrawBrush> Brush(int red, int green, int blue)
{
    return std::make_unique<CDrawBrush>(255, red, green, blue);
}

}

CAnimationTimePanel::CAnimationTimePanel() : labels_(std::begin(kCaptions), std::end(kCaptions))
{
    font_.family = L"宋体";
    font_.size = kFontSize;
}

CAnimationTimePanel::~CAnimationTimePanel() = default;

bool CAnimationTimePanel::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    if (!CDrawWnd::Create(parent, kClassName, &rect, id))
        return false;
    MakeResources();
    return true;
}

os::COLORREF CAnimationTimePanel::GetBackColor()
{
    return os::RGB(255, 253, 254);
}

void CAnimationTimePanel::MakeResources()
{
    const os::COLORREF back = GetBackColor();
    rulerPen_ = Pen(221, 220, 222, 0);
    rulerText_ = Brush(64, 64, 64);
    hoverPen_ = Pen(221, 220, 222, kDashDot);
    keyframePen_ = Pen(33, 47, 225, 0);
    keyframeBrush_ = Brush(33, 47, 225);
    selectedPen_ = Pen(255, 0, 0, 0);
    selectedBrush_ = Brush(255, 0, 0);
    rangeBrush_ = Brush(82, 194, 252);
    // A COLORREF holds red in its low byte, then green, then blue, so this brush matches the
    // panel's background and can blank out what lies under the hover text.
    hoverBack_ = Brush(int(back & 0xFF), int((back >> 8) & 0xFF), int((back >> 16) & 0xFF));
    playheadPen_ = Pen(0, 0, 0, kDashDot);
    eventBrush_ = Brush(255, 0, 0);
    // Without a draw object the pens and brushes still exist but stay unprepared; OnDraw also
    // returns early in that case.
    if (!draw_)
        return;
    for (CDrawPen* pen : {rulerPen_.get(), hoverPen_.get(), keyframePen_.get(), selectedPen_.get(), playheadPen_.get()})
        draw_->PreparePen(pen);
    for (CDrawBrush* brush : {rulerText_.get(), keyframeBrush_.get(), selectedBrush_.get(), rangeBrush_.get(),
                              hoverBack_.get(), eventBrush_.get()})
        draw_->PrepareBrush(brush);
}

void CAnimationTimePanel::OnSize(int width, int height)
{
    CDrawWnd::OnSize(width, height);
    UpdateGeometry(width, height);
}

// A 600 by 300 panel gets a track from x 20 to 570 and y 36 to 200, and a hit area from x 18 to
// 572. The dirty flag makes the next paint recompute the keyframe markers, which would otherwise
// stay at their old pixels.
void CAnimationTimePanel::UpdateGeometry(int width, int height)
{
    width_ = width;
    height_ = height;
    track_ = {kTrackLeft, kTrackTop, width - kTrackRightGap, height - kTrackBottomGap};
    hitArea_ = {kHitLeft, kTrackTop, width - kHitRightGap, height - kTrackBottomGap};
    layoutDirty_ = true;
}

// ---- What the editor tells it ----

void CAnimationTimePanel::ShowAnimationInfo(CAnimationData* animation, const std::wstring& eventName, bool selectFirst)
{
    eventText_ = L"事件源：" + eventName;
    // Both pointers refer to entries of the animation shown before, so they are dropped before the
    // new one is taken over.
    selected_ = nullptr;
    hovered_ = nullptr;
    animation_ = animation;
    layoutDirty_ = true;
    // Starts again from the bare captions, as the values are appended below and would pile up from
    // call to call.
    labels_.assign(std::begin(kCaptions), std::end(kCaptions));
    if (animation_) {
        // With no keyframes, or with selectFirst false, the selection stays empty and no callback
        // runs.
        if (!animation_->keyframes.empty() && selectFirst) {
            selected_ = &animation_->keyframes.front();
            Report(selected_, kSelected);
        }
        labels_[0] += FormatFloatKeepDecimal(animation_->duration) + L"s";
        labels_[1] += animation_->iterationCount < 0 ? L"infinte" : std::to_wstring(animation_->iterationCount);
        labels_[2] += animation_->timing;
    }
    Invalidate();
}

// The pointer must be an entry of the shown animation's own list, because painting finds the
// selected keyframe by address. Null leaves the current selection as it is.
void CAnimationTimePanel::SelectKeyframe(KeyFrames* keyframe)
{
    if (!keyframe)
        return;
    selected_ = keyframe;
    Report(keyframe, kSelected);
    Invalidate();
}

void CAnimationTimePanel::SetPlayheadToRangeEnd()
{
    // The range's right edge is exclusive: a range from 100 to 300 fills its last column at 299,
    // and that is where the playhead goes. Whether it is visible still depends on playheadShown_.
    playheadX_ = range_.right - 1;
    Invalidate();
}

void CAnimationTimePanel::Report(KeyFrames* keyframe, int code)
{
    if (keyframeCallback_)
        keyframeCallback_(keyframe, code);
}

os::LRESULT CAnimationTimePanel::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    if (message == CAnimationRun::kProgressMessage) {
        // A wParam of 1 shows the playhead and any other value hides it. Progress is capped at 1
        // so that the line stops at the track's end; on a track from 20 to 570, progress 0.5 gives
        // x 295.
        playheadShown_ = wParam == 1;
        if (playheadShown_) {
            const float value = std::min(CAnimationRun::ProgressOf(lParam), 1.0f);
            playheadX_ = int(float(track_.right - track_.left) * value + float(track_.left));
        }
        Invalidate();
        return 1;
    }
    return CDrawWnd::OnUserMessage(message, wParam, lParam);
}

// ---- Geometry ----

float CAnimationTimePanel::FractionAt(int x) const
{
    const int width = track_.right - track_.left;
    // The result is deliberately not clamped: left of the track it is negative, right of it above
    // 1, and dropping a keyframe there is how a drag deletes it. A track without width gives 0
    // instead of dividing by zero.
    return width > 0 ? float(x - track_.left) / float(width) : 0.0f;
}

// Inverse of FractionAt, left unrounded; DrawKeyframes rounds it to a whole pixel.
float CAnimationTimePanel::KeyframeX(const KeyFrames& keyframe) const
{
    return float(track_.left) + float(track_.right - track_.left) * keyframe.position;
}

std::wstring CAnimationTimePanel::PercentText(float fraction)
{
    // The cast cuts off decimals, so 0.256 becomes 25%. Positions within the same whole percent
    // therefore share one text, which CreateFrameAtCursor treats as a duplicate.
    return std::to_wstring(int(fraction * 100.0f)) + L"%";
}

bool CAnimationTimePanel::InHitArea(os::POINT point) const
{
    return point.x >= hitArea_.left && point.x < hitArea_.right && point.y >= hitArea_.top &&
           point.y < hitArea_.bottom;
}

std::vector<std::wstring> CAnimationTimePanel::RulerLabels() const
{
    const float d = float(track_.right - track_.left) / 10.0f;
    std::vector<std::wstring> labels;
    // The condition must stay the same as the one in DrawScale, or this list no longer matches
    // what is painted.
    for (int i = 0; i <= 10; ++i)
        if (d > kLabelMinSpacing || i == 0 || i == 10)
            labels.push_back(std::to_wstring(i * 10) + L"%");
    return labels;
}

// ---- Painting ----

void CAnimationTimePanel::OnDraw()
{
    if (!draw_)
        return;
    // Later calls paint over earlier ones: the range lies at the bottom, keyframes cover the ruler
    // and the hover line, and the playhead is on top.
    DrawSelection();
    DrawScale();
    DrawHover();
    DrawKeyframes();
    DrawPlayhead();
    // Cleared after DrawKeyframes has used the flag to refresh the markers.
    layoutDirty_ = false;
}

void CAnimationTimePanel::DrawCentredText(CDrawBrush* brush, const std::wstring& text, float centreX, float top)
{
    int size[2] = {0, 0};
    draw_->MeasureTextCeil(text, &font_, size, true);
    draw_->DrawText(brush, text, centreX - float(size[0]) / 2.0f, top, float(size[0] + 1), float(size[1]), &font_, kNear,
                    kTextScale);
}

void CAnimationTimePanel::DrawSelection()
{
    if (range_.right > range_.left)
        draw_->FillRect(rangeBrush_.get(), float(range_.left), float(range_.top), float(range_.right - range_.left),
                        float(range_.bottom - range_.top));
}

void CAnimationTimePanel::DrawScale()
{
    const float top = float(track_.top);
    const float d = float(track_.right - track_.left) / 10.0f;
    int size[2] = {0, 0};
    draw_->MeasureTextCeil(L"0%", &font_, size, true);
    const int lineHeight = size[1];
    // Counts the small ticks strictly between two large ones. With d at 55 there are 11 steps of 5
    // pixels and so 10 ticks, the eleventh falling on the next large tick. A very small d gives -1
    // and the loop draws none.
    const int minorTicks = int(std::floor(d / kMinorTickStep + 0.5f)) - 1;
    for (int i = 0; i <= 10; ++i) {
        // Each large tick is computed from the track's left edge and then rounded, so rounding
        // errors do not add up along the ruler.
        const float x = std::floor(float(track_.left) + float(i) * d + 0.5f);
        draw_->DrawLine(rulerPen_.get(), x, top + kTickLength, x, top);
        if (d > kLabelMinSpacing || i == 0 || i == 10)
            DrawCentredText(rulerText_.get(), std::to_wstring(i * 10) + L"%", x, top - kLabelGap - float(lineHeight));
        // The test on i keeps small ticks from running past the 100% mark.
        for (int j = 1; i < 10 && j <= minorTicks; ++j)
            draw_->DrawLine(rulerPen_.get(), x + float(kMinorTickStep * j), top + kMinorTickLength,
                            x + float(kMinorTickStep * j), top);
    }
    draw_->DrawLine(rulerPen_.get(), 0.0f, top, float(width_), top);
    draw_->DrawLine(rulerPen_.get(), 0.0f, float(track_.bottom), float(width_), float(track_.bottom));
    float y = float(track_.bottom + kInfoGap);
    for (const std::wstring& label : labels_) {
        draw_->DrawText(rulerText_.get(), label, float(track_.left), y, float(width_ - track_.left), float(lineHeight),
                        &font_, kNear, kTextScale);
        y += float(lineHeight + kInfoLineGap);
    }
    // The box starts at 0 and ends 10 pixels before the panel's right edge; far alignment puts the
    // event text there, level with the first label.
    draw_->DrawText(eventBrush_.get(), eventText_, 0.0f, float(track_.bottom + kInfoGap),
                    float(width_ - kEventRightGap), float(lineHeight), &font_, kFar, kTextScale);
}

void CAnimationTimePanel::DrawHover()
{
    // Hover mode 3 means that the mouse is over a keyframe. The free position line is left out
    // then, and during either kind of drag.
    if (!inside_ || !animation_ || draggingKeyframe_ || selecting_ || hoverMode_ == 3)
        return;
    const float x = float(mousePoint_.x);
    CDrawLineStyle style{hoverPen_->color, hoverPen_->dash, 1};
    draw_->DrawDashedLine(x, float(track_.top), x, float(track_.bottom), &style);
    const std::wstring text = PercentText(FractionAt(mousePoint_.x));
    int size[2] = {0, 0};
    draw_->MeasureTextCeil(text, &font_, size, true);
    const float top = float(track_.bottom - kHoverTextGap - size[1]);
    // The patch goes over the dashed line and under the text, so the percentage stays readable.
    draw_->FillRect(hoverBack_.get(), x - float(size[0]) / 2.0f, top, float(size[0]), float(size[1]));
    DrawCentredText(rulerText_.get(), text, x, top);
}

void CAnimationTimePanel::DrawKeyframes()
{
    if (!animation_)
        return;
    for (KeyFrames& keyframe : animation_->keyframes) {
        const int x = int(std::lround(KeyframeX(keyframe)));
        const bool selected = &keyframe == selected_;
        CDrawPen* pen = selected ? selectedPen_.get() : keyframePen_.get();
        CDrawBrush* brush = selected ? selectedBrush_.get() : keyframeBrush_.get();
        draw_->DrawLine(pen, float(x), float(track_.top), float(x), float(track_.bottom));
        draw_->FillRect(brush, float(x) - kBlockWidth / 2.0f, float(track_.bottom), kBlockWidth, kBlockHeight);
        DrawCentredText(brush, keyframe.text, float(x), float(track_.bottom + kKeyframeTextGap));
        // Markers are rewritten just on a dirty layout, which is why dragging and creating set the
        // marker themselves. A keyframe whose position is changed elsewhere needs the flag set
        // again, by ShowAnimationInfo or a resize, before the mouse finds it at its new place.
        if (layoutDirty_)
            keyframe.marker = {x - kMarkerHalf, track_.top, x + kMarkerHalf, track_.bottom};
    }
}

void CAnimationTimePanel::DrawPlayhead()
{
    if (!playheadShown_)
        return;
    CDrawLineStyle style{playheadPen_->color, playheadPen_->dash, 1};
    draw_->DrawDashedLine(float(playheadX_), float(track_.top), float(playheadX_), float(track_.bottom), &style);
}

// ---- Mouse ----

void CAnimationTimePanel::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    if (!animation_) {
        CDrawWnd::OnMouseMove(flags, point);
        return;
    }
    TrackMouse();
    mousePoint_ = point;
    // Both drags are tested before the hit area, so they go on when the mouse leaves it; a
    // keyframe could otherwise not be pulled off the track.
    if (pressed_ && hoverMode_ == 3 && selected_) {
        DragKeyframe();
    } else if (pressed_ && !draggingKeyframe_) {
        DragSelectRange();
    } else if (InHitArea(point)) {
        inside_ = true;
        HitTestKeyframe();
        Invalidate();
    } else {
        if (inside_)
            Invalidate();
        inside_ = false;
        RestoreCursor();
    }
}

void CAnimationTimePanel::OnMouseLeave()
{
    // A leave during a press is ignored: RestoreCursor would set hoverMode_ to 0, and OnMouseMove
    // would no longer see a keyframe drag.
    if (inside_ && !pressed_) {
        inside_ = false;
        RestoreCursor();
        Invalidate();
    }
}

// Needs a non-null animation_, which the callers check. Marker edges are inclusive, so a keyframe
// painted at 100 is hit from 97 to 103. Where markers overlap, the first in list order wins.
// During a keyframe drag nothing is tested, which keeps mode 3 alive.
void CAnimationTimePanel::HitTestKeyframe()
{
    if (draggingKeyframe_)
        return;
    hovered_ = nullptr;
    for (KeyFrames& keyframe : animation_->keyframes) {
        const CIntRect& m = keyframe.marker;
        if (mousePoint_.x >= m.left && mousePoint_.x <= m.right && mousePoint_.y >= m.top && mousePoint_.y <= m.bottom) {
            hovered_ = &keyframe;
            break;
        }
    }
    if (hovered_) {
        hoverMode_ = 3;
        os::SetCursor(os::LoadProgramCursor(kMoveCursor));
    } else {
        RestoreCursor();
    }
}

// Resets the hover mode along with the cursor, so callers that still need the hit result must read
// it first.
void CAnimationTimePanel::RestoreCursor()
{
    hoverMode_ = 0;
    os::SetCursor(os::LoadSystemCursor(os::IDC_ARROW));
}

void CAnimationTimePanel::DragKeyframe()
{
    // Sent once per press and before the position changes, so the receiver can still see the old
    // state.
    if (!reportedDrag_) {
        reportedDrag_ = true;
        Report(selected_, kAboutToChange);
    }
    const float fraction = FractionAt(mousePoint_.x);
    // Stored unclamped: on a track from 20 to 570, x 295 gives 0.5, while x 9 gives -0.02 and the
    // release then removes the keyframe.
    selected_->position = fraction;
    selected_->text = PercentText(fraction);
    selected_->marker = {mousePoint_.x - kMarkerHalf, track_.top, mousePoint_.x + kMarkerHalf, track_.bottom};
    draggingKeyframe_ = true;
    Invalidate();
}

void CAnimationTimePanel::DragSelectRange()
{
    // Taking the smaller and larger x lets the drag run either way. Pressed at 300 and dragged to
    // 10 on a track starting at 20, the range becomes 20 to 300.
    const int left = std::clamp(std::min(pressPoint_.x, mousePoint_.x), int(track_.left), int(track_.right));
    const int right = std::clamp(std::max(pressPoint_.x, mousePoint_.x), int(track_.left), int(track_.right));
    range_ = {left, track_.top + 1, right, track_.bottom};
    selecting_ = true;
    Invalidate();
}

void CAnimationTimePanel::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    if (!animation_) {
        CDrawWnd::OnLButtonDown(flags, point);
        return;
    }
    // Cleared before the area test, so a press outside cannot continue an earlier one. An existing
    // range is left alone here because the release has to know whether the click fell inside it.
    pressed_ = false;
    if (!InHitArea(point))
        return;
    selected_ = nullptr;
    selecting_ = false;
    reportedDrag_ = false;
    pressPoint_ = point;
    mousePoint_ = point;
    inside_ = true;
    pressed_ = true;
    HitTestKeyframe();
    if (hoverMode_ == 3) {
        selected_ = hovered_;
        // Capture keeps the moves and the release coming when the keyframe is dragged out of the
        // window.
        SetCapture();
    }
}

void CAnimationTimePanel::OnLButtonUp(os::MouseFlags flags, os::POINT point)
{
    if (!animation_) {
        CDrawWnd::OnLButtonUp(flags, point);
        return;
    }
    os::ReleaseCapture();
    mousePoint_ = point;
    // Taken before the range is cleared below.
    const bool insideRange = range_.right > range_.left && point.x >= range_.left && point.x < range_.right;
    // Creating needs a plain click on free track: a drag, a click on a keyframe or a click inside
    // the existing range does not count, the last one merely removing the range.
    if (StoreServices().GetConfig().clickCreatesFrame && pressed_ && !insideRange && !selecting_ &&
        !draggingKeyframe_ && hoverMode_ != 3) {
        pressed_ = false;
        range_ = {};
        CreateFrameAtCursor();
        return;
    }
    ClearSelectionRect();
    pressed_ = false;
    bool deleted = false;
    if (draggingKeyframe_)
        deleted = DeleteKeyframeIfOutside(selected_, true);
    // After a deletion selected_ may already be another keyframe, which must not be reported as
    // moved.
    if (!deleted && hoverMode_ == 3 && selected_)
        Report(selected_, draggingKeyframe_ ? kMoved : kSelected);
    draggingKeyframe_ = false;
    reportedDrag_ = false;
    hovered_ = nullptr;
    Invalidate();
}

// The release that ends a range drag keeps the range and just leaves the drag state; the next
// plain click finds selecting_ false and empties it.
void CAnimationTimePanel::ClearSelectionRect()
{
    if (selecting_)
        selecting_ = false;
    else
        range_ = {};
}

void CAnimationTimePanel::OnRButtonUp(os::MouseFlags flags, os::POINT point)
{
    if (!animation_ || !InHitArea(point)) {
        CDrawWnd::OnRButtonUp(flags, point);
        return;
    }
    // The menu's new and locate commands work at this stored point.
    mousePoint_ = point;
    inside_ = true;
    HitTestKeyframe();
    // Kept in its own flag because RestoreCursor resets hoverMode_ before the menu opens.
    menuOnKeyframe_ = hoverMode_ == 3 && hovered_;
    if (menuOnKeyframe_) {
        selected_ = hovered_;
        Report(selected_, kSelected);
    }
    RestoreCursor();
    os::POINT screen = point;
    os::ClientToScreen(m_hWnd, &screen);
    editormenu::ShowAnimationTimeMenu(this, screen);
}

// ---- Keyframe list changes ----

bool CAnimationTimePanel::HasKeyframeText(const std::wstring& text) const
{
    // Ignores case and surrounding spaces. animation_ must not be null.
    const std::wstring wanted = LowerCaseAZ(TrimText(text));
    return std::any_of(animation_->keyframes.begin(), animation_->keyframes.end(),
                       [&](const KeyFrames& keyframe) { return LowerCaseAZ(TrimText(keyframe.text)) == wanted; });
}

void CAnimationTimePanel::CreateFrameAtCursor()
{
    if (!animation_)
        return;
    KeyFrames keyframe;
    // A click just left of the track makes a keyframe at 0, not below it.
    keyframe.position = std::clamp(FractionAt(mousePoint_.x), 0.0f, 1.0f);
    keyframe.text = PercentText(keyframe.position);
    keyframe.marker = {mousePoint_.x - 1, track_.top, mousePoint_.x + kMarkerHalf, track_.bottom};
    // With a 25% keyframe present, a click at 0.256 adds nothing and reports nothing.
    if (HasKeyframeText(keyframe.text))
        return;
    // The selection takes the returned pointer, as the local keyframe ends with this method.
    selected_ = animation_->AddKeyFrame(keyframe);
    Report(selected_, kCreated);
    Invalidate();
}

// With onlyIfOutside set, a keyframe at 0 to 1 inclusive survives; without it the removal is
// unconditional. Returns whether a removal was carried out.
bool CAnimationTimePanel::DeleteKeyframeIfOutside(KeyFrames* keyframe, bool onlyIfOutside)
{
    if (!keyframe || !animation_)
        return false;
    if (onlyIfOutside && keyframe->position >= 0.0f && keyframe->position <= 1.0f)
        return false;
    // Matches by address, so another keyframe with equal values stays. The passed pointer is
    // dangling afterwards.
    animation_->keyframes.remove_if([keyframe](const KeyFrames& k) { return &k == keyframe; });
    selected_ = animation_->keyframes.size() >= 2 ? &animation_->keyframes.front() : nullptr;
    hovered_ = nullptr;
    // The callback receives the new selection, not the removed keyframe: the first entry if at
    // least two remain, otherwise null.
    Report(selected_, kDeleted);
    return true;
}

void CAnimationTimePanel::DeleteSelectedKeyframe()
{
    Report(selected_, kAboutToChange);
    DeleteKeyframeIfOutside(selected_, false);
    Invalidate();
}

void CAnimationTimePanel::PlaySelectedRange()
{
    if (rangeCallback_)
        rangeCallback_(FractionAt(range_.left), FractionAt(range_.right));
}

void CAnimationTimePanel::PositionAtCursor()
{
    const float fraction = FractionAt(mousePoint_.x);
    // Some keyframe must lie strictly after the cursor. With keyframes at 0 and 0.5, locating at
    // 0.4 scrubs there, while 0.5 brings the alert. animation_ is non-null here because the
    // command is disabled without one.
    const bool ahead = std::any_of(animation_->keyframes.begin(), animation_->keyframes.end(),
                                   [fraction](const KeyFrames& keyframe) { return keyframe.position > fraction; });
    if (!ahead) {
        dialoglook::PlainAlert(kNothingHere);
        return;
    }
    if (scrubCallback_)
        scrubCallback_(fraction);
}

bool CAnimationTimePanel::IsMenuCommandEnabled(int command) const
{
    if (!animation_)
        return false;
    switch (command) {
    // A selection alone is not enough: the menu must have been opened on a keyframe, so opening it
    // on free track cannot delete one selected earlier.
    case kCmdAnimationDelete: return selected_ && menuOnKeyframe_;
    case kCmdAnimationPreview: return range_.right > range_.left;
    case kCmdAnimationNew:
    case kCmdAnimationLocate: return true;
    default: return false;
    }
}

void CAnimationTimePanel::OnMenuCommand(int command)
{
    switch (command) {
    case kCmdAnimationNew: CreateFrameAtCursor(); break;
    case kCmdAnimationDelete: DeleteSelectedKeyframe(); break;
    case kCmdAnimationPreview: PlaySelectedRange(); break;
    case kCmdAnimationLocate: PositionAtCursor(); break;
    default: break;
    }
}
