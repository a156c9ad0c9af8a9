#pragma once
// Connects the file pane to the application: its hub slot (new file, source
// marks, regenerate) and the services the pane asks for (its menu, the
// add-page and build-all dialogs, opening pages, the hub notices it sends,
// IIS Express).
#include "editors/panes/FilePaneHost.h"
#include "shell/CHubPanel.h"

class CUIFileProperty;

class CFilePaneLink : public CHubPanel, public FilePaneHost {
public:
    explicit CFilePaneLink(CUIFileProperty& pane);
    ~CFilePaneLink() override;

    int OnHubNotice(HubAction action, HubArgument& argument) override;
    os::HWND HubWindow() const override;

    void ShowFileMenu(os::CWnd* pane, os::POINT screen) override;
    std::unique_ptr<CPageData> RunAddPageDialog(const std::wstring& folder) override;
    void OpenPage(std::unique_ptr<CPageData> page) override;
    void RunBuildAll() override;
    void PageFileRemoved(const std::wstring& path) override;
    void TemplateDeleted(const std::wstring& relativePath) override;
    bool IsIISExpressUsable() override;
    bool IsIISExpressRunning() override;
    void StopIISExpress() override;
    bool StartIISExpress() override;

private:
    CUIFileProperty& pane_;
};
