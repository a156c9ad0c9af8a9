#pragma once
// A headless window painted by a drawing-surface driver: paints and size
// changes go to the driver.
#include "canvas/draw/CDrawDrive.h"
#include "platform/os/CWnd.h"

#include <memory>

namespace tavrotest {

class SurfaceWindow : public os::CWnd {
public:
    bool CreateAt(const os::RECT& rect);
    // Takes the driver, gives it the window and lets it make its target.
    void Adopt(std::unique_ptr<CDrawDrive> driver);
    CDrawDrive* Driver() const { return driver_.get(); }
    // Invalidates and paints now.
    void Repaint();

    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    int paints = 0;

private:
    std::unique_ptr<CDrawDrive> driver_;
};

}
