#pragma once
// One scene drawn through the drawing interface, the same calls for every
// back-end: page frame, rectangles on the pixel grid, rounded boxes and
// their sides, ellipse, polygon, a half-transparent image, a soft shadow
// image, a rotated box and two lines of text. The benchmarks repeat its
// elements over a larger page.
#include "canvas/draw/BaseDraw.h"
#include "model/CFontStyle.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "model/helpers/CssHelpers.h"

#include <algorithm>
#include <array>
#include <memory>

namespace tavrotest {

struct SceneBox {
    int left, top, right, bottom;
};

class DrawingScene {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;
    static constexpr int kElementKinds = 9;
    // Where the two lines of text go.
    static constexpr std::array<SceneBox, 2> kTextBoxes{{{20, 210, 270, 234}, {20, 240, 270, 264}}};

    explicit DrawingScene(BaseDraw& draw) : draw_(draw)
    {
        rounded10_ = Rounded(L"10px");
        rounded50_ = Rounded(L"50%");
        font_.size = 16;
        for (CDrawBrush* b : {&green_, &orange_, &purple_, &teal_, &black_})
            draw_.PrepareBrush(b);
        for (CDrawPen* p : {&thin_, &thick_})
            draw_.PreparePen(p);
        picture_ = draw_.ImageFromGdiplus(Picture(), true);
        shadow_ = draw_.ImageFromGdiplus(Shadow(), true);
        draw_.AllocPoints(&triangle_, 3);
        rotation_.rotate = 30;
    }

    // The whole scene; the target is white already.
    void Draw()
    {
        draw_.BeginScene();
        draw_.DrawFilledRect(10, 10, kWidth - 10, kHeight - 10);
        for (int kind = 0; kind < kElementKinds; ++kind)
            DrawElement(kind, 0, 0);
    }

    // One element of the scene, moved by (dx, dy). Outlines and anti-aliased
    // shapes go at the back-end's pixel offset, so that both back-ends put
    // them on the same pixel grid; fills of rectangles, images and text do not.
    void DrawElement(int kind, float dx, float dy)
    {
        const float o = draw_.GetPixelOffset();
        const float ax = dx + o;
        const float ay = dy + o;
        switch (kind % kElementKinds) {
        case 0:
            draw_.DrawRect(&thin_, 20 + dx + o, 20 + dy + o, 60, 40);
            draw_.FillRect(&green_, 100 + dx, 20 + dy, 60, 40);
            break;
        case 1:
            draw_.FillRoundedBox(rounded10_.get(), &orange_, 20 + ax, 80 + ay, 80, 60, ax, ay);
            draw_.DrawRoundedBox(rounded10_.get(), &thick_, 20 + ax, 80 + ay, 80, 60, ax, ay);
            break;
        case 2:
            draw_.FillRoundedBox(rounded50_.get(), &purple_, 120 + ax, 80 + ay, 60, 60, ax, ay);
            break;
        case 3:
            for (int side : {1, 2, 4, 8})
                draw_.DrawBorderSide(side, rounded10_.get(), &thick_, 200 + ax, 80 + ay, 80, 60, ax, ay);
            break;
        case 4:
            draw_.FillEllipse(&teal_, 300 + ax, 20 + ay, 70, 40);
            draw_.DrawEllipse(&thin_, 300 + ax, 20 + ay, 70, 40);
            break;
        case 5:
            draw_.SetPoint(&triangle_, 0, 300 + ax, 80 + ay);
            draw_.SetPoint(&triangle_, 1, 370 + ax, 80 + ay);
            draw_.SetPoint(&triangle_, 2, 335 + ax, 140 + ay);
            draw_.FillPolygon(&orange_, &triangle_);
            break;
        case 6:
            draw_.DrawImageAlpha(picture_.get(), 20 + dx, 160 + dy, 60 + dx, 190 + dy, 0, 0, 40, 30, 0.5f);
            draw_.DrawImage(shadow_.get(), 80 + dx, 160 + dy, 120 + dx, 190 + dy, 1.0f);
            break;
        case 7:
            draw_.SetElementTransform(130 + ax, 160 + ay, 20, 15, &rotation_);
            draw_.FillRect(&green_, 130 + ax, 160 + ay, 40, 30);
            draw_.BeginScene();
            break;
        default:
            draw_.DrawText(&black_, L"Lumenor 画布 drawing", float(kTextBoxes[0].left) + dx,
                           float(kTextBoxes[0].top) + dy, 250, 24, &font_, 0, 1.0f);
            draw_.DrawText(&black_, L"Second line, centred", float(kTextBoxes[1].left) + dx,
                           float(kTextBoxes[1].top) + dy, 250, 24, &font_, 1, 1.0f);
            break;
        }
    }

private:
    static std::unique_ptr<CStyleTable> Rounded(const wchar_t* radius)
    {
        auto style = std::make_unique<CStyleTable>();
        style->radius = std::make_unique<CRadiusStyle>();
        style->radius->topLeft = style->radius->topRight = style->radius->bottomRight = style->radius->bottomLeft =
            ParseUnitValue(radius);
        for (CBorderSide* side : {&style->border.top, &style->border.right, &style->border.bottom, &style->border.left}) {
            side->width = ParseUnitValue(L"2px");
            side->style = BorderLine::Solid;
            side->color = CColorRGBA::FromRGBA(0, 0, 0, 255);
        }
        return style;
    }

    // A colour gradient, 40 x 30.
    static std::unique_ptr<gfx::Bitmap> Picture()
    {
        auto image = std::make_unique<gfx::Bitmap>(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                image->SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 8) << 8 | 0x80u);
        return image;
    }

    // Black fading out towards the edges, 40 x 30.
    static std::unique_ptr<gfx::Bitmap> Shadow()
    {
        auto image = std::make_unique<gfx::Bitmap>(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const int edge = std::min({x, y, 39 - x, 29 - y});
                image->SetPixel(x, y, std::uint32_t(std::min(edge * 40, 200)) << 24);
            }
        return image;
    }

    BaseDraw& draw_;
    std::unique_ptr<CStyleTable> rounded10_;
    std::unique_ptr<CStyleTable> rounded50_;
    CFontStyle font_;
    CDrawBrush green_{255, 40, 160, 60};
    CDrawBrush orange_{255, 240, 140, 30};
    CDrawBrush purple_{255, 130, 60, 180};
    CDrawBrush teal_{255, 30, 150, 160};
    CDrawBrush black_{255, 0, 0, 0};
    CDrawPen thin_{255, 20, 40, 120, 1.0f, 0};
    CDrawPen thick_{255, 0, 0, 0, 2.0f, 0};
    CDrawPoints triangle_;
    CTransformStyle rotation_;
    std::unique_ptr<CD2DImageHolder> picture_;
    std::unique_ptr<CD2DImageHolder> shadow_;
};

}
