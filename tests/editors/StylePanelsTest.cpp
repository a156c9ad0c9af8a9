// The border-side and length pop-ups: what OK makes of the typed width,
// style and colour, and Enter in a box confirming.
#include "editors/style/CUBorderPanle.h"
#include "editors/style/CUElemeSizePanle.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/ScreenPicture.h"

#include <gtest/gtest.h>

#include <optional>

namespace style_panels_test {

// Runs the two panels in their real modal loops and reads the outcome from the panel object once
// DoModal has returned. Run queues its steps first, because DoModal holds the thread until the
// panel ends. The steps start when the panel window is visible, change its controls and press
// Enter in a chosen box. The table tests build a fresh panel for each row, so no value carries
// over from one row to the next. The title strip test queues its own steps instead, since it ends
// with Cancel.
const CColorRGBA kRed = CColorRGBA::FromRGBA(255, 0, 0, 255);

class StylePanelsTest : public testing::Test {
protected:
    // Runs the panel, lets `act` change it, then confirms with Enter in
    // the box whose value edit is given.
    template <class Panel>
    int Run(Panel& panel, int width, int height, const std::function<void()>& act,
            const std::function<CUIEdit&()>& enterIn)
    {
        panel.SetAnchorRect({100, 100, 100 + width, 100 + height}, nullptr);
        // Queued before DoModal, which does not return until the panel closes. The second lambda
        // holds the steps back until the window exists and is visible, as the controls can't be
        // driven earlier.
        harness_.WhenIdle(
            [&] {
                act();
                // Focus moves last, after act has touched other controls, so that the key press
                // lands in the box under test.
                os::SetFocus(enterIn().m_hWnd);
                harness_.PressKey(os::VK_RETURN);
            },
            [&] { return panel.m_hWnd && panel.IsWindowVisible(); });
        return panel.DoModal();
    }

    os::TestHarness harness_;
};

TEST_F(StylePanelsTest, BorderSideKeepsOnlyADrawableSide)
{
    struct Case {
        const wchar_t* width;
        // Option values run one ahead of the stored style: option 1 is stored as 0 and option 2 as
        // 1. Option 0 draws nothing and leaves the style at -1.
        std::optional<int> styleValue;  // the option chosen; none: no option
        bool colour;
        std::optional<float> drawnWidth;  // none: the side comes back cleared
        int style;
    };
    // Each row expected to come back cleared spoils one ingredient and keeps the others usable: a
    // negative width, a lone minus sign, option 0, a blank width, no colour, or no option. One bad
    // ingredient clears the whole side, not just its own field.
    const Case cases[] = {
        {L"-1", 1, true, std::nullopt, -1},
        {L"-", 1, true, std::nullopt, -1},
        {L"3", 1, true, 3.0f, 0},
        {L"3", 2, true, 3.0f, 1},
        {L"3", 0, true, std::nullopt, -1},
        {L"", 3, true, std::nullopt, -1},
        {L"3", 1, false, std::nullopt, -1},
        {L"3", std::nullopt, true, std::nullopt, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << os::ToUtf8(c.width) << " option " << c.styleValue.value_or(-1)
                                        << " colour " << c.colour);
        CUBorderPanle panel;
        const int result = Run(
            panel, CUBorderPanle::kWidth, CUBorderPanle::kHeight,
            [&] {
                if (c.styleValue)
                    panel.StyleBox().SelectOptionByValue(*c.styleValue, false);
                panel.WidthBox().ValueEdit().SetText(c.width, false);
                // No colour is the picker's "no colour" choice.
                panel.ColourButton().SetColor(c.colour ? kRed : CColorRGBA());
            },
            [&]() -> CUIEdit& { return panel.WidthBox().ValueEdit(); });
        // Unusable input still closes the panel with IDOK; the refusal shows only in the cleared
        // side.
        EXPECT_EQ(result, os::IDOK);
        const CBorderSide& side = panel.Side();
        EXPECT_EQ(side.style, c.style);
        // Leaving the row here also keeps the empty drawnWidth from being dereferenced below.
        if (!c.drawnWidth) {
            EXPECT_TRUE(side.width.IsUnset());
            EXPECT_FALSE(side.color.IsSet());
            continue;
        }
        EXPECT_EQ(side.width.unit, UnitCode::Px);
        EXPECT_EQ(side.width.value, *c.drawnWidth);
        // In pixels the typed number and the pixel length are the same, so "3" must give 3.0 in
        // both fields.
        EXPECT_EQ(side.width.pixel, *c.drawnWidth);
        EXPECT_TRUE(side.color.Equals(kRed));
    }
}

TEST_F(StylePanelsTest, ADrawnSideIsShownWithItsStyleWidthAndColour)
{
    CUBorderPanle panel;
    // The side is filled in before the panel runs, because the controls take their first contents
    // from it.
    panel.Side().style = 2;
    panel.Side().width.value = panel.Side().width.pixel = 4;
    panel.Side().width.intPart = 4;
    panel.Side().width.unit = UnitCode::Px;
    panel.Side().color = kRed;
    // The shown texts are copied out while the window is up, since the controls are gone once
    // DoModal returns.
    std::wstring shownStyle;
    std::wstring shownWidth;
    Run(panel, CUBorderPanle::kWidth, CUBorderPanle::kHeight,
        [&] {
            shownStyle = panel.StyleBox().GetText();
            shownWidth = panel.WidthBox().ValueEdit().GetText();
        },
        [&]() -> CUIEdit& { return panel.WidthBox().ValueEdit(); });
    EXPECT_EQ(shownStyle, L"Dotted");
    EXPECT_EQ(shownWidth, L"4");
    // Enter was pressed without a change, so the side must survive the trip into the controls and
    // back.
    EXPECT_EQ(panel.Side().style, 2);
    EXPECT_EQ(panel.Side().width.value, 4.0f);
}

TEST_F(StylePanelsTest, SizePanelKeepsPixelsOfZeroOrMore)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* unit;
        std::optional<float> stored;
    };
    // Zero is the lowest length accepted. The percent row has a good number and fails for its unit
    // alone.
    const Case cases[] = {
        {L"-4", L"px", std::nullopt},
        {L"12", L"%", std::nullopt},
        {L"abc", L"px", std::nullopt},
        {L"12", L"px", 12.0f},
        {L"0", L"px", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(os::ToUtf8(c.text) + os::ToUtf8(c.unit));
        CUElemeSizePanle panel;
        const int result = Run(
            panel, CUElemeSizePanle::kWidth, CUElemeSizePanle::kHeight,
            [&] {
                panel.ValueBox().ValueEdit().SetText(c.text, false);
                panel.ValueBox().UnitEdit()->SetText(c.unit, false);
            },
            [&]() -> CUIEdit& { return panel.ValueBox().ValueEdit(); });
        EXPECT_EQ(result, os::IDOK);
        if (!c.stored) {
            EXPECT_TRUE(panel.Length().IsUnset());
            continue;
        }
        EXPECT_EQ(panel.Length().unit, UnitCode::Px);
        EXPECT_EQ(panel.Length().value, *c.stored);
        EXPECT_EQ(panel.Length().pixel, *c.stored);
    }
}

// The border panel carries its title strip with "边框" and the close box
// above its rows.
TEST_F(StylePanelsTest, TheBorderPanelShowsItsTitleStrip)
{
    CUBorderPanle panel;
    panel.SetAnchorRect({100, 100, 100 + CUBorderPanle::kWidth, 100 + CUBorderPanle::kHeight}, nullptr);
    harness_.WhenIdle(
        [&] {
            EXPECT_EQ(panel.GetTitle(), L"边框");
            const os::RECT style = panel.StyleBox().GetWindowRect();
            // The anchor's top is 100, so the difference is the row's offset inside the panel.
            EXPECT_GE(style.top - 100, CUIPanle::kTitleHeight) << "a row under the title strip";
            // The compared area reaches 10 pixels past the anchor rectangle on every side, from 90
            // to 110 plus the panel's size, so the panel's surroundings count too.
            EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "border-panel-title", {8, 60},
                                                       os::RECT{90, 90, 110 + CUBorderPanle::kWidth,
                                                                110 + CUBorderPanle::kHeight}));
            // Nothing else ends this panel; without the call DoModal would not return.
            panel.EndDialog(os::IDCANCEL);
        },
        [&] { return panel.m_hWnd && panel.IsWindowVisible(); });
    panel.DoModal();
}

}
