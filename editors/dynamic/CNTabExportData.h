#pragma once
// The export wizard's data page: the project's data sources to tick.
#include <map>
#include <string>

#include "canvas/draw/CGridViewWnd.h"
#include "store/CDataTableInfo.h"
#include "uikit/base/CUControls.h"

class CNTabExportData : public CUControls {
public:
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    // Copies of the ticked data sources by name.
    std::map<std::wstring, CDataTableInfo> GetCheckedSources();
    CGridViewWnd& Grid() { return grid_; }

private:
    CGridViewWnd grid_;
};
