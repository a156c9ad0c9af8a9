/*
 * Draws lines, shapes, text and pictures on a Direct2D-style render target that Attach supplies.
 * Pens and brushes must pass through PreparePen or PrepareBrush first, since drawing with an
 * unprepared one does nothing. Text is measured through a shared cache, and is either drawn
 * directly or shaped once by ShapeText and repeated by DrawShapedText. Pictures become holders
 * that own their bitmap. Library objects are reference counted: locals are released by hand, while
 * those kept in pens, brushes and holders are released by the shared pointer around them.
 */
#include "canvas/draw/DirectDraw.h"

#include "canvas/draw/CD2DBorderRadiusDraw.h"
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/CD2DStrokeStyleSet.h"
#include "lumenor/ID2D1Factory.h"
#include "lumenor/IDWriteFactory.h"
#include "lumenor/IWICImagingFactory.h"
#include "model/CFontStyle.h"
#include "model/CTransformStyle.h"
#include "platform/gfx/CTextMeasureCache.h"
#include "platform/os/CodePage.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <unordered_set>

namespace {

// Stands in for an empty family name when the measuring key is built.
const wchar_t* const kDefaultFace = L"宋体";
const CDrawColor kFrameLine(181, 181, 181, 255);
const CDrawColor kFrameFill(255, 255, 255, 255);

// A record's hold on a library object: released with the record.
template <class T>
std::shared_ptr<void> Hold(T* object)
{
    // Takes over the caller's reference without adding one, so the caller must not release the
    // object afterwards.
    return std::shared_ptr<void>(object, [](void* p) { static_cast<T*>(p)->Release(); });
}

ID2D1SolidColorBrush* BrushOf(const std::shared_ptr<void>& held)
{
    return static_cast<ID2D1SolidColorBrush*>(held.get());
}

d2d::ColorF ToColorF(const CDrawColor& c)
{
    return {c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f};
}

d2d::RectF Edges(float x, float y, float width, float height)
{
    return {x, y, x + width, y + height};
}

bool Underlined(const CFontStyle& font)
{
    // Such text needs a layout, because underline and strike-through are set on a layout's range;
    // other text can be drawn straight from its format.
    return font.underline == 1 || font.lineThrough == 1;
}

d2d::TextAlignment AlignmentOf(int alignment)
{
    // 1 centres, 2 aligns to the far edge, and every other value aligns to the near edge.
    return alignment == 1 ? d2d::TextAlignment::Center
                          : (alignment == 2 ? d2d::TextAlignment::Trailing : d2d::TextAlignment::Leading);
}

std::optional<d2d::Matrix3x2F> Then(const std::optional<d2d::Matrix3x2F>& m, const d2d::Matrix3x2F& next)
{
    // No matrix yet means identity. Otherwise the product applies the earlier steps first and the
    // new one after them.
    return m ? *m * next : next;
}

class D2DShapedText;

}

// Lists the shaped lines whose layouts are still alive. The back-end and each line share ownership
// of it, so either side can be destroyed first.
struct DirectDraw::KeptLayouts {
    std::unordered_set<D2DShapedText*> live;
};

namespace {

// A layout that draws one line in a box of the size it was made for, as
// DrawText draws that line.
class D2DShapedText : public CShapedText {
public:
    D2DShapedText(std::uint64_t backEnd, const std::wstring& text, const CFontStyle& font, float scale, float width,
                  float height, IDWriteTextFormat* format, IDWriteTextLayout* layout,
                  std::shared_ptr<DirectDraw::KeptLayouts> kept)
        : CShapedText(backEnd, text, font, scale, width, height), format_(format), layout_(layout),
          clipped_(!Underlined(font)), kept_(std::move(kept))
    {
        kept_->live.insert(this);
    }
    ~D2DShapedText() override
    {
        // If the back-end was destroyed first, it has already dropped the layout and emptied the
        // set, so nothing is found here and nothing is released twice.
        if (kept_->live.erase(this) > 0)
            Drop();
    }
    // Released while the library that made it is still loaded.
    void Drop()
    {
        if (layout_)
            layout_->Release();
        // Null marks a dropped line, and DrawShapedText then draws nothing for it.
        layout_ = nullptr;
    }
    IDWriteTextFormat* Format() const { return format_; }
    IDWriteTextLayout* Layout() const { return layout_; }
    bool Clipped() const { return clipped_; }

private:
    // Held by the layout.
    IDWriteTextFormat* format_;
    IDWriteTextLayout* layout_;
    bool clipped_;
    std::shared_ptr<DirectDraw::KeptLayouts> kept_;
};

}

DirectDraw::DirectDraw(CD2DLoader* loader) : loader_(loader), keptLayouts_(std::make_shared<KeptLayouts>()) {}

DirectDraw::~DirectDraw()
{
    // Lines a draw object still keeps lose their layouts now: the library
    // that made them may go with this back-end.
    for (D2DShapedText* shaped : keptLayouts_->live)
        shaped->Drop();
    // Emptied so that lines destroyed later find themselves gone from the set and leave their
    // dropped layouts alone.
    keptLayouts_->live.clear();
    for (LumenorUnknown* object : std::initializer_list<LumenorUnknown*>{frameLine_, frameFill_, snapshot_})
        if (object)
            object->Release();
}

void DirectDraw::Attach(ID2D1RenderTarget* target, CD2DStrokeStyleSet* strokeStyles)
{
    // Only the pointer is stored: no reference is added and the destructor releases none, so the
    // target must outlive its use here. Passing null detaches, after which the drawing methods do
    // nothing.
    renderTarget_ = target;
    strokeStyles_ = strokeStyles;
    // The two frame brushes were made by the previous target, so they are released and then made
    // again from the new one.
    for (ID2D1SolidColorBrush** brush : {&frameLine_, &frameFill_}) {
        if (*brush)
            (*brush)->Release();
        *brush = nullptr;
    }
    if (renderTarget_) {
        frameLine_ = MakeBrush(kFrameLine);
        frameFill_ = MakeBrush(kFrameFill);
    }
}

ID2D1SolidColorBrush* DirectDraw::MakeBrush(const CDrawColor& color) const
{
    ID2D1SolidColorBrush* brush = nullptr;
    // The caller owns the returned reference and must release it or pass it to Hold. Null means
    // there is no target or the brush could not be made.
    if (renderTarget_ && renderTarget_->CreateSolidColorBrush(ToColorF(color), &brush))
        return brush;
    return nullptr;
}

ID2D1StrokeStyle* DirectDraw::StyleFor(int dash) const
{
    // Null, the result without a style set, is passed on to the draw calls as no stroke style.
    return strokeStyles_ ? strokeStyles_->ForDashCode(dash) : nullptr;
}

void DirectDraw::TakeSnapshot(int, int)
{
    if (!renderTarget_)
        return;
    // The old snapshot goes before the new one is tried, so a failure leaves none and DrawSnapshot
    // draws nothing rather than a stale picture. The size comes from the target, not from the
    // arguments.
    if (snapshot_)
        snapshot_->Release();
    snapshot_ = nullptr;
    ID2D1Bitmap* bitmap = nullptr;
    if (!renderTarget_->CreateBitmap(renderTarget_->GetPixelSize(), nullptr, 0, true, &bitmap))
        return;
    if (!bitmap->CopyFromRenderTarget(nullptr, renderTarget_, nullptr)) {
        // Kept only after a successful copy; an unfilled bitmap is released at once.
        bitmap->Release();
        return;
    }
    snapshot_ = bitmap;
}

void DirectDraw::ReleaseSnapshot()
{
    if (snapshot_)
        snapshot_->Release();
    snapshot_ = nullptr;
}

void DirectDraw::DrawSnapshot(int width, int height, int x, int y)
{
    if (snapshot_ && renderTarget_)
        renderTarget_->DrawBitmap(snapshot_, Edges(float(x), float(y), float(width), float(height)), 1.0f,
                            d2d::Interpolation::Linear, nullptr);
}

std::unique_ptr<CD2DImageHolder> DirectDraw::HolderFor(ID2D1Bitmap* bitmap, int width, int height) const
{
    // A holder is returned even without a bitmap, so the loaders report failure as an empty holder
    // of size 0 by 0, not as null. A bitmap's reference passes to the holder.
    auto holder = std::make_unique<CD2DImageHolder>();
    holder->isD2D = 1;
    if (bitmap) {
        holder->d2dBitmap = Hold(bitmap);
        holder->width = width;
        holder->height = height;
    }
    return holder;
}

std::unique_ptr<CD2DImageHolder> DirectDraw::LoadImageFile(const std::wstring& path)
{
    IWICImagingFactory* imaging = loader_ ? loader_->GetImagingFactory() : nullptr;
    std::error_code error;
    const std::string file = os::ToUtf8(path);
    // The overload with an error code reports a bad or missing path as false instead of throwing.
    if (!imaging || !renderTarget_ || !std::filesystem::is_regular_file(std::filesystem::path(file), error))
        return HolderFor(nullptr, 0, 0);
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapSource* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    ID2D1Bitmap* bitmap = nullptr;
    // Each step needs the object made by the one before, and the chain stops at the first failure.
    // Objects not reached stay null and are skipped when releasing.
    if (imaging->CreateDecoderFromFilename(file.c_str(), &decoder) && decoder->GetFrame(0, &frame) &&
        imaging->CreateFormatConverter(&converter) && converter->Initialize(frame))
        renderTarget_->CreateBitmapFromWicBitmap(converter, &bitmap);
    // Runs after success and failure alike; the decoding objects are no longer needed once the
    // target has made its own bitmap.
    for (LumenorUnknown* object : std::initializer_list<LumenorUnknown*>{converter, frame, decoder})
        if (object)
            object->Release();
    if (!bitmap)
        return HolderFor(nullptr, 0, 0);
    const d2d::SizeF size = bitmap->GetSize();
    return HolderFor(bitmap, int(size.width), int(size.height));
}

// The pixels are handed over directly, premultiplied, instead of through a
// PNG in memory: the bitmap is the same.
std::unique_ptr<CD2DImageHolder> DirectDraw::ImageFromGdiplus(std::unique_ptr<gfx::Bitmap> image, bool discardSource)
{
    // A missing picture, an invalid one or no target gives an empty holder; the source image is
    // destroyed in that case, as it was passed by value.
    if (!image || !image->IsValid() || !renderTarget_)
        return HolderFor(nullptr, 0, 0);
    const int width = image->Width();
    const int height = image->Height();
    // Rows are packed without gaps, so the pitch given below is width * 4. Converting the width
    // first makes the whole product a size_t and keeps large pictures from overflowing an int.
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = image->GetPixel(x, y);
            const unsigned a = argb >> 24;
            std::uint8_t* p = pixels.data() + (std::size_t(y) * width + x) * 4;
            // Bytes are written as blue, green, red, alpha, with each colour scaled by alpha;
            // adding 127 rounds to the nearest value. For 0x80FF4000, alpha is 128 and the bytes
            // are 0, 32, 128 and 128.
            p[0] = std::uint8_t(((argb & 0xFF) * a + 127) / 255);
            p[1] = std::uint8_t((((argb >> 8) & 0xFF) * a + 127) / 255);
            p[2] = std::uint8_t((((argb >> 16) & 0xFF) * a + 127) / 255);
            p[3] = std::uint8_t(a);
        }
    }
    ID2D1Bitmap* bitmap = nullptr;
    if (!renderTarget_->CreateBitmap({std::uint32_t(width), std::uint32_t(height)}, pixels.data(), std::uint32_t(width * 4),
                               false, &bitmap))
        return HolderFor(nullptr, 0, 0);
    auto holder = HolderFor(bitmap, width, height);
    // The original is kept beside the library's bitmap only when asked for; otherwise it is freed
    // when this method returns.
    if (!discardSource)
        holder->gdiImage = std::move(image);
    return holder;
}

CTextSize DirectDraw::MeasureWrappedText(std::vector<CTextLine>& lines, const std::wstring& text, const std::wstring&,
    int maxWidth, CFontStyle* font, int& lineHeight, int textAlign)
{
    // Without a font the line list and the line height are left as they were.
    if (!font)
        return {0, 0};
    return WrapText(lines, text, maxWidth, font, lineHeight, textAlign);
}

bool DirectDraw::MeasureLineHeight(CFontStyle* font, int& lineHeight)
{
    float measured[2] = {0, 0};
    // A single blank is enough, since only the height is used; it is rounded up, so 15.2 becomes
    // 16. On failure lineHeight is not touched.
    if (!MeasureText(L" ", font, measured, true))
        return false;
    lineHeight = int(std::ceil(measured[1]));
    return true;
}

bool DirectDraw::MeasureText(const std::wstring& text, CFontStyle* font, float size[2], bool useCache)
{
    if (!font || !loader_)
        return false;
    const std::wstring_view face = font->family.empty() ? std::wstring_view(kDefaultFace) : font->family;
    // The key holds only bold or not, so weights on the same side of 600 share one cached size.
    const bool bold = CD2DLoader::MapFontWeight(font->weight) >= 600;
    const CTextMeasureCache::Key key{int(font->size), bold, font->italic == 1, face, text};
    if (useCache && CTextMeasureCache::Shared().Find(key, size))
        return true;
    // Measured at scale 1, so cached sizes are unscaled; DrawText and ShapeText are given their
    // scale separately.
    IDWriteTextFormat* format = loader_->GetTextFormat(font, 1.0f);
    if (!format)
        return false;
    const std::u16string wide = CD2DLoader::ToUtf16(text);
    IDWriteTextLayout* layout = nullptr;
    if (!loader_->GetTextFactory()->CreateTextLayout(wide.data(), std::uint32_t(wide.size()), format, 0, 0, &layout))
        return false;
    d2d::TextMetrics metrics;
    const bool measured = layout->GetMetrics(&metrics);
    // Released before the result is tested, so both outcomes free it.
    layout->Release();
    if (!measured)
        return false;
    // Trailing blanks count towards the width; a text of blanks would otherwise measure as empty.
    const float result[2] = {metrics.widthIncludingTrailingWhitespace, metrics.height};
    // The same flag controls looking up and storing, so a call without the cache leaves no trace
    // in it.
    if (useCache)
        CTextMeasureCache::Shared().Insert(key, result);
    size[0] = result[0];
    size[1] = result[1];
    return true;
}

// The kept frame composites the coverage of repeated glyphs and outlines;
// the reference frame fills and strokes each of them again.
void DirectDraw::BeginScene()
{
    if (!renderTarget_)
        return;
    // Clears whatever transform the last element left on the target.
    renderTarget_->SetTransform(d2d::Matrix3x2F::Identity());
    renderTarget_->KeepCoverage(!DrawsReferenceFrame());
}

void DirectDraw::DrawFilledRect(int left, int top, int right, int bottom)
{
    if (!renderTarget_ || !frameFill_ || !frameLine_)
        return;
    // Half a pixel inwards puts the one-pixel stroke on pixel centres. Edges of 10 and 20 become
    // 10.5 and 19.5, so the line fills pixel columns 10 and 19 exactly and stays inside the
    // rectangle.
    const d2d::RectF r{left + 0.5f, top + 0.5f, right - 0.5f, bottom - 0.5f};
    renderTarget_->FillRectangle(r, frameFill_);
    renderTarget_->DrawRectangle(r, frameLine_, 1.0f, nullptr);
}

void DirectDraw::DrawLine(CDrawPen* pen, float x1, float y1, float x2, float y2)
{
    if (renderTarget_ && pen && pen->d2dBrush)
        renderTarget_->DrawLine({x1, y1}, {x2, y2}, BrushOf(pen->d2dBrush), float(pen->GetRoundedWidth()), StyleFor(pen->dash));
}

void DirectDraw::DrawDashedLine(float x1, float y1, float x2, float y2, CDrawLineStyle* style)
{
    if (!renderTarget_ || !style)
        return;
    // The style carries only a colour, so a brush is made for this one call and released after it.
    if (ID2D1SolidColorBrush* brush = MakeBrush(style->color)) {
        renderTarget_->DrawLine({x1, y1}, {x2, y2}, brush, float(style->width), StyleFor(style->dash));
        brush->Release();
    }
}

void DirectDraw::DrawRect(CDrawPen* pen, float x, float y, float width, float height)
{
    if (renderTarget_ && pen && pen->d2dBrush)
        renderTarget_->DrawRectangle(Edges(x, y, width, height), BrushOf(pen->d2dBrush), float(pen->GetRoundedWidth()),
                               StyleFor(pen->dash));
}

void DirectDraw::DrawRectDashStyle(CDrawLineStyle* style, float x, float y, float width, float height)
{
    if (!renderTarget_ || !style)
        return;
    if (ID2D1SolidColorBrush* brush = MakeBrush(style->color)) {
        renderTarget_->DrawRectangle(Edges(x, y, width, height), brush, float(style->width), StyleFor(style->dash));
        brush->Release();
    }
}

void DirectDraw::DrawRectDashArray(CDrawPen* pen, float x, float y, float width, float height)
{
    if (renderTarget_ && pen && pen->d2dBrush)
        renderTarget_->DrawRectangle(Edges(x, y, width, height), BrushOf(pen->d2dBrush), 1.0f,
                               strokeStyles_ ? strokeStyles_->Get(CD2DStrokeStyleSet::kLongPattern) : nullptr);
}

void DirectDraw::FillRect(CDrawBrush* brush, float x, float y, float width, float height)
{
    if (renderTarget_ && brush && brush->d2dBrush)
        renderTarget_->FillRectangle(Edges(x, y, width, height), BrushOf(brush->d2dBrush));
}

void DirectDraw::PrepareBrush(CDrawBrush* brush)
{
    if (!brush)
        return;
    // Needs an attached target. If no brush can be made, the one already held stays; otherwise the
    // old one is released as the new one replaces it.
    if (ID2D1SolidColorBrush* made = MakeBrush(brush->color))
        brush->d2dBrush = Hold(made);
}

void DirectDraw::PreparePen(CDrawPen* pen)
{
    if (!pen)
        return;
    if (ID2D1SolidColorBrush* made = MakeBrush(pen->color))
        pen->d2dBrush = Hold(made);
}

void DirectDraw::DrawText(CDrawBrush* brush, const std::wstring& text, float x, float y, float width, float height,
    CFontStyle* font, int alignment, float scale)
{
    if (!renderTarget_ || !brush || !brush->d2dBrush || !font || !loader_)
        return;
    IDWriteTextFormat* format = loader_->GetTextFormat(font, scale);
    if (!format)
        return;
    // Alignment is a property of the format, which can serve texts with other alignments, so it is
    // set before each draw.
    format->SetTextAlignment(AlignmentOf(alignment));
    const std::u16string wide = CD2DLoader::ToUtf16(text);
    if (!Underlined(*font)) {
        renderTarget_->DrawText(wide.data(), std::uint32_t(wide.size()), format, Edges(x, y, width, height),
                          BrushOf(brush->d2dBrush), true);
        return;
    }
    IDWriteTextLayout* layout = nullptr;
    if (!loader_->GetTextFactory()->CreateTextLayout(wide.data(), std::uint32_t(wide.size()), format, width, height,
                                                     &layout))
        return;
    // Ranges count UTF-16 units, so the length comes from the converted text: one letter followed
    // by one emoji outside the basic plane makes 3 units.
    const d2d::TextRange all{0, std::uint32_t(wide.size())};
    if (font->underline == 1)
        layout->SetUnderline(true, all);
    if (font->lineThrough == 1)
        layout->SetStrikethrough(true, all);
    renderTarget_->DrawTextLayout({x, y}, layout, BrushOf(brush->d2dBrush), false);
    layout->Release();
}

std::unique_ptr<CShapedText> DirectDraw::ShapeText(const std::wstring& text, CFontStyle* font, float scale, float width,
    float height)
{
    // Null means there is no line to keep. That is also the answer for reference frames, which
    // never use kept lines.
    if (!font || !loader_ || DrawsReferenceFrame())
        return nullptr;
    IDWriteTextFormat* format = loader_->GetTextFormat(font, scale);
    if (!format)
        return nullptr;
    const std::u16string wide = CD2DLoader::ToUtf16(text);
    IDWriteTextLayout* layout = nullptr;
    if (!loader_->GetTextFactory()->CreateTextLayout(wide.data(), std::uint32_t(wide.size()), format, width, height,
                                                     &layout) || !layout)
        return nullptr;
    const d2d::TextRange all{0, std::uint32_t(wide.size())};
    if (font->underline == 1)
        layout->SetUnderline(true, all);
    if (font->lineThrough == 1)
        layout->SetStrikethrough(true, all);
    // The layout's reference passes to the new line, which also registers itself in the kept set.
    // The serial ties it to this back-end, so Fits fails for any other. Alignment is not stored
    // and is given at drawing time.
    return std::make_unique<D2DShapedText>(GetSerial(), text, *font, scale, width, height, format, layout, keptLayouts_);
}

void DirectDraw::DrawShapedText(CDrawBrush* brush, CShapedText& shaped, float x, float y, int alignment)
{
    // The cast is unchecked, so the line must come from this class; comparing serials through Fits
    // beforehand ensures that.
    auto& ours = static_cast<D2DShapedText&>(shaped);
    if (!renderTarget_ || !brush || !brush->d2dBrush || !ours.Layout())
        return;
    // The format's alignment is read when the line is drawn, as DrawText
    // sets it.
    ours.Format()->SetTextAlignment(AlignmentOf(alignment));
    renderTarget_->DrawTextLayout({x, y}, ours.Layout(), BrushOf(brush->d2dBrush), ours.Clipped());
}

void DirectDraw::FillEllipse(CDrawBrush* brush, float x, float y, float width, float height)
{
    if (renderTarget_ && brush && brush->d2dBrush)
        renderTarget_->FillEllipse({x + width / 2, y + height / 2}, width / 2, height / 2, BrushOf(brush->d2dBrush));
}

void DirectDraw::DrawEllipse(CDrawPen* pen, float x, float y, float width, float height)
{
    if (renderTarget_ && pen && pen->d2dBrush)
        renderTarget_->DrawEllipse({x + width / 2, y + height / 2}, width / 2, height / 2, BrushOf(pen->d2dBrush),
                             float(pen->GetRoundedWidth()), StyleFor(pen->dash));
}

void DirectDraw::FillPolygon(CDrawBrush* brush, CDrawPoints* points)
{
    if (!renderTarget_ || !brush || !brush->d2dBrush || !points)
        return;
    // The stated count and the stored points are separate values, so the smaller one bounds the
    // loop.
    const int count = std::min(points->count, int(points->d2dPoints.size()));
    if (count <= 0)
        return;
    ID2D1PathGeometry* geometry = nullptr;
    ID2D1GeometrySink* sink = nullptr;
    if (!renderTarget_->GetFactory()->CreatePathGeometry(&geometry))
        return;
    if (geometry->Open(&sink)) {
        sink->SetFillMode(d2d::FillMode::Winding);
        // The figure starts at the last point and then runs through all of them. For points A, B
        // and C the path is C, A, B, C, which already closes the outline.
        const auto& last = points->d2dPoints[size_t(count - 1)];
        sink->BeginFigure({last.x, last.y}, d2d::FigureBegin::Filled);
        for (int i = 0; i < count; ++i)
            sink->AddLine({points->d2dPoints[size_t(i)].x, points->d2dPoints[size_t(i)].y});
        sink->EndFigure(d2d::FigureEnd::Closed);
        // A sink that reports an error on closing leaves no usable outline, so the fill is
        // skipped.
        if (sink->Close())
            renderTarget_->FillGeometry(geometry, BrushOf(brush->d2dBrush));
        sink->Release();
    }
    geometry->Release();
}

void DirectDraw::AllocPoints(CDrawPoints* points, unsigned count)
{
    if (!points)
        return;
    // Drops earlier points and sets the new ones to zero. It must run before SetPoint, which
    // ignores any index beyond the size set here.
    points->d2dPoints.assign(count, CDrawPoints::D2DPoint{});
    points->count = int(count);
}

void DirectDraw::SetPoint(CDrawPoints* points, int index, float x, float y)
{
    if (points && index >= 0 && size_t(index) < points->d2dPoints.size())
        points->d2dPoints[size_t(index)] = {x, y};
}

ID2D1PathGeometry* DirectDraw::RoundedGeometry(int side, CStyleTable* style, float x, float y, float width, float height,
    float offsetX, float offsetY) const
{
    ID2D1PathGeometry* geometry = nullptr;
    ID2D1GeometrySink* sink = nullptr;
    // Callers check the target first, as it is used here without a test. They also own the
    // returned geometry and must release it; null means it could not be made or opened.
    if (!renderTarget_->GetFactory()->CreatePathGeometry(&geometry))
        return nullptr;
    if (!geometry->Open(&sink)) {
        geometry->Release();
        return nullptr;
    }
    sink->SetFillMode(d2d::FillMode::Winding);
    CD2DBorderRadiusDraw outliner(style, scale_);
    outliner.SetOffsets(offsetX, offsetY);
    outliner.SetTarget(sink);
    // Side 0 stands for the whole box, ended as a closed figure; any other side is a single open
    // stroke, so no line joins its two ends.
    if (side == 0)
        outliner.BuildBox(x, y, width, height);
    else
        outliner.BuildSide(side, x, y, width, height);
    // The outliner may have drawn nothing for this side, and a figure may only be ended if one was
    // begun.
    if (outliner.BeganFigure())
        sink->EndFigure(side == 0 ? d2d::FigureEnd::Closed : d2d::FigureEnd::Open);
    sink->Close();
    sink->Release();
    return geometry;
}

void DirectDraw::DrawBorderSide(int side, CStyleTable* style, CDrawPen* pen, float x, float y, float width, float height,
    float offsetX, float offsetY)
{
    // Side 0 is refused because RoundedGeometry would build the whole box for it; DrawRoundedBox
    // serves that case.
    if (!renderTarget_ || !style || !pen || !pen->d2dBrush || side == 0)
        return;
    if (ID2D1PathGeometry* geometry = RoundedGeometry(side, style, x, y, width, height, offsetX, offsetY)) {
        renderTarget_->DrawGeometry(geometry, BrushOf(pen->d2dBrush), float(pen->GetRoundedWidth()), StyleFor(pen->dash));
        geometry->Release();
    }
}

void DirectDraw::DrawRoundedBox(CStyleTable* style, CDrawPen* pen, float x, float y, float width, float height,
    float offsetX, float offsetY)
{
    if (!renderTarget_ || !style || !pen || !pen->d2dBrush)
        return;
    if (ID2D1PathGeometry* geometry = RoundedGeometry(0, style, x, y, width, height, offsetX, offsetY)) {
        renderTarget_->DrawGeometry(geometry, BrushOf(pen->d2dBrush), float(pen->GetRoundedWidth()), StyleFor(pen->dash));
        geometry->Release();
    }
}

void DirectDraw::FillRoundedBox(CStyleTable* style, CDrawBrush* brush, float x, float y, float width, float height,
    float offsetX, float offsetY)
{
    if (!renderTarget_ || !style || !brush || !brush->d2dBrush)
        return;
    if (ID2D1PathGeometry* geometry = RoundedGeometry(0, style, x, y, width, height, offsetX, offsetY)) {
        renderTarget_->FillGeometry(geometry, BrushOf(brush->d2dBrush));
        geometry->Release();
    }
}

void DirectDraw::DrawImage(CD2DImageHolder* image, float left, float top, float right, float bottom, float opacity)
{
    // The target box doubles as the source box, so source and target have the same size and the
    // picture is not scaled.
    DrawImageAlpha(image, left, top, right, bottom, left, top, right, bottom, opacity);
}

void DirectDraw::DrawImageAlpha(CD2DImageHolder* image, float left, float top, float right, float bottom, float sourceLeft,
    float sourceTop, float sourceRight, float sourceBottom, float opacity)
{
    if (!renderTarget_ || !image || !image->IsValid() || !image->d2dBitmap)
        return;
    // The source rectangle is passed on by its size alone, starting at the bitmap's own corner:
    // edges of 30 and 80 become 0 and 50.
    const d2d::RectF source{0, 0, sourceRight - sourceLeft, sourceBottom - sourceTop};
    renderTarget_->DrawBitmap(static_cast<ID2D1Bitmap*>(image->d2dBitmap.get()), {left, top, right, bottom}, opacity,
                        d2d::Interpolation::Linear, &source);
}

void DirectDraw::SetElementTransform(float x, float y, float offsetX, float offsetY, CTransformStyle* transform)
{
    // Goes back to identity first, so transforms of successive elements do not pile up, and a null
    // transform simply clears the previous one.
    BeginScene();
    if (!renderTarget_ || !transform)
        return;
    // Skew, scale and rotation all turn about this point, which therefore stays in place until the
    // translation.
    const d2d::PointF c{x + offsetX, y + offsetY};
    std::optional<d2d::Matrix3x2F> m;
    d2d::Matrix3x2F part;
    if (transform->skew && (transform->skew->x != 0 || transform->skew->y != 0) && loader_ &&
        loader_->CreateSkewMatrix(transform->skew->x, transform->skew->y, c, &part))
        m = part;
    // A scale of 0 in both directions counts as none set.
    if (transform->scale && (transform->scale->x != 0 || transform->scale->y != 0)) {
        const float sx = transform->scale->x;
        const float sy = transform->scale->y;
        // The last two terms keep the centre fixed. With sx = 2 and c.x = 100 the shift is -100,
        // so x = 100 stays at 100 and x = 110 moves to 120.
        m = Then(m, {sx, 0, 0, sy, c.x - sx * c.x, c.y - sy * c.y});
    }
    if (transform->rotate != 0 && loader_ && loader_->CreateRotateMatrix(transform->rotate, c, &part))
        m = Then(m, part);
    // Applied last, so the distance is neither scaled nor rotated by the steps before it.
    if (transform->translate)
        m = Then(m, d2d::Matrix3x2F::Translation(transform->translate->x.value, transform->translate->y.value));
    // With no part set, the identity from BeginScene stays in force.
    if (m)
        renderTarget_->SetTransform(*m);
}
