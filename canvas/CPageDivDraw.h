#pragma once
#include "canvas/CPageDraw.h"

class CBorderSide;

// The draw object of a box: box shadow, background colour and picture,
// straight or rounded borders, the dashed design outline of sides without
// a border, and the text in lines.
class CPageDivDraw : public CPageDraw {
public:
    // Border side codes of the rounded-side painter.
    static constexpr int kLeftSide = 1;
    static constexpr int kTopSide = 2;
    static constexpr int kRightSide = 4;
    static constexpr int kBottomSide = 8;

    explicit CPageDivDraw(const CConfigColors* overlayOptions);

    void Paint() override;
    // True when something was painted (or a build-all run skips painting).
    virtual bool PaintBackground();
    // The pen of the design outline for a side without a border.
    virtual CDrawPen* GetOutlinePen(const CBorderSide* side);
    virtual void PaintBorder(bool alwaysOutline);
    virtual bool ShowsOutline() const { return outlineOn != 0; }

protected:
    bool PaintBoxBorder(bool alwaysOutline);
    void ComputeStrokeInsets();
    bool HasRadius() const;

private:
    bool PaintSide(const CBorderSide& side, int code);
    void PaintOutline(const bool drawn[4]);
    void StrokeRoundedSide(CDrawPen* pen, int code);
};
