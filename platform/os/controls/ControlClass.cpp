/*
 * Registers a control's window class once, with double clicks enabled; a second call for the same
 * name returns early.
 */
#include "platform/os/controls/ControlClass.h"

#include "platform/os/WindowApi.h"

namespace os {

void ControlClass::Ensure(const std::wstring& className)
{
    if (IsClassRegistered(className))
        return;
    WNDCLASS cls;
    cls.lpszClassName = className;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = &DefWindowProc;
    cls.background = kNoBackground;
    RegisterClass(cls);
}

}
