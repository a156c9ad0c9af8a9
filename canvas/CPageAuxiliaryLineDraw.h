#pragma once
#include <cstdint>
#include <string>

#include "canvas/CPageDraw.h"
#include "platform/os/WinTypes.h"

// One guide line of a page: a draw object whose position is the line's in
// page units, drawn dashed across the canvas.
class CPageAuxiliaryLineDraw : public CPageDraw {
public:
    static constexpr std::int32_t kHorizontal = 1;
    static constexpr std::int32_t kVertical = 2;

    // Where the current drag started: window point and the guide's position.
    os::POINT pressPoint{};
    os::POINT startPosition{};

    // A new guide gets a fresh GUID text as its name; undo records find it
    // by that name.
    explicit CPageAuxiliaryLineDraw(const CConfigColors* look = nullptr);
    CPageAuxiliaryLineDraw(const CConfigColors* look, std::wstring name);

    const std::wstring& GetName() const { return name_; }
    std::int32_t GetOrientation() const { return orientation_; }
    void SetOrientation(std::int32_t orientation) { orientation_ = orientation; }
    // Position and size from a rectangle in whole page units.
    void SetRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

    // Width and height from a window point, in page units.
    void SizeToPoint(int windowX, int windowY) override;
    // Within a pixel of the line, in window pixels.
    bool HitTest(int windowX, int windowY) const;
    // The dashed line across an area of the given window size.
    void PaintAcross(int areaWidth, int areaHeight);

private:
    std::wstring name_;
    std::int32_t orientation_ = kHorizontal;
};
