#pragma once
// A server event as an event package ("<event id>.exeqel" in the project's
// Export folder): one keyed-record file, no packing. Record 1 holds the
// number of data sources ("tC"), the version, the description, the author,
// the project's kind ("sv") and the data-source definitions ("tk0…");
// record 2 the event as the project file writes it ("k0…").
#include <map>
#include <string>

#include "store/CDataTableInfo.h"

class CProjectModel;
struct ServerEventRecord;

class CEventPackageExport {
public:
    CEventPackageExport(const ServerEventRecord& event, float version, const std::wstring& description,
                        const std::map<std::wstring, CDataTableInfo>& dataSources);

    // Writes (or replaces) the package; false, writing nothing, when the
    // event's id is not 32 hexadecimal digits or the file could not be
    // written (the user has then been told by the record file).
    bool Write(const CProjectModel& project) const;
    // "<project>\Export\<id>.exeqel".
    static std::wstring PackagePath(const CProjectModel& project, const std::wstring& eventId);

private:
    const ServerEventRecord& event_;
    float version_;
    std::wstring description_;
    std::map<std::wstring, CDataTableInfo> dataSources_;
};
