#pragma once
// What the layer pane needs of the application around it: the element menu
// and the setting that makes it follow the canvas selection. The shell
// implements it, so the pane knows no window or service above the editors.
#include "platform/os/WinTypes.h"

namespace os {
class CWnd;
}

class LayerPaneHost {
public:
    virtual ~LayerPaneHost() = default;

    // The layer menu at the screen point; its commands go to the canvas.
    virtual void ShowLayerMenu(os::CWnd* canvas, os::POINT screen, bool masterPage) = 0;
    // Whether the tree scrolls and expands to the canvas selection.
    virtual bool FollowsSelection() const = 0;
};
