#include "dynamic/PackageFolder.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "dynamic/PackageChecks.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/ProjectPathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "packwell/CZipUtils.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CPackageFile.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"

namespace fs = std::filesystem;

namespace {

const wchar_t kExportFolder[] = L"Export";

// The path is the folder or lies below it, both with links resolved.
bool IsWithin(const fs::path& path, const fs::path& folder)
{
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error);
    if (error)
        return false;
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    auto [end, unused] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    return end == base.end();
}

bool IsPlainFileWithin(const fs::path& file, const fs::path& folder)
{
    std::error_code error;
    return fs::symlink_status(file, error).type() == fs::file_type::regular && IsWithin(file, folder);
}

bool NormaliseListed(const std::wstring& path, bool carriedKindsOnly, std::wstring& normalised)
{
    return carriedKindsOnly ? NormaliseCarriedSiteFile(path, normalised) : NormaliseRelativePath(path, normalised);
}

// The one folder the staging folder holds, when that is a real folder named
// after the id (ignoring letter case).
bool FindIdFolder(const std::wstring& staging, const std::wstring& id, std::wstring& found)
{
    bool ok = false;
    const auto entries = os::ListEntries(os::ResolveWinPath(staging), ok);
    if (!ok || entries.size() != 1 || entries.front().kind != os::EntryKind::Folder)
        return false;
    const std::wstring name = os::FromUtf8(entries.front().name);
    if (LowerCaseAZ(name) != id)
        return false;
    found = staging + L"\\" + name;
    return true;
}

}

std::wstring MakeExportWorkFolder(const CProjectModel& project, const std::wstring& id)
{
    if (!IsPackageId(id))
        return L"";
    const std::wstring exportFolder = project.JoinProjectPath(kExportFolder, true);
    const std::wstring work = exportFolder + L"\\" + id;
    DeleteFolder(work);
    return EnsureFolder(work) ? work : L"";
}

void CopyListedFiles(const std::wstring& source, const std::vector<std::wstring>& paths, const std::wstring& target,
                     ListedFileCopy& copy)
{
    const fs::path sourceRoot = os::ResolveWinPath(source);
    std::set<std::wstring> copied;
    for (const std::wstring& path : paths) {
        std::wstring relative;
        if (!NormaliseListed(path, copy.carriedKindsOnly, relative) || !copied.insert(LowerCaseAZ(relative)).second)
            continue;
        const fs::path from = os::ResolveWinPath(source + L"\\" + relative);
        if (!IsPlainFileWithin(from, sourceRoot))
            continue;
        if (relative.find(L'\\') != std::wstring::npos)
            EnsureFolderPath(target, GetParentFolder(relative));
        const std::wstring to = target + L"\\" + relative;
        const fs::path toPath = os::ResolveWinPath(to);
        if (!IsWithin(toPath.parent_path(), os::ResolveWinPath(target)))
            continue;
        if (!os::CopyFileOver(from, toPath)) {
            copy.failedTarget = to;
            return;
        }
    }
}

void RemoveFileIfPresent(const std::wstring& path)
{
    std::error_code error;
    const fs::path file = os::ResolveWinPath(path);
    if (fs::symlink_status(file, error).type() != fs::file_type::directory)
        fs::remove(file, error);
}

bool PackWorkFolder(const std::wstring& workFolder, const std::wstring& packagePath, const std::wstring& headerId)
{
    const std::wstring archive = packagePath + L"_";
    RemoveFileIfPresent(archive);
    // The zip library takes file-system paths.
    std::wstring folder = os::ResolveWinPath(workFolder).wstring();
    std::wstring archiveFile = os::ResolveWinPath(archive).wstring();
    CZipUtils* zip = CZipUtils::GetZip();
    const bool packed = zip->Zip_PackFiles(folder, archiveFile, "") != 0;
    CZipUtils::Delete(zip);
    DeleteFolder(workFolder);
    const bool written = packed && CPackageFile::Write(archive, headerId);
    RemoveFileIfPresent(archive);
    return written;
}

PackageUnpack UnpackPackage(const std::wstring& packagePath, const std::wstring& pluginsFolder, std::wstring& id,
                            std::wstring& outFolder)
{
    std::wstring header;
    int32_t headerLength = 0;
    if (!IsPackageSizeAllowed(packagePath) || !CPackageFile::ReadHeader(packagePath, header, headerLength) ||
        !IsPackageId(header))
        return PackageUnpack::NotPackage;
    id = LowerCaseAZ(header);
    const std::wstring payload = StoreServices().GetTempFilePath();
    if (!CPackageFile::ExtractPayload(packagePath, payload, headerLength))
        return PackageUnpack::NotPackage;
    const std::wstring staging = StoreServices().GetDataPath(L"$Tmp") + L"\\" + NewGuidId();
    std::wstring payloadFile = os::ResolveWinPath(payload).wstring();
    std::wstring stagingFolder = os::ResolveWinPath(staging).wstring();
    CZipUtils zip(PackageUnpackLimits());
    const bool unpacked = EnsureFolder(staging) && zip.Zip_UnPackFiles(payloadFile, stagingFolder, "") != 0;
    RemoveFileIfPresent(payload);
    std::wstring idFolder;
    bool moved = false;
    if (unpacked && FindIdFolder(staging, id, idFolder) && EnsureFolder(pluginsFolder)) {
        outFolder = pluginsFolder + L"\\" + id;
        DeleteFolder(outFolder);
        moved = RenamePath(idFolder, outFolder) || CopyFolder(idFolder, outFolder);
        if (!moved)
            DeleteFolder(outFolder);
    }
    DeleteFolder(staging);
    return moved ? PackageUnpack::Unpacked : PackageUnpack::Damaged;
}
