#pragma once
// The export wizard's images page (template mode): every file below the
// site's Images folder, as "Images\..." texts to tick.
#include <string>
#include <vector>

#include "canvas/draw/CGridViewWnd.h"
#include "uikit/base/CUControls.h"

class CNTabExportImage : public CUControls {
public:
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    std::vector<std::wstring> GetCheckedImages();
    CGridViewWnd& Grid() { return grid_; }

private:
    CGridViewWnd grid_;
};
