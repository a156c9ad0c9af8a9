/*
 * Joins the tool bar, time line, value grid and runner around one owned working copy, with the
 * element and page view only borrowed. User actions enter through RunButton, the menu overrides,
 * the shortcuts and the panes' callbacks. They share working_, runState_ and the history, and
 * SetElement supplies what they work on.
 */
#pragma once
// The animation editor: a tool bar, the time line and a grid of the
// selected keyframe's values, editing a working copy of one event's
// animation of one element. It previews on the canvas, keeps an undo
// history of its edits (Ctrl+Z, Ctrl+Y) and stores the animation into the
// element on Save: "onload" in the element's own slot, other events in its
// event map.
#include <memory>
#include <string>
#include <vector>

#include "canvas/animation/CAnimationRun.h"
#include "canvas/draw/CGridViewWnd.h"
#include "editors/animation/AnimationEditCommand.h"
#include "editors/animation/CAnimationTimePanel.h"
#include "uikit/controls/CUIButImage.h"
#include "uikit/docking/CUIMenuOwner.h"

class CElemeBaseAttrModel;
class CPageView;

class CAnimationContainer : public CUControls, public CUIMenuOwner {
public:
    static constexpr os::UINT kGridId = 56984;
    static constexpr os::UINT kToolbarId = 1570;
    static constexpr int kIconRow = 80;
    // The numbers are tool bar positions as well as item values, so they must stay in step with
    // the button table.
    enum Button : int {
        kNew = 0, kSave = 1, kDelete = 2, kRun = 3, kPause = 4, kStop = 5, kPreview = 6, kEvent = 7, kActivate = 8,
    };
    // Positioned means a place was chosen by scrubbing but nothing plays yet. Only idle allows
    // undo and redo.
    enum RunState : int { kRunning = 0, kPaused = 1, kPositioned = 2, kIdle = 3 };

    CAnimationContainer();
    ~CAnimationContainer() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void SetPageView(CPageView* view) { view_ = view; }
    void SetElement(CElemeBaseAttrModel* element);

    bool IsRunnerIdle() const { return runner_.IsIdle(); }
    bool IsModified() const { return modified_; }
    bool IsActivated() const { return activate_; }
    int GetRunState() const { return runState_; }
    const std::wstring& GetEventName() const { return eventName_; }
    // Null when the event has no animation. Loading, undo and redo can replace the object, so the
    // pointer should not be kept.
    CAnimationData* GetWorkingAnimation() const { return working_.get(); }
    KeyFrames* GetCurrentKeyFrame() const { return current_; }
    CAnimationTimePanel& TimePanel() { return timePanel_; }
    CGridViewWnd& Grid() { return grid_; }
    CUIButImage& Toolbar() { return toolbar_; }
    // As a click on the tool bar's button.
    void RunButton(int button);
    void Undo();
    void Redo();
    CPageView* GetPageView() const;

    bool PreTranslateMessage(os::MSG* msg) override;

protected:
    void OnSize(int width, int height) override;
    void OnPaint() override;
    void OnKeyDown(int vk, os::KeyFlags flags) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    // The value grid's add/edit/delete menu.
    bool IsMenuCommandEnabled(int command) const override;
    void OnMenuCommand(int command) override;
    void OnMenuClosed() override;

private:
    void CreateToolbar();
    void StyleGrid();
    void Layout();
    void LoadAnimation(const CAnimationData* animation);
    void UpdateTitle();
    void UpdateNewIcons();
    void UpdateActivateIcons();
    void UpdateToolbar();
    void SetEditEnabled(bool enabled);
    void SetModified(bool modified);
    void SetButton(int button, bool enabled);
    void SetPanesEnabled(bool enabled);
    bool HandleShortcut(int vk);

    void OnNewAnimation();
    void OnSave();
    void OnDelete();
    void OnRun();
    void OnPause();
    void OnStop();
    void OnPreview();
    void OnSelectEvent();
    void OnActivate();
    void PrepareRunner();
    void ReselectElement();

    void OnKeyFrameEvent(KeyFrames* keyframe, int code);
    void OnScrub(float fraction);
    void OnPlayRange(float start, float end);
    void OnRunEnd(RunEndType end);
    void FillValueGrid();
    void OnGridContextMenu(int index, CGridViewWnd::TR* row, os::POINT screen);
    void OnAddValue();
    void OnEditValue();
    void OnDeleteValue();
    void SortKeyFrames();

    void RecordKeyFrameEdit(KeyFrames& keyframe, int code);
    void PushCommand(std::unique_ptr<AnimationEditCommand> command);
    void RefreshAfterApply(const AnimationEditCommand& command);
    void ClearHistory();

    CAnimationTimePanel timePanel_;
    CGridViewWnd grid_;
    // The event whose animation is being edited; OnSelectEvent changes it.
    std::wstring eventName_ = L"onload";
    int width_ = 0;
    int height_ = 0;
    CUIButImage toolbar_;
    // Borrowed from the caller of SetElement, so it must stay alive while it is set here. Null
    // turns most commands into no-ops.
    CElemeBaseAttrModel* element_ = nullptr;
    std::unique_ptr<CAnimationData> working_;
    // The row the last context menu was opened on, or null; valid only until the grid is refilled.
    CGridViewWnd::TR* gridRow_ = nullptr;
    // Points into the keyframes of working_, so it must be cleared before they are replaced.
    KeyFrames* current_ = nullptr;
    // Null means the canvas's current view is used.
    CPageView* view_ = nullptr;
    // Declared after the working copy and the time line it uses, so it is destroyed before them.
    CAnimationRun runner_;
    int runState_ = kIdle;
    std::vector<std::unique_ptr<AnimationEditCommand>> history_;
    // The last step in effect: steps up to it can be undone, later ones redone, and -1 means all
    // are undone.
    int historyIndex_ = 0;
    // Unsaved changes exist; drives the Save button and the question asked before switching
    // events.
    bool modified_ = false;
    // While set, ReselectElement leaves the canvas selection empty.
    bool activate_ = false;
};
