/*
 * Unpacks a package into a newly named folder below the data folder and accepts it only when the
 * zip yields the single folder named after the package id. Unpack goes from the header to a
 * payload file, then to a content folder and the id folder in it, and turns each failure into a
 * PackageUnpack value. The object owns the stage folder: the destructor or the next Unpack deletes
 * it, so a path taken from Folder() must not be used after that.
 */
#include "dynamic/CPackageStage.h"

#include "dynamic/PackageChecks.h"
#include "dynamic/PackageFolder.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "packwell/CZipUtils.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CPackageFile.h"
#include "store/CStoreServices.h"

#include <cerrno>

namespace {

const wchar_t kStageRoot[] = L"$Tmp";
const wchar_t kPayloadName[] = L"payload";
const wchar_t kContentName[] = L"content";
const wchar_t kAsideSuffix[] = L".replaced";

// The one entry of the folder, when that is a real folder named after the
// id (ignoring letter case).
bool FindIdFolder(const std::wstring& folder, const std::wstring& id, std::wstring& found)
{
    bool ok = false;
    const auto entries = os::ListEntries(os::ResolveWinPath(folder), ok);
    if (!ok || entries.size() != 1 || entries.front().kind != os::EntryKind::Folder)
        return false;
    const std::wstring name = os::FromUtf8(entries.front().name);
    // Only the folder's name is lowered here, so the id must come in lower case already, as id_
    // does.
    if (LowerCaseAZ(name) != id)
        return false;
    found = folder + L"\\" + name;
    return true;
}

}

CPackageStage::~CPackageStage()
{
    Clear();
}

void CPackageStage::Clear()
{
    if (!stage_.empty())
        DeleteFolder(stage_);
    stage_.clear();
    folder_.clear();
}

PackageUnpack CPackageStage::Unpack(const std::wstring& packagePath)
{
    std::wstring header;
    std::int32_t headerLength = 0;
    if (!IsPackageSizeAllowed(packagePath) || !CPackageFile::ReadHeader(packagePath, header, headerLength) ||
        !IsPackageId(header))
        return PackageUnpack::NotPackage;
    return Unpack(packagePath, header, headerLength);
}

PackageUnpack CPackageStage::Unpack(const std::wstring& packagePath, const std::wstring& id, std::int32_t headerLength)
{
    // Drops the stage of an earlier call, so one object can unpack several packages in turn.
    Clear();
    diskError_ = 0;
    if (!IsPackageId(id))
        return PackageUnpack::NotPackage;
    id_ = LowerCaseAZ(id);
    const std::wstring root = StoreServices().GetDataPath(kStageRoot);
    stage_ = root + L"\\" + NewGuidId();
    // errno is read straight after the failed call, before another call can overwrite it.
    if (!EnsureFolder(root) || !EnsureFolder(stage_))
        return DiskRefused(errno);
    const std::wstring payload = stage_ + L"\\" + kPayloadName;
    int writeError = 0;
    // A non-zero writeError means the disk refused the payload; zero means the package itself
    // could not be read as one.
    if (!CPackageFile::ExtractPayload(packagePath, payload, headerLength, &writeError))
        return writeError != 0 ? DiskRefused(writeError) : PackageUnpack::NotPackage;
    const std::wstring content = stage_ + L"\\" + kContentName;
    if (!EnsureFolder(content))
        return DiskRefused(errno);
    // The zip library takes file-system paths.
    std::wstring payloadFile = os::ResolveWinPath(payload).wstring();
    std::wstring contentFolder = os::ResolveWinPath(content).wstring();
    CZipUtils zip(PackageUnpackLimits());
    const bool unpacked = zip.Zip_UnPackFiles(payloadFile, contentFolder, "") != 0;
    RemoveFileIfPresent(payload);
    if (!unpacked && zip.LastDiskError() != 0)
        return DiskRefused(zip.LastDiskError());
    if (!unpacked || !FindIdFolder(content, id_, folder_))
        return PackageUnpack::Damaged;
    return PackageUnpack::Unpacked;
}

PackageUnpack CPackageStage::DiskRefused(int error)
{
    // A refusal that brings no error number is stored as EIO, so DiskError() is never zero after
    // DiskRefused.
    diskError_ = error != 0 ? error : EIO;
    return PackageUnpack::DiskRefused;
}

bool CPackageStage::SwapInto(const std::wstring& target)
{
    if (folder_.empty())
        return false;
    // This name lies beside the stage folder, not inside it, so deleting the stage does not take
    // the old folder along.
    const std::wstring aside = stage_ + kAsideSuffix;
    const bool hadOld = PathExists(target);
    if (hadOld && !RenamePath(target, aside))
        return false;
    if (!RenamePath(folder_, target)) {
        if (hadOld)
            RenamePath(aside, target);
        return false;
    }
    // The folder now belongs to the target; with folder_ empty, a second SwapInto returns false.
    folder_.clear();
    if (hadOld)
        DeleteFolder(aside);
    return true;
}
