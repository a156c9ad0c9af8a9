/*
 * Keeps guides in page units and converts between these and window points with one shared origin,
 * scroll and zoom. Paint pushes that state into the guides, and OnMouseMove relies on it to find
 * the one under the pointer. Hovering arms a guide, moving with the button down drags it, and
 * OnLButtonUp files the result in the history. A ruler drag is only a preview point until its drop
 * becomes a guide. AddLine, RemoveLine and MoveLine record nothing themselves, so undo can use
 * them without filing new actions.
 */
#include "canvas/CPageAuxiliaryLines.h"

#include <algorithm>

#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CDrawLineStyle.h"
#include "model/CActionHistory.h"
#include "model/helpers/RectHelpers.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"
#include "store/CConfigColors.h"

namespace {

// Window pixels repainted either side of a moving guide.
constexpr int kDragBand = 10;
// Height (or width) of the band a left ruler drag repaints.
constexpr int kLeaveBand = 2;

}

CPageAuxiliaryLineDraw* CPageAuxiliaryLines::FindLine(const std::wstring& name)
{
    for (auto& line : lines_) {
        if (line->GetName() == name)
            return line.get();
    }
    return nullptr;
}

int CPageAuxiliaryLines::IndexOf(const std::wstring& name) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

void CPageAuxiliaryLines::SetPageOrigin(std::int32_t x, std::int32_t y)
{
    origin_ = {x, y, x, y};
}

void CPageAuxiliaryLines::SetAreaSize(std::int32_t width, std::int32_t height)
{
    areaWidth_ = width;
    areaHeight_ = height;
}

void CPageAuxiliaryLines::SetScroll(std::int32_t x, std::int32_t y)
{
    scrollX_ = x;
    scrollY_ = y;
}

void CPageAuxiliaryLines::SetLook(const CConfigColors* look, CActionHistory* history, CursorCallback cursor)
{
    look_ = look;
    history_ = history;
    cursor_ = std::move(cursor);
}

// Copies the shared view state into a guide; this has to happen before the guide is asked for its
// screen position.
void CPageAuxiliaryLines::Prepare(CPageAuxiliaryLineDraw& line) const
{
    line.SetDraw(draw_);
    line.SetOrigin(&origin_);
    line.SetZoomPercent(zoom_);
    line.SetScroll(scrollX_, scrollY_);
    // Guides from AddStored are made without a look and get it here. One that is already set
    // stays.
    if (!line.options)
        line.options = look_;
}

void CPageAuxiliaryLines::SetCursor(int kind)
{
    if (cursor_)
        cursor_(kind, false);
}

// ---- Paint ----

void CPageAuxiliaryLines::Paint(std::int32_t scrollX, std::int32_t scrollY)
{
    // The preview is kept in plain window coordinates, so scroll and zoom play no part in it until
    // CreateLine.
    if (draw_ && look_ && rulerActive_ != 0) {
        const CConfigColors::ArgbInt& colour = look_->guideColor;
        CDrawLineStyle style{CDrawColor(colour.r, colour.g, colour.b, 255), look_->guideStyle, 1};
        if (rulerDirection_ == CPageAuxiliaryLineDraw::kHorizontal)
            draw_->DrawDashedLine(0.5f, rulerY_ + 0.5f, areaWidth_ + 0.5f, rulerY_ + 0.5f, &style);
        else
            draw_->DrawDashedLine(rulerX_ + 0.5f, 0.5f, rulerX_ + 0.5f, areaHeight_ + 0.5f, &style);
    }
    // Must come before the loop, because Prepare copies the scroll kept here into each guide.
    SetScroll(scrollX, scrollY);
    for (auto& line : lines_) {
        Prepare(*line);
        line->PaintAcross(areaWidth_, areaHeight_);
    }
}

// ---- Hover and drag ----

bool CPageAuxiliaryLines::OnMouseMove(int x, int y, int scrollX, int scrollY, int cursorKind, bool buttonDown,
                                      CIntRect& band)
{
    // Creation tools and the hand tool never take a guide.
    if (cursorKind == 1 || cursorKind == 2)
        return false;
    // An earlier hover did the arming. A move with the button down now starts the drag; one with
    // it up disarms, so the hit test below starts afresh.
    if (armed_ != 0) {
        if (!buttonDown)
            armed_ = 0;
        else
            dragging_ = 1;
    }
    if (dragging_ == 0) {
        // A button already down without an armed guide belongs to some other action, so sliding
        // over a guide does not pick it up.
        if (buttonDown || lines_.empty())
            return false;
        // A guide is drawn where the last paint put it.
        const int hitX = x + scrollX - scrollX_;
        // Guides still carry the scroll they were last prepared with, so the point is shifted to
        // match. Painted at scroll 0 and now scrolled by 30, a guide at 200 is seen at 170, and
        // 170 + 30 - 0 finds it.
        const int hitY = y + scrollY - scrollY_;
        for (auto& line : lines_) {
            // A guide that was never prepared has no origin and so no screen position; the search
            // ends there.
            if (!line->origin)
                break;
            if (!line->HitTest(hitX, hitY))
                continue;
            current_ = line.get();
            armed_ = 1;
            line->pressPoint = {x, y};
            // The start is cut to whole page units, and every later drag step is measured from it.
            line->startPosition = {static_cast<int>(line->x), static_cast<int>(line->y)};
            const int wanted = line->GetOrientation() == CPageAuxiliaryLineDraw::kVertical ? kVerticalGuideCursor
                                                                                         : kHorizontalGuideCursor;
            if (cursorKind != wanted)
                SetCursor(wanted);
            return false;
        }
        if (cursorKind != 0)
            SetCursor(0);
        return false;
    }
    if (!current_)
        return false;
    const float zoom = ZoomFactor();
    if (current_->GetOrientation() == CPageAuxiliaryLineDraw::kHorizontal) {
        const int oldTop = static_cast<int>(current_->GetScreenTop());
        // Worked out from the press point and not from the previous move, so rounding cannot build
        // up. At 200 % zoom, a start of 40 pressed at 100 and now at 130 gives 40 + 30 / 2 = 55.
        current_->y = static_cast<float>(current_->startPosition.y) + static_cast<float>(y - current_->pressPoint.y) / zoom;
        const int newTop = static_cast<int>(current_->GetScreenTop());
        band = {0, std::min(oldTop, newTop) - kDragBand, areaWidth_, std::max(oldTop, newTop) + kDragBand};
    } else {
        const int oldLeft = static_cast<int>(current_->GetScreenLeft());
        current_->x = static_cast<float>(current_->startPosition.x) + static_cast<float>(x - current_->pressPoint.x) / zoom;
        const int newLeft = static_cast<int>(current_->GetScreenLeft());
        band = {std::min(oldLeft, newLeft) - kDragBand, 0, std::max(oldLeft, newLeft) + kDragBand, areaHeight_};
    }
    return true;
}

void CPageAuxiliaryLines::OnLButtonUp(int x, int y)
{
    if (armed_ == 0 || !current_)
        return;
    armed_ = 0;
    if (dragging_ != 0) {
        if (owner_)
            owner_->MarkTitle();
        dragging_ = 0;
    }
    // The record carries the position from before the drag, which is what an undo has to put back.
    const CGuideRecord record{current_->startPosition.x, current_->startPosition.y, current_->GetOrientation(),
                              current_->GetName()};
    const int bar = os::GetSystemMetrics(os::SM_CXVSCROLL);
    // The scroll-bar width is taken off both the right and the bottom edge. With an area 800 wide
    // and a bar of 17, a release at x = 782 keeps the guide and one at 783 deletes it.
    const bool inside = x >= 0 && y >= 0 && x < areaWidth_ - bar && y < areaHeight_ - bar;
    if (inside) {
        if (history_)
            history_->AddAuxiliary(record, 3);
        return;
    }
    // The history gets the record while the guide is still in the list, so its place can still be
    // looked up by name.
    if (history_)
        history_->AddAuxiliary(record, 2);
    const std::wstring name = current_->GetName();
    current_ = nullptr;
    RemoveLine(name);
}

// ---- Ruler drags ----

void CPageAuxiliaryLines::TrackRulerDrag(CIntRect& band, bool active, int direction, int x, int y)
{
    if (!active) {
        rulerActive_ = 0;
        // The drop uses the last tracked point, not x and y, so the guide must be created before
        // that point is cleared.
        CreateLine();
        rulerX_ = rulerY_ = 0;
        band = {};
        return;
    }
    rulerActive_ = 1;
    rulerDirection_ = direction;
    // Covers the old and the new preview line. On the first call of a drag the old point is 0, so
    // the band starts at the canvas edge.
    if (direction == CPageAuxiliaryLineDraw::kHorizontal)
        band = {0, std::min(rulerY_, y) - kDragBand, areaWidth_, std::max(rulerY_, y) + kDragBand};
    else
        band = {std::min(rulerX_, x) - kDragBand, 0, std::max(rulerX_, x) + kDragBand, areaHeight_};
    rulerX_ = x;
    rulerY_ = y;
}

void CPageAuxiliaryLines::EndRulerDrag(CIntRect& band)
{
    band = {};
    if (rulerActive_ != 0) {
        band = rulerDirection_ == CPageAuxiliaryLineDraw::kHorizontal ? CIntRect{0, 0, areaWidth_, kLeaveBand}
                                                                      : CIntRect{0, 0, kLeaveBand, areaHeight_};
    }
    rulerActive_ = 0;
    rulerX_ = rulerY_ = 0;
}

void CPageAuxiliaryLines::CreateLine()
{
    auto line = std::make_unique<CPageAuxiliaryLineDraw>(look_);
    line->SetOrientation(rulerDirection_);
    Prepare(*line);
    const float zoom = ZoomFactor();
    // The inverse of GetLineBand. A ruler point of 150 with scroll 50, origin 20 and 200 % zoom
    // gives (150 + 50 - 20) / 2 = 90.
    if (rulerDirection_ == CPageAuxiliaryLineDraw::kHorizontal)
        line->y = static_cast<float>(rulerY_ + scrollY_ - origin_.top) / zoom;
    else
        line->x = static_cast<float>(rulerX_ + scrollX_ - origin_.left) / zoom;
    // Built before the guide moves into the list, since line is null after that.
    const CGuideRecord record{static_cast<int>(line->x), static_cast<int>(line->y), rulerDirection_, line->GetName()};
    lines_.push_back(std::move(line));
    if (history_)
        history_->AddAuxiliary(record, 1);
    if (owner_)
        owner_->MarkTitle();
}

// ---- Undo support ----

void CPageAuxiliaryLines::ShiftAll(int dx, int dy)
{
    // The shift is in page units, so zoom does not scale it, and no history record is made.
    for (auto& line : lines_) {
        line->x += static_cast<float>(dx);
        line->y += static_cast<float>(dy);
    }
}

std::vector<CStoredGuide> CPageAuxiliaryLines::GetStored() const
{
    std::vector<CStoredGuide> stored;
    for (const auto& line : lines_) {
        // Truncation toward zero, as the stored files have it.
        const CIntRect band{std::int32_t(line->x), std::int32_t(line->y), std::int32_t(line->x + line->width),
                            std::int32_t(line->y + line->height)};
        stored.push_back({band, line->GetOrientation()});
    }
    return stored;
}

void CPageAuxiliaryLines::AddStored(const std::vector<CStoredGuide>& guides)
{
    for (const CStoredGuide& guide : guides) {
        // Names are not stored, so each guide gets a new one here. Back-end, origin, zoom and look
        // follow with the next Prepare.
        auto line = std::make_unique<CPageAuxiliaryLineDraw>();
        line->SetOrientation(guide.orientation);
        line->SetRect(guide.band.left, guide.band.top, guide.band.right, guide.band.bottom);
        lines_.push_back(std::move(line));
    }
}

CIntRect CPageAuxiliaryLines::AddLine(const CGuideRecord& record, int place)
{
    auto line = std::make_unique<CPageAuxiliaryLineDraw>(look_, record.name);
    line->SetOrientation(record.orientation);
    line->x = static_cast<float>(record.x);
    line->y = static_cast<float>(record.y);
    Prepare(*line);
    // Taken before line is moved into the list and becomes null.
    CIntRect band = GetLineBand(*line);
    if (place < 0 || place >= static_cast<int>(lines_.size()))
        lines_.push_back(std::move(line));
    else
        lines_.insert(lines_.begin() + place, std::move(line));
    return band;
}

CIntRect CPageAuxiliaryLines::RemoveLine(const std::wstring& name)
{
    auto found = std::find_if(lines_.begin(), lines_.end(), [&](const auto& line) { return line->GetName() == name; });
    if (found == lines_.end())
        return {};
    // The band needs the guide alive, so it is taken before the erase.
    CIntRect band = GetLineBand(**found);
    // Freeing the guide under the pointer also ends its drag; otherwise the next mouse move would
    // use a dangling pointer.
    if (current_ == found->get()) {
        current_ = nullptr;
        armed_ = dragging_ = 0;
    }
    lines_.erase(found);
    return band;
}

CIntRect CPageAuxiliaryLines::MoveLine(const CGuideRecord& record, std::int32_t& oldX, std::int32_t& oldY)
{
    CPageAuxiliaryLineDraw* line = FindLine(record.name);
    if (!line)
        return {};
    oldX = static_cast<std::int32_t>(line->x);
    oldY = static_cast<std::int32_t>(line->y);
    // The old band has to be taken before the position changes, so that the repaint also wipes the
    // line from its former place. When the guide is missing, oldX and oldY are left untouched.
    CIntRect before = GetLineBand(*line);
    line->x = static_cast<float>(record.x);
    line->y = static_cast<float>(record.y);
    return UnionRects(before, GetLineBand(*line));
}

CIntRect CPageAuxiliaryLines::GetLineBand(const CPageAuxiliaryLineDraw& line) const
{
    const float zoom = ZoomFactor();
    if (line.GetOrientation() == CPageAuxiliaryLineDraw::kVertical) {
        // A guide at 90 with origin 20, scroll 50 and 200 % zoom lies at 20 + 180 - 50 = 150, so
        // the band runs from 149 to 151.
        const auto left = static_cast<std::int32_t>(static_cast<float>(origin_.left) + line.x * zoom -
                                                    static_cast<float>(scrollX_));
        return {left - 1, 0, left + 1, areaHeight_};
    }
    const auto top =
        static_cast<std::int32_t>(static_cast<float>(origin_.top) + line.y * zoom - static_cast<float>(scrollY_));
    return {0, top - 1, areaWidth_, top + 1};
}
