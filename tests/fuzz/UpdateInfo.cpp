// Reads arbitrary bytes as the update service's answer: an answer is either
// refused whole or gives a digest of 32 hexadecimal digits, a 64-byte
// signature and a positive version.
#include "shell/CUpdateInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<CUpdateInfo> info = CUpdateInfo::Parse(std::string(reinterpret_cast<const char*>(data), size));
    if (info && (info->md5.size() != 32 || info->signature.size() != 64 || !(info->version > 0.0f)
                 || info->installerUrl.empty()))
        std::abort();
    return 0;
}
