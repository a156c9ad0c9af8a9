/*
 * Runs a colour button and its popup picker through typing, clicking, losing focus and picking
 * from the screen, and checks which colour ends up in the button. A click on the swatch opens the
 * picker; edits change the picker's own colour, and a commit hands it to the button, tells the
 * parent and closes the picker. The recent colours live in the shared toolkit settings, so the
 * fixture empties them around each test.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIColorButtom.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <gtest/gtest.h>

using tavrotest::Notice;
using tavrotest::NoticeParent;

namespace color_picker_test {

using namespace os;

POINT Centre(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class ColorPickerTest : public testing::Test {
protected:
    TestHarness harness_;
    NoticeParent main_{{0, 0, 800, 600}};
    CUIColorButtom button_;

    ColorPickerTest()
    {
        // The settings outlive a single test, so colours left by an earlier one would shift the
        // recent swatches and their count.
        UIToolkit().GetLayoutSettings().recentColours.clear();
        button_.Create(&main_, {100, 100, 300, 130}, 77);
        button_.SetColor(CColorRGBA::FromRGBA(255, 0, 0, 255));
    }
    ~ColorPickerTest() override { UIToolkit().GetLayoutSettings().recentColours.clear(); }

    // Needs the click to have opened a picker, as the result is dereferenced unchecked. OpenPicker
    // returns null once the picker has closed, so use the reference only until a commit or cancel.
    CUIColorSelector& Open()
    {
        harness_.Click(button_.m_hWnd, Centre(button_.SwatchRect()));
        return *button_.OpenPicker();
    }

    // Counts since the notices were last cleared, so a test that loops over cases must clear them
    // itself.
    int Chosen() const
    {
        int count = 0;
        for (const Notice& n : main_.notices)
            count += n.message == ToolkitMsg::ColorChosen;
        return count;
    }

    // A field's text as if the user had typed it.
    void Enter(CUIColorSelector& picker, UINT id, const std::wstring& text, WPARAM how = 0)
    {
        // Setting the text is followed by an explicit EditChanged to the picker with the field in
        // lParam. SendMessage returns after the picker has handled it, so the result can be
        // checked at once.
        CUIEdit& field = picker.Field(id);
        field.SetText(text, true);
        picker.SendMessage(ToolkitMsg::EditChanged, how, reinterpret_cast<LPARAM>(&field));
    }

    static std::tuple<int, int, int, int> Rgba(const CColorRGBA& c) { return {c.red, c.green, c.blue, c.alpha}; }
};

TEST_F(ColorPickerTest, OpensUnderTheSwatchAndCommitsATypedHexColour)
{
    CUIColorSelector& picker = Open();
    // The picker is 300 x 450. Its left edge is 5 right of the button's, and its top is 5 above
    // the button's bottom edge at 130.
    EXPECT_EQ(picker.GetWindowRect(), (RECT{105, 125, 405, 575}));
    EXPECT_EQ(picker.Field(CUIColorSelector::kHexId).GetText(), L"#ff0000");
    harness_.Click(picker.Field(CUIColorSelector::kHexId).m_hWnd);
    // Ctrl+A selects the old #ff0000, so the typed text replaces it instead of being added to it.
    harness_.KeyDown(VK_CONTROL);
    harness_.PressKey('A');
    harness_.KeyUp(VK_CONTROL);
    harness_.Type(L"#f008");
    harness_.PressKey(VK_RETURN);
    EXPECT_EQ(button_.OpenPicker(), nullptr);
    EXPECT_EQ(Chosen(), 1);
    CColorRGBA colour;
    button_.GetColor(colour);
    // Each digit of the short form is doubled: #f008 becomes ff 00 00 88, the last pair being
    // alpha.
    EXPECT_EQ(Rgba(colour), std::make_tuple(255, 0, 0, 0x88));
    ASSERT_FALSE(UIToolkit().GetLayoutSettings().recentColours.empty());
    // The committed colour goes to the front of the recent list.
    EXPECT_TRUE(UIToolkit().GetLayoutSettings().recentColours.front().Equals(colour));
}

TEST_F(ColorPickerTest, HexTextTable)
{
    struct Case {
        const wchar_t* text;
        std::tuple<int, int, int, int> rgba;
    };
    const Case cases[] = {{L"#FFF", {255, 255, 255, 255}}, {L"#f008", {255, 0, 0, 0x88}},
                          {L"#12345", {1, 2, 3, 4}},       {L"#00zz00", {1, 2, 3, 4}},
                          {L"0000ff", {0, 0, 255, 255}}};
    CUIColorSelector& picker = Open();
    for (const Case& c : cases) {
        // Starts from a colour that no valid row produces, so rejected text shows up as 1, 2, 3, 4
        // unchanged. Five digits and non-hex letters are rejected; a missing # is not. Text
        // without alpha sets it to 255 instead of keeping the 4.
        picker.SetColor(CColorRGBA::FromRGBA(1, 2, 3, 4), true);
        Enter(picker, CUIColorSelector::kHexId, c.text);
        EXPECT_EQ(Rgba(picker.GetColor()), c.rgba) << os::ToUtf8(c.text);
    }
    // Alpha is left out of the text when it is 255 and written as a fourth pair otherwise: 127
    // gives 7f.
    EXPECT_EQ(CUIColorSelector::FormatHexText(CColorRGBA::FromRGBA(255, 0, 255, 255)), L"#ff00ff");
    EXPECT_EQ(CUIColorSelector::FormatHexText(CColorRGBA::FromRGBA(0, 0, 0, 127)), L"#0000007f");
}

TEST_F(ColorPickerTest, OutOfRangeComponentsRevert)
{
    CUIColorSelector& picker = Open();
    // One value just above the range and one too large for 32 bits; both must put 255 back in the
    // field.
    for (const wchar_t* text : {L"256", L"99999999999"}) {
        Enter(picker, CUIColorSelector::kRedId, text);
        EXPECT_EQ(picker.Field(CUIColorSelector::kRedId).GetText(), L"255") << os::ToUtf8(text);
        EXPECT_EQ(picker.GetColor().red, 255);
    }
    // A lone minus sign is not a number, so green stays 0.
    Enter(picker, CUIColorSelector::kGreenId, L"-");
    EXPECT_EQ(Rgba(picker.GetColor()), std::make_tuple(255, 0, 0, 255));
    Enter(picker, CUIColorSelector::kBlueId, L"128");
    // A valid component also rewrites the hex field: 128 is 0x80.
    EXPECT_EQ(picker.Field(CUIColorSelector::kHexId).GetText(), L"#ff0080");
}

TEST_F(ColorPickerTest, HueKnobAtEitherEndIsRed)
{
    CUIColorSelector& picker = Open();
    const RECT strip = picker.HueStrip();
    // The right edge of a rectangle is exclusive, so the last pixel of the strip is right - 1.
    for (int x : {strip.left, strip.right - 1}) {
        // Blue beforehand, so that red can only come from the click. A pixel need not fall exactly
        // on pure red, hence the margins for red and green.
        picker.SetColor(CColorRGBA::FromRGBA(0, 0, 255, 255), true);
        harness_.Click(picker.m_hWnd, POINT{x, (strip.top + strip.bottom) / 2});
        const CColorRGBA& colour = picker.GetColor();
        EXPECT_GE(colour.red, 250) << x;
        EXPECT_LE(colour.green, 10) << x;
        EXPECT_EQ(colour.blue, 0) << x;
    }
}

TEST_F(ColorPickerTest, NoColourSwatchCommitsNoColourAndLeavesTheRecentList)
{
    UIToolkit().GetLayoutSettings().AddRecentColor(CColorRGBA::FromRGBA(1, 2, 3, 255));
    CUIColorSelector& picker = Open();
    // One remembered colour plus the no-colour swatch, which takes index 0.
    EXPECT_EQ(picker.RecentCount(), 2u);
    harness_.Click(picker.m_hWnd, Centre(picker.RecentRect(0)));
    EXPECT_EQ(Chosen(), 1);
    CColorRGBA colour;
    button_.GetColor(colour);
    // No colour is still a choice and is reported to the parent, but it is not added to the recent
    // list.
    EXPECT_FALSE(colour.IsSet());
    EXPECT_EQ(UIToolkit().GetLayoutSettings().recentColours.size(), 1u);
}

// Focus leaving the picker keeps a colour the user picked, as Enter does,
// and closes it; with nothing picked it only closes. Esc in a field drops
// the pick.
TEST_F(ColorPickerTest, FocusLeavingKeepsAPickedColourAndEscDropsIt)
{
    struct Case {
        const char* name;
        bool pressField;
        const wchar_t* hex;
        bool escape;
        int chosen;
        std::tuple<int, int, int, int> colour;
    };
    const Case cases[] = {
        {"nothing picked", false, nullptr, false, 0, {255, 0, 0, 255}},
        {"picked", false, L"#00ff00", false, 1, {0, 255, 0, 255}},
        {"picked after a press into a field", true, L"#0000ff", false, 1, {0, 0, 255, 255}},
        {"picked, then Esc", true, L"#00ff00", true, 0, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        // All cases share one parent and one button, so both are put back before the next picker
        // opens.
        main_.notices.clear();
        button_.SetColor(CColorRGBA::FromRGBA(255, 0, 0, 255));
        CUIColorSelector& picker = Open();
        // Puts the focus in a child field first, so that it later leaves from there and not from
        // the picker itself.
        if (c.pressField)
            harness_.Click(picker.Field(CUIColorSelector::kHexId).m_hWnd);
        if (c.hex)
            Enter(picker, CUIColorSelector::kHexId, c.hex);
        if (c.escape)
            harness_.PressKey(VK_ESCAPE);
        else
            harness_.Click(main_.m_hWnd, POINT{700, 50});
        harness_.Pump();
        EXPECT_EQ(button_.OpenPicker(), nullptr) << c.name;
        EXPECT_EQ(Chosen(), c.chosen) << c.name;
        CColorRGBA colour;
        button_.GetColor(colour);
        EXPECT_EQ(Rgba(colour), c.colour) << c.name;
    }
}

TEST_F(ColorPickerTest, ScreenPickTakesTheColourUnderThePointer)
{
    // Lies below the main window and contains (1000, 750), so the colour has to come from the
    // screen and not from the picker's own parent.
    NoticeParent green({450, 600, 1500, 890}, RGB(10, 200, 30));
    harness_.Pump();
    CUIColorSelector& picker = Open();
    // An alpha other than 255 shows that picking replaces red, green and blue but keeps the alpha.
    picker.SetColor(CColorRGBA::FromRGBA(255, 0, 0, 0x40), true);
    harness_.Click(picker.m_hWnd, Centre(picker.PickButton()));
    EXPECT_EQ(picker.GetMode(), CUIColorSelector::kScreenPick);
    // Esc ends the pick and keeps the colour.
    harness_.MoveTo(POINT{1000, 750});
    harness_.PressKey(VK_ESCAPE);
    EXPECT_EQ(picker.GetMode(), CUIColorSelector::kIdle);
    EXPECT_EQ(Rgba(picker.GetColor()), std::make_tuple(255, 0, 0, 0x40));

    harness_.Click(picker.m_hWnd, Centre(picker.PickButton()));
    harness_.MoveTo(POINT{1000, 750});
    harness_.ClickAt(POINT{1000, 750});
    EXPECT_EQ(picker.GetMode(), CUIColorSelector::kIdle);
    EXPECT_EQ(Rgba(picker.GetColor()), std::make_tuple(10, 200, 30, 0x40));
    // A screen pick only changes the picker's colour; the picker stays open and nothing is
    // committed yet.
    EXPECT_NE(button_.OpenPicker(), nullptr);
}

TEST_F(ColorPickerTest, PickerPicture)
{
    UIToolkit().GetLayoutSettings().AddRecentColor(CColorRGBA::FromRGBA(33, 73, 255, 255));
    // A half transparent recent colour next to an opaque one, so the picture covers both kinds of
    // swatch.
    UIToolkit().GetLayoutSettings().AddRecentColor(CColorRGBA::FromRGBA(238, 83, 21, 128));
    CUIColorSelector& picker = Open();
    harness_.Pump();
    const RECT window = picker.GetWindowRect();
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden(
        "uikit", "colour-picker", {24, 60}, RECT{window.left - 10, window.top - 10, window.right + 10, window.bottom + 10}));
}

}
