/*
 * Renders the page, or the part of it under its first element, into an off-screen bitmap and can
 * save the result as an image file. The entry points settle the area and the file format, and
 * RenderArea draws. It borrows the live view for this: zoom, scroll, page rectangle, client size
 * and selection are replaced for the drawing at 100 % and put back afterwards. ExportPageImage
 * does the same with the painter's modes and the outline setting, so its steps before and after
 * the drawing must stay paired.
 */
#include "canvas/CWorkView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageExportSettings.h"
#include "model/CPageData.h"
#include "model/CShadowStyle.h"
#include "model/CStyleTable.h"
#include "platform/gfx/ImageFile.h"
#include "platform/gfx/MemoryDC.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "store/CConfigColors.h"

namespace {

// The image format a file name's extension asks for; empty when unknown.
std::string MimeOf(const std::wstring& path)
{
    return gfx::ImageFile::MimeForExtension(std::filesystem::path(os::ToUtf8(path)).extension().string());
}

// The picture once saved at path; null when there is none or it cannot be
// saved.
std::unique_ptr<gfx::Bitmap> SavedAt(std::unique_ptr<gfx::Bitmap> picture, const std::wstring& path,
                                     const std::string& mime)
{
    if (!picture || !gfx::ImageFile::Save(*picture, std::filesystem::path(os::ToUtf8(path)), mime))
        return nullptr;
    return picture;
}

// The right and bottom edge of what the element paints: a box's outline or
// frame covers one pixel beyond its size, and a shadow reaches past the box
// by its offset, blur and spread.
CIntRect PaintedEdges(const CElemeBaseAttrModel& element)
{
    const CIntRect box = element.GetRect();
    CIntRect painted{box.left, box.top, box.right + 1, box.bottom + 1};
    const CStyleTable* style = element.GetStyleTable();
    if (!style || !style->shadow)
        return painted;
    const CShadowStyle& shadow = *style->shadow;
    // Negative blur or spread counts as 0. A box whose right edge is 100, with blur 4, spread 2
    // and offset 3, gives 101 + 6 + 3 = 110. With offset -20 the sum is 87, and the outer max
    // keeps the 101 of the outline.
    const float reach = std::max(shadow.blur.value, 0.0f) + std::max(shadow.spread.value, 0.0f);
    painted.right = std::max(painted.right, int(std::ceil(float(painted.right) + reach + shadow.offsetX.value)));
    painted.bottom = std::max(painted.bottom, int(std::ceil(float(painted.bottom) + reach + shadow.offsetY.value)));
    return painted;
}

// The right and bottom edge of what the elements and all their descendants
// paint.
void GrowToContent(const CElementList& elements, CIntRect& area)
{
    for (const CElemeBaseAttrModel* element : elements) {
        const CIntRect rect = PaintedEdges(*element);
        area.right = std::max(area.right, rect.right);
        area.bottom = std::max(area.bottom, rect.bottom);
        GrowToContent(element->children, area);
    }
}

}

bool CWorkView::ExportPageImage(const CImageExportSettings& options, const std::wstring& extension)
{
    CPageView* view = GetPageView();
    CPageData* page = GetPageData();
    if (!view || !page)
        return false;
    painter_.DropSnapshot();
    // The dashed design outline of border-less boxes is what 默认边框 shows.
    CConfigColors* look = const_cast<CConfigColors*>(look_);
    // The setting is changed in the object behind look_ itself, not in a copy, so the old value is
    // kept for the way out.
    const std::int32_t shownBefore = look ? look->outlineShown : 0;
    if (look)
        look->outlineShown = options.defaultBorder;
    painter_.SetExportMode(1);
    painter_.SetDrawFrame(options.transparent == 0 ? 1 : 0);
    CIntRect area{0, 0, page->width, page->height};
    if (options.limitSize != 0) {
        // Left and top stay 0, since GrowToContent moves just the right and bottom edges: a lone
        // box from 40 to 240 without a shadow gives a width of 241.
        area = {};
        GrowToContent(view->GetElements(), area);
    }
    if (options.guides != 0)
        view->GetGuides().SetAreaSize(area.right, area.bottom);
    const std::filesystem::path path = std::filesystem::path(os::ToUtf8(options.folder)) /
                                       os::ToUtf8(options.fileName + L"." + extension);
    // The result is null, and the export reports false, for an unknown extension, a page without
    // elements, an area that is empty or too large, or a failed save.
    const bool written =
        RenderToImage(area, options.guides != 0, options.transparent != 0, os::FromUtf8(path.string())) != nullptr;
    if (look)
        look->outlineShown = shownBefore;
    painter_.SetExportMode(0);
    painter_.SetDrawFrame(1);
    view->GetGuides().SetAreaSize(clientWidth_, clientHeight_);
    return written;
}

std::unique_ptr<gfx::Bitmap> CWorkView::RenderElementPicture()
{
    CElementList* elements = GetElements();
    if (!elements || elements->empty())
        return nullptr;
    // The bare rectangle of the first element in the list is used. A box from -20 to 80 is cut to
    // 0 to 80, and one wholly left of or above the page gives null.
    CIntRect area = elements->front()->GetRect();
    // The picture is cut from an image that starts at the page's corner.
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    if (area.left >= area.right || area.top >= area.bottom)
        return nullptr;
    painter_.DropSnapshot();
    return RenderArea(area, false, false);
}

std::unique_ptr<gfx::Bitmap> CWorkView::RenderElementImage(const std::wstring& path)
{
    const std::string mime = MimeOf(path);
    return mime.empty() ? nullptr : SavedAt(RenderElementPicture(), path, mime);
}

std::unique_ptr<gfx::Bitmap> CWorkView::RenderToImage(const CIntRect& area, bool withOverlays, bool transparent,
                                                      const std::wstring& path)
{
    // The format is looked up first, so an unknown extension costs no rendering.
    const std::string mime = MimeOf(path);
    return mime.empty() ? nullptr : SavedAt(RenderArea(area, withOverlays, transparent), path, mime);
}

std::unique_ptr<gfx::Bitmap> CWorkView::RenderArea(const CIntRect& area, bool withOverlays, bool transparent)
{
    CPageView* view = GetPageView();
    BaseDraw* draw = GetDraw();
    if (!view || !draw || view->GetElements().empty())
        return nullptr;
    // The limit applies to the bitmap from the page's corner, not to the part cut out at the end:
    // a 100 by 100 piece ending at 5000, 4000 counts as 20,000,000 pixels. Widening before the
    // multiplication keeps the product from overflowing int.
    const long long pixels = (long long)std::max(area.right, 0) * std::max(area.bottom, 0);
    if (area.right <= 0 || area.bottom <= 0 || pixels > kMaxExportPixels)
        return nullptr;

    CPageData& page = view->GetPageData();
    CPageSelection& selection = view->GetSelection();
    const int zoomBefore = page.zoom;
    const CIntRect rectBefore = pageRect_;
    const int scrollXBefore = scrollX_;
    const int scrollYBefore = scrollY_;
    const CViewSize sizeBefore = clientSize_;
    // Copied before Clear, so that the same elements can be selected again after the drawing.
    const CElementList selected = selection.GetList();
    selection.Clear(false);

    scrollX_ = 0;
    scrollY_ = 0;
    page.zoom = 100;
    pageRect_ = {0, 0, area.right, area.bottom};
    clientSize_ = {area.right, area.bottom};
    const gfx::PixelFormat format = transparent ? gfx::PixelFormat::Argb32 : gfx::PixelFormat::Rgb24;
    gfx::Bitmap full(area.right, area.bottom, format);
    if (!transparent)
        full.Fill(0xFFFFFFFFu);
    {
        gfx::MemoryDC dc;
        dc.SelectBitmap(&full);
        const float scaleBefore = draw->GetScale();
        draw->SetDC(&dc);
        draw->SetScale(1.0f);
        draw->BeginScene();
        selection.SetZoom(1.0f);
        DrawPage(area.right, area.bottom, withOverlays);
        // The canvas's draw object outlives this block while dc does not, so it has to let go of
        // dc here.
        draw->SetDC(nullptr);
        draw->SetScale(scaleBefore);
        dc.SelectBitmap(nullptr);
    }
    page.zoom = zoomBefore;
    pageRect_ = rectBefore;
    scrollX_ = scrollXBefore;
    scrollY_ = scrollYBefore;
    clientSize_ = sizeBefore;
    // These calls come after the fields are put back, so that whatever the getters read is the
    // canvas's state again and not the export's.
    selection.SetZoom(GetZoomFactor());
    const os::POINT origin = GetScrollInPageUnits();
    selection.SetScrollOrigin(origin.x, origin.y);
    for (CElemeBaseAttrModel* element : selected)
        selection.Add(element, false);
    if (selection.HasSelection())
        selection.RecomputeBounds();
    // The draw objects cached their on-screen geometry at 100 %.
    if (CPageView* owner = GetPageView())
        owner->contentChanged = 1;
    InvalidatePage();

    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    auto picture = std::make_unique<gfx::Bitmap>(width, height, format);
    // Cuts the wanted part out of the full image; when area starts at 0, 0 this copies all of it.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->SetPixel(x, y, full.GetPixel(area.left + x, area.top + y));
    return picture;
}
