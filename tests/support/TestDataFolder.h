#pragma once
#include <cstdlib>
#include <filesystem>

#include "store/CStoreServices.h"
#include "support/TempDir.h"

namespace tavrotest {

// The per-user data folder of this test process. The services resolve
// it once, so every test of the process shares it; tests clear what they
// leave there.
inline const std::filesystem::path& TestDataFolder()
{
    static TempDir folder;
    static bool set = [] {
        setenv("TAVRO_DATA_DIR", folder.Path().c_str(), 1);
        StoreServices().CreateDataFolders();
        return true;
    }();
    (void)set;
    return folder.Path();
}

}
