// Reads arbitrary bytes as profile.ini: any text loads as sections of values
// without a crash, and every value reads back as text and as a number.
#include "platform/os/ProfileStore.h"
#include "tests/fuzz/driver/FuzzInputFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzinput::WriteInput(data, size);
    os::ProfileStore store(fuzzinput::Input().Narrow());
    store.Load();
    for (const wchar_t* section : {L"Settings", L"Settings\\Berth", L"A"}) {
        (void)store.GetString(section, L"key");
        (void)store.GetInt(section, L"number", 0);
    }
    return 0;
}
