// The application's start-up, the clean-up after the update request and the
// toolkit steps of start-up and exit.
#include "shell/CTAVROSoftApp.h"

#include "canvas/draw/CD2DLoader.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/ApplicationProfile.h"
#include "platform/os/Clipboard.h"
#include "platform/os/SessionEndSignals.h"
#include "shell/CTAVROSoftDlg.h"
#include "store/CConfigStore.h"
#include "store/CProjectLock.h"
#include "uikit/base/CUIAlert.h"
#include "uikit/base/CUIFileChooser.h"
#include "uikit/docking/CUILayoutSettings.h"
#include "uikit/docking/CUINoticeContent.h"

bool CTAVROSoftApp::InitInstance()
{
    // Common controls, sockets, the control container, the shell manager and
    // the visual manager need no set-up here: controls register their
    // classes on first use and sockets need no start-up, so there is no
    // socket failure to report.
    InstallCrashHandler();
    // Log-out and shutdown end the designer as closing it does, unasked.
    os::InstallSessionEndHandler(&CTAVROSoftDlg::EndSession);
    // The application profile ("profile.ini" in the data folder) stands for
    // the registry key; the window layout lives in it.
    clipboardFormat_ = os::Clipboard::RegisterFormat(L"TAVROSoft");
    CreateDataFolders();
    // Questions and messages of the program appear in its own message box.
    CUIAlert::InstallPromptHandler();
    CUIFileChooser::InstallChooserHandler();
    LoadWindowLayout();
    GetConfig().Load();
    ApplyUiFontName(GetConfig().uiFontName);
    // The updater runs below the application: its notices come back through
    // this sink rather than a call of its own into the application.
    update_.SetNoticeSink([this](std::unique_ptr<CUINoticeContent> notice, int delaySeconds) {
        ShowNotice(std::move(notice), delaySeconds);
    });
    // The update service's address is the maker's to set in the profile; an
    // empty one asks nothing. The start-up clean-up follows the answer.
    update_.StartStartupRequest(os::GetProfileString(L"Update", L"Address"), [this] { CleanStartupFolders(); });

    // The drawing back-end is chosen once: the Direct2D-shaped library when
    // it loads from the program folder, GDI+ otherwise.
    CD2DLoader::StartForProcess();

    CTAVROSoftDlg dialog;
    mainWindow = &dialog;
    dialog.DoModal();
    mainWindow = nullptr;
    // The project closes with the window: another designer may open it
    // unasked.
    projectLock_.reset();
    // The window system may go after this; a late signal finds nothing to do.
    os::InstallSessionEndHandler(nullptr);
    return false;
}

void CTAVROSoftApp::CleanStartupFolders()
{
    std::wstring temporary = GetDataPath(L"$Tmp");
    if (PathExists(temporary))
        DeleteFolder(temporary);
    // A failed request says nothing about the installed version: a
    // downloaded installer stays until an answer names this version.
    if (!update_.answered || update_.serverVersion != version_)
        return;
    std::wstring downloads = GetDataPath(L"update");
    if (PathExists(downloads))
        DeleteFolder(downloads);
}

void CTAVROSoftApp::LoadWindowLayout()
{
    GetLayoutSettings().LoadAll();
}

void CTAVROSoftApp::SaveWindowLayout()
{
    GetLayoutSettings().SaveAll();
}

void CTAVROSoftApp::ApplyUiFontName(const std::wstring& name)
{
    defaultFontName = name;
}
