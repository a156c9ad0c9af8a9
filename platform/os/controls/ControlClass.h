#pragma once
// The window classes of the standard controls: registered on first use in
// the running window system, with the default procedure (the control's own
// object handles its messages) and no background, since every control
// paints all of its client area.
#include <string>

namespace os {

class ControlClass {
public:
    // Registers the class when this window system does not know it yet.
    static void Ensure(const std::wstring& className);
};

}
