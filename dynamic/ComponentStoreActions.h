#pragma once
// What the component list does to the per-user store once the user has said
// yes: import a package into it, delete a component from it. Each keeps the
// plug-in list and its file in step with the store's folders.
#include <cstdint>
#include <string>

struct PluginEntry;

enum class ComponentStoreOutcome {
    Done,
    NotAComponent,  // no package, or a header id that is no package id
    Damaged,        // the archive or its "info.b" is unusable
    NoPage,         // "info.b" names a page the archive does not hold
    ListNotSaved,   // the plug-in list could not be written (the user was told)
};

struct ComponentStoreResult {
    ComponentStoreOutcome outcome = ComponentStoreOutcome::Done;
    std::wstring message;  // what to tell the user; empty for nothing
    std::wstring key;      // the imported component's key
};

// Unpacks the package (id and headerLength from ReadComponentId) into the
// store and lists it. A refused package changes nothing; when the list
// cannot be written it keeps its old entry, though the new folder is in place.
ComponentStoreResult ImportComponentPackage(const std::wstring& path, const std::wstring& id,
                                            std::int32_t headerLength);
// Takes the component off the list, then deletes its files; when the list
// cannot be written both stay.
ComponentStoreResult DeleteComponent(const PluginEntry& entry);
