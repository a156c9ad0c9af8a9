#pragma once
// The per-user store of template components: a package (".exmqel") is
// unpacked into "<plugins>\<id>" and described by its "info.b"; a loaded
// component's folder gives the data sources and events it brings and the
// resource folders copied into the site.
//
// Nothing a package names reaches the disk unchecked: the header id must be
// 32 hexadecimal digits; the archive must hold nothing but the folder of
// that id; "n" must be a plain ".tqel" name and "g" the header id. All of it
// is checked in a staging folder; only then does the new folder replace an
// installed one.
#include <cstdint>
#include <string>

#include "dynamic/ComponentInstaller.h"
#include "store/PluginEntry.h"

enum class ComponentUnpack {
    Unpacked,
    NotAComponent,  // no package, or a header id that is no package id
    Damaged,        // the archive or its "info.b" is unusable
    NoPage,         // "info.b" names a page the archive does not hold
    DiskRefused,    // the disk took no more (full, read-only, no permission)
};

// The package's header id when it is a package id; false otherwise.
bool ReadComponentId(const std::wstring& packagePath, std::wstring& id, std::int32_t& headerLength);
// The store folder (made when missing) and a component's folder in it.
std::wstring ComponentStoreFolder();
std::wstring ComponentFolder(const std::wstring& id);
// Replaces the component's folder with the package's archive and reads its
// entry (key lower-cased, path "plugins\<id>\<name>"). A refused package
// changes nothing in the store: an installed component of the id stays.
// DiskRefused puts the errno of the disk call that failed in diskError.
ComponentUnpack UnpackComponent(const std::wstring& packagePath, const std::wstring& id, std::int32_t headerLength,
                                PluginEntry& entry, int& diskError);
// Record 1 of "info.b" into the entry; false when it cannot be read.
bool ReadPluginInfo(const std::wstring& infoPath, PluginEntry& entry);
// The data sources and server events "info.b" carries; false when the
// file is damaged or a count is more than it can hold.
bool ReadPackageContents(const std::wstring& infoPath, DataSourceMap& sources, ServerEventMap& events);
// Copies every sub-folder of the component folder into the site folder,
// overwriting files; server code folders (App_Code, AppCode, bin,
// App_Data) and links are left out. False with the failed target.
bool CopyResourceFolders(const std::wstring& componentFolder, const std::wstring& siteFolder,
                         std::wstring& failedTarget);
// Deletes the component's page file and its folder from the store.
void DeleteStoredComponent(const PluginEntry& entry);
