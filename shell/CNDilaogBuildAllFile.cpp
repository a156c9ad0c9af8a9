#include "shell/CNDilaogBuildAllFile.h"

#include <map>
#include <memory>
#include <system_error>

#include "canvas/CPageView.h"
#include "generate/CLanBaseWrite.h"
#include "generate/CPageWrite.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"

namespace {

const wchar_t kTitle[] = L"生成文件";
const wchar_t kTotalText[] = L"总文件数为:";
const wchar_t kWrittenText[] = L"生成文件成功:";
const wchar_t kStartFailedText[] = L"生成文件失败！";
const wchar_t kPagesFailedText[] = L"以下页面未能生成：";
const wchar_t kElementLeftOutText[] = L" 中无法生成的元素：";
const wchar_t kSharedSheetText[] = L" 与已生成的页面共用样式表：";
constexpr os::RECT kBusyRect{5, 35, 545, 55};
constexpr os::RECT kStatusRect{5, 65, 545, 90};
constexpr os::COLORREF kBusyBack = 255;
constexpr os::COLORREF kBusyFirst = 8944132;
constexpr os::COLORREF kBusySecond = 255;
constexpr os::UINT kBusyIntervalMs = 100;
constexpr int kNoButtons = -1;

int PageKindOfPath(const std::wstring& path)
{
    if (EndsWith(path, L".mqel", true))
        return PageType::Master;
    if (EndsWith(path, L".tqel", true))
        return PageType::Template;
    return PageType::Normal;
}

// The elements a window-less page view loaded, freed with it whatever
// happens while the page is written.
struct LoadedPage {
    CPageView view;
    ~LoadedPage()
    {
        // Content holders sit among the master's clones; they go with the
        // master content, not with the clones.
        view.GetDocument().GetMasterPageContent().Detach();
        DeleteElementList(&view.GetElements(), false);
    }
};

}

CNDilaogBuildAllFile::CNDilaogBuildAllFile() = default;

CNDilaogBuildAllFile::~CNDilaogBuildAllFile()
{
    if (worker_.joinable())
        worker_.join();
}

bool CNDilaogBuildAllFile::OnInitDialog()
{
    SetContentSize(kContentWidth, kContentHeight);
    SetTitle(kTitle);
    SetButtonMode(kNoButtons);
    const bool result = CUIDialogShadow::OnInitDialog();
    busy_.Create(this, kBusyRect, kControlId);
    busy_.SetColors(kBusyBack, kBusyFirst, kBusySecond);
    busy_.Start(kBusyIntervalMs);
    status_.Create(this, kStatusRect, kControlId);
    SetTimer(kRepaintTimer, kBusyIntervalMs);
    if (!StartWorker())
        TheApp().ShowAlert(kStartFailedText, 0);
    return result;
}

bool CNDilaogBuildAllFile::StartWorker()
{
    try {
        worker_ = std::thread([this] { BuildAll(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

os::LRESULT CNDilaogBuildAllFile::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case kProgressMessage:
        OnProgress(wParam);
        return 0;
    case kMsgServerCodeProgress:
        if (wParam == kProgressFileWritten)
            delete reinterpret_cast<std::wstring*>(lParam);
        return 0;
    default: return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}

void CNDilaogBuildAllFile::OnTimer(os::UINT_PTR id)
{
    if (id != kRepaintTimer) {
        CUIDialogShadow::OnTimer(id);
        return;
    }
    if (repaintDue_) {
        repaintDue_ = false;
        status_.Invalidate(false);
    }
}

std::wstring CNDilaogBuildAllFile::GetStatusText() const
{
    std::lock_guard lock(statusLock_);
    return statusText_;
}

void CNDilaogBuildAllFile::OnProgress(os::WPARAM kind)
{
    std::wstring text;
    {
        std::lock_guard lock(statusLock_);
        statusPosted_ = false;
        text = statusText_;
    }
    // A written page's line waits for the timer's repaint; the first and
    // the last line show at once.
    const bool now = kind != kProgressWritten;
    status_.SetTextDefault(text, now);
    repaintDue_ = !now;
    if (kind != kProgressDone)
        return;
    // The worker has ended its run; it is joined when the dialog goes.
    KillTimer(kRepaintTimer);
    if (!failed_.empty()) {
        std::wstring report = kPagesFailedText;
        for (const std::wstring& path : failed_)
            report += L"\r\n" + path;
        TheApp().ShowAlert(report, 0);
    }
    busy_.Stop();
    os::PostMessage(m_hWnd, os::WM_CLOSE, 0, 0);
}

void CNDilaogBuildAllFile::PostProgress(os::WPARAM kind, const std::wstring& text)
{
    bool post = kind != kProgressWritten;
    {
        std::lock_guard lock(statusLock_);
        if (!text.empty())
            statusText_ = text;
        post = post || !statusPosted_;
        statusPosted_ = true;
    }
    if (post)
        os::PostMessage(m_hWnd, kProgressMessage, kind, 0);
}

void CNDilaogBuildAllFile::BuildAll()
{
    CTAVROSoftApp& app = TheApp();
    app.SetBuildRunning(true);
    failed_.clear();
    CProjectModel* project = app.GetCurrentProject();
    std::set<std::wstring> pages;
    std::set<std::wstring> masters;
    int templates = 0;
    if (project) {
        binFolder_ = project->folder + L"\\BIN";
        if (project->kind != 0) {
            std::unique_ptr<CLanBaseWrite> server = CLanBaseWrite::Create(project);
            try {
                server->GenerateServerCode(m_hWnd);
            } catch (const std::exception& error) {
                // The server layer stops at its first failure; the pages
                // still run, and the reason is listed with the failed pages.
                failed_.push_back(os::FromUtf8(error.what()));
            }
        }
        ScanPageFiles(binFolder_, pages, masters);
        templates = project->GetTemplateCount();
    }
    PostProgress(kProgressTotal, kTotalText + std::to_wstring(templates + pages.size() + masters.size()));
    if (project) {
        GenerateTemplatePages();
        std::map<std::wstring, std::wstring> sheets;  // sheet name in lower case -> the page writing it
        for (const std::set<std::wstring>* list : {&masters, &pages}) {
            for (const std::wstring& path : *list) {
                if (beforePage_)
                    beforePage_(path);
                CPageData named;
                named.filePath = path;
                named.pageType = PageKindOfPath(path);
                const std::wstring sheet = CPageWrite::GetStyleSheetName(named);
                const auto [owner, first] = sheets.emplace(LowerCaseAZ(sheet), path);
                if (!first) {
                    // Writing it would replace the rules of the page written first.
                    failed_.push_back(path + kSharedSheetText + owner->second + L" (" + sheet + L".css)");
                    continue;
                }
                if (!GeneratePageFromFile(path))
                    failed_.push_back(path);
                if (pagePause_.count() > 0)
                    std::this_thread::sleep_for(pagePause_);
            }
        }
    }
    app.SetBuildRunning(false);
    PostProgress(kProgressDone, {});
}

void CNDilaogBuildAllFile::GenerateTemplatePages()
{
    CProjectModel& project = *TheApp().GetCurrentProject();
    project.GetTemplateCodeMap().clear();
    for (const auto& [key, record] : project.GetTemplates()) {
        if (!record->pageData)
            continue;
        try {
            CPageData& page = *record->pageData;
            page.pageType = PageType::Template;
            if (page.filePath.empty())
                page.filePath = binFolder_ + L"\\" + key;
            CPageWrite write(&record->elements, &page, nullptr);
            write.SetRowMap(&record->rows);
            const std::wstring out = GetOutputPath(project.folder, binFolder_, page, project.kind);
            EnsureParentFolder(out);
            write.Run(out);
            PostProgress(kProgressWritten, kWrittenText + out);
        } catch (...) {
            // A writer's failure stops this template only.
            failed_.push_back(binFolder_ + L"\\" + key);
        }
    }
}

bool CNDilaogBuildAllFile::GeneratePageFromFile(const std::wstring& path)
{
    CProjectModel& project = *TheApp().GetCurrentProject();
    std::wstring out;
    try {
        auto loaded = std::make_unique<LoadedPage>();
        loaded->view.buildRun = 1;
        CPageData* page = &loaded->view.GetPageData();
        page->pageType = PageKindOfPath(path);
        page->filePath = path;
        CPageLoader(&loaded->view).LoadPage(&page);
        if (loaded->view.GetDocument().loadedDamaged)
            return false;
        // A page in a master page writes its content holders; the rest of
        // its elements are the master's.
        CPageDocument& document = loaded->view.GetDocument();
        const bool inMaster = page->pageType == PageType::Normal && document.GetMasterPageData();
        if (inMaster)
            document.GetMasterPageContent().Rebuild();
        CPageWrite write(inMaster ? &document.GetMasterContent() : &loaded->view.GetElements(), page,
                         &loaded->view);
        write.SetRowMap(&loaded->view.GetDocument().GetRows().GetEntries());
        out = GetOutputPath(project.folder, binFolder_, *page, project.kind);
        EnsureParentFolder(out);
        write.Run(out);
        // The rest of the page is written; the elements left out are named.
        for (const std::wstring& name : write.GetLeftOutElements())
            failed_.push_back(path + kElementLeftOutText + name);
    } catch (...) {
        // A page that cannot be loaded or written stops only itself.
        return false;
    }
    PostProgress(kProgressWritten, kWrittenText + out);
    return true;
}

std::wstring CNDilaogBuildAllFile::GetOutputPath(const std::wstring& projectFolder, const std::wstring& binFolder,
    const CPageData& page, int projectKind)
{
    std::wstring relative = page.filePath.size() > binFolder.size() ? page.filePath.substr(binFolder.size() + 1)
                                                                       : page.filePath;
    return CPageWrite::GetOutputPath(projectFolder, relative, page.pageType, projectKind);
}

void CNDilaogBuildAllFile::ScanPageFiles(const std::wstring& folder, std::set<std::wstring>& pages,
    std::set<std::wstring>& masters)
{
    std::vector<FolderEntryInfo> entries;
    EnumFolderEntries(folder, entries, true);
    for (const FolderEntryInfo& entry : entries) {
        if (entry.isFolder || EndsWith(entry.fullPath, L".tqel", true))
            continue;
        if (EndsWith(entry.fullPath, L".mqel", true))
            masters.insert(entry.fullPath);
        else if (EndsWith(entry.fullPath, L".qel", true))
            pages.insert(entry.fullPath);
    }
}
