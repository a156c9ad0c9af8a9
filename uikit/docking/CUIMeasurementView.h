#pragma once
// A ruler along the canvas, in page pixels: 0 at the page origin, a label
// every ten ticks. It renders once into a cached bitmap and copies that on
// every paint; only a new zoom, range or size renders again, a scroll moves
// the copy. A press hands the notification hub a CRulerDragRecord so the
// canvas can drag a guide out of it; keys and the wheel go on to the parent.
#include "platform/os/TypedWnd.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/SolidBrush.h"

#include <memory>

class CUIMeasurementView : public os::TypedWnd<os::CWnd> {
public:
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;
    static constexpr int kThickness = 20;
    static constexpr os::UINT kControlId = 101;
    static constexpr os::COLORREF kInk = os::RGB(123, 118, 160);

    CUIMeasurementView();
    ~CUIMeasurementView() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, int kind);
    // Renders again at the next paint when the zoom or the range set before
    // differs from the last render's.
    void SetScale(float zoom, int scrollOffset);
    // Store only; the caller sets the scale after and redraws.
    void SetHorizontalRange(int origin, int length);
    void SetVerticalRange(int origin, int length);
    void Resize(const os::RECT& rect);
    // Page pixels between two ticks at the zoom.
    static int TickStep(float zoom);

    int RenderCount() const { return renderCount_; }
    bool PreTranslateMessage(os::MSG* msg) override;

protected:
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnSize(int width, int height) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags, os::POINT) override {}

private:
    // What a render draws from, along the ruler.
    struct Scale {
        float zoom = 0;
        int origin = 0;
        int length = 0;
        int clientLength = 0;
        bool operator==(const Scale&) const = default;
    };

    bool IsHorizontal() const { return kind_ == kHorizontal; }
    void DropCache();
    void DropCacheIfStale();
    Scale CurrentScale() const;
    void Render(gfx::Graphics& g);
    // Along the ruler: position (the coordinate that grows along it) of the
    // ticks of one direction.
    void DrawScale(gfx::Graphics& g, int origin, int length, int clientLength);
    void DrawTick(gfx::Graphics& g, int u, int o, int* counter);

    int kind_ = kHorizontal;
    int horizontalOrigin_ = 0;
    int verticalOrigin_ = 0;
    int horizontalLength_ = 0;
    int verticalLength_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int scrollOffset_ = 0;
    float zoom_ = 1.0f;
    std::unique_ptr<gfx::Bitmap> cache_;
    Scale renderedScale_;
    std::unique_ptr<gfx::Font> font_;
    std::unique_ptr<gfx::SolidBrush> brush_;
    std::unique_ptr<gfx::Pen> pen_;
    gfx::StringFormat format_;
    int renderCount_ = 0;
};
