// Reads arbitrary bytes as the plug-in list of the data folder: only entries
// whose key and page name stay inside their own plug-in folder are taken.
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectLoader.h"
#include "store/PluginList.h"
#include "tests/fuzz/driver/FuzzScratchFolder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& scratch = fuzzinput::Scratch();
    fuzzinput::WriteFile(scratch.Path() / "data" / "plugins" / "CONFIG", data, size);
    CProjectLoader().ReadPluginList();
    ThePluginList().clear();
    return 0;
}
