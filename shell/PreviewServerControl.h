#pragma once
// The application's preview slot: starts, stops and restarts the preview
// server as projects are opened, and tells the preview command which port
// serves the site. Called on the UI thread; stopped and joined at exit.
#include <functional>
#include <memory>
#include <string>
#include <thread>

class CConfigStore;
class CPreviewHttpServer;
class CProjectModel;

class PreviewServerControl {
public:
    using ProjectSource = std::function<CProjectModel*()>;

    PreviewServerControl(const CConfigStore& config, ProjectSource currentProject);
    ~PreviewServerControl();
    PreviewServerControl(const PreviewServerControl&) = delete;
    PreviewServerControl& operator=(const PreviewServerControl&) = delete;

    // After a project was loaded, created or upgraded: a server project
    // stops the server (the object stays); a plain-HTML project with the
    // service on and IIS Express not serving it gets a running server.
    void Update();
    // Replaces the server by a new one from the port upwards; returns once
    // it listens (or could bind no port).
    void Restart(int port);
    // The running server's port, else the configured one.
    int GetPort() const;
    // Serves the project's HTML folder, under the project's virtual
    // directory.
    void SetRootFromProject(const std::wstring& folder);
    // Stops the server and waits for its thread.
    void Shutdown();

    CPreviewHttpServer* GetServer() const { return server_.get(); }

private:
    const CConfigStore& config_;
    ProjectSource currentProject_;
    std::unique_ptr<CPreviewHttpServer> server_;
    std::thread thread_;
};
