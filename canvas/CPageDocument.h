#pragma once
#include <cstdint>

#include "canvas/CPageAuxiliaryLines.h"
#include "model/CElementList.h"
#include "model/CRowTable.h"

class CWorkView;
struct CPageData;

// The per-page data part of a page view: its canvas, the page record, the
// page's top-level elements, its layout rows and the project changes made
// while the page is edited.
class CPageDocument {
public:
    std::int32_t projectChanged = 0;

    void SetWorkView(CWorkView* canvas) { workView_ = canvas; }
    CWorkView* GetWorkView() const { return workView_; }
    // The page's layout rows by ROWID.
    CRowTable& GetRows() { return rows_; }

    void SetPageData(CPageData* page) { pageData_ = page; }
    CPageData* GetPageData() const { return pageData_; }
    // The elements at the page level, in page order; their holder owns them.
    CElementList& GetViewElements() { return viewElements_; }
    // The page's guide lines; the canvas paints them, the page file keeps them.
    CPageAuxiliaryLines& GetGuides() { return guides_; }

private:
    CWorkView* workView_ = nullptr;
    CRowTable rows_;
    CPageData* pageData_ = nullptr;
    CElementList viewElements_;
    CPageAuxiliaryLines guides_;
};
