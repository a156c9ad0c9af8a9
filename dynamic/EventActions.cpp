#include "dynamic/EventActions.h"

#include <utility>

#include "dynamic/ComponentInstaller.h"
#include "dynamic/EventPackageReader.h"
#include "store/CProjectModel.h"

namespace {

const wchar_t kDamaged[] = L"文件已经损坏！";
const wchar_t kOtherKind[] = L"项目类型不一样，不能导入到当前项目！";
const wchar_t kNotImported[] = L"无法导入事件！";
// An import records this after the event's key as the owner of the data
// sources it brought.
const wchar_t kImportTagSuffix[] = L"Event";

// The parts of the project an event action changes, put back when the
// action fails.
class KeptParts {
public:
    explicit KeptParts(CProjectModel& project)
        : project_(project), tables_(project.GetTables()), serverEvents_(project.serverEvents),
          jsEvents_(project.jsEvents)
    {
    }

    void Restore()
    {
        project_.GetTables() = std::move(tables_);
        project_.serverEvents = std::move(serverEvents_);
        project_.jsEvents = std::move(jsEvents_);
    }

private:
    CProjectModel& project_;
    CProjectModel::TableMap tables_;
    std::map<std::wstring, ServerEventRecord> serverEvents_;
    std::map<std::wstring, ScriptEventRecord> jsEvents_;
};

// The change is done and the project written, or neither.
template <class Change>
EventActionResult WriteChange(CProjectModel& project, Change change)
{
    KeptParts kept(project);
    EventActionResult result = change();
    if (result.outcome == EventActionOutcome::Done && !project.Save())
        result = {EventActionOutcome::ProjectNotSaved, {}};
    if (result.outcome != EventActionOutcome::Done)
        kept.Restore();
    return result;
}

}

EventActionResult DeleteServerEvent(CProjectModel& project, const std::wstring& name)
{
    const ServerEventRecord* found = project.FindServerEvent(name);
    if (!found)
        return {EventActionOutcome::NoSuchEvent, {}};
    const ServerEventRecord taken = *found;
    return WriteChange(project, [&]() -> EventActionResult {
        project.RemoveServerEvent(taken.name);
        // Their tables stay in the database.
        if (taken.origin == EventOrigin::Imported)
            ReleaseDataSources(project, taken.identifier + kImportTagSuffix);
        return {};
    });
}

EventActionResult DeleteScriptEvent(CProjectModel& project, const std::wstring& identifier)
{
    if (!project.FindJsEvent(identifier))
        return {EventActionOutcome::NoSuchEvent, {}};
    return WriteChange(project, [&]() -> EventActionResult {
        project.RemoveJsEvent(identifier);
        return {};
    });
}

EventActionResult ImportEventPackage(CProjectModel& project, const std::wstring& path)
{
    EventPackage package;
    switch (ReadEventPackage(path, package)) {
    case EventPackageRead::Damaged: return {EventActionOutcome::Damaged, kDamaged};
    case EventPackageRead::Refused: return {EventActionOutcome::Refused, kNotImported};
    case EventPackageRead::Read: break;
    }
    if (package.kind != project.kind)
        return {EventActionOutcome::OtherKind, kOtherKind};
    ServerEventRecord& first = package.events.begin()->second;
    first.origin = EventOrigin::Imported;
    return WriteChange(project, [&]() -> EventActionResult {
        CComponentInstaller installer(project);
        installer.SetOwnerTag(first.identifier + kImportTagSuffix);
        if (!installer.InstallDataSources(package.sources) || !installer.InstallServerEvents(package.events, true))
            return {EventActionOutcome::NotMerged, kNotImported};
        return {};
    });
}
