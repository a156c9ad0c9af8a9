// Reads arbitrary bytes as a page file the way the page loader does: the
// header with its sub-records, the element tree, the layout rows and the
// guide lines. Damaged files must load partly without reading outside the
// body, without unbounded loops or allocations and without deep recursion.
#include "canvas/CPageAuxiliaryLineDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "store/CProjectLoader.h"
#include "store/CRecordFile.h"
#include "tests/fuzz/driver/FuzzInputFile.h"

#include <cstdint>
#include <string>

namespace {
using fuzzinput::Input;
using fuzzinput::WriteInput;

// A template instance does not own its content, so the whole subtree is
// freed here, bottom up.
void FreeTree(CElemeBaseAttrModel* element)
{
    CElementList& owned = element->kind == ElemeKind::Template ? element->instanceContent : element->children;
    for (CElemeBaseAttrModel* child : owned)
        FreeTree(child);
    owned.clear();
    delete element;
}

}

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
    for (CElemeBaseAttrModel* element : elements)
        FreeTree(element);
    return 0;
}
