#pragma once
// The top command strip of the main window (File, View, Project, Tools),
// hosted by the tool bar. For now only its window.
#include "uikit/base/CUControls.h"

class CUITopSysEnum : public CUControls {
public:
    CUITopSysEnum();
    ~CUITopSysEnum() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
};
