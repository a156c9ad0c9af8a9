#pragma once
// What the component list does once the user has said yes: import a package
// into the per-user store, delete a component from it (each keeps the
// plug-in list and its file in step with the store's folders), unload a
// component from the project.
#include <cstdint>
#include <string>

class CProjectModel;
struct PluginEntry;

enum class ComponentStoreOutcome {
    Done,
    NotAComponent,  // no package, or a header id that is no package id
    Damaged,        // the archive or its "info.b" is unusable
    NoPage,         // "info.b" names a page the archive does not hold
    DiskRefused,    // the disk took no more (full, read-only, no permission)
    ListNotSaved,     // the plug-in list could not be written (the user was told)
    ProjectNotSaved,  // the project file could not be written (the user was told)
};

struct ComponentStoreResult {
    ComponentStoreOutcome outcome = ComponentStoreOutcome::Done;
    std::wstring message;  // what to tell the user; empty for nothing
    std::wstring key;      // the imported component's key
    bool error = false;    // the message is told as an error
};

// Unpacks the package (id and headerLength from ReadComponentId) into the
// store and lists it. A refused package changes nothing; when the list
// cannot be written it keeps its old entry, though the new folder is in place.
ComponentStoreResult ImportComponentPackage(const std::wstring& path, const std::wstring& id,
                                            std::int32_t headerLength);
// Takes the component off the list, then deletes its files; when the list
// cannot be written both stay.
ComponentStoreResult DeleteComponent(const PluginEntry& entry);
// The component leaves the project, and so do the data sources and events
// only it owned; its files, code, tables and registered bindings stay. When
// the project cannot be written all of it stays.
ComponentStoreResult UnloadComponent(CProjectModel& project, const std::wstring& key);
