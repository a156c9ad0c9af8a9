#pragma once
// Scratch files of the file benchmarks and the plain stdio reference they
// are measured against.
#include <cstdio>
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
