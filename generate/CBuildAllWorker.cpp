#include "generate/CBuildAllWorker.h"

#include <exception>
#include <filesystem>
#include <map>
#include <memory>

#include "generate/CBuildPage.h"
#include "generate/CLanBaseWrite.h"
#include "generate/CPageWrite.h"
#include "generate/CSiteServices.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/UserActionGuard.h"
#include "platform/os/WinPath.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"

namespace {

const wchar_t kElementLeftOutText[] = L" 中无法生成的元素：";
const wchar_t kSharedSheetText[] = L" 与已生成的页面共用样式表：";
const wchar_t kFolderNotFlushedText[] = L"未能写入磁盘的文件夹：";
const wchar_t kFileNotWrittenText[] = L"未能写入的文件：";
const wchar_t kBuildStoppedText[] = L"生成在完成前中止";

}

void CBuildAllWorker::Run()
{
    CSiteServices& services = SiteServices();
    services.SetBuildRunning(true);
    services.BeginWriteBatch();
    failed_.clear();
    // What stops the run before its end is listed with the failed pages;
    // the outputs written so far and the running flag end as after any run.
    const std::wstring stopped = os::FailureOf(kBuildStoppedText, [this] { WriteSite(); });
    if (!stopped.empty())
        failed_.push_back(stopped);
    // Only now does any output take its new content: all of them at once,
    // each on the disk before its rename.
    const os::PendingFileBatch::Failures unwritten = services.EndWriteBatch();
    for (const std::filesystem::path& file : unwritten.files)
        failed_.push_back(kFileNotWrittenText + os::FromUtf8(file.string()));
    for (const std::filesystem::path& folder : unwritten.folders)
        failed_.push_back(kFolderNotFlushedText + os::FromUtf8(folder.string()));
    services.SetBuildRunning(false);
}

void CBuildAllWorker::WriteSite()
{
    CProjectModel* project = SiteServices().GetCurrentProject();
    std::set<std::wstring> pages;
    std::set<std::wstring> masters;
    int templates = 0;
    if (project) {
        binFolder_ = project->folder + L"\\BIN";
        if (project->kind != 0) {
            std::unique_ptr<CLanBaseWrite> server = CLanBaseWrite::Create(project);
            try {
                server->GenerateServerCode(nullptr);
            } catch (const std::exception& error) {
                // The server layer stops at its first failure; the pages
                // still run, and the reason is listed with the failed pages.
                failed_.push_back(os::FromUtf8(error.what()));
            }
        }
        ScanPageFiles(binFolder_, pages, masters);
        templates = project->GetTemplateCount();
    }
    if (listener_.total)
        listener_.total(templates + static_cast<int>(pages.size() + masters.size()));
    if (project) {
        GenerateTemplatePages();
        std::map<std::wstring, std::wstring> sheets;  // sheet name in lower case -> the page writing it
        for (const std::set<std::wstring>* list : {&masters, &pages}) {
            for (const std::wstring& path : *list) {
                if (listener_.beforePage)
                    listener_.beforePage(path);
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
            }
        }
    }
}

void CBuildAllWorker::GenerateTemplatePages()
{
    CProjectModel& project = *SiteServices().GetCurrentProject();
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
            if (listener_.written)
                listener_.written(out);
        } catch (...) {
            // A writer's failure stops this template only.
            failed_.push_back(binFolder_ + L"\\" + key);
        }
    }
    // The template pages' code, saved once for all of them.
    std::wstring css;
    if (project.GetTemplateCount() > 0 && !CPageLoader().SaveTemplateCache(css))
        failed_.push_back(kFileNotWrittenText
                          + os::FromUtf8(os::ResolveWinPath(project.GetTemplateCachePath(false)).string()));
}

bool CBuildAllWorker::GeneratePageFromFile(const std::wstring& path)
{
    CProjectModel& project = *SiteServices().GetCurrentProject();
    std::wstring out;
    try {
        // The page's view-less data and elements are freed with it whatever
        // happens while it is written.
        auto loaded = std::make_unique<CBuildPage>();
        CPageData* page = &loaded->GetPageData();
        page->pageType = PageKindOfPath(path);
        page->filePath = path;
        CPageLoader(loaded.get()).LoadPage(&page);
        CPageDocument& document = loaded->GetDocument();
        if (document.loadedDamaged)
            return false;
        // A page in a master page writes its content holders; the rest of
        // its elements are the master's.
        const bool inMaster = page->pageType == PageType::Normal && document.GetMasterPageData();
        if (inMaster)
            document.GetMasterPageContent().Rebuild();
        CPageWrite write(inMaster ? &document.GetMasterContent() : &loaded->GetElements(), page, nullptr);
        write.SetRowMap(&document.GetRows().GetEntries());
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
    if (listener_.written)
        listener_.written(out);
    return true;
}

std::wstring CBuildAllWorker::GetOutputPath(const std::wstring& projectFolder, const std::wstring& binFolder,
                                            const CPageData& page, int projectKind)
{
    std::wstring relative = page.filePath.size() > binFolder.size() ? page.filePath.substr(binFolder.size() + 1)
                                                                       : page.filePath;
    return CPageWrite::GetOutputPath(projectFolder, relative, page.pageType, projectKind);
}

void CBuildAllWorker::ScanPageFiles(const std::wstring& folder, std::set<std::wstring>& pages,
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
