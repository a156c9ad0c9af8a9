/*
 * Holds the open project and the settings, and turns file names into paths in the per-user data
 * folder. That folder is made on first use by GetDataPath, on which the temporary and shipped file
 * helpers build; a mutex guards its remembered path.
 */
#include "store/CStoreServices.h"

#include "model/helpers/IdHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/AppFolders.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"

CStoreServices::CStoreServices() : config_(std::make_unique<CConfigStore>()) {}

CStoreServices::~CStoreServices() = default;

void CStoreServices::SetCurrentProject(std::unique_ptr<CProjectModel> project)
{
    currentProject_ = std::move(project);
}

std::wstring CStoreServices::GetDataPath(const std::wstring& key)
{
    std::wstring folder;
    {
        // The lock covers only the copy and is released before CreateDataFolders, which takes the
        // same mutex; holding it across that call would deadlock.
        std::lock_guard<std::mutex> guard(dataFolderLock_);
        folder = dataFolder_;
    }
    if (folder.empty()) {
        CreateDataFolders();
        std::lock_guard<std::mutex> guard(dataFolderLock_);
        folder = dataFolder_;
    }
    // Still empty here means the folder could not be made, and the next call will try again.
    return folder.empty() ? GetAppFilePath(key) : folder + L"\\" + key;
}

void CStoreServices::CreateDataFolders()
{
    std::filesystem::path folder = os::UserDataFolder();
    if (!os::MakeFolders(folder))
        return;
    std::wstring path = os::FromUtf8(folder.string());
    EnsureFolder(path + L"\\data");
    EnsureFolder(path + L"\\plugins");
    // Server projects copy their database scripts into it.
    EnsureFolder(path + L"\\data\\sqlscript");
    std::lock_guard<std::mutex> guard(dataFolderLock_);
    dataFolder_ = path;
}

std::wstring CStoreServices::GetTempFilePath()
{
    std::wstring folder = GetDataPath(L"$Tmp");
    EnsureFolder(folder);
    return folder + L"\\" + NewGuidId() + L".tmp";
}

std::wstring CStoreServices::EnsureDataFile(const std::wstring& name, bool& present)
{
    std::wstring path = GetDataPath(name);
    present = PathExists(path);
    // A file that already exists is never overwritten by the shipped one, so the user's changes to
    // it survive.
    if (!present) {
        std::filesystem::path shipped = os::ResolveWinPath(GetAppFilePath(name));
        present = os::CopyFileOver(shipped, os::ResolveWinPath(path));
    }
    return path;
}
