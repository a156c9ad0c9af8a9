// Reads arbitrary bytes as user event code and runs the event editor's two
// checks on it with a class and a method name taken from the code's first
// line: neither may crash, and empty code is always accepted.
#include "generate/CAspNetWrite.h"
#include "platform/os/CodePage.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring text = os::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const size_t lineEnd = text.find(L'\n');
    const std::wstring name = lineEnd == std::wstring::npos ? std::wstring() : text.substr(0, lineEnd);
    const std::wstring code = lineEnd == std::wstring::npos ? text : text.substr(lineEnd + 1);
    CAspNetWrite writer(nullptr);
    for (int logic : {0, 1}) {
        const int found = writer.ScanEventClasses(code, name, logic);
        if (found != 0 && found != 1)
            std::abort();
    }
    const int method = writer.ScanPublicMethods(code, name);
    if (method != 0 && method != 1)
        std::abort();
    if (writer.ScanEventClasses(L"", name, 1) != 1 || writer.ScanPublicMethods(L"", name) != 1)
        std::abort();
    return 0;
}
