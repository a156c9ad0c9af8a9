/*
 * Shows the start page, with actions for making or opening a project and a list of recent ones.
 * New, chosen and recent projects all end in SubmitOpenRequest, which fills request_ and then
 * notifies the parent window. The recent rows hold pointers into the configuration's
 * recentProjects, so they must be rebuilt when an entry is removed. The context menu acts on
 * menuEntry_, which the right click sets before the menu opens.
 */
#include "shell/CNTabOSProject.h"

#include "model/helpers/PathHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/ShellLauncher.h"
#include "platform/os/WinPath.h"
#include "shell/CMenuTools.h"
#include "shell/CNDialogNewProject.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/RecentProjectEntry.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/TxtIcoEvent.h"

namespace {

constexpr os::UINT kCloseSprite = 152;
constexpr int kCloseSize = 30;
constexpr os::COLORREF kCloseHoverColour = os::RGB(238, 83, 21);
constexpr os::UINT kStartTitleId = 1230;
constexpr os::UINT kRecentTitleId = 1232;
constexpr os::COLORREF kTitleColour = os::RGB(21, 74, 147);
constexpr os::COLORREF kTitleLineColour = os::RGB(160, 164, 167);
constexpr int kTitleFontSize = 15;
constexpr int kActionIconRow = 200;
constexpr int kActionIconSize = 40;
constexpr int kActionBoxWidth = 80;
constexpr int kActionBoxHeight = 70;
constexpr int kActionFontSize = 12;
constexpr os::COLORREF kActionTextColour = os::RGB(57, 57, 57);

// The recent list: icons of sprite row 350 by project kind.
constexpr int kRecentIconSize = 30;
constexpr int kRecentIconRow = 350;
constexpr int kRecentFontSize = 13;
constexpr int kRecentNameFontSize = 14;
constexpr os::COLORREF kRecentHoverColour = os::RGB(239, 242, 242);
constexpr os::COLORREF kRecentTextColour = os::RGB(30, 30, 30);
constexpr os::COLORREF kRecentFolderColour = os::RGB(193, 21, 21);
// The same row and numbers that CNDialogNewProject uses as the selected icons of kinds 0, 1 and 2;
// keep the two in step.
constexpr int kHtmlIcon = 3;
constexpr int kAspNetIcon = 4;
constexpr int kPhpIcon = 5;

// Given to actions_ as item ids in CreateActions and returned in TxtIcoEvent::id, so the values
// must stay distinct.
enum Action : int { kNewProject = 0, kOpenProject = 1, kOpenWithoutSource = 2 };
// Values for the connect field of CProjectOpenRequest. A new project sends the same 0 as opening
// without a data source.
constexpr int kConnect = 1;
constexpr int kWithoutSource = 0;
// A project just created has just been set up on its database: it opens
// without checking the connection a second time.
constexpr int kNewProjectConnect = 0;

}

CNTabOSProject::CNTabOSProject() = default;

CNTabOSProject::~CNTabOSProject()
{
    // A menu still open points at this page.
    TheApp().GetMenuTools().CloseMenu(this);
}

// If the base cannot create the window, no child is made. Positions count from the page's own
// corner: at a width of 600 the close button spans 570 to 600. The recent list has to be created
// before FillRecentList adds its rows.
bool CNTabOSProject::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    if (!CUControls::Create(parent, rect, id, L"CNTabOSProject"))
        return false;
    const int w = rect.Width();
    close_.SetPadding(0, 0, 0, 0);
    close_.SetBackColors(kCloseHoverColour, kCloseHoverColour);
    close_.Create(this, {w - kCloseSize, 0, w, kCloseSize}, kCloseButtonId);
    close_.SetImage(kCloseSprite, kCloseSize, kCloseSize);
    close_.AddItem(0, L"关闭", 1, 1, 0);
    CreateTitle(startTitle_, L"开始", {10, 30, w - 10, 60}, kStartTitleId);
    CreateActions(w);
    CreateTitle(recentTitle_, L"最近", {10, 180, w - 10, 210}, kRecentTitleId);
    CreateRecentList({10, 220, w - 10, rect.Height() - 10});
    FillRecentList();
    return true;
}

void CNTabOSProject::CreateRecentList(const os::RECT& rect)
{
    recent_.SetItemPadding(5);
    recent_.SetLinePadding(2);
    recent_.SetFont(kRecentFontSize, TheApp().defaultFontName);
    recent_.SetBackColor(os::RGB(255, 255, 255));
    recent_.SetHoverColor(kRecentHoverColour);
    recent_.SetIconCentered(false);
    // Selecting a row opens its project, so a right click that also selected would open it instead
    // of just offering the menu.
    recent_.SetSelectOnContextMenu(false);
    recent_.SetSelectCallback([this](MListItem* item, int) {
        if (item)
            OnRecentSelected(static_cast<const RecentProjectEntry*>(item->data));
    });
    // A click beside the rows arrives as a null item and is passed on, so that the entry of an
    // earlier menu is forgotten.
    recent_.SetContextMenuCallback([this](MListItem* item, os::POINT screen) {
        OnRecentRightClick(item ? static_cast<const RecentProjectEntry*>(item->data) : nullptr, screen);
    });
    recent_.Create(this, rect, kRecentListId);
    recent_.SetSheetIcon(kRecentIconSize, kRecentIconSize, kRecentIconRow);
}

// Adds rows without clearing old ones; RemoveRecent empties the list before calling it again.
void CNTabOSProject::FillRecentList()
{
    // The loop variable must stay a reference: its address is kept in item->data, and a copy would
    // be gone after each pass.
    for (const RecentProjectEntry& entry : TheApp().GetConfig().recentProjects) {
        auto* item = new MListItem();
        MListItemLine* name = item->AddLine(entry.name);
        name->fontSize = kRecentNameFontSize;
        name->color = kRecentTextColour;
        item->AddLine(entry.title)->color = kRecentTextColour;
        item->AddLine(PathForDisplay(entry.folder))->color = kRecentFolderColour;
        // Kinds other than 1 and 2 fall back to the HTML icon, including values this page does not
        // know.
        item->icon = entry.kind == 1 ? kAspNetIcon : entry.kind == 2 ? kPhpIcon : kHtmlIcon;
        // The cast only fits the type of data; both callbacks in CreateRecentList turn it back
        // into a const pointer.
        item->data = const_cast<RecentProjectEntry*>(&entry);
        recent_.AddItem(item);
    }
}

void CNTabOSProject::CreateTitle(CUIText& title, const std::wstring& text, const os::RECT& rect, os::UINT id)
{
    title.SetText(text, 0, L"", kTitleColour, kTitleFontSize);
    title.SetLineColor(kTitleLineColour);
    title.Create(this, rect, id);
}

void CNTabOSProject::CreateActions(int width)
{
    actions_.SetText(L"", 0, L"", kActionTextColour, kActionFontSize);
    actions_.SetIconSize(kActionBoxWidth, kActionBoxHeight);
    actions_.SetPadding(5, 5, 5, 0);
    actions_.SetBackColor(os::RGB(255, 255, 255));
    actions_.Create(this, {10, 70, width - 10, 160}, kActionListId);
    actions_.SetSheetIcon(kActionIconSize, kActionIconSize, kActionIconRow);
    actions_.AddItem(L"新建项目", kNewProject, 1);
    actions_.AddItem(L"打开项目", kOpenProject, 1);
    actions_.AddItem(L"打开项目(不连接数据源)", kOpenWithoutSource, 1);
}

void CNTabOSProject::OnRecentSelected(const RecentProjectEntry* entry)
{
    OpenRecent(entry);
}

void CNTabOSProject::OnRecentRightClick(const RecentProjectEntry* entry, os::POINT screen)
{
    // Set before the menu is shown, because IsMenuCommandEnabled and OnMenuCommand work from it,
    // and set to null as well when no row was hit.
    menuEntry_ = entry;
    if (entry)
        TheApp().GetMenuTools().ShowRecentProjectMenu(this, screen);
}

void CNTabOSProject::OnActionEvent(const TxtIcoEvent& event)
{
    if (event.event != TxtIcoEvent::kClicked)
        return;
    switch (event.id) {
    case kNewProject:
        NewProject();
        break;
    case kOpenProject:
        OpenProjectFile(kConnect);
        break;
    case kOpenWithoutSource:
        OpenProjectFile(kWithoutSource);
        break;
    default:
        break;
    }
}

// An IDOK result means the dialog has handed the project to the application, so its path is read
// from the current project and not from the dialog.
void CNTabOSProject::NewProject()
{
    CNDialogNewProject dialog;
    if (dialog.RunModal(true) != os::IDOK)
        return;
    if (const CProjectModel* project = TheApp().GetCurrentProject())
        SubmitOpenRequest(project->projectFilePath, project->projectFileName, kNewProjectConnect);
}

// When no file is chosen the optional is empty and no request reaches the parent.
void CNTabOSProject::OpenProjectFile(int connect)
{
    if (const std::optional<CProjectOpenRequest> chosen = CProjectOpenRequest::ChooseProjectFile(m_hWnd, connect))
        SubmitOpenRequest(chosen->path, chosen->fileName, chosen->connect);
}

// Tests for the project file itself, not just its folder. If it is missing the user is told, but
// the entry stays in the list until it is removed through the menu.
void CNTabOSProject::OpenRecent(const RecentProjectEntry* entry)
{
    if (!entry)
        return;
    const std::wstring path = entry->folder + L"\\" + entry->projectFileName;
    if (PathExists(path))
        SubmitOpenRequest(path, entry->projectFileName, 1);
    else
        TheApp().ShowAlert(PathForDisplay(path) + L" 路径不存在", os::kPromptOk);
}

void CNTabOSProject::OpenFolder()
{
    if (menuEntry_)
        os::ShellOpen(os::FromUtf8(os::ResolveWinPath(menuEntry_->folder).string()));
}

// Goes on only after OK and with an entry still set. The rows are deleted while looping over a
// copy of Items(), so the loop does not depend on a list that is shrinking.
void CNTabOSProject::RemoveRecent()
{
    if (TheApp().ShowAlert(L"确定要移除项目！", os::kPromptOkCancel) != os::PromptAnswer::Ok || !menuEntry_)
        return;
    const RecentProjectEntry* entry = menuEntry_;
    // Cleared first, since removing the entry leaves its address pointing at another entry or at
    // none.
    menuEntry_ = nullptr;
    TheApp().RemoveRecentProject(entry);
    // The entries after the removed one have moved: every item is made again.
    for (MListItem* item : std::vector<MListItem*>(recent_.Items()))
        recent_.DeleteItem(item, false);
    FillRecentList();
    recent_.Invalidate(false);
}

// Copies path and name into request_ before telling the parent. The order matters because
// TellParent returns only after the parent has handled the message.
void CNTabOSProject::SubmitOpenRequest(const std::wstring& path, const std::wstring& fileName, int connect)
{
    request_ = CProjectOpenRequest{path, fileName, connect};
    TellParent(kLoginRequestMade);
}

// To the system this looks like a press on the parent's caption, so it runs its own window move.
// Posting lets this handler finish first.
void CNTabOSProject::OnLButtonDown(os::MouseFlags, os::POINT)
{
    // Dragging the page's background moves the start-up dialog.
    os::PostMessage(parentHwnd_, os::WM_NCLBUTTONDOWN, os::HTCAPTION, 0);
}

os::LRESULT CNTabOSProject::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Menu messages are taken out first; what remains is matched against the page's own controls,
    // then left to the base.
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    switch (message) {
    // The sender is not checked: close_ is the button expected here, and its click cancels the
    // start-up dialog.
    case ToolkitMsg::ImageButtonClicked:
        TellParent(kLoginCancel);
        return 0;
    case ToolkitMsg::TxtIcoItemEvent:
        // lParam carries the address of the sender's event, so it is used within this call and not
        // stored.
        OnActionEvent(*reinterpret_cast<const TxtIcoEvent*>(lParam));
        return 0;
    default:
        return CUControls::OnUserMessage(message, wParam, lParam);
    }
}

// The three commands act on menuEntry_ and are disabled without one; an unknown command is
// disabled too.
bool CNTabOSProject::IsMenuCommandEnabled(int command) const
{
    switch (command) {
    case kCmdRecentOpen:
    case kCmdRecentOpenFolder:
    case kCmdRecentRemove: return menuEntry_ != nullptr;
    default: return false;
    }
}

// Needs no null test of its own, as OpenRecent, OpenFolder and RemoveRecent each check the entry.
void CNTabOSProject::OnMenuCommand(int command)
{
    switch (command) {
    case kCmdRecentOpen:
        OpenRecent(menuEntry_);
        break;
    case kCmdRecentOpenFolder:
        OpenFolder();
        break;
    case kCmdRecentRemove:
        RemoveRecent();
        break;
    default:
        break;
    }
}

// Sent, not posted: the parent has acted on the message by the time this returns, so anything it
// needs must be in place beforehand.
void CNTabOSProject::TellParent(os::WPARAM what)
{
    os::SendMessage(parentHwnd_, kLoginMessage, what, 0);
}
