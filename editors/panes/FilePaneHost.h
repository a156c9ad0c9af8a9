#pragma once
// What the file pane needs of the application around it. The shell
// implements it and hands it to the pane, so the pane knows no window or
// service above the editors.
#include <memory>
#include <string>

#include "platform/os/WinTypes.h"

namespace os {
class CWnd;
}
struct CPageData;

class FilePaneHost {
public:
    virtual ~FilePaneHost() = default;

    // The file-tree menu of the pane at the screen point; the pane answers
    // its state queries and runs its commands.
    virtual void ShowFileMenu(os::CWnd* pane, os::POINT screen) = 0;
    // The new-page dialog on the folder; the new page on OK, else null.
    virtual std::unique_ptr<CPageData> RunAddPageDialog(const std::wstring& folder) = 0;
    // Opens the page in a document tab, or shows the tab already showing it.
    virtual void OpenPage(std::unique_ptr<CPageData> page) = 0;
    // The build-all dialog, run modally.
    virtual void RunBuildAll() = 0;
    // A page file was deleted or removed: its document tab closes.
    virtual void PageFileRemoved(const std::wstring& path) = 0;
    // A template page was deleted and the project, which forgot it, was
    // written: the tag pane forgets it too.
    virtual void TemplateDeleted(const std::wstring& relativePath) = 0;
    // IIS Express: usable for the project; running; stopped; started.
    virtual bool IsIISExpressUsable() = 0;
    virtual bool IsIISExpressRunning() = 0;
    virtual void StopIISExpress() = 0;
    virtual bool StartIISExpress() = 0;
};
