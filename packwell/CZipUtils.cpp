#include "packwell/CZipUtils.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "packwell/ZipLibrary.h"
#include "platform/os/CodePage.h"

namespace fs = std::filesystem;

namespace {

constexpr zip_uint32_t kFileAttributes = (S_IFREG | 0644u) << 16;
constexpr zip_uint32_t kFolderAttributes = (S_IFDIR | 0755u) << 16;
// zlib's usual level, which the zip program uses too; libzip would
// otherwise take the slowest one.
constexpr zip_uint32_t kDeflateLevel = 6;

struct DiscardArchive {
    void operator()(zip_t* archive) const { Zip().discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, DiscardArchive>;

struct PackItem {
    fs::path path;
    std::string name;  // the entry name, '/'-separated, folders ending in '/'
    bool folder = false;
};

// Every folder and regular file below the source, in name order so the same
// tree gives the same archive. Links are not followed and not packed.
bool CollectTree(const fs::path& source, const std::string& top, std::vector<PackItem>& items)
{
    std::error_code error;
    items.push_back({source, top + "/", true});
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error)
            return false;
        const bool folder = fs::is_directory(status);
        if (!folder && !fs::is_regular_file(status))
            continue;
        const std::string relative = it->path().lexically_relative(source).generic_string();
        items.push_back({it->path(), top + "/" + relative + (folder ? "/" : ""), folder});
    }
    if (error)
        return false;
    std::sort(items.begin(), items.end(), [](const PackItem& a, const PackItem& b) { return a.name < b.name; });
    return true;
}

bool AddItem(zip_t* archive, const PackItem& item)
{
    zip_int64_t index;
    if (item.folder) {
        index = Zip().dirAdd(archive, item.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
        zip_source_t* source = Zip().sourceFile(archive, item.path.c_str(), 0, -1);
        if (!source)
            return false;
        index = Zip().fileAdd(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            Zip().sourceFree(source);
        else
            Zip().setFileCompression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kDeflateLevel);
    }
    return index >= 0 && Zip().fileSetExternalAttributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                           item.folder ? kFolderAttributes : kFileAttributes) == 0;
}

}

CZipUtils* CZipUtils::GetZip()
{
    return new CZipUtils();
}

void CZipUtils::Delete(CZipUtils* zip)
{
    delete zip;
}

int CZipUtils::Zip_PackFiles(std::wstring& sourceFolder, std::wstring& archivePath, std::string unused)
{
    const fs::path source = fs::path(os::ToUtf8(sourceFolder)).lexically_normal();
    const fs::path folder = source.has_filename() ? source : source.parent_path();
    std::error_code error;
    if (!fs::is_directory(folder, error) || folder.filename().empty())
        return 0;
    std::vector<PackItem> items;
    if (!CollectTree(folder, folder.filename().string(), items))
        return 0;
    if (!ZipLibrary::Get())
        return 0;
    // libzip writes a temporary file and renames it over the archive on
    // close, so a failed pack leaves any earlier archive whole.
    int openError = 0;
    ArchivePtr archive(Zip().open(os::ToUtf8(archivePath).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError));
    if (!archive)
        return 0;
    for (const PackItem& item : items)
        if (!AddItem(archive.get(), item))
            return 0;
    if (Zip().close(archive.get()) != 0)
        return 0;
    archive.release();
    return 1;
}
