/*
 * Turns the hub's actions into calls on the file pane, and the pane's requests into dialogs,
 * application calls, hub notices and IIS Express control. The link registers with the pane on
 * construction and withdraws in its destructor, so the pane must outlive it.
 */
#include "shell/CFilePaneLink.h"

#include "editors/panes/CUIFileProperty.h"
#include "model/CPageData.h"
#include "model/PageRenamedNotice.h"
#include "shell/CIISExpressHost.h"
#include "shell/CMenuTools.h"
#include "shell/CNDialogAddPage.h"
#include "shell/CNDilaogBuildAllFile.h"
#include "shell/CTAVROSoftApp.h"
#include "model/NotifyIds.h"

namespace {

const wchar_t kIISExpressProgram[] = L"iisexpress.exe";

}

CFilePaneLink::CFilePaneLink(CUIFileProperty& pane) : pane_(pane)
{
    pane_.SetHost(this);
}

CFilePaneLink::~CFilePaneLink()
{
    pane_.SetHost(nullptr);
}

int CFilePaneLink::OnHubNotice(HubAction action, HubArgument& argument)
{
    const std::wstring* text = argument.text;
    switch (action) {
    case HubAction::NewFile:
        pane_.NewPage();
        break;
    case HubAction::MarkPage:
    case HubAction::UnmarkPage:
        // An action that came without a text is ignored. One call serves both actions, the flag
        // being true for MarkPage.
        if (text)
            pane_.MarkSourcePage(*text, action == HubAction::MarkPage);
        break;
    case HubAction::Regenerate:
        pane_.Regenerate();
        break;
    case HubAction::RenamePage:
        if (const PageRenamedNotice* renamed = argument.pageRenamed)
            pane_.RenamePage(renamed->oldPath, renamed->newPath, renamed->newName);
        break;
    default:
        break;
    }
    return 0;
}

os::HWND CFilePaneLink::HubWindow() const
{
    return pane_.m_hWnd;
}

void CFilePaneLink::ShowFileMenu(os::CWnd* pane, os::POINT screen)
{
    TheApp().GetMenuTools().ShowFileTreeMenu(pane, screen);
}

// Null unless the dialog ended with OK; otherwise the caller owns the page.
std::unique_ptr<CPageData> CFilePaneLink::RunAddPageDialog(const std::wstring& folder)
{
    CNDialogAddPage dialog(folder);
    if (dialog.RunModal(true) != os::IDOK)
        return nullptr;
    return dialog.GetPage();
}

void CFilePaneLink::OpenPage(std::unique_ptr<CPageData> page)
{
    TheApp().OpenPage(std::move(page));
}

void CFilePaneLink::RunBuildAll()
{
    CNDilaogBuildAllFile dialog;
    dialog.RunModal(true);
}

void CFilePaneLink::PageFileRemoved(const std::wstring& path)
{
    TheApp().Notify<kNotifyPageFileRemoved>(path);
}

void CFilePaneLink::TemplateDeleted(const std::wstring& relativePath)
{
    TheApp().Notify<kNotifyTemplateDeleted>(relativePath);
}

bool CFilePaneLink::IsIISExpressUsable()
{
    return IsIISExpressActive();
}

bool CFilePaneLink::IsIISExpressRunning()
{
    pid_t process = 0;
    // Searches the user's processes by name, so an instance started outside this program counts
    // too; the process id is not needed.
    return CIISExpressHost::FindProcess(kIISExpressProgram, process) != 0;
}

void CFilePaneLink::StopIISExpress()
{
    CIISExpressHost::CloseEarlierInstance();
}

bool CFilePaneLink::StartIISExpress()
{
    // StartSite also returns 1 when the settings leave IIS Express off for the project. The host
    // can be a temporary because the process id is kept outside it.
    return CIISExpressHost().StartSite() != 0;
}
