#pragma once
// Turns an element's box, corner radii and border sides into lines and
// elliptic arcs; a subclass records them in its back-end's form and replays
// them into its target. Outlines are cached in the style record and reused
// while the back-end and the scale stay the same.
#include "canvas/draw/CBorderOutline.h"

#include <array>

struct CStyleTable;

class CBorderRadiusDraw {
public:
    // Side codes.
    static constexpr int kLeft = 1;
    static constexpr int kTop = 2;
    static constexpr int kRight = 4;
    static constexpr int kBottom = 8;

    CBorderRadiusDraw(CStyleTable* style, float scale) : style_(style), scale_(scale) {}
    virtual ~CBorderRadiusDraw() = default;
    CBorderRadiusDraw(const CBorderRadiusDraw&) = delete;
    CBorderRadiusDraw& operator=(const CBorderRadiusDraw&) = delete;

    void SetOffsets(float x, float y);
    // The closed rounded outline of the box; nothing without a radius part.
    void BuildBox(float x, float y, float width, float height);
    // The open outline of one side with its share of the corner arcs.
    void BuildSide(int side, float x, float y, float width, float height);

protected:
    virtual bool UseCachedSide(int side);
    virtual bool UseCachedBox();
    virtual void StoreSide(int side);
    virtual void StoreBox();
    // A side's first point when its first corner is sharp (a GDI+ path
    // starts the figure with its first line by itself).
    virtual void StartAt(float x, float y) {}
    virtual void LineBetween(float x1, float y1, float x2, float y2) = 0;
    virtual void MoveToArcStart(float x, float y, float width, float height, float startAngle, float sweep) = 0;
    virtual void LineTo(float x1, float y1, float x2, float y2) = 0;
    virtual void AddArc(float x, float y, float width, float height, float startAngleCode, float startAngle, float sweep,
                        bool endAdjust) = 0;
    // 0 GDI+, 1 Direct2D (CBorderOutlineCache kinds).
    virtual int Kind() const = 0;
    virtual void Replay(const CBorderOutline& outline) = 0;

    CStyleTable* style_;
    float scale_;
    float offsetX_ = 0;
    float offsetY_ = 0;
    bool closed_ = true;
    CBorderOutline current_;

private:
    struct Corner {
        bool rounded = false;
        float rx = 0;
        float ry = 0;
    };
    using Corners = std::array<Corner, 4>;  // top-left, top-right, bottom-right, bottom-left

    Corners ComputeCorners(float width, float height) const;
    // Frees every cache of the record when one was made by another back-end
    // or at another scale.
    void DropForeignCaches();
};
