#pragma once
#include <memory>
#include <string>

#include "model/CPageData.h"
#include "platform/gfx/Bitmap.h"

// One template page or one plug-in component of the project. The page data
// is shared with the views that show it.
struct CTemplateRecord {
    bool isComponent = false;
    std::wstring name;
    std::wstring key;
    std::shared_ptr<CPageData> pageData;  // null until the page is loaded
    std::unique_ptr<gfx::Bitmap> thumbnail;
    // For a plug-in, the text the project file keeps for it.
    std::wstring text;
};
