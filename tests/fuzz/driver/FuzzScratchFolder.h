#pragma once
// A scratch folder for fuzz targets that read a set of files the way the
// program lays them out; removed at exit. The program's per-user data folder
// is pointed into it before anything asks for it, and every prompt is
// answered OK.
#include "platform/os/UserPrompt.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzzinput {

class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/tavro-fuzz-dir-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        path_ = pattern;
        setenv("TAVRO_DATA_DIR", (path_ / "data").c_str(), 1);
        os::SetPromptHandler([](const os::Prompt&) { return os::PromptAnswer::Ok; });
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const ScratchFolder& Scratch()
{
    static const ScratchFolder folder;
    return folder;
}

// Replaces the file with the bytes.
inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size)
{
    std::filesystem::create_directories(path.parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

}
