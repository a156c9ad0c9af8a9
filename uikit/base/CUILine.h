#pragma once
// A coloured rectangle used as a separator line: the buffered paint fills it
// with its back colour.
#include "uikit/base/CUControls.h"

class CUILine : public CUControls {
public:
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id, os::COLORREF colour);
};
