#pragma once
// The crash dump named on the command line, checked before it is sent: the
// name is "bug\" and one file name, the file lies in the data folder's bug
// folder (a real folder), is a regular file not reached through a link,
// ends in ".dmp" in any case, is not larger than kMaxBytes and starts with
// the minidump signature. It is only ever opened for reading.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CDumpFile {
public:
    static constexpr std::uint64_t kMaxBytes = 256ull * 1024 * 1024;
    // "MDMP" and the format's version bytes.
    static constexpr unsigned char kSignature[6] = {0x4D, 0x44, 0x4D, 0x50, 0x93, 0xA7};

    enum class Problem { None, Missing, Invalid, TooLarge };

    struct Check {
        Problem problem = Problem::Missing;
        std::filesystem::path path;
    };

    static Check Inspect(const std::filesystem::path& dataFolder, std::wstring_view relativeName);
    // The whole file, refused when it is a link, not a regular file or too large.
    static Problem Read(const std::filesystem::path& path, std::vector<unsigned char>& bytes);
};
