#pragma once
// Dialog templates give positions in dialog units: a quarter of the dialog
// font's average character width across, an eighth of its height down.
#include "platform/gfx/Font.h"
#include "platform/os/WinTypes.h"

namespace os {

class DialogUnits {
public:
    // Base units of the dialog font (ControlLook::DialogFont).
    DialogUnits();
    explicit DialogUnits(const gfx::Font& font);

    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    // A template rectangle (x, y, width, height) as client pixels.
    RECT ToPixels(int x, int y, int width, int height) const;

private:
    int baseX_;
    int baseY_;
};

}
