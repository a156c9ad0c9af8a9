// The preview address of a page and its opening in the browser.
#include <algorithm>

#include "canvas/CPageView.h"
#include "model/CPageData.h"
#include "platform/os/ShellLauncher.h"
#include "shell/CIISExpressHost.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"

namespace {

constexpr std::size_t kBinPrefixLength = 5;  // "\BIN\"
constexpr std::size_t kPageExtensionLength = 5;  // ".mqel", ".tqel"
constexpr std::size_t kExtensionLetters = 3;  // "qel" of ".qel"

std::wstring ExtensionOf(int kind)
{
    return kind == kProjectAspNet ? L"aspx" : kind == kProjectPhp ? L"php" : L"html";
}

std::wstring DropTail(const std::wstring& text, std::size_t count)
{
    return text.substr(0, text.size() - std::min(count, text.size()));
}

// The page's address below the site: the path under BIN with the output
// name of its kind, "/" between folders.
std::wstring RelativeAddress(const CPageData& page, const CProjectModel& project)
{
    const std::wstring ext = ExtensionOf(project.kind);
    const std::size_t cut = std::min(page.filePath.size(), project.folder.size() + kBinPrefixLength);
    std::wstring rel = page.filePath.substr(cut);
    if (page.pageType == PageType::Master)
        rel = DropTail(rel, kPageExtensionLength) + L"_master." + ext;
    else if (page.pageType == PageType::Template)
        rel = DropTail(rel, kPageExtensionLength) + L"_tmp." + ext;
    else
        rel = DropTail(rel, kExtensionLetters) + ext;
    std::replace(rel.begin(), rel.end(), L'\\', L'/');
    return rel;
}

}

std::wstring CIISExpressHost::BuildPageAddress(const CPageData& page, const CProjectModel& project,
    const CConfigStore& config, int previewPort)
{
    const CIISExpressSettings& iis = config.iisExpress;
    int port = previewPort;
    if (iis.enabled != 0
        && ((project.kind == kProjectHtml && iis.htmlHandling != 0) || (project.kind == kProjectAspNet && iis.aspNetHandling != 0)))
        port = project.iisExpressPort;
    // A page of one record (a source list) opens with the record the design
    // view shows.
    std::wstring query;
    for (const CDataSourceBinding& list : page.dataLists) {
        if (list.mode == BindingMode::Source)
            query = L"?id=" + std::to_wstring(list.sampleRecordId);
    }
    const std::wstring vdir = IsIISExpressActive(config, &project) ? std::wstring() : project.virtualPath;
    return L"http://127.0.0.1:" + std::to_wstring(port) + vdir + L"/" + RelativeAddress(page, project) + query;
}

void CIISExpressHost::OpenPageInBrowser(CPageView* view)
{
    CTAVROSoftApp& app = TheApp();
    const CProjectModel* project = app.GetCurrentProject();
    if (!view || !project)
        return;
    const std::wstring address = BuildPageAddress(view->GetPageData(), *project, app.GetConfig(), app.GetPreview().GetPort());
    // Without a browser the user still gets why, and the address to open by
    // hand.
    std::wstring reason;
    if (!os::ShellOpen(address, &reason))
        app.ShowAlert(L"无法启动浏览器：" + reason + L"\n请手动打开地址：\n" + address, os::kPromptOk);
}
