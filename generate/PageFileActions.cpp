#include "generate/PageFileActions.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "generate/CPageWrite.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/WinPath.h"
#include "store/CProjectModel.h"
#include "store/ProjectRollback.h"

namespace {

const wchar_t kExcludeSuffix[] = L".exclude";
const wchar_t kTemplateSuffix[] = L".tqel";
const wchar_t kPreviewExtension[] = L"png";
const wchar_t kNotDeletedText[] = L"无法删除文件：";
const wchar_t kNotRemovedText[] = L"无法移除文件：";
// A template's preview picture is its path with "tqel" replaced by "png".
constexpr std::size_t kTemplateExtensionLength = 4;

// What the project holds for page files about to go, taken out of it: a
// page that stays gets its records back, the same nodes, so whatever points
// at a record stays valid.
class DroppedReferences {
public:
    explicit DroppedReferences(CProjectModel* project) : project_(project) {}

    void Drop(const PageFileEntry& page)
    {
        if (!project_)
            return;
        if (EndsWith(page.relativePath, kTemplateSuffix, true) && project_->FindTemplate(page.relativePath))
            templates_.emplace(page.path, project_->TakeTemplate(page.relativePath));
        const std::wstring mark = LowerCaseAZ(page.relativePath);
        if (project_->detailPages.erase(mark))
            marks_.emplace(page.path, mark);
    }
    bool Empty() const { return templates_.empty() && marks_.empty(); }
    bool HadTemplate(const std::wstring& path) const { return templates_.count(path) != 0; }
    // True when the page had any record to take back.
    bool PutBack(const std::wstring& path)
    {
        bool putBack = false;
        if (const auto found = templates_.find(path); found != templates_.end()) {
            project_->PutBackTemplate(std::move(found->second));
            templates_.erase(found);
            putBack = true;
        }
        if (const auto found = marks_.find(path); found != marks_.end()) {
            project_->detailPages.insert(found->second);
            marks_.erase(found);
            putBack = true;
        }
        return putBack;
    }
    void PutBackAll()
    {
        while (!templates_.empty())
            PutBack(templates_.begin()->first);
        while (!marks_.empty())
            PutBack(marks_.begin()->first);
    }

private:
    CProjectModel* project_;
    std::map<std::wstring, CProjectModel::TemplateMap::node_type> templates_;
    std::map<std::wstring, std::wstring> marks_;
};

// Deletes a file that is only derived from a page; one that stays is
// rebuilt or ignored, so its failure is not the user's concern.
void DeleteDerivedFile(const std::wstring& path)
{
    std::error_code error;
    std::filesystem::remove(os::ResolveWinPath(path), error);
}

// The page file renamed aside: "<path>.exclude", or "<path>.<n>.exclude"
// with the first free n from 1.
bool RenameAside(const std::wstring& path)
{
    std::wstring target = path + kExcludeSuffix;
    for (int n = 1; PathExists(target); ++n)
        target = path + L"." + std::to_wstring(n) + kExcludeSuffix;
    return RenamePath(path, target);
}

bool TakePage(const CProjectModel* project, const PageFileEntry& page, PageFileMode mode)
{
    if (mode == PageFileMode::Remove) {
        if (!RenameAside(page.path))
            return false;
    } else {
        DeleteDerivedFile(page.path);
        if (PathExists(page.path))
            return false;
    }
    if (project)
        DeleteDerivedFile(CPageWrite::GetOutputPath(project->folder, page.relativePath, PageKindOfPath(page.path),
                                                    project->kind));
    return true;
}

bool HoldsKept(const std::set<std::wstring>& kept, const std::wstring& folder)
{
    const std::wstring inside = folder + L"\\";
    for (const std::wstring& path : kept)
        if (StartsWith(path, inside, false))
            return true;
    return false;
}

// Removing leaves folders on disk; deleting takes a real sub-folder (never
// the BIN folder itself) and its output folder, unless something inside
// had to stay.
bool TakeFolder(const CProjectModel* project, const PageFileEntry& folder, PageFileMode mode,
                const std::set<std::wstring>& kept)
{
    if (HoldsKept(kept, folder.path))
        return false;
    if (mode == PageFileMode::Remove || folder.relativePath.empty())
        return true;
    DeleteFolder(folder.path);
    if (PathExists(folder.path))
        return false;
    if (project)
        DeleteFolder(project->MakeHtmlPath(folder.relativePath));
    return true;
}

std::wstring FailureText(const std::vector<std::wstring>& failed, PageFileMode mode)
{
    std::wstring text;
    for (const std::wstring& path : failed) {
        if (!text.empty())
            text += L"\n";
        text += (mode == PageFileMode::Remove ? kNotRemovedText : kNotDeletedText) + PathForDisplay(path);
    }
    return text;
}

}

PageFileResult TakePageFiles(CProjectModel* project, const std::vector<PageFileEntry>& entries, PageFileMode mode)
{
    DroppedReferences dropped(project);
    for (const PageFileEntry& entry : entries)
        if (!entry.isFolder && PathExists(entry.path))
            dropped.Drop(entry);
    // The project is written before any file goes, so it never names a
    // file that is gone while the file it still names could be lost.
    if (!dropped.Empty()) {
        ProjectRollback rollback(*project);
        rollback.OnFailure([&dropped] { dropped.PutBackAll(); });
        if (!rollback.WriteProject())
            return {PageFileOutcome::ProjectNotSaved, {}, {}, {}, {}};
    }
    PageFileResult result;
    std::vector<std::wstring> failed;
    bool putBack = false;
    for (const PageFileEntry& entry : entries) {
        if (!PathExists(entry.path))
            continue;
        const bool taken =
            entry.isFolder ? TakeFolder(project, entry, mode, result.kept) : TakePage(project, entry, mode);
        if (!taken) {
            result.kept.insert(entry.path);
            if (!entry.isFolder || !HoldsKept(result.kept, entry.path))
                failed.push_back(entry.path);
            putBack = dropped.PutBack(entry.path) || putBack;
            continue;
        }
        if (entry.isFolder)
            continue;
        result.takenPages.push_back(entry.path);
        if (dropped.HadTemplate(entry.path)) {
            result.droppedTemplates.push_back(entry.relativePath);
            DeleteDerivedFile(entry.path.substr(0, entry.path.size() - kTemplateExtensionLength) + kPreviewExtension);
        }
    }
    // The project names again what stayed; a failed write has told the user.
    if (putBack)
        project->Save();
    if (!failed.empty()) {
        result.outcome = PageFileOutcome::NotAllTaken;
        result.message = FailureText(failed, mode);
    }
    return result;
}
