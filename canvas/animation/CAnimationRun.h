#pragma once
// Previews an animation on the design canvas: the keyframes become timed
// segments, a worker thread computes each frame's values at the set frame
// rate and hands them to the user-interface thread, which writes them into
// the element's live style records, repaints and reports the progress to
// the time panel (message 2902, the fraction by value). Afterwards the
// element's style is restored exactly. It can also show one moment without
// running (Seek) and run only up to a chosen point (a range run).
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "canvas/animation/RunEndType.h"
#include "canvas/animation/RunFrame.h"
#include "canvas/animation/RunSegment.h"
#include "platform/os/ClockWait.h"
#include "platform/os/NamedMutex.h"
#include "platform/os/WinTypes.h"

class CElemeBaseAttrModel;
class CPageView;
struct CAnimationData;
struct CStyleTable;
struct CTransformStyle;

class CAnimationRun {
public:
    // The progress message to the time panel: wParam 1 with the fraction's
    // bits in lParam (ProgressOf), wParam 0 when the run has ended.
    static constexpr os::UINT kProgressMessage = 2902;
    static constexpr int kDefaultFps = 60;
    // A frame that took the whole period still waits this long.
    static constexpr int kOverrunWaitMs = 5;

    struct FrameStep {
        int waitMs;
        int advanceMs;
    };

    CAnimationRun();
    ~CAnimationRun();
    CAnimationRun(const CAnimationRun&) = delete;
    CAnimationRun& operator=(const CAnimationRun&) = delete;

    void Init(CPageView* view, CElemeBaseAttrModel* element, CAnimationData* animation, os::HWND progressWnd);
    void SetFps(int fps) { fps_ = fps; }
    void SetCurrentTime(int ms) { currentTime_ = ms; }
    void SetRangeEnd(float fraction) { rangeEnd_ = fraction; }
    void SetEndCallback(std::function<void(RunEndType)> callback) { endCallback_ = std::move(callback); }

    // With prepare, builds the segments first (false when there is nothing
    // to play); then runs the worker from the current time.
    bool Start(bool prepare);
    // Shows the moment at fraction of the duration (with apply) and stays
    // positioned there; a Start without preparing continues from it.
    bool Seek(float fraction, bool apply);
    void Pause();
    void Resume();
    void Stop();
    bool IsIdle() const { return idle_; }
    bool IsPositioned() const { return positioned_; }
    int GetCurrentTime() const { return currentTime_; }

    // Frames per second below 1 count as 1.
    static int FramePeriod(int fps);
    // After a frame that took spentMs: how long to wait and how far the
    // play time moves on.
    static FrameStep NextStep(int periodMs, int spentMs);
    static std::uint32_t ProgressBits(float fraction);
    static float ProgressOf(os::LPARAM lParam);

    // The values of the frame at the current time, advancing past a
    // segment that has ended; empty without a current segment. Public for
    // the benchmark and the tests; the worker calls it.
    std::optional<RunFrame> ComputeFrame();
    const std::vector<float>& EasingTable() const { return easing_; }
    const std::vector<RunSegment>& Segments() const { return segments_; }
    bool Prepare();

private:
    struct Inbox;

    void SnapshotElement();
    void BuildSegments();
    float GetCurrentValue(std::int32_t kind);
    void ApplyFrame(const RunFrame& frame);
    void ApplyTrack(std::int32_t kind, float value);
    CTransformStyle* GetTransform();
    void RepaintView();
    void RunThreadProc();
    void WaitWhilePaused();
    void Deliver(std::optional<RunFrame> frame, std::optional<RunEndType> end);
    void DrainInbox();
    void JoinWorker();
    void Finish(bool notify);
    void RestoreElement();
    void PostProgress(os::WPARAM wParam, os::LPARAM lParam);

    std::function<void(RunEndType)> endCallback_;
    CElemeBaseAttrModel* element_ = nullptr;
    CAnimationData* animation_ = nullptr;
    CPageView* view_ = nullptr;
    int fps_ = kDefaultFps;
    bool idle_ = true;
    std::atomic<bool> paused_{false};
    // The worker's waits end as soon as it is set.
    os::ClockCancel stop_{true};
    bool positioned_ = false;
    float total_ = 0.0f;
    std::atomic<int> currentTime_{0};
    std::thread thread_;
    os::HWND progressWnd_ = nullptr;
    int savedOpacity_ = -1;
    std::unique_ptr<CStyleTable> savedStyle_;
    bool opacityTouched_ = false;
    float rangeEnd_ = 1.0f;
    float endTime_ = 0.0f;
    int segmentIndex_ = -1;  // -1: past the last segment
    std::vector<RunSegment> segments_;
    std::unique_ptr<os::NamedMutex> pauseMutex_;
    std::vector<float> easing_;
    std::set<std::int32_t> kinds_;
    // Frames and the end travel from the worker to the user-interface
    // thread here; the tasks that drain it hold it weakly, so none outlives
    // the runner.
    std::shared_ptr<Inbox> inbox_;
};
