// A guide pulled out of a ruler reaches the hub as a record of the ruler's
// kind, for the canvas to take over.
#include "canvas/CRulerDragRecord.h"
#include "platform/os/TestHarness.h"
#include "shell/CHubPanel.h"
#include "shell/CTAVROSoftApp.h"
#include "support/ToolkitTestWindows.h"
#include "uikit/docking/CUIMeasurementView.h"

#include <gtest/gtest.h>

namespace ruler_hub_test {

using namespace os;

struct RulerFixture {
    TestHarness harness;
    tavrotest::NoticeParent parent{{0, 0, 900, 200}};
    CUIMeasurementView ruler;

    RulerFixture()
    {
        ruler.SetHorizontalRange(300, 800);
        ruler.Create(&parent, {0, 0, 800, 20}, CUIMeasurementView::kHorizontal);
        ruler.SetScale(1.0f, 0);
        harness.Pump();
    }
};

TEST(Ruler, PressHandsTheHubARecordOfItsKind)
{
    RulerFixture f;
    // A main view that looks at the record but keeps no canvas to take it:
    // the hub frees it (the leak check would see it otherwise).
    struct MainView : CHubPanel {
        int kind = 0;
        int OnHubAction(HubAction action, void* argument) override
        {
            if (action == HubAction::BeginDragToCanvas)
                kind = static_cast<CRulerDragRecord*>(argument)->kind;
            return 0;
        }
        os::HWND HubWindow() const override { return nullptr; }
    } mainView;
    TheApp().SetHubPanel(HubPanel::MainView, &mainView);
    f.harness.Click(f.ruler.m_hWnd, POINT{100, 10});
    TheApp().SetHubPanel(HubPanel::MainView, nullptr);
    EXPECT_EQ(mainView.kind, CUIMeasurementView::kHorizontal);
}

}
