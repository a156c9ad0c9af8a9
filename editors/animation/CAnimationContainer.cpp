/*
 * Edits one event's animation on a private copy and writes it to the element on save.
 * LoadAnimation makes the copy, the dialogs and the time line change it, and edits are pushed as
 * undo steps and mark the editor modified. The time line reports through OnKeyFrameEvent, which
 * also fills the value grid. Playing goes through PrepareRunner and the runner, while runState_
 * and the button states track it until OnRunEnd returns to idle. current_ points into the copy, so
 * it is cleared whenever the copy is replaced.
 */
#include "editors/animation/CAnimationContainer.h"

#include <algorithm>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "editors/EditorMenuServices.h"
#include "editors/animation/CNDialogAnKeyFrameValues.h"
#include "editors/animation/CNDialogAnimationAdd.h"
#include "editors/dynamic/CNDialogSelectEventName.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WindowApi.h"
#include "store/CConfigStore.h"
#include "store/CStoreServices.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"

namespace {

const wchar_t kClassName[] = L"CAnimationContainer";
const wchar_t kOnload[] = L"onload";
const wchar_t kSaved[] = L"保存动画成功！";
const wchar_t kAskDelete[] = L"确定要删除动画？";
const wchar_t kAskDeleteValue[] = L"确定要删除动画帧值？";
const wchar_t kAskDiscard[] = L"当前动画尚未保存！确定要丢弃？";

constexpr int kMinWidth = 620;
constexpr int kMinHeight = 200;
constexpr int kPanelTop = 35;
constexpr int kPanelLeft = 5;
// The space taken from the width is the 5-pixel left margin, a 5-pixel gap, the 250-pixel grid and
// a 5-pixel right margin, 265 in all.
constexpr int kGridSpace = 265;
constexpr int kGridOffset = 255;
constexpr int kGridWidth = 250;
constexpr int kLineY = 34;
constexpr os::COLORREF kLineColour = os::RGB(21, 74, 147);
constexpr os::RECT kToolbarRect{5, 5, 205, 30};
constexpr int kToolbarRim = 1;
constexpr int kIdColumns = 10;
constexpr int kKeyZ = 'Z';
constexpr int kKeyY = 'Y';

struct ToolButton {
    const wchar_t* text;
    int normal, hover, disabled;
};

// The order must follow the Button enum: CreateToolbar numbers the items by position, and the icon
// updates index this table by kNew and kActivate.
constexpr ToolButton kButtons[] = {
    {L"新建", 0, 15, 11}, {L"保存", 4, 16, 12}, {L"删除", 2, 17, 13}, {L"执行", 5, 19, 6},   {L"暂停", 7, 20, 8},
    {L"停止", 9, 21, 10}, {L"预览", 22, 23, 24}, {L"事件", 25, 26, 27}, {L"激活", 28, 29, 30},
};
// Alternate icons for the first button while a working copy exists. Only the three icons are taken
// from it; the item keeps its text.
constexpr ToolButton kEditButton{L"新建", 3, 18, 14};
constexpr ToolButton kActiveButton{L"激活", 31, 32, 33};

// Ignores surrounding blanks and letter case, so " OnLoad " counts as onload.
bool IsOnload(const std::wstring& name)
{
    return LowerCaseAZ(TrimText(name)) == kOnload;
}

bool Yes(const wchar_t* question)
{
    return AppServices().ShowAlert(question, os::kPromptOkCancel) == os::PromptAnswer::Ok;
}

// The vertical padding is used for both top and bottom; left and right are fixed at 5.
GridCellStyle CellStyle(const wchar_t* face, int size, int weight, os::COLORREF text, float vertical)
{
    GridCellStyle style;
    style.font.family = face;
    style.font.size = size;
    style.font.weight = weight;
    style.textColor = text;
    style.paddingLeft = 5;
    style.paddingTop = vertical;
    style.paddingRight = 5;
    style.paddingBottom = vertical;
    style.lineColor = os::RGB(221, 221, 221);
    return style;
}

}

CAnimationContainer::CAnimationContainer() = default;

CAnimationContainer::~CAnimationContainer()
{
    ClearHistory();
}

bool CAnimationContainer::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    if (!CUControls::Create(parent, rect, id, kClassName))
        return false;
    // The time line's callbacks are set before its window is created, so no report from it can go
    // unheard.
    timePanel_.SetKeyFrameCallback([this](KeyFrames* keyframe, int code) { OnKeyFrameEvent(keyframe, code); });
    timePanel_.SetScrubCallback([this](float fraction) { OnScrub(fraction); });
    timePanel_.SetRangeCallback([this](float start, float end) { OnPlayRange(start, end); });
    // The one-pixel rectangles are placeholders; Layout below gives both panes their real places
    // once the client size is known.
    timePanel_.Create(this, os::RECT{0, 0, 1, 1}, CAnimationTimePanel::kDefaultId);
    grid_.Create(this, os::RECT{0, 0, 1, 1}, kGridId);
    grid_.SetContextMenuCallback(
        [this](int index, CGridViewWnd::TR* row, os::POINT screen) { OnGridContextMenu(index, row, screen); });
    StyleGrid();
    runner_.SetEndCallback([this](RunEndType end) { OnRunEnd(end); });
    CreateToolbar();
    os::RECT client{};
    os::GetClientRect(m_hWnd, &client);
    width_ = client.right;
    height_ = client.bottom;
    Layout();
    UpdateTitle();
    UpdateToolbar();
    return true;
}

void CAnimationContainer::StyleGrid()
{
    grid_.SetHeaderStyle(CellStyle(L"宋体", 13, FontWeight::Bold, os::RGB(21, 74, 147), 10));
    grid_.SetRowStyle(CellStyle(L"微软雅黑", 12, FontWeight::Unset, os::RGB(51, 51, 51), 8));
    grid_.SetStripeColor(os::RGB(249, 249, 249));
    grid_.SetHoverColor(os::RGB(242, 222, 222));
    grid_.AddColumn(L"帧对象", 120);
    grid_.AddColumn(L"值", 130);
    grid_.Relayout();
}

void CAnimationContainer::CreateToolbar()
{
    toolbar_.SetHorizontal(true);
    toolbar_.SetBackColors(os::RGB(255, 255, 255), os::RGB(255, 255, 255));
    // Nine 20-pixel faces fit the bar's 200 x 25 pixels with a 1-pixel rim.
    toolbar_.SetPadding(kToolbarRim, kToolbarRim, kToolbarRim, kToolbarRim);
    toolbar_.Create(this, kToolbarRect, kToolbarId);
    toolbar_.SetSheetIcon20(kIconRow);
    int index = 0;
    for (const ToolButton& button : kButtons) {
        ButtonItem item;
        item.text = button.text;
        item.normalIcon = button.normal;
        item.hoverIcon = button.hover;
        item.disabledIcon = button.disabled;
        // The value is what OnUserMessage passes to RunButton, so it has to equal the Button
        // number.
        item.value = index++;
        toolbar_.AddItemRecord(item);
    }
}

void CAnimationContainer::Layout()
{
    // Below the minimum size the panes stop shrinking and are cut off by the window. At a width of
    // 800 the time line spans 5 to 540 and the grid 545 to 795.
    const int width = std::max(width_, kMinWidth);
    const int height = std::max(height_, kMinHeight);
    // A size change can come before the panes have windows, hence the handle checks.
    if (timePanel_.m_hWnd)
        timePanel_.MoveWindow(os::RECT{kPanelLeft, kPanelTop, kPanelLeft + width - kGridSpace, height}, true);
    if (grid_.m_hWnd)
        grid_.MoveWindow(os::RECT{width - kGridOffset, kPanelTop, width - kGridOffset + kGridWidth, height}, true);
}

void CAnimationContainer::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    width_ = width;
    height_ = height;
    Layout();
}

void CAnimationContainer::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* dc = os::BeginPaint(m_hWnd, &ps)) {
        cairo_set_source_rgb(dc, 1.0, 1.0, 1.0);
        cairo_paint(dc);
        // The colour value holds red in its lowest byte, then green, then blue.
        cairo_set_source_rgb(dc, (kLineColour & 0xFF) / 255.0, ((kLineColour >> 8) & 0xFF) / 255.0,
                             ((kLineColour >> 16) & 0xFF) / 255.0);
        cairo_set_line_width(dc, 1.0);
        // The half pixel centres the one-pixel line on a pixel row, which keeps it sharp. Row 34
        // lies just above the panes, which start at 35.
        cairo_move_to(dc, 0, kLineY + 0.5);
        cairo_line_to(dc, width_, kLineY + 0.5);
        cairo_stroke(dc);
    }
    os::EndPaint(m_hWnd, &ps);
}

CPageView* CAnimationContainer::GetPageView() const
{
    // A view set through SetPageView wins; without one the editor follows the canvas's current
    // view.
    return view_ ? view_ : CanvasServices().GetCurrentView();
}

// ---- Loading and the tool bar ----

void CAnimationContainer::SetElement(CElemeBaseAttrModel* element)
{
    element_ = element;
    LoadAnimation(element_ ? element_->animation.get() : nullptr);
    UpdateToolbar();
}

void CAnimationContainer::LoadAnimation(const CAnimationData* animation)
{
    // The selected keyframe belongs to the old copy, so it is dropped before that copy is
    // destroyed.
    current_ = nullptr;
    // The copy keeps edits away from the element until OnSave. Without an animation there is no
    // working copy at all, which other methods test as "nothing to edit".
    working_ = animation ? std::make_unique<CAnimationData>(*animation) : nullptr;
    UpdateNewIcons();
    UpdateTitle();
    grid_.DeleteAllRows();
    timePanel_.ShowAnimationInfo(working_.get(), eventName_, true);
    Invalidate();
}

void CAnimationContainer::UpdateTitle()
{
    SetWindowText(L"动画 - [事件源：" + eventName_ + L"]");
}

// The first button creates or edits depending on whether a working copy exists, so this must run
// after working_ appears or disappears.
void CAnimationContainer::UpdateNewIcons()
{
    const ToolButton& face = working_ ? kEditButton : kButtons[kNew];
    if (ButtonItem* item = toolbar_.GetItem(kNew)) {
        item->normalIcon = face.normal;
        item->hoverIcon = face.hover;
        item->disabledIcon = face.disabled;
    }
    toolbar_.Invalidate();
}

void CAnimationContainer::UpdateActivateIcons()
{
    const ToolButton& face = activate_ ? kActiveButton : kButtons[kActivate];
    if (ButtonItem* item = toolbar_.GetItem(kActivate)) {
        item->normalIcon = face.normal;
        item->hoverIcon = face.hover;
        item->disabledIcon = face.disabled;
    }
    toolbar_.Invalidate();
}

void CAnimationContainer::SetButton(int button, bool enabled)
{
    toolbar_.SetItemEnabled(button, enabled);
}

// Derives the buttons from the current state: without a working copy Run, Save, Delete and Preview
// are off; with one, Run also needs a keyframe and a runner that is not running, and Save needs
// unsaved changes.
void CAnimationContainer::UpdateToolbar()
{
    const bool has = working_ != nullptr;
    for (int button : {kRun, kSave, kDelete, kPreview})
        SetButton(button, has);
    if (has) {
        SetButton(kRun, !working_->keyframes.empty() && runState_ != kRunning);
        SetButton(kSave, modified_);
    }
    SetButton(kPause, runState_ == kRunning);
    SetButton(kStop, runState_ != kIdle);
}

// Turns the editing buttons off for a run and on again after it. Run is touched only when
// enabling, so callers that disable editing set Run, Pause and Stop themselves.
void CAnimationContainer::SetEditEnabled(bool enabled)
{
    UpdateNewIcons();
    UpdateActivateIcons();
    for (int button : {kNew, kDelete, kSave, kPreview, kEvent, kActivate})
        SetButton(button, enabled);
    // The loop has just enabled Save regardless of changes, so it is narrowed again here.
    if (enabled && working_) {
        SetButton(kRun, !working_->keyframes.empty());
        SetButton(kSave, modified_);
    }
}

void CAnimationContainer::SetModified(bool modified)
{
    // Once modified, further edits leave the Save button as it is; passing false always goes
    // through.
    if (modified && modified_)
        return;
    modified_ = modified;
    SetButton(kSave, modified && working_);
}

void CAnimationContainer::SetPanesEnabled(bool enabled)
{
    timePanel_.EnableWindow(enabled);
    grid_.EnableWindow(enabled);
}

os::LRESULT CAnimationContainer::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Menu messages go to the menu owner base, which asks the IsMenuCommandEnabled, OnMenuCommand
    // and OnMenuClosed overrides below.
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    if (message == ToolkitMsg::ImageButtonClicked) {
        // A click on a disabled item is swallowed: nothing runs, but the message still counts as
        // handled.
        if (ButtonItem* item = toolbar_.GetSelectedItem())
            if (item->enabled)
                RunButton(item->value);
        return 1;
    }
    return CUControls::OnUserMessage(message, wParam, lParam);
}

void CAnimationContainer::RunButton(int button)
{
    switch (button) {
    case kNew: OnNewAnimation(); break;
    case kSave: OnSave(); break;
    case kDelete: OnDelete(); break;
    case kRun: OnRun(); break;
    case kPause: OnPause(); break;
    case kStop: OnStop(); break;
    case kPreview: OnPreview(); break;
    case kEvent: OnSelectEvent(); break;
    case kActivate: OnActivate(); break;
    default: break;
    }
}

// ---- Tool bar commands ----

void CAnimationContainer::OnNewAnimation()
{
    if (!element_)
        return;
    // Builds the suffix handed to the dialog from the first 10 characters of the id, plus the
    // event in capitals unless it is onload. Id "a1b2c3d4e5f6" with event "click" gives
    // "a1b2c3d4e5_CLICK".
    std::wstring suffix = element_->GetId().substr(0, kIdColumns);
    if (!IsOnload(eventName_)) {
        std::wstring upper = TrimText(eventName_);
        std::transform(upper.begin(), upper.end(), upper.begin(), [](wchar_t c) { return std::towupper(c); });
        suffix += L"_" + upper;
    }
    CNDialogAnimationAdd dialog(working_.get(), suffix);
    if (dialog.RunModal(true) != os::IDOK)
        return;
    SetModified(true);
    auto command = std::make_unique<AnimationEditCommand>(AnimationEditCommand::kSwapAnimation);
    // The snapshot is taken before any value changes. For a new animation it is empty, so undo
    // goes back to having none.
    command->SetSnapshot(working_.get());
    PushCommand(std::move(command));
    if (!working_) {
        working_ = std::make_unique<CAnimationData>();
        UpdateNewIcons();
    }
    const CAnimationData& values = dialog.GetResult();
    // The settings are copied one by one rather than assigning the whole result, so the working
    // copy keeps its keyframes.
    working_->name = values.name;
    working_->duration = values.duration;
    working_->timing = values.timing;
    working_->delay = values.delay;
    working_->iterationCount = values.iterationCount;
    working_->direction = values.direction;
    working_->playState = values.playState;
    working_->fillMode = values.fillMode;
    UpdateToolbar();
    UpdateTitle();
    timePanel_.ShowAnimationInfo(working_.get(), eventName_, false);
}

// Puts the keyframes in ascending position order, needed before saving and playing because edits
// can leave them in any order. Equal positions keep their relative order.
void CAnimationContainer::SortKeyFrames()
{
    if (working_)
        working_->keyframes.sort([](const KeyFrames& a, const KeyFrames& b) { return a.position < b.position; });
}

void CAnimationContainer::OnSave()
{
    if (!element_ || !modified_)
        return;
    SortKeyFrames();
    // A missing working copy means the animation was deleted, so saving removes the event's entry
    // instead of storing one.
    const int stored = working_ ? element_->triggers.SetAnimation(eventName_, working_.get(), true)
                                : element_->triggers.RemoveAnimation(eventName_);
    // A result of 0 sends the change to the element's own animation slot, which gets a separate
    // copy so that later edits here do not reach it.
    if (stored == 0) {
        element_->animation = working_ ? std::make_unique<CAnimationData>(*working_) : nullptr;
        std::wstring id = element_->GetId();
        AppServices().Notify<kNotifyElementRenamed>(id);
    }
    SetModified(false);
    if (CPageView* view = GetPageView())
        view->SetModified(true);
    AppServices().ShowAlert(kSaved, os::kPromptOk);
}

void CAnimationContainer::OnDelete()
{
    if (!working_ || !element_ || !Yes(kAskDelete))
        return;
    auto command = std::make_unique<AnimationEditCommand>(AnimationEditCommand::kSwapAnimation);
    // The snapshot must be taken before LoadAnimation drops the working copy, or undo would have
    // nothing to bring back.
    command->SetSnapshot(working_.get());
    PushCommand(std::move(command));
    LoadAnimation(nullptr);
    SetModified(true);
    UpdateToolbar();
    // SetModified and UpdateToolbar both turn Save off when there is no working copy, yet the
    // deletion itself still has to be saved, so Save is enabled last.
    SetButton(kSave, true);
}

// Gives the runner the current view, element and working copy before each start or seek. The frame
// rate is read each time, so a changed setting applies from the next preparation.
void CAnimationContainer::PrepareRunner()
{
    runner_.SetFps(StoreServices().GetConfig().animationFrameRate);
    runner_.Init(GetPageView(), element_, working_.get(), timePanel_.m_hWnd);
}

void CAnimationContainer::OnRun()
{
    if (!working_ || runState_ == kRunning)
        return;
    SetEditEnabled(false);
    // A paused run goes on where it stopped; preparing the runner again would hand it its data
    // anew.
    if (runState_ == kPaused) {
        runner_.Resume();
        runState_ = kRunning;
        SetButton(kRun, false);
        SetButton(kPause, true);
        return;
    }
    // After a scrub the run continues from the chosen place: OnScrub has already sorted the
    // keyframes, and the time is not reset to 0.
    const bool positioned = runState_ == kPositioned;
    if (!positioned)
        SortKeyFrames();
    PrepareRunner();
    if (!positioned)
        runner_.SetCurrentTime(0);
    // If the runner does not start, editing is turned back on and runState_ keeps its value.
    if (!runner_.Start(!positioned)) {
        SetEditEnabled(true);
        return;
    }
    runState_ = kRunning;
    SetButton(kRun, false);
    SetButton(kPause, true);
    SetButton(kStop, true);
    SetPanesEnabled(false);
}

void CAnimationContainer::OnPause()
{
    if (runState_ == kIdle)
        return;
    runner_.Pause();
    runState_ = kPaused;
    SetButton(kRun, true);
    SetButton(kPause, false);
}

// Only asks the runner to stop. runState_ and the other buttons change in OnRunEnd, when the
// runner reports its end.
void CAnimationContainer::OnStop()
{
    if (runState_ == kIdle)
        return;
    runner_.Stop();
    SetButton(kStop, false);
}

void CAnimationContainer::OnPreview()
{
    if (CPageView* view = GetPageView())
        CanvasServices().OpenPageInBrowser(view);
}

void CAnimationContainer::OnSelectEvent()
{
    if (!element_)
        return;
    // The set gives the dialog sorted names without duplicates.
    std::set<std::wstring> names;
    element_->triggers.ListEvents(names, true);
    CNDialogSelectEventName dialog(std::vector<std::wstring>(names.begin(), names.end()));
    dialog.SetExcluded(eventName_);
    if (dialog.RunModal(true) != os::IDOK)
        return;
    const std::wstring chosen = TrimText(dialog.GetName());
    // An empty name or the event already open, compared without blanks and letter case, changes
    // nothing.
    if (chosen.empty() || LowerCaseAZ(chosen) == LowerCaseAZ(TrimText(eventName_)))
        return;
    // This question comes before any state is touched, so refusing leaves the current animation
    // and its history as they were.
    if (modified_ && !Yes(kAskDiscard))
        return;
    SetModified(false);
    // The recorded steps belong to the previous event's animation and must not be applied to the
    // next one.
    ClearHistory();
    eventName_ = chosen;
    LoadAnimation(element_->triggers.GetAnimation(eventName_, element_->animation.get()));
    UpdateToolbar();
    SetButton(kSave, false);
}

void CAnimationContainer::ReselectElement()
{
    CPageView* view = GetPageView();
    if (!view)
        return;
    view->GetSelection().Clear(false);
    // The element is selected again only while activate_ is off; otherwise the selection stays
    // empty.
    if (!activate_ && element_)
        view->GetSelection().Add(element_, false);
    view->SetModified(false);
}

void CAnimationContainer::OnActivate()
{
    if (!element_)
        return;
    activate_ = !activate_;
    // Runs after the flip, because ReselectElement reads the new value of activate_.
    ReselectElement();
    UpdateActivateIcons();
}

// ---- Time line and runner ----

void CAnimationContainer::OnKeyFrameEvent(KeyFrames* keyframe, int code)
{
    // Arrives before the keyframe changes, so the step stores the old values. Selection and grid
    // stay untouched.
    if (code == CAnimationTimePanel::kAboutToChange) {
        if (keyframe)
            RecordKeyFrameEdit(*keyframe, code);
        return;
    }
    current_ = keyframe;
    // Undo steps find their keyframe by id, so the live keyframe gets one before it is copied
    // anywhere.
    if (current_ && current_->id.empty())
        current_->id = NewGuidId();
    FillValueGrid();
    if (code == CAnimationTimePanel::kSelected)
        return;
    SetModified(true);
    // A new keyframe is recorded after it exists, as a step whose undo removes it.
    if (code == CAnimationTimePanel::kCreated && keyframe)
        RecordKeyFrameEdit(*keyframe, code);
    SetButton(kRun, working_ && !working_->keyframes.empty());
}

// Shows the frame at the given fraction and leaves the editor positioned: Run continues from
// there, Stop ends it, and the panes are locked meanwhile.
void CAnimationContainer::OnScrub(float fraction)
{
    runState_ = kPositioned;
    SetEditEnabled(false);
    SetButton(kRun, true);
    SetButton(kStop, true);
    SetButton(kPause, false);
    SetPanesEnabled(false);
    SortKeyFrames();
    PrepareRunner();
    runner_.Seek(fraction, true);
}

void CAnimationContainer::OnPlayRange(float start, float end)
{
    runState_ = kRunning;
    SetEditEnabled(false);
    SetButton(kRun, false);
    SetButton(kPause, true);
    SetButton(kStop, true);
    SetPanesEnabled(false);
    SortKeyFrames();
    PrepareRunner();
    // The end is capped at the full length, so 1.2 plays to 1.0. It is set before seeking and
    // starting so that the run already knows its limit.
    runner_.SetRangeEnd(std::min(end, 1.0f));
    runner_.Seek(start, true);
    runner_.Start(false);
}

void CAnimationContainer::OnRunEnd(RunEndType end)
{
    // Reaching the end of a range does not return to idle: runState_ stays as it is and the panes
    // stay locked until another end is reported, for example after Stop.
    if (end == RunEndType::RangeEnd) {
        SetButton(kPause, false);
        timePanel_.SetPlayheadToRangeEnd();
        Invalidate();
        return;
    }
    // The state goes idle first; from here Undo and Redo work again.
    runState_ = kIdle;
    SetEditEnabled(true);
    SetButton(kRun, working_ && !working_->keyframes.empty());
    SetButton(kPause, false);
    SetButton(kStop, false);
    SetPanesEnabled(true);
    ReselectElement();
}

// ---- Value grid ----

void CAnimationContainer::FillValueGrid()
{
    grid_.DeleteAllRows();
    // Deleting the rows would leave this pointer dangling, so it is cleared with them.
    gridRow_ = nullptr;
    if (current_) {
        for (KeyFrameProperty& property : current_->properties) {
            CGridViewWnd::TR row;
            // Rows point straight at the properties, so the grid has to be refilled after any
            // change that adds, removes or moves them.
            row.data = &property;
            grid_.AddCell(&row, property.name);
            grid_.AddCell(&row, property.valueText);
            grid_.AddRow(row, false);
        }
    }
    grid_.RelayoutAndRedraw();
}

void CAnimationContainer::OnGridContextMenu(int index, CGridViewWnd::TR* row, os::POINT screen)
{
    // The row is remembered for the command that follows. Highlighting is off until OnMenuClosed,
    // so that the row does not change under the open menu.
    gridRow_ = row;
    grid_.SetHotTrack(false);
    editormenu::ShowAddEditDeleteMenu(this, screen);
}

// Without a current keyframe no command is offered, and OnAddValue, OnEditValue and OnDeleteValue
// rely on this when they use current_. Edit and delete also need a row under the menu.
bool CAnimationContainer::IsMenuCommandEnabled(int command) const
{
    if (!current_)
        return false;
    switch (command) {
    case kCmdListAdd: return true;
    case kCmdListEdit:
    case kCmdListDelete: return gridRow_ != nullptr;
    default: return false;
    }
}

void CAnimationContainer::OnMenuCommand(int command)
{
    switch (command) {
    case kCmdListAdd: OnAddValue(); break;
    case kCmdListEdit: OnEditValue(); break;
    case kCmdListDelete: OnDeleteValue(); break;
    default: break;
    }
}

void CAnimationContainer::OnMenuClosed()
{
    grid_.SetHotTrack(true);
}

void CAnimationContainer::OnAddValue()
{
    // The dialog is given the live keyframe, so the old values are copied first for the undo step.
    KeyFrames before = *current_;
    CNDialogAnKeyFrameValues dialog(current_);
    dialog.RunModal(true);
    // The dialog's own change flag decides here, not the button that closed it, unlike in
    // OnEditValue.
    if (!dialog.IsChanged())
        return;
    SetModified(true);
    FillValueGrid();
    RecordKeyFrameEdit(before, CAnimationTimePanel::kAboutToChange);
}

void CAnimationContainer::OnEditValue()
{
    if (!gridRow_ || !gridRow_->data)
        return;
    KeyFrames before = *current_;
    CNDialogAnKeyFrameValues dialog(current_);
    dialog.SetEditProperty(static_cast<KeyFrameProperty*>(gridRow_->data));
    if (dialog.RunModal(true) != os::IDOK)
        return;
    // The grid is refilled even though only one value was edited, because its cells hold copies of
    // the text.
    FillValueGrid();
    SetModified(true);
    RecordKeyFrameEdit(before, CAnimationTimePanel::kAboutToChange);
}

void CAnimationContainer::OnDeleteValue()
{
    if (!gridRow_ || !gridRow_->data || !Yes(kAskDeleteValue))
        return;
    KeyFrames before = *current_;
    const auto* property = static_cast<const KeyFrameProperty*>(gridRow_->data);
    // Compares addresses, not names, so exactly the chosen entry goes even if another has the same
    // name. The pointer is of no use afterwards, and FillValueGrid replaces the rows that held it.
    std::erase_if(current_->properties, [property](const KeyFrameProperty& p) { return &p == property; });
    FillValueGrid();
    SetModified(true);
    RecordKeyFrameEdit(before, CAnimationTimePanel::kAboutToChange);
}

// ---- Undo and redo ----

void CAnimationContainer::RecordKeyFrameEdit(KeyFrames& keyframe, int code)
{
    std::int32_t commandCode = 0;
    if (code == CAnimationTimePanel::kAboutToChange)
        commandCode = AnimationEditCommand::kSwapKeyframe;
    else if (code == CAnimationTimePanel::kCreated)
        commandCode = AnimationEditCommand::kKeyframePresent;
    else
        return;
    auto command = std::make_unique<AnimationEditCommand>(commandCode);
    command->SetKeyFrame(keyframe);
    PushCommand(std::move(command));
}

// A new edit discards the steps that could still be redone. With four steps and index 1, steps 2
// and 3 are erased, the new one becomes step 2 and the index moves to 2.
void CAnimationContainer::PushCommand(std::unique_ptr<AnimationEditCommand> command)
{
    // A negative index means every step has been undone, so all of them are redo steps.
    if (historyIndex_ < 0)
        history_.clear();
    else if (std::size_t(historyIndex_) + 1 < history_.size())
        history_.erase(history_.begin() + historyIndex_ + 1, history_.end());
    history_.push_back(std::move(command));
    historyIndex_ = int(history_.size()) - 1;
}

void CAnimationContainer::ClearHistory()
{
    history_.clear();
    // Index 0 is harmless with an empty history: Undo checks for emptiness, Redo finds 1 beyond
    // size 0, and the next push sets the index anew.
    historyIndex_ = 0;
}

void CAnimationContainer::Undo()
{
    // Blocked unless idle, because the runner was given a raw pointer to the working copy and a
    // step may replace it.
    if (history_.empty() || historyIndex_ < 0 || runState_ != kIdle)
        return;
    AnimationEditCommand& command = *history_[std::size_t(historyIndex_)];
    command.Apply(working_);
    RefreshAfterApply(command);
    // The index names the last step still in effect, so it drops to -1 once the first step is
    // undone.
    --historyIndex_;
}

void CAnimationContainer::Redo()
{
    if (historyIndex_ + 1 >= int(history_.size()) || runState_ != kIdle)
        return;
    // Moves forward before applying, the mirror of Undo: the step after the index is the one
    // undone last.
    ++historyIndex_;
    AnimationEditCommand& command = *history_[std::size_t(historyIndex_)];
    command.Apply(working_);
    RefreshAfterApply(command);
}

// Rebuilds the display after a step. A keyframe step looks its keyframe up again by id and selects
// it, while a step on the whole animation leaves nothing selected.
void CAnimationContainer::RefreshAfterApply(const AnimationEditCommand& command)
{
    SetModified(true);
    if (command.GetCode() == AnimationEditCommand::kSwapAnimation) {
        UpdateNewIcons();
        current_ = nullptr;
        grid_.DeleteAllRows();
        timePanel_.ShowAnimationInfo(working_.get(), eventName_, true);
    } else {
        // The step may have removed the keyframe this pointed to, so the old pointer is dropped
        // before the time line is refreshed.
        current_ = nullptr;
        timePanel_.ShowAnimationInfo(working_.get(), eventName_, false);
        const std::wstring& id = command.GetKeyFrame().id;
        KeyFrames* found = working_ && !id.empty() ? working_->FindKeyFrame(id) : nullptr;
        // When the keyframe is gone, current_ is null and FillValueGrid just empties the grid.
        if (found)
            timePanel_.SelectKeyframe(found);
        else
            FillValueGrid();
    }
    UpdateToolbar();
    timePanel_.Invalidate();
    grid_.Invalidate();
}

// ---- Keys ----

bool CAnimationContainer::HandleShortcut(int vk)
{
    const bool control = IsKeyDown(os::VK_CONTROL);
    if (control && vk == kKeyZ) {
        Undo();
        return true;
    }
    if (control && vk == kKeyY) {
        Redo();
        return true;
    }
    if (vk == os::VK_F5) {
        OnPreview();
        return true;
    }
    return false;
}

void CAnimationContainer::OnKeyDown(int vk, os::KeyFlags flags)
{
    if (!HandleShortcut(vk))
        CUControls::OnKeyDown(vk, flags);
}

bool CAnimationContainer::PreTranslateMessage(os::MSG* msg)
{
    // Catches the shortcuts while the time line or the grid has the focus, since their key
    // messages would not reach this window's OnKeyDown.
    if (msg->message == os::WM_KEYDOWN &&
        (msg->hwnd == m_hWnd || msg->hwnd == timePanel_.m_hWnd || msg->hwnd == grid_.m_hWnd) &&
        HandleShortcut(int(msg->wParam)))
        return true;
    return CUControls::PreTranslateMessage(msg);
}
