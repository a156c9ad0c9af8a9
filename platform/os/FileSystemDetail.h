#pragma once
// The pieces the file primitives (FileSystem.cpp) share with PendingFile
// and FileStamp; nothing outside platform/os uses them.
#include "platform/os/FileSystem.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace os {

// Whether the test hook makes this operation fail.
bool Faulted(FileOp op);
// Hands the file's bytes to take in order, a chunk at a time, each read
// asking the hook first; false when the file cannot be read or take
// returns false.
bool ReadFileChunks(const std::filesystem::path& path, const std::function<bool(std::string_view)>& take);
// Writes every byte, each write asking the hook first.
bool WriteAll(int fd, const char* data, size_t size);
// A random hidden name for a temporary file beside `target` (a file name):
// "." + the target's name + "." + 16 hex digits + ".tmp".
std::string TempName(const std::string& target);
// A name TempName gives, for any target or for this one.
bool IsTempName(const std::string& name);
bool IsTempNameOf(const std::string& name, const std::string& target);

}
