/*
 * Changes the server and script events of a project and writes the project after each change.
 * Requests that cannot go ahead (no such event, a taken name, an unusable package) are answered
 * before a rollback is taken. The rest run as a lambda inside WriteChange, which saves only after
 * a Done result; renaming a server event has its own rollback, because its record moves to another
 * key. Importing and deleting meet in the owner tag, identifier plus suffix, which must be built
 * alike in both.
 */
#include "dynamic/EventActions.h"

#include "dynamic/ComponentInstaller.h"
#include "dynamic/EventPackageReader.h"
#include "dynamic/ServerEventSignature.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"
#include "store/FileFailure.h"
#include "store/ProjectRollback.h"

namespace {

const wchar_t kOtherKind[] = L"项目类型不一样，不能导入到当前项目！";
const wchar_t kNotImported[] = L"无法导入事件！";
// An import records this after the event's key as the owner of the data
// sources it brought.
const wchar_t kImportTagSuffix[] = L"Event";
const wchar_t kRenamedExists[] = L"事件名称已经存在！";
// Each saved change adds this once, so 1.0 becomes about 1.001.
constexpr float kVersionStep = 0.001f;

// The change is done and the project written, or neither.
template <class Change>
EventActionResult WriteChange(CProjectModel& project, Change change)
{
    ProjectRollback rollback(project);
    rollback.KeepRecords();
    // The records are kept first, since the change edits the project in place. Another outcome
    // than Done skips the write and reaches the caller with its own message.
    EventActionResult result = change();
    if (result.outcome == EventActionOutcome::Done && !rollback.WriteProject())
        result = {EventActionOutcome::ProjectNotSaved, {}};
    return result;
}

// The named events of the class take the stored event's code.
void ShareClassCode(CProjectModel& project, const ServerEventRecord& stored, const std::vector<std::wstring>& sharers)
{
    // Only the two scripts are copied; a sharer keeps its own name, parameters and version, so its
    // signature is worked out again from its own record. A name the project does not have is
    // skipped.
    for (const std::wstring& name : sharers) {
        ServerEventRecord* sharer = project.FindServerEvent(name);
        if (!sharer)
            continue;
        sharer->logicScript = stored.logicScript;
        sharer->dataScript = stored.dataScript;
        UpdateSignature(*sharer);
    }
}

void StoreServerEvent(CProjectModel& project, ServerEventRecord record, const std::vector<std::wstring>& sharers)
{
    UpdateSignature(record);
    const std::wstring name = record.name;
    project.SetServerEvent(name, record);
    ShareClassCode(project, *project.FindServerEvent(name), sharers);
}

// The event under key from goes to key to, holding value, in the same node.
void MoveServerEvent(CProjectModel& project, const std::wstring& from, const std::wstring& to, ServerEventRecord value)
{
    // The caller must make sure that from is a key and to is free: extract gives an empty node for
    // an unknown key, which has no key() to set, and an insert under a taken key would drop the
    // record.
    auto node = project.serverEvents.extract(from);
    node.key() = to;
    node.mapped() = std::move(value);
    project.serverEvents.insert(std::move(node));
}

// The edited values over the stored event, which keeps its identity.
void ApplyEdit(ServerEventRecord& stored, const ServerEventRecord& edited)
{
    // Identifier and version are not among the copied fields; the caller sets the version itself.
    stored.propertyValues = edited.propertyValues;
    stored.className = edited.className;
    stored.logicScript = edited.logicScript;
    stored.mainFunction = edited.mainFunction;
    stored.name = edited.name;
    stored.parameters = edited.parameters;
    stored.extraText = edited.extraText;
    stored.dataScript = edited.dataScript;
    stored.requestType = edited.requestType;
    stored.description = edited.description;
    stored.origin = edited.origin;
    stored.regenerate = 1;
}

}

EventActionResult AddServerEvent(CProjectModel& project, ServerEventRecord record,
                                 const std::vector<std::wstring>& sharers)
{
    return WriteChange(project, [&]() -> EventActionResult {
        StoreServerEvent(project, std::move(record), sharers);
        return {};
    });
}

EventActionResult ChangeServerEvent(CProjectModel& project, const std::wstring& name, ServerEventRecord edited,
                                    const std::vector<std::wstring>& sharers)
{
    ServerEventRecord* stored = project.FindServerEvent(name);
    if (!stored)
        return {EventActionOutcome::NoSuchEvent, {}};
    // Counted from the stored version before anything is overwritten, whatever version the edited
    // record carries: 1.004 gives about 1.005.
    const float version = stored->version + kVersionStep;
    // Letter case does not count, so "Save" changed to "save" is edited in place.
    if (IsSameTextNoCase(edited.name, stored->name)) {
        return WriteChange(project, [&]() -> EventActionResult {
            ApplyEdit(*stored, edited);
            stored->version = version;
            UpdateSignature(*stored);
            ShareClassCode(project, *stored, sharers);
            return {};
        });
    }
    // Asked before the rollback starts, and needed by MoveServerEvent, whose insert must find the
    // new key free.
    if (project.FindServerEvent(edited.name))
        return {EventActionOutcome::NameTaken, kRenamedExists};
    // A renamed event keeps its identity and takes the current author; the
    // packages that installed it no longer own it.
    edited.identifier = stored->identifier;
    edited.version = version;
    UpdateSignature(edited);
    // The record moves to its new key in its own node, so what points at it
    // stays valid whichever way this ends.
    ProjectRollback rollback(project);
    rollback.KeepRecords();
    const std::wstring newName = edited.name;
    // The undo owns copies of both names and the old record, because the move below empties edited
    // and overwrites the record stored points at. It moves the node back from newName to name.
    rollback.OnFailure([&project, name, newName, before = *stored] { MoveServerEvent(project, newName, name, before); });
    MoveServerEvent(project, name, newName, std::move(edited));
    ShareClassCode(project, *project.FindServerEvent(newName), sharers);
    if (rollback.WriteProject())
        return {};
    return {EventActionOutcome::ProjectNotSaved, {}};
}

EventActionResult DeleteServerEvent(CProjectModel& project, const std::wstring& name)
{
    const ServerEventRecord* found = project.FindServerEvent(name);
    if (!found)
        return {EventActionOutcome::NoSuchEvent, {}};
    // A copy, because removing the event ends the record found points at, while its origin and
    // identifier are still needed to release the data sources.
    const ServerEventRecord taken = *found;
    return WriteChange(project, [&]() -> EventActionResult {
        project.RemoveServerEvent(taken.name);
        // Their tables stay in the database.
        if (taken.origin == EventOrigin::Imported)
            ReleaseDataSources(project, taken.identifier + kImportTagSuffix);
        return {};
    });
}

EventActionResult AddScriptEvent(CProjectModel& project, const ScriptEventRecord& read)
{
    return WriteChange(project, [&]() -> EventActionResult {
        project.SetJsEvent(read);
        return {};
    });
}

EventActionResult ChangeScriptEvent(CProjectModel& project, const std::wstring& identifier,
                                    const ScriptEventRecord& read)
{
    if (!project.FindJsEvent(identifier))
        return {EventActionOutcome::NoSuchEvent, {}};
    return WriteChange(project, [&]() -> EventActionResult {
        ScriptEventRecord& stored = *project.FindJsEvent(identifier);
        // An imported event keeps the time and version it came with, though its content below
        // changes all the same.
        if (stored.origin != EventOrigin::Imported) {
            stored.time = read.time;
            stored.version += kVersionStep;
        }
        stored.description = read.description;
        stored.script = read.script;
        stored.globalScript = read.globalScript;
        stored.name = read.name;
        stored.stylesheets = read.stylesheets;
        stored.scripts = read.scripts;
        stored.images = read.images;
        stored.extraText = read.extraText;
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
    case EventPackageRead::Damaged: return {EventActionOutcome::Damaged, DamagedFileText(PathForDisplay(path)), true};
    case EventPackageRead::Refused: return {EventActionOutcome::Refused, kNotImported};
    case EventPackageRead::Read: break;
    }
    if (package.kind != project.kind)
        return {EventActionOutcome::OtherKind, kOtherKind};
    // A package reported as Read holds exactly one event, so begin() is valid here.
    ServerEventRecord& first = package.events.begin()->second;
    first.origin = EventOrigin::Imported;
    return WriteChange(project, [&]() -> EventActionResult {
        CComponentInstaller installer(project);
        // The tag is set before the sources go in, and DeleteServerEvent builds the same text to
        // release them. If the sources fail, the events are not tried, and NotMerged keeps
        // WriteChange from saving.
        installer.SetOwnerTag(first.identifier + kImportTagSuffix);
        if (!installer.InstallDataSources(package.sources) || !installer.InstallServerEvents(package.events, true))
            return {EventActionOutcome::NotMerged, kNotImported};
        return {};
    });
}
