/*
 * Writes and reads whole text files, converting between wide text and bytes. Both writers convert
 * first and then share WriteBytes, which refuses empty content or an unresolved path before it
 * touches the target.
 */
#include "model/helpers/FileHelpers.h"

#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"

namespace {

bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::filesystem::path resolved = os::ResolveWinPath(path);
    return !bytes.empty() && !resolved.empty() && os::WriteFileAtomic(resolved, bytes);
}

}

bool WriteUtf8File(const std::wstring& path, const std::wstring& text, bool withBom)
{
    // Tested before the mark is added, because three mark bytes would make an empty text look
    // non-empty to WriteBytes.
    std::string bytes = os::ToUtf8(text);
    if (bytes.empty())
        return false;
    return WriteBytes(path, withBom ? "\xEF\xBB\xBF" + bytes : bytes);
}

bool WriteAnsiFile(const std::wstring& path, const std::wstring& text)
{
    return WriteBytes(path, os::ToAnsi(text));
}

bool ReadUtf8File(const std::wstring& path, std::wstring& text)
{
    std::string bytes;
    std::filesystem::path resolved = os::ResolveWinPath(path);
    if (resolved.empty() || !os::ReadWholeFile(resolved, bytes, true))
        return false;
    // Without a zero byte, find gives npos and substr keeps everything.
    text = os::FromUtf8(std::string_view(bytes).substr(0, bytes.find('\0')));
    return true;
}
