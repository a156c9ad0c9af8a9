#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "model/CElementList.h"
#include "model/CPageData.h"
#include "model/CRowIdEntry.h"

// What one page load reads into.
struct PageLoadContext {
    CPageData* pageData = nullptr;  // its file path names the file
    CElementList* elements = nullptr;  // receives the top-level elements
    std::int32_t cidC = 0;
    std::map<std::wstring, CRowIdEntry> rows;
};
