#pragma once
// What the stores, and the layers above them, ask of the application
// besides the model's services: the open project, the program settings and
// the per-user data folder. The application derives from these (see
// model/CAppServices.h); StoreServices() reaches them.
#include <memory>
#include <mutex>
#include <string>

#include "model/CAppServices.h"

class CConfigStore;
class CProjectModel;

class CStoreServices : public CAppServices {
public:
    CStoreServices();
    ~CStoreServices() override;

    // Null while no project is open.
    CProjectModel* GetCurrentProject() const { return currentProject_.get(); }
    // Frees the previous project and keeps this one as the current project
    // (null closes it). The application adds its own steps.
    virtual void SetCurrentProject(std::unique_ptr<CProjectModel> project);
    // The open page of this file drops its edits and shows the file as it
    // is now, once the command at hand is done. Nothing without a window.
    virtual void ReloadPageFromDisk(const std::wstring& /*pageFile*/) {}

    // The program settings, loaded once at start-up.
    CConfigStore& GetConfig() { return *config_; }

    // The per-user data folder + "\" + the key as it stands; when that folder
    // cannot be made, GetAppFilePath(key). Never fails; the file need not
    // exist. Safe on worker threads.
    std::wstring GetDataPath(const std::wstring& key);
    // $Tmp\ + 32 hex digits + ".tmp"; the folder is made when missing.
    std::wstring GetTempFilePath();
    // Makes the per-user data folder (with its parents) and its "data",
    // "plugins" and "data\sqlscript" sub-folders; the folder is remembered
    // only once it exists.
    void CreateDataFolders();
    // GetDataPath(name); a missing file there is first copied from the
    // program folder's file of that name. present tells whether the file is
    // there afterwards (the copy makes no missing sub-folders).
    std::wstring EnsureDataFile(const std::wstring& name, bool& present);

private:
    std::unique_ptr<CProjectModel> currentProject_;
    std::unique_ptr<CConfigStore> config_;
    std::mutex dataFolderLock_;
    std::wstring dataFolder_;
};

inline CStoreServices& StoreServices()
{
    return ServicesOf<CStoreServices>();
}
