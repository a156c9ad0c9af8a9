#pragma once
#include <cstdint>

#include "model/CRowTable.h"

class CWorkView;

// The per-page data part of a page view: its canvas and the project changes
// made while the page is edited.
class CPageDocument {
public:
    std::int32_t projectChanged = 0;

    void SetWorkView(CWorkView* canvas) { workView_ = canvas; }
    CWorkView* GetWorkView() const { return workView_; }
    // The page's layout rows by ROWID.
    CRowTable& GetRows() { return rows_; }

private:
    CWorkView* workView_ = nullptr;
    CRowTable rows_;
};
