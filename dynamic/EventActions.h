#pragma once
// What the event dialogs do to the project once the user has said yes:
// save or delete a server event or a script event, import an event package.
// Each
// writes the project; a step that fails leaves the project's data sources
// and events as they were (tables a merge created on the database stay, as
// they do when a package's sources are released).
#include <string>
#include <vector>

class CProjectModel;
struct ScriptEventRecord;
struct ServerEventRecord;

enum class EventActionOutcome {
    Done,
    NoSuchEvent,      // the event to change or delete is not in the project
    NameTaken,        // a renamed event's new name is taken
    Damaged,          // the package cannot be read
    Refused,          // the package brings nothing the project may take
    OtherKind,        // the package is for another kind of project
    NotMerged,        // its events could not be merged
    ProjectNotSaved,  // the project file could not be written (the user was told)
};

struct EventActionResult {
    EventActionOutcome outcome = EventActionOutcome::Done;
    std::wstring message;  // what to tell the user; empty for nothing
    bool error = false;    // the message is told as an error
};

// A new server event stored under its name with its signature; the events
// named in sharers (those of its class) take its code.
EventActionResult AddServerEvent(CProjectModel& project, ServerEventRecord record,
                                 const std::vector<std::wstring>& sharers);
// The stored event of that name takes the edited record, a newer version
// and a mark to be written again. Under a new name the edited record takes
// its place whole, keeping only its identifier.
EventActionResult ChangeServerEvent(CProjectModel& project, const std::wstring& name, ServerEventRecord edited,
                                    const std::vector<std::wstring>& sharers);
// Deletes the server event; an imported one takes its owner tag out of the
// data sources it brought, and those no package owns any more go too.
EventActionResult DeleteServerEvent(CProjectModel& project, const std::wstring& name);
// A new script event stored as the editor read it.
EventActionResult AddScriptEvent(CProjectModel& project, const ScriptEventRecord& read);
// The stored script event of that identifier takes what the editor read;
// one of the designer's own also takes its time and a newer version.
EventActionResult ChangeScriptEvent(CProjectModel& project, const std::wstring& identifier,
                                    const ScriptEventRecord& read);
// Deletes the script event of that identifier.
EventActionResult DeleteScriptEvent(CProjectModel& project, const std::wstring& identifier);
// Merges the package's event (as imported) and the data sources it brings,
// owned by "<event key>Event".
EventActionResult ImportEventPackage(CProjectModel& project, const std::wstring& path);
