/*
 * Draws page elements with a GDI+-style graphics object on a borrowed device context. SetDC stores
 * the context and BeginScene builds the graphics on it; drawing calls return early while the one
 * they need is missing. Pens and brushes carry their own GDI objects, which PreparePen and
 * PrepareBrush must create before a draw call can use them. Text goes straight through DrawText,
 * or through ShapeText and then DrawShapedText, and both ways share the same font and format
 * helpers. Ellipses, polygons and rounded outlines turn antialiasing on for themselves and leave
 * the smoothing mode at Default.
 */
#include "canvas/draw/GDIDraw.h"

#include "canvas/PagePictureRead.h"
#include "canvas/draw/CGDIBorderRadiusDraw.h"
#include "model/CFontStyle.h"
#include "model/CTransformStyle.h"
#include "platform/gfx/CTextMeasureCache.h"
#include "platform/gfx/MemoryDC.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/os/CodePage.h"

#include <cmath>
#include <filesystem>

namespace {

const wchar_t* const kDefaultFace = L"宋体";
const gfx::ColorRef kFrameFill = gfx::MakeColorRef(255, 255, 255);
const gfx::ColorRef kFrameLine = gfx::MakeColorRef(181, 181, 181);

// Alpha goes first. The casts keep the low eight bits, so components are expected within 0 to 255;
// an integer 256 would turn into 0.
gfx::Color ToColor(const CDrawColor& c)
{
    return gfx::Color(uint8_t(c.alpha), uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue));
}

// Values 0 to 4 are taken as the enumerator's own number. Anything else, such as -1 or 5, becomes
// a solid line.
gfx::DashStyle ToDashStyle(int dash)
{
    return (dash >= 0 && dash <= 4) ? gfx::DashStyle(dash) : gfx::DashStyle::Solid;
}

// Just negative sizes stand for the default; a size of 0 stays 0.
float ClampFontSize(int size)
{
    return size < 0 ? GDIDraw::kDefaultFontSize : float(size);
}

// The font is either bold or not, so weights in between have no step of their own. The other three
// settings count when they equal exactly 1, not when they are merely nonzero.
int FontStyleBits(const CFontStyle& font)
{
    int bits = gfx::FontStyleRegular;
    if (font.weight == 700 || font.weight == FontWeight::Bold)
        bits |= gfx::FontStyleBold;
    if (font.italic == 1)
        bits |= gfx::FontStyleItalic;
    if (font.underline == 1)
        bits |= gfx::FontStyleUnderline;
    if (font.lineThrough == 1)
        bits |= gfx::FontStyleStrikeout;
    return bits;
}

// Returns a copy and leaves the style untouched, unlike MeasureWrappedText, which writes the
// default face into it.
std::wstring FaceOf(const CFontStyle& font)
{
    return font.family.empty() ? std::wstring(kDefaultFace) : font.family;
}

// The layout of one line as DrawText makes it, with the font it holds on to.
class GdiShapedText : public CShapedText {
public:
    // Face, size and style are worked out as in DrawText, so a change to one must be made in the
    // other or shaped and direct text will differ. Size 16 at scale 1.5 gives a 24 font, fixed for
    // the life of the layout.
    GdiShapedText(std::uint64_t backEnd, const CFontStyle& font, float scale, float width, float height,
                  const std::wstring& text)
        : CShapedText(backEnd, text, font, scale, width, height), width_(width), height_(height), font_(FaceOf(font), ClampFontSize(font.size) * scale, FontStyleBits(font)),
          lines_(text, font_, 0)
    {
    }
    const gfx::TextLayout& Lines() const { return lines_; }
    float Width() const { return width_; }
    float Height() const { return height_; }

private:
    float width_;
    float height_;
    // Must stay declared before lines_: members are built in order of declaration, and lines_ is
    // built from this font.
    gfx::Font font_;
    gfx::TextLayout lines_;
};

// Alignment 1 centres, 2 aligns to the far edge and any other value to the near edge. It starts
// from the typographic format that MeasureText also uses, so that drawn and measured widths agree.
// Wrapping is off because each text is drawn as one line.
gfx::StringFormat LineFormat(int alignment)
{
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetAlignment(alignment == 1 ? gfx::StringAlignment::Center
                                       : (alignment == 2 ? gfx::StringAlignment::Far : gfx::StringAlignment::Near));
    format.SetLineAlignment(gfx::StringAlignment::Near);
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    return format;
}

// The measuring graphics of the calling thread, kept for the thread's life.
gfx::Graphics& MeasuringGraphics()
{
    // The bitmap comes first because the graphics is built on it; at thread end they are destroyed
    // in reverse order. One pixel is enough, since the graphics measures and never draws.
    thread_local gfx::Bitmap scratch(1, 1);
    thread_local gfx::Graphics graphics(scratch);
    return graphics;
}

}

// The device context is not released here, as it was handed in through SetDC.
GDIDraw::~GDIDraw()
{
    graphics_.reset();
    snapshot_.reset();
}

void GDIDraw::TakeSnapshot(int width, int height)
{
    // Leaves an earlier snapshot in place when there is nothing to copy.
    if (!target_ || width <= 0 || height <= 0)
        return;
    // Replaces and frees any earlier snapshot. The format has no alpha channel, so the copy is
    // opaque.
    snapshot_ = std::make_unique<gfx::Bitmap>(width, height, gfx::PixelFormat::Rgb24);
    gfx::MemoryDC copy;
    copy.SelectBitmap(snapshot_.get());
    copy.BitBlt(0, 0, width, height, *target_, 0, 0);
    // The bitmap outlives this temporary context, so it is taken out before the context goes away.
    copy.SelectBitmap(nullptr);
}

void GDIDraw::ReleaseSnapshot()
{
    snapshot_.reset();
}

// The snapshot is stretched to the given size: one taken at 800 by 600 and drawn at 400 by 300
// appears at half scale.
void GDIDraw::DrawSnapshot(int width, int height, int x, int y)
{
    if (snapshot_ && graphics_)
        graphics_->DrawImage(*snapshot_, gfx::RectF{float(x), float(y), float(width), float(height)});
}

// Returns a holder even when the file is missing or unreadable, so callers must look at the
// holder's validity and not at the pointer.
std::unique_ptr<CD2DImageHolder> GDIDraw::LoadImageFile(const std::wstring& path)
{
    auto holder = std::make_unique<CD2DImageHolder>();
    std::filesystem::path file(os::ToUtf8(path));
    std::error_code ec;
    // The overload with an error code reports a bad path as false where the other one would throw.
    if (!std::filesystem::is_regular_file(file, ec))
        return holder;
    gfx::Bitmap image = ReadPagePicture(file);
    if (image.IsValid()) {
        // Sizes are read before the bitmap is moved from.
        holder->width = image.Width();
        holder->height = image.Height();
        holder->gdiImage = std::make_unique<gfx::Bitmap>(std::move(image));
    }
    return holder;
}

// Takes ownership whatever the discard flag says. A null or invalid image gives an empty holder,
// and an invalid one is destroyed with the parameter.
std::unique_ptr<CD2DImageHolder> GDIDraw::ImageFromGdiplus(std::unique_ptr<gfx::Bitmap> image, bool)
{
    auto holder = std::make_unique<CD2DImageHolder>();
    if (image && image->IsValid()) {
        holder->width = image->Width();
        holder->height = image->Height();
        holder->gdiImage = std::move(image);
    }
    return holder;
}

// Off means Default, not the high quality mode BeginScene may have set. The setting lasts until
// the next BeginScene or the next curved shape, which also ends at Default.
void GDIDraw::SetSmoothing(bool on)
{
    if (graphics_)
        graphics_->SetSmoothingMode(on ? gfx::SmoothingMode::AntiAlias : gfx::SmoothingMode::Default);
}

CTextSize GDIDraw::MeasureWrappedText(std::vector<CTextLine>& lines, const std::wstring& text, const std::wstring&,
    int maxWidth, CFontStyle* font, int& lineHeight, int textAlign)
{
    // Without a font the lines and the line height are left as the caller passed them.
    if (!font)
        return {0, 0};
    // Changes the caller's style, so that WrapText works with a named face.
    if (font->family.empty())
        font->family = kDefaultFace;
    return WrapText(lines, text, maxWidth, font, lineHeight, textAlign);
}

// Gives the width in size[0] and the height in size[1]. False means there was no usable font. With
// useCache off the cache is neither searched nor filled.
bool GDIDraw::MeasureText(const std::wstring& text, CFontStyle* font, float size[2], bool useCache)
{
    if (!font)
        return false;
    // A lone space measures as nothing in GDI+'s typographic measuring.
    static const std::wstring kSpaceStandIn = L"8";
    // Applies to a text of exactly one space; longer runs are measured as they are. The cache key
    // uses the replaced text, so a space and "8" share one entry.
    const std::wstring& measured = text == L" " ? kSpaceStandIn : text;
    const int style = FontStyleBits(*font);
    const std::wstring_view face = font->family.empty() ? std::wstring_view(kDefaultFace) : font->family;
    // Underline and strikeout are not in the key, so texts that differ in these alone share a
    // result. The size goes in unclamped, which gives a negative size an entry separate from the
    // default size it stands for.
    const CTextMeasureCache::Key key{
        font->size, (style & gfx::FontStyleBold) != 0, (style & gfx::FontStyleItalic) != 0, face, measured};
    if (useCache && CTextMeasureCache::Shared().Find(key, size))
        return true;
    gfx::Font gdiFont(face, ClampFontSize(font->size), style);
    if (!gdiFont.IsValid())
        return false;
    float result[2];
    // The height comes from the font alone, so it is the same for any text, even an empty one.
    result[1] = gdiFont.GetHeight() + 1;
    result[0] = MeasuringGraphics().MeasureString(measured, gdiFont, {}, gfx::StringFormat::GenericTypographic()).width;
    if (useCache)
        CTextMeasureCache::Shared().Insert(key, result);
    size[0] = result[0];
    size[1] = result[1];
    return true;
}

// Builds the graphics at once, so drawing can start without a separate BeginScene.
void GDIDraw::SetDC(gfx::DC* target)
{
    target_ = target;
    BeginScene();
}

void GDIDraw::BeginScene()
{
    if (!target_)
        return;
    // The old graphics goes before the new one is made, so two never share the context. The
    // transform and smoothing of the last scene go with it.
    graphics_.reset();
    graphics_ = std::make_unique<gfx::Graphics>(*target_);
    // The cache belongs to this object, so its masks survive the change of graphics from scene to
    // scene. Reference frames are drawn without it.
    if (!DrawsReferenceFrame())
        graphics_->SetMaskCache(&masks_);
    if (highQuality_) {
        graphics_->SetSmoothingMode(gfx::SmoothingMode::HighQuality);
        graphics_->SetCompositingQuality(gfx::CompositingQuality::HighQuality);
    }
}

void GDIDraw::DrawFilledRect(int left, int top, int right, int bottom)
{
    if (!target_)
        return;
    // The context is borrowed, so the brush and pen found in it are kept and selected again after
    // the rectangle.
    gfx::GdiBrush oldBrush = target_->SelectBrush({kFrameFill});
    gfx::GdiPen oldPen = target_->SelectPen({kFrameLine, 1});
    target_->Rectangle(left, top, right, bottom);
    target_->SelectBrush(oldBrush);
    target_->SelectPen(oldPen);
}

void GDIDraw::DrawLine(CDrawPen* pen, float x1, float y1, float x2, float y2)
{
    if (graphics_ && pen && pen->gdiPen)
        graphics_->DrawLine(*pen->gdiPen, x1, y1, x2, y2);
}

// Makes its own pen from the style, so no PreparePen is needed.
void GDIDraw::DrawDashedLine(float x1, float y1, float x2, float y2, CDrawLineStyle* style)
{
    if (!graphics_ || !style)
        return;
    gfx::Pen pen(ToColor(style->color), float(style->width));
    pen.SetDashStyle(ToDashStyle(style->dash));
    graphics_->DrawLine(pen, x1, y1, x2, y2);
}

void GDIDraw::DrawRect(CDrawPen* pen, float x, float y, float width, float height)
{
    if (graphics_ && pen && pen->gdiPen)
        graphics_->DrawRectangle(*pen->gdiPen, x, y, width, height);
}

void GDIDraw::DrawRectDashStyle(CDrawLineStyle* style, float x, float y, float width, float height)
{
    if (!graphics_ || !style)
        return;
    gfx::Pen pen(ToColor(style->color), float(style->width));
    pen.SetDashStyle(ToDashStyle(style->dash));
    graphics_->DrawRectangle(pen, x, y, width, height);
}

// The pattern alternates drawn and blank lengths: 6 drawn, 2 blank, 10 drawn, 3 blank, 2 drawn, 4
// blank, then again after 27 units. Calling PreparePen puts a new pen in place and so drops it.
void GDIDraw::DrawRectDashArray(CDrawPen* pen, float x, float y, float width, float height)
{
    if (!graphics_ || !pen || !pen->gdiPen)
        return;
    // The pen keeps the pattern for its later draws.
    pen->gdiPen->SetDashPattern({6, 2, 10, 3, 2, 4});
    graphics_->DrawRectangle(*pen->gdiPen, x, y, width, height);
}

void GDIDraw::FillRect(CDrawBrush* brush, float x, float y, float width, float height)
{
    if (graphics_ && brush && brush->gdiBrush)
        graphics_->FillRectangle(*brush->gdiBrush, x, y, width, height);
}

// The colour is copied into the GDI brush, so a later change of brush->color shows only after
// another call.
void GDIDraw::PrepareBrush(CDrawBrush* brush)
{
    if (brush)
        brush->gdiBrush = std::make_unique<gfx::SolidBrush>(ToColor(brush->color));
}

void GDIDraw::PreparePen(CDrawPen* pen)
{
    if (!pen)
        return;
    // A negative rounded width is raised to 0 before the pen is made.
    pen->gdiPen = std::make_unique<gfx::Pen>(ToColor(pen->color), float(std::max(pen->GetRoundedWidth(), 0)));
    pen->gdiPen->SetDashStyle(ToDashStyle(pen->dash));
}

// The scale applies to the font size alone, so the box must already be in target units: size 12 at
// scale 1.5 draws at 18 inside the same box. A negative size is replaced by the default first and
// scaled afterwards.
void GDIDraw::DrawText(CDrawBrush* brush, const std::wstring& text, float x, float y, float width, float height,
    CFontStyle* font, int alignment, float scale)
{
    if (!graphics_ || !brush || !brush->gdiBrush || !font)
        return;
    gfx::Font gdiFont(FaceOf(*font), ClampFontSize(font->size) * scale, FontStyleBits(*font));
    graphics_->DrawString(text, gdiFont, {x, y, width, height}, LineFormat(alignment), *brush->gdiBrush);
}

// Null means there is no font or a reference frame is being drawn, so callers must be ready to do
// without a shaped line. The serial ties the result to the back-end that made it.
std::unique_ptr<CShapedText> GDIDraw::ShapeText(const std::wstring& text, CFontStyle* font, float scale, float width,
    float height)
{
    if (!font || DrawsReferenceFrame())
        return nullptr;
    return std::make_unique<GdiShapedText>(GetSerial(), *font, scale, width, height, text);
}

void GDIDraw::DrawShapedText(CDrawBrush* brush, CShapedText& shaped, float x, float y, int alignment)
{
    if (!graphics_ || !brush || !brush->gdiBrush)
        return;
    // The cast is unchecked: the object must come from ShapeText of this class, since one made by
    // another back-end would be read as the wrong type.
    const auto& ours = static_cast<const GdiShapedText&>(shaped);
    // The box size is the one given at shaping, while position and alignment are chosen now. A new
    // width or height therefore needs new shaping.
    graphics_->DrawKeptText(ours.Lines(), {x, y, ours.Width(), ours.Height()}, LineFormat(alignment),
                              *brush->gdiBrush);
}

void GDIDraw::FillEllipse(CDrawBrush* brush, float x, float y, float width, float height)
{
    if (!graphics_ || !brush || !brush->gdiBrush)
        return;
    graphics_->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    graphics_->FillEllipse(*brush->gdiBrush, x, y, width, height);
    graphics_->SetSmoothingMode(gfx::SmoothingMode::Default);
}

void GDIDraw::DrawEllipse(CDrawPen* pen, float x, float y, float width, float height)
{
    if (!graphics_ || !pen || !pen->gdiPen)
        return;
    graphics_->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    graphics_->DrawEllipse(*pen->gdiPen, x, y, width, height);
    graphics_->SetSmoothingMode(gfx::SmoothingMode::Default);
}

void GDIDraw::FillPolygon(CDrawBrush* brush, CDrawPoints* points)
{
    if (!graphics_ || !brush || !brush->gdiBrush || !points)
        return;
    // The count is a field of its own and may exceed the stored points; a count of 5 with 3 points
    // draws 3.
    int count = std::min(points->count, int(points->gdiPoints.size()));
    graphics_->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    // With alternate filling, an area that the outline encloses twice stays empty.
    graphics_->FillPolygon(*brush->gdiBrush, points->gdiPoints.data(), count, gfx::FillMode::Alternate);
    graphics_->SetSmoothingMode(gfx::SmoothingMode::Default);
}

// Drops earlier points and sets every new one to the origin. A slot that SetPoint never fills
// therefore pulls the polygon to (0, 0).
void GDIDraw::AllocPoints(CDrawPoints* points, unsigned count)
{
    if (!points)
        return;
    points->gdiPoints.assign(count, gfx::PointF{});
    points->count = int(count);
}

void GDIDraw::SetPoint(CDrawPoints* points, int index, float x, float y)
{
    // The sign is tested before the cast, because a negative index would become a huge unsigned
    // one. Calls outside the allocated range are ignored.
    if (points && index >= 0 && size_t(index) < points->gdiPoints.size())
        points->gdiPoints[size_t(index)] = {x, y};
}

void GDIDraw::DrawBorderSide(int side, CStyleTable* style, CDrawPen* pen, float x, float y, float width, float height,
    float offsetX, float offsetY)
{
    if (!graphics_ || !style || !pen || !pen->gdiPen)
        return;
    gfx::GraphicsPath path(gfx::FillMode::Alternate);
    CGDIBorderRadiusDraw outliner(style, scale_);
    outliner.SetOffsets(offsetX, offsetY);
    outliner.SetTarget(&path);
    // Offsets and target path have to be set before this call, which writes the outline into the
    // path.
    outliner.BuildSide(side, x, y, width, height);
    graphics_->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    graphics_->DrawPath(*pen->gdiPen, path);
    graphics_->SetSmoothingMode(gfx::SmoothingMode::Default);
}

// Gets its outline from the same helper as FillRoundedBox, so equal arguments give a border that
// follows the filled shape.
void GDIDraw::DrawRoundedBox(CStyleTable* style, CDrawPen* pen, float x, float y, float width, float height,
    float offsetX, float offsetY)
{
    if (!graphics_ || !style || !pen || !pen->gdiPen)
        return;
    gfx::GraphicsPath path(gfx::FillMode::Alternate);
    BuildRoundedBox(path, style, x, y, width, height, offsetX, offsetY);
    graphics_->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    graphics_->DrawPath(*pen->gdiPen, path);
    graphics_->SetSmoothingMode(gfx::SmoothingMode::Default);
}

void GDIDraw::FillRoundedBox(CStyleTable* style, CDrawBrush* brush, float x, float y, float width, float height,
    float offsetX, float offsetY)
{
    if (!graphics_ || !style || !brush || !brush->gdiBrush)
        return;
    gfx::GraphicsPath path(gfx::FillMode::Alternate);
    BuildRoundedBox(path, style, x, y, width, height, offsetX, offsetY);
    graphics_->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    graphics_->FillPath(*brush->gdiBrush, path);
    graphics_->SetSmoothingMode(gfx::SmoothingMode::Default);
}

void GDIDraw::BuildRoundedBox(gfx::GraphicsPath& path, CStyleTable* style, float x, float y, float width, float height,
    float offsetX, float offsetY) const
{
    CGDIBorderRadiusDraw outliner(style, scale_);
    outliner.SetOffsets(offsetX, offsetY);
    outliner.SetTarget(&path);
    outliner.BuildBox(x, y, width, height);
}

// Passes the destination edges as the source edges, so the image is cropped, not shrunk. With left
// 10 and right 110 the source runs from 0 to 100, and a bitmap 200 wide shows its left half.
void GDIDraw::DrawImage(CD2DImageHolder* image, float left, float top, float right, float bottom, float opacity)
{
    DrawImageAlpha(image, left, top, right, bottom, left, top, right, bottom, opacity);
}

void GDIDraw::DrawImageAlpha(CD2DImageHolder* image, float left, float top, float right, float bottom, float sourceLeft,
    float sourceTop, float sourceRight, float sourceBottom, float opacity)
{
    if (!graphics_ || !image || !image->IsValid() || !image->gdiImage)
        return;
    gfx::RectF dest{left, top, right - left, bottom - top};
    // The source edges serve for their extent alone; the part taken starts at the bitmap's top
    // left corner.
    gfx::RectF source{0, 0, sourceRight - sourceLeft, sourceBottom - sourceTop};
    const gfx::Bitmap& bitmap = *image->gdiImage;
    const bool whole = source.width == float(bitmap.Width()) && source.height == float(bitmap.Height());
    // An opaque, complete, unscaled image can be copied without resampling. The comparisons are
    // exact, so a destination 64.5 wide for a 64 wide bitmap takes the general path below.
    if (opacity == 1.0f && whole && dest.width == source.width && dest.height == source.height
        && !DrawsReferenceFrame()) {
        graphics_->BlitImage(bitmap, left, top);
        return;
    }
    if (opacity == 1.0f) {
        graphics_->DrawImage(*image->gdiImage, dest, source);
        return;
    }
    gfx::ImageAttributes attributes;
    // Scales the bitmap's own alpha, so at opacity 0.5 a pixel with alpha 200 is drawn with 100.
    attributes.SetAlphaScale(opacity);
    graphics_->DrawImage(*image->gdiImage, dest, source, &attributes);
}

// Scales, rotates and skews around the point (x + offsetX, y + offsetY), which stays put unless a
// translation is given. A null transform leaves the current one in force; a style with nothing set
// gives the identity and so clears it.
void GDIDraw::SetElementTransform(float x, float y, float offsetX, float offsetY, CTransformStyle* transform)
{
    if (!graphics_ || !transform)
        return;
    constexpr double kPi = 3.1415926;
    const gfx::PointF c{x + offsetX, y + offsetY};
    const bool rotate = transform->rotate != 0;
    // Two zeros count as no scale. If one factor is set, the other is used as it stands, so both
    // must be given.
    const bool scale = transform->scale && (transform->scale->x != 0 || transform->scale->y != 0);
    const bool skew = transform->skew && (transform->skew->x != 0 || transform->skew->y != 0);

    // The point the origin goes to under skew, scale and rotation alone.
    gfx::Matrix linear;
    if (rotate)
        linear.Rotate(transform->rotate);
    if (scale)
        linear.Scale(transform->scale->x, transform->scale->y);
    // Skew angles are in degrees and the matrix wants their tangent: 45 degrees gives a shear of
    // 1.
    if (skew)
        linear.Shear(float(std::tan(transform->skew->x * kPi / 180)), float(std::tan(transform->skew->y * kPi / 180)));
    gfx::PointF moved = linear.TransformPoint(c);
    // The shift that brings the fixed point back. For the point (100, 50) and scale 2, moved is
    // (200, 100), so the shift is (-100, -50).
    float tx = c.x - moved.x;
    float ty = c.y - moved.y;
    if (transform->translate) {
        // Added after the shift is known, so the translation is not scaled or turned: 10 moves the
        // element by 10 even at scale 2.
        tx += transform->translate->x.value;
        ty += transform->translate->y.value;
    }
    gfx::Matrix m;
    m.Translate(tx, ty);
    m.Multiply(linear);
    graphics_->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    // Stays in force for later draws through graphics_, until another transform is set or
    // BeginScene makes a new graphics.
    graphics_->SetTransform(m);
}
