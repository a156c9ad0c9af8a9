/*
 * Feeds converted text or a binary file stream to a CMd5 and widens its hexadecimal digest.
 */
#include "model/helpers/Md5Helpers.h"

#include "model/CMd5.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"

std::wstring Md5OfText(const std::wstring& text)
{
    CMd5 md5;
    // Without a zero character, substr keeps the whole text.
    md5.FromString(os::ToAnsi(std::wstring_view(text).substr(0, text.find(L'\0'))));
    return os::FromUtf8(md5.HexDigest());
}

std::wstring Md5OfFile(const std::wstring& path)
{
    std::ifstream stream(os::ResolveWinPath(path), std::ios::binary);
    CMd5 md5(stream);
    return os::FromUtf8(md5.HexDigest());
}
