#pragma once
// Cursors are shared, never freed: a system cursor by its IDC_ number or a
// program cursor by its resource id (a PNG with a hot spot).
#include "platform/os/WinTypes.h"

namespace os {

struct Cursor {
    int id = 0;
    bool program = false;
    POINT hotSpot;
};

// IDC_ARROW, IDC_IBEAM, ...; null for an unknown number.
HCURSOR LoadSystemCursor(int idc);
// Cursor resources 137, 157, 158 and 159; null when the resource is missing.
HCURSOR LoadProgramCursor(int resourceId);

}
