#pragma once
#include <memory>
#include <string>

#include "model/CPageData.h"

// One loaded master page. The page data is shared with the views that show
// it, so replacing the entry never frees data a view still uses.
struct MasterPageEntry {
    std::shared_ptr<CPageData> pageData;
    std::wstring text;
};
