#pragma once
// Merges what a package brings (data sources and server events) into the
// current project, and takes a package's owner tag out again. A template
// component's load and an event package's import both merge through here,
// with the package's owner tag recorded in every data source and event it
// brings or shares.
//
// Everything a package names is checked first (CheckPackageContents):
// nothing is merged from a package that names an unusable key, class,
// function, table, column, type or length.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "store/CDataTableInfo.h"
#include "store/ServerEventRecord.h"

class CDataSQL;
class CProjectModel;

using DataSourceMap = std::map<std::wstring, CDataTableInfo>;
using ServerEventMap = std::map<std::wstring, ServerEventRecord>;
using RenameMap = std::map<std::wstring, std::wstring>;

class CComponentInstaller {
public:
    explicit CComponentInstaller(CProjectModel& project) : project_(project) {}

    void SetOwnerTag(const std::wstring& tag) { ownerTag_ = tag; }
    // Forgets the renames of an earlier load.
    void ClearRenames();

    // Every incoming data source becomes imported (origin 3); one with the
    // guid and sign of a stored one is shared, a name clash gives a
    // numbered name; the tables of the added ones are created in the
    // project's database, a table that cannot be created is reported and
    // the merge goes on. Always true.
    bool InstallDataSources(DataSourceMap& sources);
    // Incoming events take group 3 (unless imported, 2); one with the key
    // and signature of a stored one is shared (warnExisting: reported as
    // already there and the merge ends with success); a class clash is
    // resolved by a numbered class; a name clash gives a numbered name.
    // False when a class clash cannot be resolved.
    bool InstallServerEvents(ServerEventMap& events, bool warnExisting);

    // "class <old><blank>" becomes "class <new> " and "public <old>(" with
    // optional blanks becomes "public <new>(", matched by whole identifier
    // tokens, in one pass.
    static std::wstring RenameClassInScript(const std::wstring& script, const std::wstring& oldName,
                                            const std::wstring& newName);

    const RenameMap& DataSourceRenames() const { return sourceRenames_; }
    const RenameMap& EventRenames() const { return eventRenames_; }
    const RenameMap& ClassRenames() const { return classRenames_; }

private:
    // Whether the incoming event's class is the stored event's class (same
    // code), else renames the incoming class to the first free numbered
    // one in both scripts. False (the user told) when a script lacks it.
    bool ResolveClassClash(ServerEventRecord& incoming, const ServerEventRecord& stored);
    // The tables of the sources added, behind the wait (DatabaseWait.h);
    // each that cannot be made is reported, unless the user gave the wait
    // up.
    static void CreateTables(const std::vector<CDataTableInfo>& added);
    // Empty when made, else what to tell.
    static std::wstring CreateTable(CDataSQL& sql, const CDataTableInfo& table);

    CProjectModel& project_;
    std::wstring ownerTag_;
    RenameMap sourceRenames_;
    RenameMap eventRenames_;
    RenameMap classRenames_;
    // Lower-case class names of the project's events while a merge runs.
    std::set<std::wstring> usedClasses_;
};

// Whether every key, name, type and length the package brings is one the
// project can take: event keys 32 hex digits, event, class and function
// names identifiers, table and column names as the data-source editor
// allows them, column types 0-10 and lengths within their type's limit.
bool CheckPackageContents(const DataSourceMap& sources, const ServerEventMap& events);

// Takes the tag out of the owners of every imported data source; those
// left without an owner leave the project (their tables stay in the
// database). Gives their names.
std::vector<std::wstring> ReleaseDataSources(CProjectModel& project, const std::wstring& tag);
// The same for the component events (group 3) and their owners.
std::vector<std::wstring> ReleaseServerEvents(CProjectModel& project, const std::wstring& tag);
