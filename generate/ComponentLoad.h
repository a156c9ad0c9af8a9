#pragma once
// Loads a template component from the per-user store into the project: its
// site files and template code into the site, its data sources and events
// merged (owned by the component), its bindings registered, its record
// added, the project written.
//
// Everything the component names is checked before anything is copied or
// merged. When a later step fails the project's data sources, events and
// bindings are put back and no record is added; the files copied into the
// site stay, as they do when a component is unloaded.
#include <string>

class CProjectModel;
struct PluginEntry;

enum class ComponentLoadOutcome {
    Loaded,
    OtherKind,        // the component is for another kind of project
    NotLoaded,        // its page, its contents or its events cannot be taken
    FileMissing,      // its folder lacks a file every component has
    CopyFailed,       // a site file could not be copied
    ProjectNotSaved,  // the project file could not be written (the user was told)
};

struct ComponentLoadResult {
    ComponentLoadOutcome outcome = ComponentLoadOutcome::Loaded;
    std::wstring message;  // what to tell the user; empty for nothing
};

ComponentLoadResult LoadComponent(CProjectModel& project, const PluginEntry& entry);
