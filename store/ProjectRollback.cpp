/*
 * Undo steps gather in one list, each a closure holding what it needs to put one thing back.
 * Commit empties the list and Restore runs it backwards; the destructor calls Restore, which has
 * nothing left to do after either. KeepRecords and KeepFile copy the state of the moment, so they
 * must come before the change they guard.
 */
#include "store/ProjectRollback.h"

#include <cassert>
#include <system_error>

#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"

namespace {

// Entries the map gained go; the kept ones take their values in their own
// nodes.
template <class Map>
void PutBackMap(Map& map, const Map& kept)
{
    // Clearing and refilling the map would free the surviving nodes and leave pointers into them
    // dangling. Only an entry removed since comes back in a new node.
    std::erase_if(map, [&](const auto& entry) { return !kept.count(entry.first); });
    for (const auto& [key, value] : kept)
        map[key] = value;
}

}

ProjectRollback::ProjectRollback(CProjectModel& project) : project_(&project)
{
}

ProjectRollback::~ProjectRollback()
{
    Restore();
}

void ProjectRollback::KeepRecords()
{
    assert(project_);
    CProjectModel& project = *project_;
    OnFailure([&project, tables = project.GetTables(), serverEvents = project.serverEvents,
               jsEvents = project.jsEvents, bindings = project.dataLists] {
        PutBackMap(project.GetTables(), tables);
        PutBackMap(project.serverEvents, serverEvents);
        PutBackMap(project.jsEvents, jsEvents);
        PutBackMap(project.dataLists, bindings);
    });
}

bool ProjectRollback::KeepFile(const std::wstring& path)
{
    const std::filesystem::path file = os::ResolveWinPath(path);
    if (!os::EntryExists(file)) {
        Made(file);
        return true;
    }
    std::string bytes;
    if (!os::ReadWholeFile(file, bytes))
        return false;
    OnFailure([file, bytes = std::move(bytes)] { os::WriteFileAtomic(file, bytes); });
    return true;
}

void ProjectRollback::KeepFolder(const std::wstring& path)
{
    std::filesystem::path missing;
    // For a\b\c with only a present, missing ends as a\b, whose removal takes c along. A root is
    // its own parent, so without the check below an absent root would loop forever.
    for (std::filesystem::path at = os::ResolveWinPath(path); !os::EntryExists(at); at = at.parent_path()) {
        missing = at;
        if (at == at.parent_path())
            break;
    }
    if (!missing.empty())
        Made(missing);
}

void ProjectRollback::Made(const std::filesystem::path& path)
{
    OnFailure([path] {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    });
}

void ProjectRollback::OnFailure(std::function<void()> undo)
{
    undo_.push_back(std::move(undo));
}

bool ProjectRollback::WriteProject()
{
    assert(project_);
    if (!CProjectSerializer().WriteProject(*project_)) {
        Restore();
        return false;
    }
    Commit();
    return true;
}

void ProjectRollback::Commit()
{
    undo_.clear();
}

void ProjectRollback::Restore()
{
    // Taken out first: an undo step never runs twice.
    std::vector<std::function<void()>> undo = std::move(undo_);
    undo_.clear();
    // A slot replaced twice, 1 to 2 to 3, goes back to 2 and then 1; oldest first would leave it
    // at 2.
    for (auto step = undo.rbegin(); step != undo.rend(); ++step)
        (*step)();
}
