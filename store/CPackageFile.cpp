#include "store/CPackageFile.h"

#include "platform/os/CodePage.h"
#include "store/CWholeFile.h"
#include "store/RecordBytes.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint8_t kMagic[4] = {'K', '{', '8', 'b'};
constexpr size_t kFixedHeader = sizeof kMagic + 1;

// The longest run of whole characters whose code-page form fits the length
// byte, so a double-byte character is never split.
std::string HeaderBytes(const std::wstring& text)
{
    std::string bytes = ToRecordBytes(text);
    for (size_t characters = text.size(); bytes.size() > CPackageFile::kMaxHeaderBytes; --characters)
        bytes = ToRecordBytes(std::wstring_view(text).substr(0, characters - 1));
    return bytes;
}

bool ReadPackage(const std::wstring& packagePath, std::vector<uint8_t>& content, size_t maxBytes = SIZE_MAX)
{
    return CWholeFile::Read(os::ToUtf8(packagePath), content, maxBytes);
}

}

bool CPackageFile::Write(const std::wstring& payloadPath, const std::wstring& headerText)
{
    if (payloadPath.empty())
        return false;
    std::vector<uint8_t> payload;
    if (!CWholeFile::Read(os::ToUtf8(payloadPath), payload))
        return false;
    std::string text = HeaderBytes(headerText);
    const uint8_t header[kFixedHeader] = {kMagic[0], kMagic[1], kMagic[2], kMagic[3], uint8_t(text.size())};
    std::wstring packagePath = payloadPath.substr(0, payloadPath.size() - 1);
    return CWholeFile::Write(os::ToUtf8(packagePath),
                             {header, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, payload});
}

bool CPackageFile::ReadHeader(const std::wstring& packagePath, std::wstring& headerText, int32_t& headerLength)
{
    std::vector<uint8_t> content;
    // The header is at most 260 bytes; the payload is not needed here.
    if (!ReadPackage(packagePath, content, kFixedHeader + kMaxHeaderBytes) || content.size() < kFixedHeader)
        return false;
    if (!std::equal(std::begin(kMagic), std::end(kMagic), content.begin()))
        return false;
    size_t textLength = content[sizeof kMagic];
    if (content.size() < kFixedHeader + textLength)
        return false;
    headerText = FromRecordBytes({reinterpret_cast<const char*>(content.data()) + kFixedHeader, textLength});
    headerLength = static_cast<int32_t>(kFixedHeader + textLength);
    return true;
}

bool CPackageFile::ExtractPayload(const std::wstring& packagePath, const std::wstring& targetPath, int32_t headerLength)
{
    std::vector<uint8_t> content;
    if (!ReadPackage(packagePath, content) || headerLength < 0 || size_t(headerLength) > content.size())
        return false;
    return CWholeFile::Write(os::ToUtf8(targetPath), {std::span(content).subspan(size_t(headerLength))});
}
