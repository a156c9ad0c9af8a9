/*
 * Writes one server event, with the data sources handed over for it, to a keyed-record file in the
 * project's Export folder. Write checks the id first, then fills the two records in a fixed order
 * through the serializer and gives back the result of Save.
 */
#include "dynamic/CEventPackageExport.h"

#include "dynamic/PackageChecks.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStoreServices.h"
#include "store/ServerEventRecord.h"

// The event is kept by reference and must outlive this object; the description and the data
// sources are copied.
CEventPackageExport::CEventPackageExport(const ServerEventRecord& event, float version,
                                         const std::wstring& description,
                                         const std::map<std::wstring, CDataTableInfo>& dataSources)
    : event_(event), version_(version), description_(description), dataSources_(dataSources)
{
}

std::wstring CEventPackageExport::PackagePath(const CProjectModel& project, const std::wstring& eventId)
{
    return project.JoinProjectPath(L"Export", false) + L"\\" + eventId + L".exeqel";
}

bool CEventPackageExport::Write(const CProjectModel& project) const
{
    // The id names the file: only a plain id may.
    if (!IsPackageId(event_.identifier))
        return false;
    project.JoinProjectPath(L"Export", true);
    CRecordFile file(PackagePath(project, event_.identifier), false);
    CProjectSerializer serializer;
    CRecord record(file);
    record.SetInt(L"tC", std::int32_t(dataSources_.size()))
        .SetFloat(L"ver", version_)
        .SetString(L"desc", description_)
        .SetString(L"au", StoreServices().GetConfig().authorName)
        .SetInt(L"sv", project.kind);
    serializer.WriteDbTables(record, dataSources_);
    // The package's own data is record 1 and the event record 2, so this record must be committed
    // before the event goes into the same file.
    record.Commit();
    serializer.WriteAjaxMethods(file, {{event_.name, event_}});
    return file.Save();
}
