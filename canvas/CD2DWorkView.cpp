/*
 * Paints the work view onto a window render target made by the loader's factory.
 * CreateRenderTarget builds the target and the stroke styles and attaches both to the DirectDraw
 * renderer; without a target, PaintView merely opens and closes the paint cycle. ExportPageImage
 * and RenderElementPicture reuse the base class methods, but run them through RenderThroughGdi,
 * which exchanges the renderer for the length of the call.
 */
#include "canvas/CD2DWorkView.h"

#include <algorithm>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/CD2DStrokeStyleSet.h"
#include "canvas/draw/DirectDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "lumenor/ID2D1Factory.h"
#include "lumenor/ID2D1HwndRenderTarget.h"
#include "platform/gfx/Bitmap.h"
#include "platform/os/WindowApi.h"

namespace {

constexpr float kDpi = 96.0f;
constexpr d2d::ColorF kWorkArea{float(os::GetRValue(CWorkView::kWorkAreaColour)) / 255.0f,
                                float(os::GetGValue(CWorkView::kWorkAreaColour)) / 255.0f,
                                float(os::GetBValue(CWorkView::kWorkAreaColour)) / 255.0f, 1.0f};
const wchar_t* const kTargetFailedText = L"无法创建GPU硬件加速接口！";
const wchar_t* const kNoRendererText = L"初始化画布失败！";

}

CD2DWorkView::CD2DWorkView() = default;

// The factory is not released here, as it was obtained from the loader rather than created by this
// view.
CD2DWorkView::~CD2DWorkView()
{
    if (target_)
        target_->Release();
    target_ = nullptr;
    if (strokeStyles_)
        strokeStyles_->ReleaseAll();
}

void CD2DWorkView::InvalidatePage()
{
    if (m_hWnd)
        InvalidateRect(nullptr, false);
}

void CD2DWorkView::CreateRenderTarget()
{
    CD2DLoader* loader = CD2DLoader::Current();
    factory_ = loader ? loader->GetFactory() : nullptr;
    const os::RECT client = GetClientRect();
    const d2d::SizeU size{std::uint32_t(std::max(client.Width(), 0)), std::uint32_t(std::max(client.Height(), 0))};
    // A failed creation leaves target_ null, the state that PaintView, ResizeRenderTarget and
    // HasRenderTarget test for.
    if (!factory_ || !factory_->CreateHwndRenderTarget(m_hWnd, size, &target_)) {
        target_ = nullptr;
        CanvasServices().ShowAlert(kTargetFailedText, os::kPromptOk);
        return;
    }
    target_->SetDpi(kDpi, kDpi);
    strokeStyles_ = std::make_unique<CD2DStrokeStyleSet>();
    strokeStyles_->Create(factory_);
    auto* draw = dynamic_cast<DirectDraw*>(GetDraw());
    if (!draw) {
        CanvasServices().ShowAlert(kNoRendererText, os::kPromptOk);
        return;
    }
    draw->Attach(target_, strokeStyles_.get());
}

void CD2DWorkView::ResizeRenderTarget(int width, int height)
{
    // The size is recorded as given, even before a target exists. The target gets it clamped,
    // since a negative int would turn into a huge unsigned size.
    targetWidth_ = width;
    targetHeight_ = height;
    if (target_)
        target_->Resize({std::uint32_t(std::max(width, 0)), std::uint32_t(std::max(height, 0))});
}

void CD2DWorkView::PaintView()
{
    os::PAINTSTRUCT ps;
    os::BeginPaint(m_hWnd, &ps);
    BaseDraw* draw = GetDraw();
    if (!IsPaintReady() || !target_ || !draw) {
        // BeginPaint has to be paired with EndPaint on this path too, although nothing is drawn.
        os::EndPaint(m_hWnd, &ps);
        return;
    }
    draw->SetScale(GetZoomFactor());
    const int width = std::max(clientWidth_, extentWidth_);
    const int height = std::max(clientHeight_, extentHeight_);
    // A frame that may take a snapshot of the page draws all of it, since
    // the snapshot is the whole target.
    const bool partial = !painter_.MayTakeSnapshot();
    const os::RECT& area = ps.rcPaint;
    target_->BeginDraw();
    // The two clips go together: the target's cuts off the pixels, the painter's tells it which
    // area is wanted. Both are taken back before EndDraw, which expects each pushed clip to be
    // popped.
    if (partial) {
        target_->PushAxisAlignedClip(
            {float(area.left), float(area.top), float(area.right), float(area.bottom)}, d2d::AntialiasMode::Aliased);
        painter_.SetPaintClip({area.left, area.top, area.right, area.bottom});
    }
    // Clear obeys the pushed clip, so in a partial frame the picture outside the update rectangle
    // survives.
    target_->Clear(kWorkArea);
    draw->BeginScene();
    DrawPage(width, height, true);
    if (partial) {
        painter_.ClearPaintClip();
        target_->PopAxisAlignedClip();
    }
    target_->EndDraw();
    CWorkView::PaintView();
    os::EndPaint(m_hWnd, &ps);
}

template <typename Render>
void CD2DWorkView::RenderThroughGdi(Render render)
{
    CElementList* elements = GetElements();
    if (!elements || elements->empty())
        return;
    // The DirectDraw renderer is kept alive here while a GDIDraw takes its place. The objects are
    // handed the current renderer after both exchanges, because the second one replaces the
    // GDIDraw they were given.
    std::unique_ptr<BaseDraw> own = TakeDraw();
    SetDraw(std::make_unique<GDIDraw>());
    HandDrawToObjects(GetDraw());
    render();
    SetDraw(std::move(own));
    HandDrawToObjects(GetDraw());
}

bool CD2DWorkView::ExportPageImage(const CImageExportSettings& options, const std::wstring& extension)
{
    bool written = false;
    // The qualified call matters: a plain virtual call would come back to this override and
    // recurse. When the page has no elements the lambda does not run and the result stays false.
    RenderThroughGdi([&] { written = CWorkView::ExportPageImage(options, extension); });
    return written;
}

std::unique_ptr<gfx::Bitmap> CD2DWorkView::RenderElementPicture()
{
    std::unique_ptr<gfx::Bitmap> picture;
    RenderThroughGdi([&] { picture = CWorkView::RenderElementPicture(); });
    return picture;
}
