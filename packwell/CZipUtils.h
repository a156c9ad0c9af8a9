#pragma once
// Packs a folder into a zip archive and unpacks an archive into a folder.
// An archive holds one top-level folder, the packed folder under its own
// name, so unpacking recreates that folder below the destination.
//
// Archives come from packages and downloads, so unpacking trusts none of
// their names: the whole archive is refused, before anything is written,
// when an entry names an absolute path, a drive, a backslash, an empty, "."
// or ".." component or a control character, when an entry is a link or any
// other special file, or when the entries or their declared sizes pass the
// limits, or when two entries have one name, also one that differs only in
// letter case (unless the limits say names keep their case). The archive is inflated whole into a staging folder beside
// the destination; an entry that outgrows its declared size or the total,
// or that cannot be read, stops the unpacking and the destination stays
// exactly as it was. Only then are the files moved in, each replacing an
// existing file in one rename. Links already in the destination are never
// followed. Files are written 0644. Names marked UTF-8 decode as UTF-8, all
// others in the system code page (GB18030, which reads GBK).
#include <cstdint>
#include <string>

class CZipUtils {
public:
    struct Limits {
        std::uint64_t maxEntries = 50'000;
        std::uint64_t maxTotalBytes = std::uint64_t(1) << 30;
        // Off only for an archive of our own made for a case-sensitive
        // server, where "page.php" and "Page.php" are two files.
        bool foldLetterCase = true;
    };

    static CZipUtils* GetZip();
    static void Delete(CZipUtils* zip);

    CZipUtils() = default;
    explicit CZipUtils(Limits limits) : limits_(limits) {}

    // Non-zero on success. Links inside the source folder are left out.
    // The third argument is unused.
    int Zip_PackFiles(std::wstring& sourceFolder, std::wstring& archivePath, std::string unused);
    // Non-zero on success; folders are created as needed and existing files
    // replaced. The third argument is unused.
    int Zip_UnPackFiles(std::wstring& archivePath, std::wstring& destinationFolder, std::string unused);
    // After an unpacking that failed: the errno of the disk call that failed
    // (a full disk, no permission, ...), or 0 when the archive itself was
    // refused, damaged or would not fit the destination.
    int LastDiskError() const { return diskError_; }

private:
    // Records why the disk refused and gives the failed result.
    int DiskFailed(int error);

    Limits limits_;
    int diskError_ = 0;
};
