// Reads arbitrary bytes as event code typed in the event editor: the first
// line names the class and the function, the rest is the code. The scans
// must answer without a crash, and a non-identifier name is always refused.
#include "generate/CPHPWrite.h"
#include "platform/os/CodePage.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring text = os::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const size_t lineEnd = text.find(L'\n');
    const std::wstring names = lineEnd == std::wstring::npos ? text : text.substr(0, lineEnd);
    const std::wstring code = lineEnd == std::wstring::npos ? std::wstring() : text.substr(lineEnd + 1);
    const size_t blank = names.find(L' ');
    const std::wstring className = names.substr(0, blank);
    const std::wstring function = blank == std::wstring::npos ? std::wstring() : names.substr(blank + 1);
    CPHPWrite writer(nullptr);
    for (int logic : {0, 1}) {
        const int classFound = writer.ScanEventClasses(code, className, logic);
        if (classFound && !code.empty() && !CPHPWrite::IsPhpIdentifier(className))
            std::abort();
    }
    const int methodFound = writer.ScanPublicMethods(code, function);
    if (methodFound && !code.empty() && !CPHPWrite::IsPhpIdentifier(function))
        std::abort();
    return 0;
}
