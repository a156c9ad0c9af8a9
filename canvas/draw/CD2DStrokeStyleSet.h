#pragma once
// The four dash styles of the Direct2D back-end, made once per render
// target: round dash caps, flat ends, miter join (limit 10), patterns in
// stroke widths {6, 2}, {2, 2}, {5, 2, 2, 2} and {10, 3, 2, 3, 7, 4}.
#include <array>

class ID2D1Factory;
class ID2D1StrokeStyle;

class CD2DStrokeStyleSet {
public:
    static constexpr int kDash = 0;
    static constexpr int kDot = 1;
    static constexpr int kDashDot = 2;
    static constexpr int kLongPattern = 3;

    CD2DStrokeStyleSet() = default;
    ~CD2DStrokeStyleSet();
    CD2DStrokeStyleSet(const CD2DStrokeStyleSet&) = delete;
    CD2DStrokeStyleSet& operator=(const CD2DStrokeStyleSet&) = delete;

    // False when any style could not be made (the made ones are kept).
    bool Create(ID2D1Factory* factory);
    void ReleaseAll();
    ID2D1StrokeStyle* Get(int index) const { return styles_[index]; }
    // The style of a pen dash code: 1, 2 and 3 dashed; anything else solid (null).
    ID2D1StrokeStyle* ForDashCode(int dash) const;

private:
    std::array<ID2D1StrokeStyle*, 4> styles_{};
};
