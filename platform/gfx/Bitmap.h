#pragma once
// A picture in memory, GDI+ style: 24-bit RGB or 32-bit ARGB with straight
// (non-premultiplied) alpha, rows of 32-bit words 0xAARRGGBB, top row first.
// Callers read and write pixels directly (the LockBits shape); drawing goes
// through Cairo, so a bitmap hands out premultiplied Cairo surfaces:
//  - as a drawing target between BeginDraw and EndDraw (pixels are
//    premultiplied in place meanwhile and restored to straight at the end;
//    pixels the drawing did not change keep their exact straight values).
//    A target opened with BeginAreaDraw premultiplies only the tiles its
//    drawer names through PrepareArea before drawing there, and restores
//    only those; a tile whose pixels are all opaque or transparent black
//    needs neither;
//  - as a drawing source through SourceSurface (a cached premultiplied copy,
//    or the pixels themselves when no pixel is translucent).
#include "platform/gfx/PixelFormat.h"

#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace gfx {

class Bitmap {
public:
    // Largest pixel count a bitmap may hold; bigger requests give an empty bitmap.
    static constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

    Bitmap() = default;
    // All pixels 0 (transparent black for Argb32, black for Rgb24).
    Bitmap(int width, int height, PixelFormat format = PixelFormat::Argb32);
    // Pixels left as the allocator gives them, for a caller that writes
    // every one before reading any.
    static Bitmap Unfilled(int width, int height, PixelFormat format = PixelFormat::Argb32);
    ~Bitmap();
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    Bitmap Clone() const;
    // A copy in the other format; Rgb24 drops alpha, Argb32 makes it 255.
    Bitmap ConvertTo(PixelFormat format) const;

    bool IsValid() const { return width_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }

    // Straight-alpha rows; not to be used between BeginDraw and EndDraw.
    uint32_t* Row(int y);
    const uint32_t* Row(int y) const { return pixels_.data() + size_t(y) * width_; }
    // Out-of-range reads give 0 and writes are ignored. Rgb24 reads have alpha 255.
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t argb);
    void Fill(uint32_t argb);

    // Drawing target. Calls nest; the last EndDraw restores straight alpha.
    cairo_surface_t* BeginDraw();
    cairo_surface_t* BeginAreaDraw();
    // The pixels [left, right) x [top, bottom) are about to be drawn into;
    // mayClearAlpha when the drawing may replace pixels rather than paint
    // over them, so that an opaque pixel may come out translucent.
    void PrepareArea(int left, int top, int right, int bottom, bool mayClearAlpha);
    // Whether PrepareArea would have anything to do, so a drawer can skip
    // working out the area.
    bool NeedsPreparing(bool mayClearAlpha) const
    {
        return drawDepth_ > 0 && format_ == PixelFormat::Argb32 && (!knownOpaque_ || mayClearAlpha);
    }
    void EndDraw();
    bool IsDrawing() const { return drawDepth_ > 0; }

    // Premultiplied source for painting this bitmap; owned by the bitmap and
    // valid until the pixels change.
    cairo_surface_t* SourceSurface() const;

private:
    // Leaves new pixels uninitialised; whoever grows the store says what
    // they hold (assign for a value).
    template <class T>
    struct UnfilledAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UnfilledAllocator<U>;
        };
        UnfilledAllocator() = default;
        template <class U>
        UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
        template <class U>
        void construct(U* place) noexcept
        {
            ::new (static_cast<void*>(place)) U;
        }
        template <class U, class... Args>
        void construct(U* place, Args&&... args)
        {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    };
    using PixelStore = std::vector<uint32_t, UnfilledAllocator<uint32_t>>;

    bool Allocate(int width, int height);
    void DropSourceCache() const;
    cairo_surface_t* WrapPixels(uint32_t* data) const;

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Argb32;
    PixelStore pixels_;
    cairo_surface_t* drawSurface_ = nullptr;
    int drawDepth_ = 0;
    // Settled: every pixel opaque or transparent black, the same premultiplied.
    enum class TileState : uint8_t { Untouched, Settled, Translucent };
    static constexpr int kTile = 32;
    // A prepared tile, and the part of it named by PrepareArea (tile
    // coordinates): only that part of a settled tile can have changed.
    struct Tile {
        TileState state = TileState::Untouched;
        uint8_t left = kTile, top = kTile, right = 0, bottom = 0;
    };
    // What a restored tile holds.
    struct Restored {
        bool settled = true;
        bool opaque = true;
    };
    cairo_surface_t* OpenDraw();
    void PrepareTile(size_t index, int left, int top, int right, int bottom);
    // Back to straight alpha in `pixels`, this bitmap's or a copy of them.
    Restored RestoreTile(uint32_t* pixels, size_t index) const;
    Restored RestoreAll(uint32_t* pixels) const;
    int TileColumns() const { return (width_ + kTile - 1) / kTile; }
    int TileRows() const { return (height_ + kTile - 1) / kTile; }

    // Prepared tiles of the drawing going on, and their indices; a
    // translucent tile keeps its straight pixels, so untouched pixels come
    // back exactly.
    std::vector<Tile> tiles_;
    std::vector<size_t> preparedTiles_;
    std::vector<std::vector<uint32_t>> straightTiles_;
    // Every pixel is opaque, as far as Fill and SetPixel tell; writes
    // through Row forget it.
    bool knownOpaque_ = false;
    // Every pixel is opaque or transparent black, as far as construction,
    // Fill and SetPixel tell; writes through Row forget it. Such tiles need
    // no premultiplying, and only their drawn part a restore.
    bool knownSettled_ = false;
    mutable cairo_surface_t* source_ = nullptr;
    mutable PixelStore sourcePixels_;
};

}
