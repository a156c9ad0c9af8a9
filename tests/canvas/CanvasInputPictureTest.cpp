// What the user sees while working with the mouse: two guides across the
// canvas with a rubber band being dragged, and with the drag rectangle of a
// move of two elements. Checked against tests/golden/canvas.
#include "canvas/CCanvasServices.h"
#include "canvas/CPageAuxiliaryLines.h"
#include "canvas/CPageView.h"
#include "platform/os/WindowApi.h"
#include "store/CConfigStore.h"
#include "support/CanvasFixture.h"
#include "support/ScreenPicture.h"

#include <gtest/gtest.h>

using tavrotest::CanvasFixture;

namespace canvas_input_picture_test {

using namespace os;

// Anti-aliased edges and text may differ by a few levels between font and
// Cairo builds; a handful of edge pixels may differ more.
constexpr tavrotest::PictureTolerance kTolerance{24, 400};

class CanvasInputPicture : public CanvasFixture {
protected:
    void OpenPage()
    {
        Open(400, 300, 100, [&] {
            AddBox(40, 40, 60, 50);
            AddBox(130, 40, 60, 50);
            AddBox(260, 160, 80, 60);
        });
        CPageAuxiliaryLines& guides = canvas_->GetPageView()->GetGuides();
        guides.AddLine({0, 120, CPageAuxiliaryLineDraw::kHorizontal, L"across"});
        guides.AddLine({230, 0, CPageAuxiliaryLineDraw::kVertical, L"down"});
        canvas_->InvalidatePage();
        harness_.Pump();
    }
};

TEST_F(CanvasInputPicture, ARubberBandOverTwoGuides)
{
    OpenPage();
    const POINT from = ScreenOf(200, 140);
    harness_.MoveTo(from);
    harness_.Press(from);
    harness_.MoveTo({from.x + 40, from.y + 30});
    harness_.MoveTo({from.x + 90, from.y + 70});
    harness_.Pump();
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("canvas", "input_band_guides", kTolerance, RECT{0, 0, 800, 600}));
    harness_.Release({from.x + 90, from.y + 70});
    harness_.Pump();
}

TEST_F(CanvasInputPicture, TheDragRectangleOfAMoveOverTwoGuides)
{
    OpenPage();
    DragPage(20, 20, 200, 90);
    ASSERT_EQ(Selection().GetCount(), 2);
    const POINT from = ScreenOf(60, 60);
    harness_.Advance(1000);
    harness_.MoveTo(from);
    harness_.Press(from);
    harness_.MoveTo({from.x + 20, from.y + 20});
    harness_.MoveTo({from.x + 40, from.y + 50});
    harness_.Pump();
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("canvas", "input_move_guides", kTolerance, RECT{0, 0, 800, 600}));
    harness_.Release({from.x + 40, from.y + 50});
    harness_.Pump();
}

// The guides take the line style of the settings: a solid style draws an
// unbroken line across the page, the others leave gaps along it.
TEST_F(CanvasInputPicture, GuidesDrawInTheLineStyleOfTheSettings)
{
    struct Case {
        std::int32_t style;
        bool broken;
    };
    const Case cases[] = {{LineStyle::Solid, false}, {LineStyle::Dashed, true}, {LineStyle::Dotted, true},
                          {LineStyle::DashDot, true}};
    std::int32_t& setting = CanvasServices().GetConfig().colors.guideStyle;
    const std::int32_t kept = setting;
    OpenPage();
    for (const Case& c : cases) {
        setting = c.style;
        canvas_->InvalidatePage();
        harness_.Pump();
        // The guide's row across the white page, between the boxes.
        const POINT from = ScreenOf(10, 120);
        const POINT to = ScreenOf(390, 120);
        int best = 0;
        int bestGaps = 0;
        for (int y = from.y - 1; y <= from.y + 1; ++y) {
            int onGuide = 0;
            int gaps = 0;
            bool previous = true;
            for (int x = from.x; x < to.x; ++x) {
                const std::uint32_t pixel = harness_.ScreenPixel(x, y);
                const int r = int(pixel >> 16 & 0xFF);
                const int g = int(pixel >> 8 & 0xFF);
                const bool guide = r < 120 && g > 150;
                onGuide += guide ? 1 : 0;
                gaps += previous && !guide ? 1 : 0;
                previous = guide;
            }
            if (onGuide > best) {
                best = onGuide;
                bestGaps = gaps;
            }
        }
        SCOPED_TRACE(c.style);
        EXPECT_GT(best, 50);
        if (c.broken)
            EXPECT_GT(bestGaps, 10);
        else
            EXPECT_EQ(bestGaps, 0);
    }
    setting = kept;
}

}
