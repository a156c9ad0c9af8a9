#pragma once
// The time line of the animation editor: a track from 0 % to 100 % of the
// animation's duration with a percent ruler, one marker per keyframe, the
// selected range and the preview's playhead, and the animation's play time,
// count, timing and event below it. The mouse selects, creates, moves and
// deletes keyframes and selects a range; every change of the keyframe list
// is reported through the keyframe callback.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/draw/CDrawBrush.h"
#include "canvas/draw/CDrawPen.h"
#include "canvas/draw/CDrawWnd.h"
#include "model/CFontStyle.h"
#include "uikit/docking/CUIMenuOwner.h"

struct CAnimationData;
struct KeyFrames;

class CAnimationTimePanel : public CDrawWnd, public CUIMenuOwner {
public:
    static constexpr os::UINT kDefaultId = 467895;
    // Keyframe callback codes.
    enum Code : int { kAboutToChange = -1, kSelected = 0, kCreated = 1, kDeleted = 2, kMoved = 3 };

    using KeyFrameCallback = std::function<void(KeyFrames* keyframe, int code)>;
    using ScrubCallback = std::function<void(float fraction)>;
    using RangeCallback = std::function<void(float start, float end)>;

    CAnimationTimePanel();
    ~CAnimationTimePanel() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void SetKeyFrameCallback(KeyFrameCallback callback) { keyframeCallback_ = std::move(callback); }
    void SetScrubCallback(ScrubCallback callback) { scrubCallback_ = std::move(callback); }
    void SetRangeCallback(RangeCallback callback) { rangeCallback_ = std::move(callback); }

    void ShowAnimationInfo(CAnimationData* animation, const std::wstring& eventName, bool selectFirst);
    void SelectKeyframe(KeyFrames* keyframe);
    void SetPlayheadToRangeEnd();

    // For the editor and the tests.
    const os::RECT& Track() const { return track_; }
    KeyFrames* SelectedKeyframe() const { return selected_; }
    bool PlayheadShown() const { return playheadShown_; }
    int PlayheadX() const { return playheadX_; }
    const std::vector<std::wstring>& Labels() const { return labels_; }
    // The percent labels the ruler draws, left to right.
    std::vector<std::wstring> RulerLabels() const;
    // The mouse x as a fraction of the track.
    float FractionAt(int x) const;

    void OnDraw() override;
    os::COLORREF GetBackColor() override;
    bool HasScrollBars() override { return false; }

protected:
    void OnSize(int width, int height) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnRButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnMouseLeave() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    bool IsMenuCommandEnabled(int command) const override;
    void OnMenuCommand(int command) override;

private:
    void MakeResources();
    void UpdateGeometry(int width, int height);
    bool InHitArea(os::POINT point) const;
    float KeyframeX(const KeyFrames& keyframe) const;
    static std::wstring PercentText(float fraction);
    void Report(KeyFrames* keyframe, int code);

    void DrawSelection();
    void DrawScale();
    void DrawHover();
    void DrawKeyframes();
    void DrawPlayhead();
    void DrawCentredText(CDrawBrush* brush, const std::wstring& text, float centreX, float top);

    void HitTestKeyframe();
    void RestoreCursor();
    void DragKeyframe();
    void DragSelectRange();
    void ClearSelectionRect();
    bool DeleteKeyframeIfOutside(KeyFrames* keyframe, bool onlyIfOutside);
    void DeleteSelectedKeyframe();
    void CreateFrameAtCursor();
    bool HasKeyframeText(const std::wstring& text) const;
    void PlaySelectedRange();
    void PositionAtCursor();

    os::RECT track_{};
    os::RECT hitArea_{};
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<CDrawPen> rulerPen_, hoverPen_, keyframePen_, selectedPen_, playheadPen_;
    std::unique_ptr<CDrawBrush> rulerText_, keyframeBrush_, selectedBrush_, rangeBrush_, hoverBack_, eventBrush_;
    int hoverMode_ = 0;
    CFontStyle font_;
    std::vector<std::wstring> labels_;
    bool pressed_ = false;
    bool draggingKeyframe_ = false;
    bool reportedDrag_ = false;
    os::RECT range_{};
    os::POINT pressPoint_{};
    bool selecting_ = false;
    bool layoutDirty_ = true;
    bool playheadShown_ = false;
    int playheadX_ = 0;
    std::wstring eventText_;
    bool inside_ = false;
    os::POINT mousePoint_{};
    bool menuOnKeyframe_ = false;
    CAnimationData* animation_ = nullptr;
    KeyFrames* selected_ = nullptr;
    KeyFrames* hovered_ = nullptr;
    KeyFrameCallback keyframeCallback_;
    ScrubCallback scrubCallback_;
    RangeCallback rangeCallback_;
};
