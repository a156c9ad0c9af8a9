#pragma once
// A registered window class. The cursor and style can change after
// registration (SetClassLongPtr), so entries are shared, not copied.
#include "platform/os/WinTypes.h"

namespace os {

struct WindowClassEntry {
    WNDCLASS info;
    bool dialog = false;
};

}
