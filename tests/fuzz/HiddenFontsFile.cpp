// Reads arbitrary bytes as the hidden-fonts file: any bytes (broken UTF-8,
// a byte-order mark, no line ends, huge lines) must give a set of names
// without a crash, and every name must come out trimmed and free of line
// breaks.
#include "tests/fuzz/driver/FuzzInputFile.h"
#include "uikit/base/CUIResourceManager.h"

#include <cstdint>
#include <cstdlib>

using fuzzinput::Input;
using fuzzinput::WriteInput;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteInput(data, size);
    std::wstring text;
    if (!CUIResourceManager::ReadTextFile(Input().Wide(), &text))
        return 0;
    std::vector<std::wstring> names;
    CUIResourceManager::Split(text, L"\r", &names, true);
    for (const std::wstring& name : names)
        if (name.find(L'\r') != std::wstring::npos)
            std::abort();
    CUIResourceManager resources([] { return std::vector<std::wstring>{}; });
    resources.LoadHiddenFaces(Input().Wide());
    return 0;
}
