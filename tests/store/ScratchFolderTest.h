#pragma once
// Base of the store fixtures that write and read record files in a scratch
// folder, with the prompts scripted.
#include "platform/os/CodePage.h"
#include "store/CRecordFile.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace storetest {

class ScratchFolderTest : public ::testing::Test {
protected:
    std::wstring PathOf(const std::string& name) const { return os::FromUtf8((dir_ / name).string()); }

    // Writes what fill puts into a new record file and returns its bytes.
    template <class Fill>
    std::string WriteFile(const std::string& name, Fill fill)
    {
        CRecordFile file(PathOf(name), false);
        fill(file);
        EXPECT_TRUE(file.Save());
        return tavrotest::ReadFileBytes(dir_ / name);
    }

    // Stores the bytes as a file and returns its path.
    std::wstring Store(const std::string& name, const std::string& bytes)
    {
        tavrotest::WriteFileBytes(dir_ / name, bytes);
        return PathOf(name);
    }

    tavrotest::TempDir dir_;
    tavrotest::ScriptedPrompts prompts_;
};

}
