#pragma once
// The folder work the package exports and imports share: the work folder
// under the project's Export folder, copying listed site files between the
// site and a package's folder without ever leaving either, packing a work
// folder into a package.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CProjectModel;

// "<project>\Export\<id>" emptied and made again; empty when the id is not
// a package id or the folder cannot be made (nothing is deleted then).
std::wstring MakeExportWorkFolder(const CProjectModel& project, const std::wstring& id);

struct ListedFileCopy {
    // A file the copy wrote, with what it held before (none: the copy made it).
    struct Written {
        std::filesystem::path file;
        std::optional<std::string> before;
    };
    // Only the kinds a package may carry into a site (IsCarriedSiteFile).
    bool carriedKindsOnly = false;
    // The destination of the first copy that failed; empty when none did.
    std::wstring failedTarget;
    // What the copy changed, in order, for PutBackListedFiles.
    std::vector<Written> written;
    std::vector<std::filesystem::path> madeFolders;
};
// Copies each listed file (site-relative, "/" or "\") from below source to
// the same path below target, once each ignoring letter case, making the
// folders on the way. A path that leaves its folder after normalisation, a
// file that is missing, a link or lies behind a link out of the source, and
// a target folder that a link leads out of the target are skipped. The
// first failed copy stops the rest.
void CopyListedFiles(const std::wstring& source, const std::vector<std::wstring>& paths, const std::wstring& target,
                     ListedFileCopy& copy);

// Undoes a copy: the files it replaced hold their old bytes again, and the
// files and folders it made are gone.
void PutBackListedFiles(const ListedFileCopy& copy);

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
