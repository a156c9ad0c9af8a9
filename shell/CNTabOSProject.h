#pragma once
// The start page: a close button, the actions (new project, open project,
// open without the data source) and the recent projects. A choice leaves an
// open request with the page and tells the start-up dialog to end with OK;
// the close button tells it to end with Cancel.
#include "shell/CProjectOpenRequest.h"
#include "uikit/base/CUControls.h"
#include "uikit/base/CUIText.h"
#include "uikit/controls/CMultirowList.h"
#include "uikit/controls/CUIButImage.h"
#include "uikit/controls/CUITxtIcoButtom.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <memory>
#include <optional>

struct RecentProjectEntry;
struct TxtIcoEvent;

class CNTabOSProject : public CUControls, public CUIMenuOwner {
public:
    // Sent to the parent: wParam 0 cancel, 2 a request was made.
    static constexpr os::UINT kLoginMessage = 2026;
    static constexpr os::WPARAM kLoginCancel = 0;
    static constexpr os::WPARAM kLoginRequestMade = 2;
    static constexpr int kCloseButtonId = 1210;
    static constexpr int kActionListId = 1231;
    static constexpr int kRecentListId = 1233;

    CNTabOSProject();
    ~CNTabOSProject() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    // The request of the last choice, or none.
    const CProjectOpenRequest* GetRequest() const { return request_ ? &*request_ : nullptr; }

    // The recent list's callbacks: an item was chosen; an item (or, with
    // null, the empty part of the list) was right-clicked.
    void OnRecentSelected(const RecentProjectEntry* entry);
    void OnRecentRightClick(const RecentProjectEntry* entry, os::POINT screen);
    const RecentProjectEntry* MenuEntry() const { return menuEntry_; }
    CMultirowList& RecentList() { return recent_; }

    // The actions: the new-project dialog, then the new project is opened;
    // the project file chooser, with or without checking the data source.
    void NewProject();
    void OpenProjectFile(int connect);
    void OpenRecent(const RecentProjectEntry* entry);
    void OpenFolder();
    void RemoveRecent();
    void SubmitOpenRequest(const std::wstring& path, const std::wstring& fileName, int connect);

protected:
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    // The recent-project menu: every row needs the item it was opened on.
    bool IsMenuCommandEnabled(int command) const override;
    void OnMenuCommand(int command) override;

private:
    void CreateTitle(CUIText& title, const std::wstring& text, const os::RECT& rect, os::UINT id);
    void CreateActions(int width);
    void CreateRecentList(const os::RECT& rect);
    // One item per entry of the settings' recent list, latest first.
    void FillRecentList();
    void OnActionEvent(const TxtIcoEvent& event);
    void TellParent(os::WPARAM what);

    CUIButImage close_;
    CUIText startTitle_;
    CUITxtIcoButtom actions_;
    CUIText recentTitle_;
    CMultirowList recent_;
    const RecentProjectEntry* menuEntry_ = nullptr;
    std::optional<CProjectOpenRequest> request_;
};
