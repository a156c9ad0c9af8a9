#pragma once
// The pieces the file primitives (FileSystem.cpp) share with PendingFile;
// nothing outside platform/os uses them.
#include "platform/os/FileSystem.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace os {

// Whether the test hook makes this operation fail.
bool Faulted(FileOp op);
// Writes every byte, each write asking the hook first.
bool WriteAll(int fd, const char* data, size_t size);
// A random hidden name for a temporary file beside `target` (a file name).
std::string TempName(const std::string& target);

}
