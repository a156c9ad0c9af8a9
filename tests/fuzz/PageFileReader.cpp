// Reads arbitrary bytes as a page file the way the page loader does: the
// header with its sub-records, the element tree, the layout rows and the
// guide lines. Damaged files must load partly without reading outside the
// body, without unbounded loops or allocations and without deep recursion.
#include "canvas/CPageAuxiliaryLineDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"
#include "store/CProjectLoader.h"
#include "store/CRecordFile.h"
#include "tests/fuzz/driver/FuzzInputFile.h"

#include <cstdint>
#include <string>

using fuzzinput::Input;
using fuzzinput::WriteInput;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteInput(data, size);
    CRecordFile file(Input().Wide(), true);
    CProjectLoader reader;
    CPageData page;
    CElementList elements;
    CProjectLoader::RowMap rows;
    CProjectLoader::GuideList guides;
    int cidC = 0, elementCount = 0, rowCount = 0, guideCount = 0, masterCount = 0;
    reader.ReadPageHeader(file, page, cidC, elementCount, rowCount, guideCount, masterCount);
    reader.ReadChildList(file, elementCount > 0 ? elementCount : masterCount, &elements, nullptr);
    reader.ReadPageRows(file, rows, rowCount);
    reader.ReadGuides(file, &guides, guideCount);
    DeleteElementList(&elements, false);
    return 0;
}
