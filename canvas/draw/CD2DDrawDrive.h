#pragma once
// Paints through DirectDraw into a window render target of the library,
// which presents into the window when drawing ends. A surface whose target
// could not be made skips its paints.
#include "canvas/draw/CD2DStrokeStyleSet.h"
#include "canvas/draw/CDrawDrive.h"

class CD2DLoader;
class DirectDraw;
class ID2D1HwndRenderTarget;

class CD2DDrawDrive : public CDrawDrive {
public:
    // The loader's factory and a DirectDraw over it.
    explicit CD2DDrawDrive(CD2DLoader* loader);
    // With the given back-end, which may be missing.
    CD2DDrawDrive(CD2DLoader* loader, std::unique_ptr<DirectDraw> backEnd);
    ~CD2DDrawDrive() override;

    void Draw(gfx::DC* paintDC) override;
    void CreateTarget() override;
    void Resize(int width, int height) override;
    bool HasTarget() const { return target_ != nullptr; }

private:
    CD2DLoader* loader_;
    ID2D1HwndRenderTarget* target_ = nullptr;
    std::unique_ptr<CD2DStrokeStyleSet> strokeStyles_;
};
