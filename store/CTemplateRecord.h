#pragma once
#include <memory>
#include <string>

#include "model/CElementList.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"
#include "platform/gfx/Bitmap.h"

// One template page or one plug-in component of the project. The page data
// is shared with the views that show it; the elements are the record's own.
struct CTemplateRecord {
    CTemplateRecord() = default;
    ~CTemplateRecord() { DeleteElementList(&elements, false); }
    CTemplateRecord(const CTemplateRecord&) = delete;
    CTemplateRecord& operator=(const CTemplateRecord&) = delete;

    bool isComponent = false;
    std::wstring name;
    std::wstring key;
    std::shared_ptr<CPageData> pageData;  // null until the page is loaded
    CElementList elements;
    std::unique_ptr<gfx::Bitmap> thumbnail;
    // For a plug-in, the text the project file keeps for it.
    std::wstring text;
};
