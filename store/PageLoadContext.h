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
    // The file read instead of the page's own (a recovery copy); empty for
    // the page's own file.
    std::wstring sourcePath;
    CElementList* elements = nullptr;  // receives the top-level elements
    std::int32_t cidC = 0;
    std::map<std::wstring, CRowIdEntry> rows;
    // Guide lines are read (into the loader's document) only when set.
    std::int32_t loadGuides = 0;
    // Set when the file was damaged or the page could be read only in part.
    bool loadedDamaged = false;
};
