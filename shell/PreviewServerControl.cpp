/*
 * Keeps at most one preview server together with the thread that runs it. Update decides from the
 * project and the settings whether one is needed, Restart replaces it, and Shutdown stops and
 * joins it. A new server is given only its port here, so SetRootFromProject has to follow a
 * restart.
 */
#include "shell/PreviewServerControl.h"

#include "shell/CPreviewHttpServer.h"

#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"

PreviewServerControl::PreviewServerControl(const CConfigStore& config, ProjectSource currentProject)
    : config_(config), currentProject_(std::move(currentProject))
{
}

PreviewServerControl::~PreviewServerControl()
{
    Shutdown();
}

void PreviewServerControl::Shutdown()
{
    if (server_)
        server_->Stop(false);
    // The thread runs on a raw pointer to the server, so it must end before the server is replaced
    // or destroyed. After the join it is no longer joinable, which makes a second Shutdown
    // harmless.
    if (thread_.joinable())
        thread_.join();
}

void PreviewServerControl::Update()
{
    const CProjectModel* project = currentProject_ ? currentProject_() : nullptr;
    if (!project)
        return;
    if (project->kind != kProjectHtml) {
        if (server_)
            server_->Stop(false);
        return;
    }
    if (config_.startPreviewService == 0 || config_.iisExpress.htmlHandling != 0)
        return;
    if (server_ && server_->IsRunning())
        return;
    Restart(config_.previewPort);
}

void PreviewServerControl::Restart(int port)
{
    // Assigning to a thread that is still joinable would terminate the program, even if the server
    // had already been stopped by Update.
    Shutdown();
    server_ = std::make_unique<CPreviewHttpServer>(port);
    CPreviewHttpServer* server = server_.get();
    thread_ = std::thread([server] { server->Run(); });
    server->WaitUntilListening();
}

int PreviewServerControl::GetPort() const
{
    // The running server is asked first because it may have ended up on a higher port than the
    // configured one.
    if (server_ && server_->IsRunning())
        return server_->GetPort();
    return config_.previewPort;
}

void PreviewServerControl::SetRootFromProject(const std::wstring& folder)
{
    if (!server_)
        return;
    server_->SetRoot(os::ResolveWinPath(folder + L"\\HTML").string());
    const CProjectModel* project = currentProject_ ? currentProject_() : nullptr;
    server_->SetVirtualPath(project ? os::ToUtf8(project->virtualPath) : std::string());
}
