// Reads arbitrary bytes as a project file (.snx) into a project model, with
// its tables, data lists, templates, images, events and fonts.
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "tests/fuzz/driver/FuzzInputFile.h"
#include "tests/fuzz/driver/FuzzScratchFolder.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzinput::WriteInput(data, size);
    const std::string folder = fuzzinput::Scratch().Path().string();
    CProjectModel model;
    model.projectFilePath = fuzzinput::Input().Wide();
    CProjectLoader().ReadProject(model, std::wstring(folder.begin(), folder.end()));
    return 0;
}
