#pragma once
// The export wizard's events page (template mode): the project's server
// events to tick.
#include <map>
#include <string>

#include "canvas/draw/CGridViewWnd.h"
#include "store/ServerEventRecord.h"
#include "uikit/base/CUControls.h"

class CNTabExportEvent : public CUControls {
public:
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    // Copies of the ticked events by name.
    std::map<std::wstring, ServerEventRecord> GetCheckedEvents();
    CGridViewWnd& Grid() { return grid_; }

private:
    CGridViewWnd grid_;
};
