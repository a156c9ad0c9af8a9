// Reads arbitrary bytes as the "info.b" of a JavaScript event package: a
// damaged file is refused, never a crash or an endless read.
#include "dynamic/CScriptEventPackage.h"
#include "model/ScriptEventRecord.h"
#include "tests/fuzz/driver/FuzzInputFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzinput::WriteInput(data, size);
    ScriptEventRecord event;
    CScriptEventPackage::ReadInfoFile(fuzzinput::Input().Wide(), event);
    return 0;
}
