#pragma once
// The one way an operation on the project takes itself back when a step
// fails. Before it changes anything the operation tells the rollback what to
// keep (a setting, the project's records, a file's bytes, what it makes on
// disk, any step of its own); it applies its change and writes; when a step
// fails, everything kept goes back, newest first.
//
//     ProjectRollback rollback(project);
//     rollback.Replace(project.defaultFont, font);
//     if (!rollback.WriteProject())   // put back already
//         return ...NotSaved;
//
// A rollback that goes out of scope neither written nor committed puts
// everything back too, so an early return or a throw leaves the project,
// and the files it named, as they were.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CProjectModel;

class ProjectRollback {
public:
    // For an operation on the project's folders alone, which ends with
    // Commit and keeps no records.
    ProjectRollback() = default;
    explicit ProjectRollback(CProjectModel& project);
    ~ProjectRollback();
    ProjectRollback(const ProjectRollback&) = delete;
    ProjectRollback& operator=(const ProjectRollback&) = delete;

    // The slot takes the value; on failure it gets its old value back (the
    // same object: an editor holding it keeps what it holds).
    template <class Value>
    void Replace(Value& slot, std::type_identity_t<Value> value)
    {
        std::swap(slot, value);
        OnFailure([&slot, old = std::make_shared<Value>(std::move(value))] { std::swap(slot, *old); });
    }
    // The slot's value as it is now, copied back on failure.
    template <class Value>
    void Keep(Value& slot)
    {
        OnFailure([&slot, old = slot] { slot = old; });
    }
    // The project's data sources, events and bindings (of a rollback made
    // for a project), put back in place:
    // an entry that was there keeps its node, so what points at it (a
    // dialog's rows, the record an editor holds) stays valid.
    void KeepRecords();
    // The file's bytes, written again on failure, or its absence, when it is
    // removed on failure (path: "\"-separated). False, and nothing kept,
    // for a file that is there but cannot be read: the operation must not
    // replace what it cannot put back.
    bool KeepFile(const std::wstring& path);
    // The folders of the path ("\"-separated) that are not there yet: the
    // outermost of them is removed with all it holds on failure.
    void KeepFolder(const std::wstring& path);
    // A file or folder the operation made, removed with all it holds.
    void Made(const std::filesystem::path& path);
    // Any other step, undone on failure.
    void OnFailure(std::function<void()> undo);

    // Writes the project file (of a rollback made for a project). Written, the change stands and nothing is put
    // back any more; not written (the user was told), everything goes back.
    bool WriteProject();
    // The change stands without a project write (only files changed).
    void Commit();
    // Everything kept goes back now, newest first; then nothing is kept.
    void Restore();

private:
    CProjectModel* project_ = nullptr;
    std::vector<std::function<void()>> undo_;
};
