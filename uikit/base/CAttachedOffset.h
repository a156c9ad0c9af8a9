#pragma once
// The attached side of the popup protocol: on OwnerDragBegins the popup
// records its own and its owner's top-left corners; on OwnerMoved it moves
// by the owner's distance, keeping its size and z-order.
#include "platform/os/WinTypes.h"

class CAttachedOffset {
public:
    // Answers the two protocol messages for the popup; false for any other.
    bool Handle(os::HWND popup, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

private:
    os::POINT ownAtAttach_;
    os::POINT ownerAtAttach_;
};
