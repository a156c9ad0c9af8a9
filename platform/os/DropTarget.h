#pragma once
// A window's part in drag and drop: told when a drag enters, moves over,
// leaves or drops on it; answers with the effect it would take.
#include "platform/os/DataObject.h"
#include "platform/os/WinTypes.h"

namespace os {

class DropTarget {
public:
    virtual ~DropTarget() = default;
    virtual DWORD DragEnter(const DataObject& data, DWORD keyState, POINT screen, DWORD allowed) = 0;
    virtual DWORD DragOver(DWORD keyState, POINT screen, DWORD allowed) = 0;
    virtual void DragLeave() = 0;
    virtual DWORD Drop(const DataObject& data, DWORD keyState, POINT screen, DWORD allowed) = 0;
};

}
