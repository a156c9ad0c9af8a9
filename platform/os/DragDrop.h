#pragma once
// In-process drag and drop. Files dragged from the desktop arrive through the
// driver as a drop on the target under the pointer.
#include "platform/os/DataObject.h"
#include "platform/os/DropTarget.h"

namespace os {

bool RegisterDragDrop(HWND hwnd, DropTarget* target);
bool RevokeDragDrop(HWND hwnd);
// Runs the drag until the left button comes up (drop) or Esc (cancel);
// returns the effect the target took, DROPEFFECT_NONE when none did.
DWORD DoDragDrop(const DataObject& data, DWORD allowedEffects);

}
