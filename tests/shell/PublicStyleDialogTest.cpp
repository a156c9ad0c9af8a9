// The public-style dialog driven as a user drives it: a tag clicked in the
// tree, the state switched, the font tab edited, OK, the delete menu.
#include "StyleHandleFixture.h"

#include <filesystem>
#include <functional>

#include "editors/style/CNDialogPublicStyle.h"
#include "model/CPageData.h"
#include "platform/os/WindowApi.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "support/ScriptedPrompts.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/controls/CUITreeCtrl.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuItem.h"

namespace public_style_dialog_test {

using tavrotest::ScriptedPrompts;

// Clock step taken before a click so that it never pairs with the click before it into a double
// click.
constexpr std::uint64_t kApartMs = 1000;
// Keys into the font maps are kind codes: 17 is what TagKindCode gives for SPAN and 5 what it
// gives for A, as the first test below checks.
constexpr int kSpan = 17;
constexpr int kAnchor = 5;

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The page is opened in the constructor because Load() and Hover() return references into the page
// data of the current view. The dialogs are handed the addresses of those maps, so a test can seed
// a style beforehand and read the result from the same map afterwards.
class PublicStyle : public tavrotest::StyleHandleFixture {
protected:
    PublicStyle() { OpenPage(); }

    CNDialogPublicStyle::FontMap& Load() { return View().GetPageData().pageFonts; }
    CNDialogPublicStyle::FontMap& Hover() { return View().GetPageData().pageStyles; }

    // Queues the steps before entering the modal loop, since RunModal does not return until a step
    // closes the dialog. The last step therefore has to click OK or Cancel with effect. The
    // pending count of zero proves that every step really ran.
    int Run(CNDialogPublicStyle& dialog, const std::vector<std::function<void()>>& steps)
    {
        // A step waits for this condition, so a later step runs only if the dialog is still on
        // screen after the one before it.
        const auto open = [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); };
        for (const auto& step : steps)
            harness_.WhenIdle(step, open);
        const int result = dialog.RunModal(true);
        EXPECT_EQ(harness_.PendingSteps(), 0u);
        return result;
    }

    // Compares the exact text of the root items and gives nullptr when none matches; the click
    // helpers dereference the result, so they need a tag that is in the tree. Looking the item up
    // on each call avoids holding a pointer across a refill of the tree.
    TreeItem* ItemOf(CNDialogPublicStyle& dialog, const std::wstring& tag)
    {
        for (TreeItem* item : dialog.GetTree()->GetRoots()) {
            if (item->text == tag)
                return item;
        }
        return nullptr;
    }

    // Clicks the middle of the tag's row in the tree's own window, then pumps so that the caller
    // sees the outcome. The right button is used to reach the delete menu.
    void ClickTag(CNDialogPublicStyle& dialog, const std::wstring& tag, os::MouseButton button = os::MouseButton::Left)
    {
        harness_.Advance(kApartMs);
        harness_.Click(dialog.GetTree()->m_hWnd, Centre(ItemOf(dialog, tag)->rowRect), button);
        harness_.Pump();
    }

    // Index 1 is the hover state, the one that shows the second map given to the dialog.
    void ClickState(CNDialogPublicStyle& dialog, int index)
    {
        harness_.Advance(kApartMs);
        harness_.Click(dialog.GetStateSelector()->m_hWnd, Centre(dialog.GetStateSelector()->GetItem(index)->rect));
        harness_.Pump();
    }

    // The button rectangles belong to the dialog window itself, so the click goes there and not to
    // a child control.
    void ClickOk(CNDialogPublicStyle& dialog)
    {
        harness_.Advance(kApartMs);
        harness_.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
    }

    void ClickCancel(CNDialogPublicStyle& dialog)
    {
        harness_.Advance(kApartMs);
        harness_.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
    }
};

TEST(PublicStyleTags, KindCodesOfTheElevenTags)
{
    // In the order of TagAt, which is also the order of the tree: index 0 is A with 5, index 6 is
    // SPAN with 17.
    const int codes[] = {5, 1, 21, 23, 24, 18, 17, 19, 15, 16, 14};
    for (int i = 0; i < CNDialogPublicStyle::kTagCount; ++i)
        EXPECT_EQ(CNDialogPublicStyle::TagKindCode(CNDialogPublicStyle::TagAt(i)), codes[i]) << i;
    // Lower case gives the same code as the tree's SPAN. TABLE is not among the eleven tags and
    // shares code 1 with DIV.
    EXPECT_EQ(CNDialogPublicStyle::TagKindCode(L"span"), 17);
    EXPECT_EQ(CNDialogPublicStyle::TagKindCode(L"TABLE"), 1);
}

TEST_F(PublicStyle, ASpanStyleIsSavedUnderItsKindAndMarked)
{
    ScriptedPrompts prompts;
    CNDialogPublicStyle dialog(&Load(), &Hover());
    // Declared outside the step so that the values can be checked once the dialog has closed.
    std::vector<std::wstring> tags;
    int marked = 0;
    bool spanMarked = false;
    Run(dialog, {[&] {
        for (TreeItem* item : dialog.GetTree()->GetRoots()) {
            tags.push_back(item->text);
            marked += CNDialogPublicStyle::IsMarked(*item);
        }
        EXPECT_EQ(dialog.GetCurrentItem()->text, L"A");
        ClickTag(dialog, L"SPAN");
        dialog.GetFontTab().SizeBox().SetText(L"20", true);
        ClickOk(dialog);
    }});
    EXPECT_EQ(tags, (std::vector<std::wstring>{L"A", L"DIV", L"LI", L"DD", L"DT", L"EM", L"SPAN", L"LABEL", L"B", L"S",
                                               L"I"}));
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"确定要保存公共样式？"});
    // Counted first because operator[] would insert an entry of its own and hide a missing one.
    ASSERT_EQ(Load().count(kSpan), 1u);
    EXPECT_EQ(Load()[kSpan].size, 20);
    // Unchecked styles keep inheriting.
    EXPECT_EQ(Load()[kSpan].italic, -1);

    // A second dialog over the same maps shows that the mark is derived from the stored style when
    // the tree is filled.
    CNDialogPublicStyle again(&Load(), &Hover());
    Run(again, {[&] {
        spanMarked = CNDialogPublicStyle::IsMarked(*ItemOf(again, L"SPAN"));
        ClickCancel(again);
    }});
    EXPECT_TRUE(spanMarked);
}

TEST_F(PublicStyle, OnHoverRefillsTheTreeFromTheHoverMapAndSelectsTheFirstTag)
{
    Hover()[kAnchor].size = 13;
    ScriptedPrompts prompts;
    CNDialogPublicStyle dialog(&Load(), &Hover());
    bool anchorMarkedOnLoad = true;
    bool anchorMarkedOnHover = false;
    std::wstring current;
    std::wstring shownSize;
    Run(dialog, {[&] {
        anchorMarkedOnLoad = CNDialogPublicStyle::IsMarked(*ItemOf(dialog, L"A"));
        // Moves the selection off A first; otherwise finding A current after the switch would
        // prove nothing.
        ClickTag(dialog, L"DIV");
        ClickState(dialog, 1);
        anchorMarkedOnHover = CNDialogPublicStyle::IsMarked(*ItemOf(dialog, L"A"));
        current = dialog.GetCurrentItem()->text;
        shownSize = dialog.GetFontTab().SizeBox().GetText();
        ClickCancel(dialog);
    }});
    EXPECT_FALSE(anchorMarkedOnLoad);
    EXPECT_TRUE(anchorMarkedOnHover);
    EXPECT_EQ(current, L"A");
    EXPECT_EQ(shownSize, L"13");
}

TEST_F(PublicStyle, DeleteIsOfferedOnlyOnAMarkedTagAndAsksFirst)
{
    Load()[kSpan].size = 20;
    ScriptedPrompts prompts;
    CNDialogPublicStyle dialog(&Load(), &Hover());
    // Starts at -1, which is neither enabled nor disabled, so a value that was never read fails
    // the checks below.
    int enabledOnDiv = -1;
    int enabledOnSpan = -1;
    bool stillMarked = true;
    Run(dialog, {[&] {
        ClickTag(dialog, L"DIV", os::MouseButton::Right);
        const CUIMenu* menu = TheApp().GetMenuTools().OpenMenu(&dialog);
        ASSERT_NE(menu, nullptr);
        harness_.Pump();
        enabledOnDiv = menu->Items().at(0)->enabled;
        TheApp().GetMenuTools().CloseMenu(&dialog);
        ClickTag(dialog, L"SPAN", os::MouseButton::Right);
        menu = TheApp().GetMenuTools().OpenMenu(&dialog);
        ASSERT_NE(menu, nullptr);
        harness_.Pump();
        enabledOnSpan = menu->Items().at(0)->enabled;
        // The row is relative to the menu window while MoveTo and ClickAt take screen points,
        // hence the conversion.
        const os::RECT& row = menu->Items().at(0)->rect;
        const os::POINT at = harness_.ScreenPoint(menu->m_hWnd, os::POINT{40, (row.top + row.bottom) / 2});
        harness_.MoveTo(at);
        harness_.ClickAt(at);
        harness_.Pump();
        stillMarked = CNDialogPublicStyle::IsMarked(*ItemOf(dialog, L"SPAN"));
        ClickCancel(dialog);
    }});
    EXPECT_EQ(enabledOnDiv, 0);
    EXPECT_EQ(enabledOnSpan, 1);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"确定要删除公共样式？"});
    // The style is gone although the dialog was left with Cancel: deleting acts on the map at once
    // and does not wait for OK.
    EXPECT_EQ(Load().count(kSpan), 0u);
    EXPECT_FALSE(stillMarked);
}

TEST_F(PublicStyle, AllDefaultValuesRemoveTheStyleAndOkWithoutATagOnlyTells)
{
    Load()[kSpan].size = 20;
    ScriptedPrompts prompts;
    CNDialogPublicStyle dialog(&Load(), &Hover());
    Run(dialog, {[&] {
        ClickTag(dialog, L"SPAN");
        // The size was the only value set on this style, so putting it back to the default leaves
        // nothing to store and OK erases the entry.
        dialog.GetFontTab().SizeBox().SetText(L"(默认)", true);
        ClickOk(dialog);
    }});
    EXPECT_EQ(Load().count(kSpan), 0u);

    CNDialogPublicStyle none(&Load(), &Hover());
    bool stayed = false;
    Run(none, {[&] {
                   none.GetTree()->ClearSelection();
                   ClickOk(none);
               },
               [&] {
                   // Reached only when OK left the dialog open, which is what makes the flag a
                   // proof.
                   stayed = true;
                   ClickCancel(none);
               }});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(prompts.Texts().back(), L"请选择需要操作的元素！");
}

}

namespace public_style_dialog_test {

TEST_F(PublicStyle, DeletingAProjectStyleWritesTheProjectFile)
{
    Project().GetPublicFonts()[kSpan].size = 20;
    ScriptedPrompts prompts;
    CNDialogPublicStyle dialog(&Project().GetPublicFonts(), &Project().GetPublicStyles());
    dialog.SetProjectScope();
    Run(dialog, {[&] {
        ClickTag(dialog, L"SPAN");
        // Calls the deletion directly instead of going through the menu; leaving with Cancel keeps
        // OK out of the result.
        dialog.DeleteCurrent();
        ClickCancel(dialog);
    }});
    EXPECT_EQ(Project().GetPublicFonts().count(kSpan), 0u);
    EXPECT_TRUE(std::filesystem::exists(Folder() / "site.snx"));
}

}
