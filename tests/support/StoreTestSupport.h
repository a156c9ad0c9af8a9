#pragma once
// Shared pieces of the store tests: reading back the keys a writer made,
// writing and reading through scratch files, and trees that use every
// optional part of an element.
#include "model/CElemeBaseAttrModel.h"
#include "store/CRecordFile.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace storetest {

// The names of the fields of each record of a record-file image, in order.
std::vector<std::vector<std::string>> RecordKeys(const std::string& fileBytes);

// Owns a tree of elements (top-level list) and frees it.
class ElementTree {
public:
    ElementTree() = default;
    ~ElementTree();
    ElementTree(const ElementTree&) = delete;
    ElementTree& operator=(const ElementTree&) = delete;

    CElementList top;
};

// An element with every optional part and stored member set, seeded so two
// calls with different seeds differ everywhere.
std::unique_ptr<CElemeBaseAttrModel> MakeFullElement(int seed);
// A minimal element with a fixed id.
std::unique_ptr<CElemeBaseAttrModel> MakeBareElement(const std::wstring& id);

// Field-by-field comparison of every stored member, subtrees included.
void ExpectSameElement(const CElemeBaseAttrModel& expected, const CElemeBaseAttrModel& actual);

}
