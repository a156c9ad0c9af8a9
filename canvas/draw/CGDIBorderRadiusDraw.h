#pragma once
// The rounded-border outliner of the GDI+ back-end: records lines and arcs
// as segments and replays them into a graphics path.
#include "canvas/draw/CBorderRadiusDraw.h"
#include "platform/gfx/GraphicsPath.h"

class CGDIBorderRadiusDraw : public CBorderRadiusDraw {
public:
    using CBorderRadiusDraw::CBorderRadiusDraw;
    // The path must outlive the builds.
    void SetTarget(gfx::GraphicsPath* path) { target_ = path; }

protected:
    void LineBetween(float x1, float y1, float x2, float y2) override;
    // A GDI+ path joins an arc to the figure's last point by itself.
    void MoveToArcStart(float, float, float, float, float, float) override {}
    void LineTo(float x1, float y1, float x2, float y2) override;
    void AddArc(float x, float y, float width, float height, float startAngleCode, float startAngle, float sweep,
                bool endAdjust) override;
    int Kind() const override;
    void Replay(const CBorderOutline& outline) override;

private:
    gfx::GraphicsPath* target_ = nullptr;
};
