// Reads arbitrary bytes as the system-variable file: every record found
// must hold one-digit codes, and the scan stays linear on any input.
#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring text = os::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    CTAVROSoftApp::SysVariableTable table;
    CTAVROSoftApp::ParseSysVariables(text, table);
    for (const auto& [name, record] : table) {
        if (name.rfind(L"sys_", 0) != 0 || record.callable < 0 || record.callable > 9)
            std::abort();
        for (int kind : record.paramKinds)
            if (kind < 0 || kind > 9)
                std::abort();
    }
    return 0;
}
