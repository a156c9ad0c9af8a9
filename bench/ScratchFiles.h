#pragma once
// Scratch files of the file benchmarks and the plain stdio reference they
// are measured against.
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// A path in the temporary folder, unique to this process.
inline std::string ScratchPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("tavro-bench-") + std::to_string(getpid()) + name))
        .string();
}

inline std::vector<char> FileBytes(const std::string& path)
{
    std::vector<char> bytes(std::filesystem::file_size(path));
    FILE* in = std::fopen(path.c_str(), "rb");
    std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    return bytes;
}

// Writes the bytes and flushes them to disk, as a save does.
inline void PlainWriteFlushed(const std::string& path, const std::vector<char>& bytes)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fflush(out);
    fsync(fileno(out));
    std::fclose(out);
}

// Replaces the file with the bytes as a save must: a temporary file beside
// it, flushed, renamed over it, and the folder flushed so the rename lasts.
inline void PlainReplaceFlushed(const std::string& path, const std::vector<char>& bytes)
{
    const std::string temp = path + ".tmp";
    PlainWriteFlushed(temp, bytes);
    std::rename(temp.c_str(), path.c_str());
    const std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(fd);
    close(fd);
}
