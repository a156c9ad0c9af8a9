/*
 * Builds a package in memory from a payload file and a header text, and takes it apart again.
 * ReadHeader yields the header length that ExtractPayload needs to find the payload, so it runs
 * first. Files are read whole, and written through WriteFileAtomic.
 */
#include "store/CPackageFile.h"

#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/RecordBytes.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr char kMagic[4] = {'K', '{', '8', 'b'};
constexpr size_t kFixedHeader = sizeof kMagic + 1;

// The longest run of whole characters whose code-page form fits the length
// byte, so a double-byte character is never split.
std::string HeaderBytes(const std::wstring& text)
{
    std::string bytes = ToRecordBytes(text);
    // Drops one character at a time from the end: 200 characters of two bytes each (400 bytes) end
    // at 127 characters, 254 bytes.
    for (size_t characters = text.size(); bytes.size() > CPackageFile::kMaxHeaderBytes; --characters)
        bytes = ToRecordBytes(std::wstring_view(text).substr(0, characters - 1));
    return bytes;
}

bool ReadFile(const std::wstring& path, std::string& content)
{
    return os::ReadWholeFile(os::ResolveWinPath(path), content);
}

}

bool CPackageFile::Write(const std::wstring& payloadPath, const std::wstring& headerText)
{
    std::string payload;
    if (payloadPath.empty() || !ReadFile(payloadPath, payload))
        return false;
    std::string text = HeaderBytes(headerText);
    std::string package(kMagic, sizeof kMagic);
    package += char(text.size());
    package += text;
    package += payload;
    std::wstring packagePath = payloadPath.substr(0, payloadPath.size() - 1);
    return os::WriteFileAtomic(os::ResolveWinPath(packagePath), package);
}

bool CPackageFile::ReadHeader(const std::wstring& packagePath, std::wstring& headerText, int32_t& headerLength)
{
    std::string content;
    if (!ReadFile(packagePath, content) || content.size() < kFixedHeader)
        return false;
    if (!std::equal(std::begin(kMagic), std::end(kMagic), content.begin()))
        return false;
    // The cast undoes a signed char: a length of 200 may be stored as -56 and must read back as
    // 200.
    size_t textLength = static_cast<uint8_t>(content[sizeof kMagic]);
    if (content.size() < kFixedHeader + textLength)
        return false;
    headerText = FromRecordBytes(std::string_view(content).substr(kFixedHeader, textLength));
    headerLength = static_cast<int32_t>(kFixedHeader + textLength);
    return true;
}

bool CPackageFile::ExtractPayload(const std::wstring& packagePath, const std::wstring& targetPath, int32_t headerLength,
                                  int* writeError)
{
    int ignored = 0;
    int& error = writeError ? *writeError : ignored;
    error = 0;
    std::string content;
    // A header length equal to the file size passes and gives an empty payload. On this early
    // return the error stays 0, which tells a bad package from a failed write.
    if (!ReadFile(packagePath, content) || headerLength < 0 || size_t(headerLength) > content.size())
        return false;
    errno = 0;
    if (os::WriteFileAtomic(os::ResolveWinPath(targetPath), std::string_view(content).substr(size_t(headerLength))))
        return true;
    // errno was cleared before the write, so no older value is reported; EIO stands in when the
    // failing call set none.
    error = errno != 0 ? errno : EIO;
    return false;
}
