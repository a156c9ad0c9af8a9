#pragma once
#include <memory>
#include <string>

#include "model/CElementList.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"

// One loaded master page. The page data is shared with the views that show
// it, so replacing the entry never frees data a view still uses; the
// elements are the entry's own copy.
struct MasterPageEntry {
    MasterPageEntry() = default;
    ~MasterPageEntry() { DeleteElementList(&elements, false); }
    MasterPageEntry(const MasterPageEntry&) = delete;
    MasterPageEntry& operator=(const MasterPageEntry&) = delete;

    std::shared_ptr<CPageData> pageData;
    CElementList elements;
    std::wstring text;
};
