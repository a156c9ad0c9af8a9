// End-point arcs of the geometry sink.
#include "LumenorFixture.h"

using tavrotest::LumenorFixture;

namespace geometry_arc_test {

class GeometryArcTest : public LumenorFixture {
protected:
    // An ASSERT failing in here returns from this helper alone; the calling test goes on to its
    // pixel checks.
    void StrokeArc(float radius)
    {
        ID2D1PathGeometry* geometry = nullptr;
        ID2D1GeometrySink* sink = nullptr;
        ASSERT_TRUE(loader_->GetFactory()->CreatePathGeometry(&geometry));
        ASSERT_TRUE(geometry->Open(&sink));
        sink->BeginFigure({50, 50}, d2d::FigureBegin::Hollow);
        d2d::ArcSegment arc;
        // From (50, 50) to (90, 50) the chord is 40 long, so a radius of 20 gives exactly a half
        // circle.
        arc.point = {90, 50};
        arc.size = {radius, radius};
        arc.sweepDirection = d2d::SweepDirection::Clockwise;
        arc.arcSize = d2d::ArcSize::Small;
        sink->AddArc(arc);
        sink->EndFigure(d2d::FigureEnd::Open);
        EXPECT_TRUE(sink->Close());
        ID2D1SolidColorBrush* black = nullptr;
        target_->CreateSolidColorBrush({0, 0, 0, 1}, &black);
        Begin();
        target_->DrawGeometry(geometry, black, 2, nullptr);
        End();
        black->Release();
        sink->Release();
        geometry->Release();
    }
};

TEST_F(GeometryArcTest, ClockwiseSmallArcBulgesUpAndTooSmallRadiiGrow)
{
    // Radius 10 spans only 20 of the 40 needed, so it must grow to 20 and give the same pixels.
    for (float radius : {20.0f, 10.0f}) {
        SCOPED_TRACE(radius);
        StrokeArc(radius);
        // Through (70, 30): the top of the half circle about (70, 50).
        EXPECT_TRUE(Inked(70, 30));
        // No ink on the chord, as the figure is hollow and open; ink at (70, 70) would mean the
        // wrong sweep.
        EXPECT_FALSE(Inked(70, 50));
        EXPECT_FALSE(Inked(70, 70));
        // It ends at (90, 50) and goes no further.
        EXPECT_TRUE(Inked(89, 49));
        EXPECT_FALSE(Inked(95, 50));
        EXPECT_FALSE(Inked(70, 26));
    }
}

}
