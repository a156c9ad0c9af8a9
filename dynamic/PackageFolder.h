#pragma once
// The folder work the package exports and imports share: the work folder
// under the project's Export folder, copying listed site files between the
// site and a package's folder without ever leaving either, packing a work
// folder into a package.
#include <cstdint>
#include <string>
#include <vector>

class CProjectModel;
class ProjectRollback;

// "<project>\Export\<id>" emptied and made again; empty when the id is not
// a package id or the folder cannot be made (nothing is deleted then).
std::wstring MakeExportWorkFolder(const CProjectModel& project, const std::wstring& id);

struct ListedFileCopy {
    // Only the kinds a package may carry into a site (IsCarriedSiteFile).
    bool carriedKindsOnly = false;
    // The destination of the first copy that failed; empty when none did.
    std::wstring failedTarget;
    // When given, keeps what the copy changes (the files it replaces, the
    // folders it makes), to be put back on failure.
    ProjectRollback* rollback = nullptr;
};
// Copies each listed file (site-relative, "/" or "\") from below source to
// the same path below target, once each ignoring letter case, making the
// folders on the way. A path that leaves its folder after normalisation, a
// file that is missing, a link or lies behind a link out of the source, and
// a target folder that a link leads out of the target are skipped. The
// first failed copy stops the rest; so does a file to replace that the
// rollback cannot keep.
void CopyListedFiles(const std::wstring& source, const std::vector<std::wstring>& paths, const std::wstring& target,
                     ListedFileCopy& copy);

// The listed files (normalised as CopyListedFiles takes them) that the copy
// would write over a file of other content already below target.
std::vector<std::wstring> ListedFilesThatDiffer(const std::wstring& source, const std::vector<std::wstring>& paths,
                                                const std::wstring& target, bool carriedKindsOnly);

// Packs the work folder into "<packagePath>_", deletes the work folder, and
// wraps the archive as the package at packagePath under the header text;
// the archive file goes in any case. False when no package was written.
bool PackWorkFolder(const std::wstring& workFolder, const std::wstring& packagePath, const std::wstring& headerId);

// Removes a file (not a folder); a missing file is fine.
void RemoveFileIfPresent(const std::wstring& path);
