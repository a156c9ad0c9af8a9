#pragma once
// IIS Express as the project's web server: registers the project as a site
// in IIS Express's per-user "applicationhost.config", starts IIS Express for
// it and remembers the site's port in the project, and ends an instance it
// started before. A short-lived object around one operation.
//
// IIS Express is started directly (no shell) with the argument vector
// "iisexpress.exe", "/siteid:<id>"; only its output pipe is inherited. Its
// first output is awaited with a time-out, after which the pipe is kept
// drained for the program's life. Ending an instance sends SIGTERM, then
// SIGKILL after a grace period, and reaps it. The configuration is parsed
// whole (comments and declaration kept) and written to a temporary file
// that replaces the old one.
#include <chrono>
#include <memory>
#include <string>
#include <sys/types.h>

#include "shell/CIISSiteInfo.h"

namespace pugi {
class xml_document;
class xml_node;
}
class CConfigStore;
class CPageView;
class CProjectModel;
struct CPageData;

class CIISExpressHost {
public:
    static constexpr int kFirstSiteId = 1;
    static constexpr int kFirstSitePort = 58120;

    // The application's settings and current project.
    CIISExpressHost();
    CIISExpressHost(const CConfigStore& config, CProjectModel* project);
    ~CIISExpressHost();
    CIISExpressHost(const CIISExpressHost&) = delete;
    CIISExpressHost& operator=(const CIISExpressHost&) = delete;

    // 1 when IIS Express is not needed for the project or was started for
    // it; 0 on failure.
    int StartSite();
    int RegisterSite(CIISSiteInfo& site, bool force);
    int LaunchSite(int siteId);
    // Ends the instance started before, if any.
    static void CloseEarlierInstance();
    // 1 and the id of the first process of this user whose program name is
    // exactly the name, else 0.
    static int FindProcess(const std::wstring& name, pid_t& processId);

    // Opens the page's preview address in the browser; nothing for null.
    static void OpenPageInBrowser(CPageView* view);
    // The preview address of a page.
    static std::wstring BuildPageAddress(const CPageData& page, const CProjectModel& project,
        const CConfigStore& config, int previewPort);

    // How long the first output of IIS Express is awaited.
    static void SetFirstOutputTimeout(std::chrono::milliseconds timeout);

private:
    std::wstring GetConfigPath(bool& loaded);
    bool CreateDefaultConfig();
    bool AddSiteNode(pugi::xml_node sites, const CIISSiteInfo& site);
    static bool ParseSiteNode(const pugi::xml_node& node, CIISSiteInfo& site);
    std::string ProgramPath() const;

    const CConfigStore& config_;
    CProjectModel* project_;
    std::wstring folder_;
    std::wstring configPath_;
    std::unique_ptr<pugi::xml_document> doc_;
};

// True when IIS Express serves the project: enabled, its folder set, and
// the project ASP.NET with ASP.NET handling on or plain HTML with HTML
// handling on.
bool IsIISExpressActive(const CConfigStore& config, const CProjectModel* project);
bool IsIISExpressActive();
