#include "dynamic/EventPackageReader.h"

#include "dynamic/HeldPrompts.h"
#include "dynamic/PackageChecks.h"
#include "store/CProjectLoader.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"

namespace {

constexpr int kOneEvent = 1;

}

EventPackageRead ReadEventPackage(const std::wstring& path, EventPackage& package)
{
    if (!IsPackageSizeAllowed(path))
        return EventPackageRead::Damaged;
    const HeldPrompts held;
    CRecordFile file(path, true);
    // A definition takes more than a byte of the file, so a count above
    // the bytes left is damage, found before any loop runs on it.
    const int32_t bytes = file.GetUnreadBytes();
    if (file.HasError() || !file.ExpectRecord())
        return EventPackageRead::Damaged;
    CProjectLoader loader;
    int32_t sourceCount = 0;
    {
        CRecord record(file);
        record.GetInt(L"tC", sourceCount).GetInt(L"sv", package.kind);
        if (sourceCount < 0 || sourceCount > bytes)
            return EventPackageRead::Damaged;
        loader.ReadDbTables(record, package.sources, sourceCount);
        record.Commit();
    }
    loader.ReadAjaxMethods(file, package.events, kOneEvent);
    if (file.HasError())
        return EventPackageRead::Damaged;
    // A definition the loader dropped (a name it does not take) or a
    // missing event refuses the whole package.
    if (int(package.sources.size()) != sourceCount || package.events.size() != size_t(kOneEvent))
        return EventPackageRead::Refused;
    return CheckPackageContents(package.sources, package.events) ? EventPackageRead::Read
                                                                   : EventPackageRead::Refused;
}
