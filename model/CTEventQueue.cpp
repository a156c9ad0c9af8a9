/*
 * Gathers layout changes as events and runs them in one pass, in the order they were posted.
 * Posting opens a batch on demand, drops changes that need no work and appends the rest. Resizes
 * are also summed per element in pendingResize_, and each sum is taken back as its event runs, so
 * a running event can ask what still waits for its neighbours. Run gives stretches of measured
 * resizes to CTSizeChangeBatch, runs the others singly and then closes the batch.
 */
#include "model/CTEventQueue.h"

#include <climits>
#include <cstdlib>

#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CPageSide.h"
#include "model/CTBoxPositionEvent.h"
#include "model/CTChangePaddingBorderEvent.h"
#include "model/CTNoneChangeEvent.h"
#include "model/CTPositionChangeEvent.h"
#include "model/CTSizeChangeBatch.h"
#include "model/CTTextChangeEvent.h"
#include "model/CTWidthChangeEvent.h"

namespace {

std::wstring FillTemplate(const std::wstring& text, const std::map<std::wstring, std::wstring>& row)
{
    std::wstring filled = text;
    for (const auto& [name, value] : row) {
        const std::wstring key = L"@" + name;
        // The search resumes behind the inserted value, so a value holding its own key cannot
        // loop: with a set to "x@a", "@a" becomes "x@a" and the search goes on at index 3.
        for (std::size_t at = filled.find(key); at != std::wstring::npos; at = filled.find(key, at + value.size()))
            filled.replace(at, key.size(), value);
    }
    return filled;
}

}

void CTEventQueue::OpenBatch()
{
    // A batch that is already open keeps the area it has gathered.
    if (batchOpen_)
        return;
    batchOpen_ = true;
    // Left and top start at the maximum so that the first union replaces them. The reset stands
    // here and not at the end of Run, so GetDirtyRect still gives the finished batch's area until
    // the next one opens.
    dirty_ = {INT_MAX, INT_MAX, 0, 0};
}

void CTEventQueue::Append(std::unique_ptr<CTBaseEvent> event)
{
    events_.push_back(std::move(event));
}

void CTEventQueue::UnionElement(const CElemeBaseAttrModel& element)
{
    const CIntRect rect = element.GetRect();
    UnionDirtyRect(rect.left, rect.top, rect.right, rect.bottom);
}

void CTEventQueue::UnionDirtyRect(int left, int top, int right, int bottom)
{
    dirty_.left = std::min(dirty_.left, left);
    dirty_.top = std::min(dirty_.top, top);
    dirty_.right = std::max(dirty_.right, right);
    dirty_.bottom = std::max(dirty_.bottom, bottom);
}

void CTEventQueue::PostSizeChange(CElemeBaseAttrModel* element, int dx, int dy, std::unique_ptr<CTChangeInfo> info)
{
    OpenBatch();
    // Read now, because info is moved into the event below.
    const std::int32_t code = info ? info->code : ChangeCode::None;
    // A PercentParent change works through its code, so it is queued even with zero deltas.
    if (!element || (dx == 0 && dy == 0 && code != ChangeCode::PercentParent))
        return;
    auto change = std::make_unique<CTWidthChangeEvent>(element, dx, dy, std::move(info));
    change->resizePending = true;
    change->pendingBottom = ResizeKeepsBottom(*element, change->GetInfo()) ? 0 : dy;
    // Several resizes of one element add up: dx of 5 and then 3 gives 8 here, and 3 is left once
    // the first has been settled.
    PendingResizeEntry& pending = pendingResize_[element];
    pending.size.first += dx;
    pending.size.second += dy;
    pending.bottom += change->pendingBottom;
    Append(std::move(change));
    // A pure width change can wrap the text anew and so alter an automatic height, which calls for
    // a measure. A change that itself came from a measure must not ask for another, or the two
    // would feed each other.
    if (code == ChangeCode::TextMeasured || element->GetText().empty() || !element->IsHeightAuto() || dy != 0)
        return;
    if (CElementDraw* draw = element->GetDrawObject())
        draw->InvalidateTextLayout();
    UnionElement(*element);
    auto text = std::make_unique<CTTextChangeEvent>(element);
    // The width was just set by this resize; the measure may only adjust the height.
    text->widthMayChange = false;
    Append(std::move(text));
}

void CTEventQueue::PostWidthChange(CElemeBaseAttrModel* element, std::unique_ptr<CTChangeInfo> info)
{
    OpenBatch();
    if (element)
        Append(std::make_unique<CTWidthChangeEvent>(element, 0, 0, std::move(info)));
}

void CTEventQueue::PostPositionChange(CElemeBaseAttrModel* element, std::unique_ptr<CTChangeInfo> info)
{
    OpenBatch();
    if (!element || !info || !info->positionDelta)
        return;
    // Both deltas are copied out before info is moved into the event.
    const int dx = info->positionDelta->first;
    const int dy = info->positionDelta->second;
    const CIntRect rect = element->GetRect();
    // The area is widened on both sides by the distance, whichever way the element went: dx of -5
    // adds 5 at the left and 5 at the right.
    const int grow = std::abs(dx);
    const int vertical = dy < 0 ? -dy : 0;
    UnionDirtyRect(rect.left - grow, rect.top - vertical, rect.right + grow, rect.bottom + vertical);
    Append(std::make_unique<CTPositionChangeEvent>(element, dx, dy, std::move(info)));
}

void CTEventQueue::PostPaddingBorderChange(CElemeBaseAttrModel* element, int dx, int dy)
{
    OpenBatch();
    if (!element || (dx == 0 && dy == 0))
        return;
    auto info = std::make_unique<CTChangeInfo>();
    info->mayGrowParent = true;
    info->reflowChildren = false;
    // The change moves the boxes after it in its row by its own growth,
    // which need not be how far a browser moves them: their margins are
    // taken again from where they now stand.
    info->reflowInRow = 1;
    Append(std::make_unique<CTChangePaddingBorderEvent>(element, dx, dy, std::move(info)));
}

void CTEventQueue::PostBoxPosition(CElemeBaseAttrModel* element)
{
    OpenBatch();
    if (element)
        Append(std::make_unique<CTBoxPositionEvent>(element));
}

void CTEventQueue::PostNoneChange(CElemeBaseAttrModel* element, CIntPair size, bool runNow)
{
    OpenBatch();
    if (!element)
        return;
    auto info = std::make_unique<CTChangeInfo>();
    info->mayGrowParent = true;
    info->floatRight = element->arrangement == Arrangement::FloatRight;
    // The display state is read here, so it must already be the new one: a box of 40 by 20 that
    // has just been hidden posts -40 and -20.
    const int sign = element->IsDisplayed() ? 1 : -1;
    Append(std::make_unique<CTNoneChangeEvent>(element, sign * size.first, sign * size.second, std::move(info)));
    if (runNow)
        Run();
}

void CTEventQueue::PostTextChange(CElemeBaseAttrModel* element)
{
    OpenBatch();
    // With both sizes set by hand, no measured text could change the box.
    if (!element || (element->GetWidthSizing() == WidthSizing::Fixed && !element->IsHeightAuto()))
        return;
    // Draw objects are made by the canvas; an element without one has no
    // text layout to measure.
    CElementDraw* draw = element->GetDrawObject();
    if (!draw)
        return;
    draw->InvalidateTextLayout();
    UnionElement(*element);
    Append(std::make_unique<CTTextChangeEvent>(element));
}

void CTEventQueue::PostTextChangeIfContentSized(CElemeBaseAttrModel* element, bool force)
{
    if (!element)
        return;
    const bool parentSized = element->parent && element->parent->IsWidthMaxOrMin();
    // Forcing skips this test only; PostTextChange still applies its own.
    if (force || parentSized || element->GetWidthSizing() == WidthSizing::Shrink || element->IsHeightAuto())
        PostTextChange(element);
}

void CTEventQueue::PostTextChangeIfFontChanged(CElemeBaseAttrModel* element, std::int32_t fontSize,
    const std::wstring& fontFamily, float lineHeight)
{
    // Run clears the pending flag, so this comparison works only until the next pass has finished.
    if (!remeasurePending_ || !element || !element->GetDrawObject())
        return;
    if (element->paintedFont != CPaintedFont{fontSize, fontFamily, lineHeight})
        PostTextChange(element);
}

void CTEventQueue::SetTextAndPost(CElemeBaseAttrModel* element, const std::wstring& text)
{
    OpenBatch();
    if (!element)
        return;
    element->SetText(text);
    UnionElement(*element);
    // Posted even without a draw object, since the event looks for one itself when it runs.
    Append(std::make_unique<CTTextChangeEvent>(element));
}

void CTEventQueue::ApplyDataText(CElemeBaseAttrModel* element, const std::map<std::wstring, std::wstring>& row)
{
    if (!element)
        return;
    const std::wstring filled = FillTemplate(element->dataTextTemplate, row);
    // A template in which no name was replaced leaves the element's present text alone.
    if (filled != element->dataTextTemplate)
        SetTextAndPost(element, filled);
}

const CTEventQueue::PendingResizeEntry* CTEventQueue::FindPending(const CElemeBaseAttrModel& element) const
{
    if (pendingResize_.empty())
        return nullptr;
    const auto it = pendingResize_.find(&element);
    return it == pendingResize_.end() ? nullptr : &it->second;
}

CIntPair CTEventQueue::PendingResize(const CElemeBaseAttrModel& element) const
{
    const PendingResizeEntry* pending = FindPending(element);
    return pending ? pending->size : CIntPair{};
}

int CTEventQueue::PendingBottomShift(const CElemeBaseAttrModel& element) const
{
    const PendingResizeEntry* pending = FindPending(element);
    return pending ? pending->bottom : 0;
}

bool CTEventQueue::ResizeKeepsBottom(const CElemeBaseAttrModel& element, const CTChangeInfo* info)
{
    return element.arrangement == Arrangement::FloatRight && info && info->code == ChangeCode::TextMeasured;
}

void CTEventQueue::SettleResize(const CTBaseEvent& event)
{
    if (pendingResize_.empty())
        return;
    // Events that never entered the sums, such as those from PostWidthChange, have resizePending
    // unset and must not be subtracted.
    const auto* change = dynamic_cast<const CTWidthChangeEvent*>(&event);
    if (!change || !change->resizePending)
        return;
    const auto it = pendingResize_.find(change->element);
    if (it == pendingResize_.end())
        return;
    PendingResizeEntry& pending = it->second;
    pending.size.first -= change->dx;
    pending.size.second -= change->dy;
    pending.bottom -= change->pendingBottom;
    if (pending.size.first == 0 && pending.size.second == 0 && pending.bottom == 0)
        pendingResize_.erase(it);
}

bool CTEventQueue::RunBatchFrom(std::size_t& i)
{
    CTSizeChangeBatch batch(view_, &dirty_, *this);
    const std::size_t count = batch.Collect(events_, i);
    // A single change gains nothing from the shared walk and goes back to Run.
    if (count < 2)
        return false;
    batch.Run();
    // Settled after the walk, unlike single events, because Collect compares each event with its
    // element's full pending sum. The slots are emptied but kept, so the indexes of later events
    // hold.
    for (std::size_t j = i; j < i + count; ++j) {
        SettleResize(*events_[j]);
        events_[j].reset();
    }
    // Stops at the last event handled; the loop in Run steps past it.
    i += count - 1;
    return true;
}

bool CTEventQueue::Run()
{
    if (!batchOpen_)
        return false;
    // Asked once, so that the whole pass either runs its events or drops them.
    const bool buildAll = AppServices().IsBuildRunning();
    // Events posted while one runs are appended and run in this same pass.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (!buildAll && RunBatchFrom(i))
            continue;
        // Moved out first: a running event may append others, and the vector may then move its
        // slots while this local stays put.
        std::unique_ptr<CTBaseEvent> event = std::move(events_[i]);
        event->view = view_;
        event->dirty = &dirty_;
        // Taken off before the event runs, so the sums it reads hold only changes still to come.
        SettleResize(*event);
        if (!buildAll)
            event->Run();
    }
    // Emptied only after the loop, which counts on the indexes staying the same while events are
    // appended.
    events_.clear();
    pendingResize_.clear();
    if (view_)
        view_->layoutRan = 1;
    remeasurePending_ = false;
    batchOpen_ = false;
    return !buildAll;
}
