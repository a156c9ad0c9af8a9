/*
 * Plays keyframes on a live element with the work split between two threads. Preparing saves the
 * element's style, chains the keyframes into segments and builds the easing table. The worker
 * computes frame values and queues them in the inbox; tasks on the user-interface thread take them
 * out and write them to the element. The end of a run travels the same way, so it is handled after
 * the frames queued before it. A seek prepares and shows one frame without the worker, and a start
 * without preparing relies on such earlier preparation.
 */
#include "canvas/animation/CAnimationRun.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/animation/CAnimationEasing.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CFontStyle.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "model/animation/AnimPropertyKind.h"
#include "model/animation/CAnimationData.h"
#include "model/helpers/StyleCopy.h"
#include "platform/os/ClockWait.h"
#include "platform/os/WindowApi.h"
#include "platform/os/WindowSystem.h"

namespace {

// Pausing and waiting each open the mutex by this name, which is how two separate objects stand
// for one lock.
const wchar_t kPauseMutexName[] = L"ANRUN";
// A range end of 1 or more is never reached.
constexpr float kNeverEnds = 2147483648.0f;
constexpr float kPercent = 100.0f;

}

// The mutex guards the items alone. An item carries either a frame or the end of the run.
struct CAnimationRun::Inbox {
    struct Item {
        std::optional<RunFrame> frame;
        std::optional<RunEndType> end;
    };
    CAnimationRun* owner;
    std::mutex mutex;
    std::deque<Item> items;
};

CAnimationRun::CAnimationRun() : inbox_(std::make_shared<Inbox>())
{
    inbox_->owner = this;
}

// The order matters: the stop flag ends a timed wait, Resume frees a worker blocked on the pause
// mutex, and only then can the join return. A run that has not ended is undone here, so the
// element and view must still exist.
CAnimationRun::~CAnimationRun()
{
    stop_.Set();
    Resume();
    JoinWorker();
    // Dropped after the join, because the worker writes to the inbox until it ends. Tasks still
    // queued then find nothing to lock.
    inbox_.reset();
    if (!idle_ && element_) {
        RestoreElement();
        if (view_)
            view_->EndLiveEdit(element_);
    }
}

void CAnimationRun::Init(CPageView* view, CElemeBaseAttrModel* element, CAnimationData* animation,
                         os::HWND progressWnd)
{
    view_ = view;
    element_ = element;
    animation_ = animation;
    progressWnd_ = progressWnd;
}

int CAnimationRun::FramePeriod(int fps)
{
    // Rounds to the nearest millisecond: 60 frames per second give 17, and 0 counts as 1 and gives
    // 1000.
    const float perSecond = float(std::max(fps, 1));
    return int(std::floor(1000.0f / perSecond + 0.5f));
}

CAnimationRun::FrameStep CAnimationRun::NextStep(int periodMs, int spentMs)
{
    // With a period of 17, a frame that took 4 ms waits 13 and advances 17; one that took 20 ms
    // waits 5 and advances 25. Play time thus keeps up with the clock, and slow frames make the
    // steps larger.
    if (periodMs - spentMs > 0)
        return {periodMs - spentMs, periodMs};
    return {kOverrunWaitMs, spentMs + kOverrunWaitMs};
}

std::uint32_t CAnimationRun::ProgressBits(float fraction)
{
    // The bits are carried over unchanged, so no precision is lost in the integer message
    // parameter: 0.5 travels as 0x3F000000.
    return std::bit_cast<std::uint32_t>(fraction);
}

float CAnimationRun::ProgressOf(os::LPARAM lParam)
{
    return std::bit_cast<float>(std::uint32_t(std::uintptr_t(lParam)));
}

// ---- Preparing ----

bool CAnimationRun::Prepare()
{
    if (!element_ || !animation_ || animation_->keyframes.empty())
        return false;
    // A new position starts from the element as it was, not from the
    // moment shown before.
    if (!idle_)
        RestoreElement();
    // Must come before BuildSegments: it clears opacityTouched_, which reading the element's own
    // opacity there sets again.
    SnapshotElement();
    segments_.clear();
    total_ = animation_->duration * 1000.0f;
    // For a 2 s animation a range end of 0.5 stops the run at 1000 ms. From 1 upwards the worker's
    // loop condition ends the run instead.
    endTime_ = rangeEnd_ < 1.0f ? total_ * rangeEnd_ : kNeverEnds;
    // The union of the kinds in all keyframes, so that each segment gets a track for each animated
    // kind.
    kinds_.clear();
    for (const KeyFrames& keyframe : animation_->keyframes)
        for (const KeyFrameProperty& property : keyframe.properties)
            kinds_.insert(property.kind);
    BuildSegments();
    segmentIndex_ = 0;
    idle_ = false;
    stop_.Reset();
    easing_ = CAnimationEasing::BuildTable(animation_->timing, total_);
    return true;
}

void CAnimationRun::SnapshotElement()
{
    if (view_) {
        view_->GetSelection().Clear(false);
        view_->BeginLiveEdit(element_);
        RepaintView();
    }
    // An empty savedStyle_ after this step records that the element had no style table, and
    // restoring then removes the one the preview made.
    savedStyle_.reset();
    if (const CStyleTable* style = element_->GetStyleTable()) {
        savedStyle_ = std::make_unique<CStyleTable>();
        CopyStyleTable(savedStyle_.get(), style);
    }
    const CFontStyle* font = element_->GetFont();
    // -1 stands for an element without a font record, as opposed to one with opacity 0.
    savedOpacity_ = font ? font->opacity : -1;
    opacityTouched_ = false;
}

void CAnimationRun::BuildSegments()
{
    std::map<std::int32_t, float> own;
    for (std::int32_t kind : kinds_)
        own[kind] = GetCurrentValue(kind);
    for (const KeyFrames& keyframe : animation_->keyframes) {
        RunSegment segment;
        // Segments are chained: each starts at the time and values where the one before ended.
        // With an own opacity of 1 and keyframes 0 at position 0 and 1 at position 1, the first
        // segment has no length and the second runs from 0 to 1.
        segment.startTime = segments_.empty() ? 0.0f : segments_.back().endTime;
        segment.endTime = total_ * keyframe.position;
        for (const KeyFrameProperty& property : keyframe.properties)
            segment.endValues[property.kind] = property.value.value;
        // A kind this keyframe leaves out returns to the element's own value.
        for (std::int32_t kind : kinds_)
            segment.endValues.try_emplace(kind, own[kind]);
        for (const auto& [kind, endValue] : segment.endValues) {
            const float startValue = segments_.empty() ? own[kind] : segments_.back().endValues[kind];
            segment.tracks.push_back({kind, endValue, startValue});
        }
        segments_.push_back(std::move(segment));
    }
}

float CAnimationRun::GetCurrentValue(std::int32_t kind)
{
    if (kind == AnimPropertyKind::Opacity) {
        // Set even when there is no font record, because applying an opacity creates one that
        // restoring has to take away again.
        opacityTouched_ = true;
        const CFontStyle* font = element_->GetFont();
        return font ? float(font->opacity) / kPercent : 1.0f;
    }
    const CStyleTable* style = element_->GetStyleTable();
    const CTransformStyle* transform = style ? style->transform.get() : nullptr;
    // Without a transform the neutral values apply: 1 for a scale, 0 for the others.
    if (!transform)
        return kind == AnimPropertyKind::ScaleX || kind == AnimPropertyKind::ScaleY ? 1.0f : 0.0f;
    switch (kind) {
    case AnimPropertyKind::TranslateX: return transform->translate ? transform->translate->x.value : 0.0f;
    case AnimPropertyKind::TranslateY: return transform->translate ? transform->translate->y.value : 0.0f;
    case AnimPropertyKind::ScaleX: return transform->scale ? transform->scale->x : 1.0f;
    case AnimPropertyKind::ScaleY: return transform->scale ? transform->scale->y : 1.0f;
    case AnimPropertyKind::SkewX: return transform->skew ? transform->skew->x : 0.0f;
    case AnimPropertyKind::SkewY: return transform->skew ? transform->skew->y : 0.0f;
    case AnimPropertyKind::Rotate: return transform->rotate;
    default: return 0.0f;
    }
}

// ---- Frames ----

std::optional<RunFrame> CAnimationRun::ComputeFrame()
{
    if (segmentIndex_ < 0 || std::size_t(segmentIndex_) >= segments_.size())
        return std::nullopt;
    const RunSegment& segment = segments_[std::size_t(segmentIndex_)];
    // Past the end of the table the time comes back as it is, so t can exceed total_. That is what
    // lets a last segment ending at total_ be left.
    const float t = CAnimationEasing::EasedTime(easing_, total_, currentTime_);
    RunFrame frame;
    frame.progress = total_ > 0.0f ? t / total_ : 1.0f;
    // A segment of no length (a keyframe at 0, two at one place, or out of
    // order) shows its end values.
    float fraction = 1.0f;
    // For a segment from 200 to 600 and t = 300 the fraction is 0.25, so a track from 1 to 0
    // yields 0.75. The minimum keeps an overshooting t at the end values.
    if (segment.endTime > segment.startTime)
        fraction = (std::min(t, segment.endTime) - segment.startTime) / (segment.endTime - segment.startTime);
    for (const RunTrack& track : segment.tracks)
        if (track.startValue != track.endValue)
            frame.values.emplace_back(track.kind, (track.endValue - track.startValue) * fraction + track.startValue);
    // Moves on after the values are computed, so the frame that crosses the end still shows the
    // end values. At most one segment is passed per frame.
    if (t > segment.endTime)
        segmentIndex_ = std::size_t(segmentIndex_) + 1 < segments_.size() ? segmentIndex_ + 1 : -1;
    return frame;
}

void CAnimationRun::ApplyFrame(const RunFrame& frame)
{
    for (const auto& [kind, value] : frame.values)
        ApplyTrack(kind, value);
    // Done once after all tracks are written and before the repaint, so that the repaint finds the
    // new transform.
    element_->UpdateTransformCache();
    RepaintView();
    PostProgress(1, os::LPARAM(ProgressBits(frame.progress)));
}

CTransformStyle* CAnimationRun::GetTransform()
{
    CStyleTable* style = element_->GetStyleTable(true);
    if (!style->transform)
        style->transform = std::make_unique<CTransformStyle>();
    return style->transform.get();
}

void CAnimationRun::ApplyTrack(std::int32_t kind, float value)
{
    if (kind == AnimPropertyKind::Opacity) {
        CFontStyle* font = element_->GetFont();
        if (!font) {
            element_->SetFont(std::make_unique<CFontStyle>());
            font = element_->GetFont();
        }
        // The model holds opacity as a whole percentage: 0.5 becomes 50, and 1.2 is held at 100.
        font->opacity = std::clamp(int(value * kPercent), 0, int(kPercent));
        return;
    }
    // The default branch below relies on this check: a kind inside the range without a case of its
    // own would be written as the rotation.
    if (kind < AnimPropertyKind::TranslateX || kind > AnimPropertyKind::Rotate)
        return;
    CTransformStyle* transform = GetTransform();
    switch (kind) {
    case AnimPropertyKind::TranslateX:
    case AnimPropertyKind::TranslateY: {
        if (!transform->translate)
            transform->translate = std::make_unique<CTranslateValue>();
        CUnitValue& axis = kind == AnimPropertyKind::TranslateX ? transform->translate->x : transform->translate->y;
        if (axis.IsUnset())
            axis.unit = UnitCode::Px;
        axis.value = value;
        axis.pixel = value;
        break;
    }
    case AnimPropertyKind::ScaleX:
    case AnimPropertyKind::ScaleY:
        // Starts at 1 for both axes, so animating one axis leaves the other unscaled.
        if (!transform->scale)
            transform->scale = std::make_unique<CFloatPair>(CFloatPair{1.0f, 1.0f});
        (kind == AnimPropertyKind::ScaleX ? transform->scale->x : transform->scale->y) = value;
        break;
    case AnimPropertyKind::SkewX:
    case AnimPropertyKind::SkewY:
        if (!transform->skew)
            transform->skew = std::make_unique<CFloatPair>();
        (kind == AnimPropertyKind::SkewX ? transform->skew->x : transform->skew->y) = value;
        break;
    default: transform->rotate = value; break;
    }
}

void CAnimationRun::RepaintView()
{
    if (view_ && view_->GetWorkView())
        view_->GetWorkView()->Redraw();
}

void CAnimationRun::PostProgress(os::WPARAM wParam, os::LPARAM lParam)
{
    // The panel's window may be gone while the preview still runs.
    if (progressWnd_ && os::IsWindow(progressWnd_))
        os::PostMessage(progressWnd_, kProgressMessage, wParam, lParam);
}

// ---- Running ----

bool CAnimationRun::Start(bool prepare)
{
    if (prepare && !Prepare())
        return false;
    // Without preparing there must be a run to continue, one placed by Seek or halted at its range
    // end; after Finish there is none.
    if (idle_)
        return false;
    // Assigning to a std::thread that is still joinable would terminate the program.
    JoinWorker();
    stop_.Reset();
    thread_ = std::thread([this] { RunThreadProc(); });
    return true;
}

void CAnimationRun::RunThreadProc()
{
    const int period = FramePeriod(fps_);
    // The second condition gives the end values their frame. With a total of 100 and steps of 17,
    // time goes from 85 to 102, past the total, but the segment is still current and one more
    // frame is computed.
    while (total_ >= float(currentTime_) || segmentIndex_ >= 0) {
        const std::uint64_t frameStart = os::GetTickCount64();
        std::optional<RunFrame> frame = ComputeFrame();
        if (frame)
            Deliver(std::move(frame), std::nullopt);
        const std::uint64_t frameEnd = os::GetTickCount64();
        const FrameStep step = NextStep(period, int(frameEnd - frameStart));
        os::WaitOnClock(std::uint64_t(step.waitMs), stop_);
        currentTime_ += step.advanceMs;
        // The time spent blocked here falls outside the measured frame, so play time stands still
        // during a pause.
        if (paused_)
            WaitWhilePaused();
        if (stop_.IsSet())
            break;
        // Time and segment stay as they are, so a later start without preparing goes on from this
        // point.
        if (float(currentTime_) >= endTime_) {
            Deliver(std::nullopt, RunEndType::RangeEnd);
            return;
        }
    }
    Deliver(std::nullopt, RunEndType::Finished);
}

void CAnimationRun::WaitWhilePaused()
{
    os::NamedMutex pause(kPauseMutexName);
    // The pausing side holds the lock, so getting it means the pause is over. It serves only as a
    // gate and is given back at once.
    pause.lock();
    pause.unlock();
}

void CAnimationRun::Pause()
{
    if (idle_ || paused_)
        return;
    paused_ = true;
    pauseMutex_ = std::make_unique<os::NamedMutex>(kPauseMutexName);
    pauseMutex_->lock();
}

void CAnimationRun::Resume()
{
    if (!paused_)
        return;
    paused_ = false;
    if (pauseMutex_) {
        pauseMutex_->unlock();
        pauseMutex_.reset();
    }
}

void CAnimationRun::Stop()
{
    if (idle_)
        return;
    // The flag is set before resuming, so a paused worker sees it as soon as it wakes and computes
    // no further frame.
    stop_.Set();
    Resume();
    // A positioned run without a worker has nobody to deliver its end, so it finishes here.
    // Otherwise the end arrives through the inbox, and the run may still be active when this
    // returns.
    if (positioned_ && !thread_.joinable())
        Finish(true);
}

bool CAnimationRun::Seek(float fraction, bool apply)
{
    if (!Prepare())
        return false;
    currentTime_ = int(fraction * total_);
    const float t = CAnimationEasing::EasedTime(easing_, total_, currentTime_);
    segmentIndex_ = -1;
    // Searching from the back lets the later segment win at a joint: with segments 0 to 500 and
    // 500 to 1000, t = 500 picks the second.
    for (std::size_t i = segments_.size(); i-- > 0;) {
        if (segments_[i].startTime <= t) {
            segmentIndex_ = int(i);
            break;
        }
    }
    positioned_ = true;
    // A negative time lands here, since the first segment starts at 0. Preparing has already begun
    // the live edit, so it has to be undone.
    if (segmentIndex_ < 0) {
        Finish(false);
        return false;
    }
    if (apply)
        if (std::optional<RunFrame> frame = ComputeFrame())
            ApplyFrame(*frame);
    return true;
}

// ---- Handing over to the user-interface thread ----

void CAnimationRun::Deliver(std::optional<RunFrame> frame, std::optional<RunEndType> end)
{
    {
        std::lock_guard<std::mutex> lock(inbox_->mutex);
        inbox_->items.push_back({std::move(frame), end});
    }
    // A strong reference would keep the inbox alive after the runner, and the task would then call
    // a destroyed owner.
    std::weak_ptr<Inbox> weak = inbox_;
    os::WindowSystem::Instance().RunOnUiThread([weak] {
        if (std::shared_ptr<Inbox> inbox = weak.lock())
            inbox->owner->DrainInbox();
    });
}

void CAnimationRun::DrainInbox()
{
    for (;;) {
        Inbox::Item item;
        {
            // Locked just long enough to take one item, so the worker can go on delivering while a
            // frame is applied or the callback runs.
            std::lock_guard<std::mutex> lock(inbox_->mutex);
            if (inbox_->items.empty())
                return;
            item = std::move(inbox_->items.front());
            inbox_->items.pop_front();
        }
        // Frames still queued after the run has finished are dropped, or they would change the
        // restored element.
        if (item.frame && !idle_)
            ApplyFrame(*item.frame);
        if (!item.end)
            continue;
        // The end is the worker's last delivery, so this wait is short. It must precede Finish,
        // which resets state the worker reads.
        JoinWorker();
        // A Stop that came while the range end was on its way ends the run.
        if (*item.end == RunEndType::RangeEnd && !stop_.IsSet()) {
            positioned_ = true;
            if (endCallback_)
                endCallback_(RunEndType::RangeEnd);
        } else {
            Finish(true);
        }
    }
}

void CAnimationRun::JoinWorker()
{
    if (thread_.joinable())
        thread_.join();
}

// ---- Ending ----

void CAnimationRun::Finish(bool notify)
{
    RestoreElement();
    if (view_)
        view_->EndLiveEdit(element_);
    easing_.clear();
    pauseMutex_.reset();
    PostProgress(0, 0);
    currentTime_ = 0;
    // The range end lasts for one run and has to be set again before the next.
    rangeEnd_ = 1.0f;
    positioned_ = false;
    idle_ = true;
    stop_.Set();
    RepaintView();
    // Called last, when the runner is idle again, so the callback can start a new run.
    if (notify && endCallback_)
        endCallback_(RunEndType::Finished);
}

void CAnimationRun::RestoreElement()
{
    if (savedStyle_) {
        CStyleTable* style = element_->GetStyleTable(true);
        // The transform is the one part of an existing style table that the preview writes, so it
        // alone is put back.
        if (savedStyle_->transform) {
            style->transform = std::make_unique<CTransformStyle>();
            CopyTransformStyle(style->transform.get(), savedStyle_->transform.get());
        } else {
            style->transform.reset();
        }
    } else {
        element_->SetStyleTable(nullptr);
    }
    if (opacityTouched_) {
        CFontStyle* font = element_->GetFont();
        // The element had no font record before, so the one made for the opacity is removed.
        if (savedOpacity_ < 0)
            element_->SetFont(nullptr);
        else if (font)
            font->opacity = savedOpacity_;
    }
    // The cache still reflects the last frame shown, so it is dropped and then built again from
    // the restored style.
    element_->SetTransformCache(nullptr);
    element_->UpdateTransformCache();
    savedStyle_.reset();
    opacityTouched_ = false;
}
