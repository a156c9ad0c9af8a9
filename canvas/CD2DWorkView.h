#pragma once
// The canvas that paints through DirectDraw on a window render target. The
// target keeps its picture between frames, so a repaint draws only its own
// rectangle; pictures are rendered through a temporary GDIDraw because the
// target cannot draw off-screen.
#include <memory>

#include "canvas/CWorkView.h"

class CD2DStrokeStyleSet;
class ID2D1Factory;
class ID2D1HwndRenderTarget;

class CD2DWorkView : public CWorkView {
public:
    CD2DWorkView();
    ~CD2DWorkView() override;

    void InvalidatePage() override;
    void CreateRenderTarget() override;
    void ResizeRenderTarget(int width, int height) override;
    bool ExportPageImage(const CImageExportSettings& options, const std::wstring& extension) override;
    std::unique_ptr<gfx::Bitmap> RenderElementPicture() override;
    void PaintView() override;

    bool HasRenderTarget() const { return target_ != nullptr; }
    os::SIZE GetTargetSize() const { return {targetWidth_, targetHeight_}; }

private:
    // Runs render with a temporary GDI renderer in place of DirectDraw,
    // which cannot draw off-screen; nothing runs on a page without elements.
    template <typename Render>
    void RenderThroughGdi(Render render);

    int targetWidth_ = 0;
    int targetHeight_ = 0;
    ID2D1Factory* factory_ = nullptr;
    ID2D1HwndRenderTarget* target_ = nullptr;
    std::unique_ptr<CD2DStrokeStyleSet> strokeStyles_;
};
