#pragma once
// The dialog of that class that is the active window, or null: how a test
// finds the modal dialog a click or a command has just opened.
#include "platform/os/CWnd.h"
#include "platform/os/WindowApi.h"

namespace tavrotest {

template <class Dialog>
Dialog* ActiveDialog()
{
    return dynamic_cast<Dialog*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow()));
}

}
