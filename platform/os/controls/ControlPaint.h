#pragma once
// The paint pass of a control: BeginPaint on construction, EndPaint when it
// goes, so every handler ends the pass however it leaves.
#include "platform/os/WinTypes.h"
#include "platform/os/WindowApi.h"

#include <cairo.h>

namespace os {

class ControlPaint {
public:
    explicit ControlPaint(HWND hwnd) : hwnd_(hwnd), cr_(BeginPaint(hwnd, &ps_)) {}
    ~ControlPaint()
    {
        if (cr_)
            EndPaint(hwnd_, &ps_);
    }
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;

    // Null when there is nothing to paint on.
    cairo_t* Context() const { return cr_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    cairo_t* cr_;
};

}
