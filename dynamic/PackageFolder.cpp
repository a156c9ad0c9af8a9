/*
 * Copies listed files between a site and a package's folder, and turns a work folder into a
 * package. Copying and the comparison made for it put each listed path through the same steps:
 * normalise, drop repeats, then check with links resolved that source and target stay below their
 * roots. A work folder has to be filled between making and packing it, as packing deletes it.
 */
#include "dynamic/PackageFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "dynamic/PackageChecks.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/ProjectPathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "packwell/CZipUtils.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CPackageFile.h"
#include "store/CProjectModel.h"
#include "store/ProjectRollback.h"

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
    // Compared part by part, not as text, so "/site2" is not taken to lie in "/site". Reaching the
    // end of base means each of its parts matched; the folder itself counts as within.
    auto [end, unused] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    return end == base.end();
}

bool IsPlainFileWithin(const fs::path& file, const fs::path& folder)
{
    std::error_code error;
    // symlink_status does not follow a link, so a link as the file itself is refused here;
    // IsWithin then covers links among the folders above it.
    return fs::symlink_status(file, error).type() == fs::file_type::regular && IsWithin(file, folder);
}

bool NormaliseListed(const std::wstring& path, bool carriedKindsOnly, std::wstring& normalised)
{
    return carriedKindsOnly ? NormaliseCarriedSiteFile(path, normalised) : NormaliseRelativePath(path, normalised);
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool SameBytes(const fs::path& one, const fs::path& other)
{
    std::error_code error;
    // Sizes come first, so files of different length are not read. Two failed sizes compare equal,
    // which is why error is asked as well.
    return fs::file_size(one, error) == fs::file_size(other, error) && !error && FileBytes(one) == FileBytes(other);
}

}

std::wstring MakeExportWorkFolder(const CProjectModel& project, const std::wstring& id)
{
    // Must come first: the id becomes part of the path that DeleteFolder clears.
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
        // Only a path that normalises reaches the set, so "img/A.png" and "img\a.png" are one
        // file, and the first one listed wins.
        if (!NormaliseListed(path, copy.carriedKindsOnly, relative) || !copied.insert(LowerCaseAZ(relative)).second)
            continue;
        const fs::path from = os::ResolveWinPath(source + L"\\" + relative);
        if (!IsPlainFileWithin(from, sourceRoot))
            continue;
        if (relative.find(L'\\') != std::wstring::npos) {
            // The rollback has to see the folders before they are made.
            if (copy.rollback)
                copy.rollback->KeepFolder(target + L"\\" + GetParentFolder(relative));
            EnsureFolderPath(target, GetParentFolder(relative));
        }
        const std::wstring to = target + L"\\" + relative;
        const fs::path toPath = os::ResolveWinPath(to);
        if (!IsWithin(toPath.parent_path(), os::ResolveWinPath(target)))
            continue;
        // Keeping comes before copying, so a file the rollback cannot keep is not overwritten.
        // Files copied earlier stay in place here; failedTarget tells the caller where it stopped.
        if ((copy.rollback && !copy.rollback->KeepFile(to)) || !os::CopyFileOver(from, toPath)) {
            copy.failedTarget = to;
            return;
        }
    }
}

std::vector<std::wstring> ListedFilesThatDiffer(const std::wstring& source, const std::vector<std::wstring>& paths,
                                                const std::wstring& target, bool carriedKindsOnly)
{
    const fs::path sourceRoot = os::ResolveWinPath(source);
    const fs::path targetRoot = os::ResolveWinPath(target);
    std::set<std::wstring> seen;
    std::vector<std::wstring> differing;
    for (const std::wstring& path : paths) {
        std::wstring relative;
        if (!NormaliseListed(path, carriedKindsOnly, relative) || !seen.insert(LowerCaseAZ(relative)).second)
            continue;
        const fs::path from = os::ResolveWinPath(source + L"\\" + relative);
        const fs::path to = os::ResolveWinPath(target + L"\\" + relative);
        std::error_code error;
        if (!IsPlainFileWithin(from, sourceRoot) || !fs::exists(to, error) || !IsWithin(to.parent_path(), targetRoot))
            continue;
        if (!SameBytes(from, to))
            differing.push_back(relative);
    }
    return differing;
}

void RemoveFileIfPresent(const std::wstring& path)
{
    std::error_code error;
    const fs::path file = os::ResolveWinPath(path);
    // A link to a folder is not a directory by symlink_status, so the link itself is removed.
    // Errors are dropped.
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
    // The work folder has been given up by now whether packing worked or not; Write runs only on a
    // packed archive.
    const bool written = packed && CPackageFile::Write(archive, headerId);
    RemoveFileIfPresent(archive);
    return written;
}
