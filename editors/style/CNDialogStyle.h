#pragma once
// The modal style editor: one aspect (the mode) of one target — the first
// selected element with its event states, the page, or the project's
// default style. The hosted tab edits a copy through a style handle; OK asks
// once and commits, Cancel writes nothing.
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <string>

class CElemeBaseAttrModel;
class CNTabStyleBase;
class CPageView;
class CStyleHandle;
class CUIImageTextButton;
class CUIText;
struct CPageData;

class CNDialogStyle : public CUIDialogShadow {
public:
    static constexpr int kModeCount = 13;
    static constexpr int kModePadding = 0;
    static constexpr int kModeMargin = 1;
    static constexpr int kModeBackground = 2;
    static constexpr int kModeFont = 3;
    static constexpr int kModeBorder = 4;
    static constexpr int kModeScript = 5;
    static constexpr int kModePosition = 6;
    static constexpr int kModeShadow = 7;
    static constexpr int kModeRadius = 8;
    static constexpr int kModeScale = 9;
    static constexpr int kModeRotate = 10;
    static constexpr int kModeTranslate = 11;
    static constexpr int kModeSkew = 12;
    // Target kinds: the project's default style, or the current selection.
    static constexpr int kTargetProject = 2;
    static constexpr int kTargetSelection = 3;
    static constexpr os::UINT kEventBoxId = 1530;
    // The button and the status label share their id.
    static constexpr os::UINT kNewEventId = 1531;
    static constexpr os::UINT kStatusId = 1531;
    static constexpr os::UINT kTabId = 12378;
    static constexpr int kBodyWidth = 550;
    static constexpr int kBodyHeight = 300;

    explicit CNDialogStyle(int mode);
    ~CNDialogStyle() override;

    void SetTargetKind(int kind) { targetKind_ = kind; }
    static std::wstring CaptionOfMode(int mode);

    void GetEventName(std::wstring& out) const;
    void UpdateEventLabel();

    int GetMode() const { return mode_; }
    CNTabStyleBase* GetTab() const { return tab_.get(); }
    CStyleHandle* GetHandle() const { return handle_.get(); }
    CElemeBaseAttrModel* GetTargetElement() const { return element_; }
    CUIEdit* GetEventBox() const { return eventBox_.get(); }
    CUIImageTextButton* GetNewEventButton() const { return newEvent_.get(); }
    CUIText* GetStatusLabel() const { return status_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void SetCaptionByMode();
    void CreateEventRow();
    void CreateStatusLabel();
    void ResolveTarget();
    void CreateStyleTab();
    std::unique_ptr<CStyleHandle> MakeHandle(const std::wstring& eventName) const;
    void SwitchEvent();
    void OnEventEditNotify(os::WPARAM code);
    void OnButtonClicked();

    int mode_;
    int targetKind_ = kTargetSelection;
    CPageView* view_ = nullptr;
    CPageData* page_ = nullptr;
    CElemeBaseAttrModel* element_ = nullptr;
    std::unique_ptr<CNTabStyleBase> tab_;
    std::unique_ptr<CStyleHandle> handle_;
    // The event whose style the tab shows: a name typed and not yet
    // switched to (by the list or "新建事件") is not the one OK saves.
    std::wstring shownEvent_;
    os::RECT tabRect_;
    std::unique_ptr<CUIEdit> eventBox_;
    std::unique_ptr<CUIImageTextButton> newEvent_;
    std::unique_ptr<CUIText> status_;
};
