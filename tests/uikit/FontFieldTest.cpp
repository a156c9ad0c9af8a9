/*
 * Drives a font field with simulated mouse input and reads the outcome from the field itself and
 * from the notices its parent window collects. The fixture fills the toolkit's font catalog when
 * it is not ready, then creates the field and gives it a starting font. The tests click the field
 * to open its list, turn a catalog entry's row into a screen point, and check what is chosen,
 * reported or closed.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIFontText.h"

#include <gtest/gtest.h>

#include <algorithm>

using tavrotest::Notice;
using tavrotest::NoticeParent;

namespace font_field_test {

using namespace os;

class FontFieldTest : public testing::Test {
protected:
    TestHarness harness_;
    NoticeParent parent_{{100, 100, 500, 400}};
    CUIFontText field_;

    FontFieldTest()
    {
        CUIResourceManager& resources = UIToolkit().GetResourceManager();
        // The resource manager belongs to the toolkit, not to the fixture, so a catalog that an
        // earlier test built is kept instead of being built again.
        if (!resources.IsCatalogReady())
            resources.BuildFromFamilies({L"Arial", L"Verdana", L"宋体"});
        field_.SetText(L"字体", 10, L"", kNoColor, 12);
        field_.SetCaptionWidth(40, 1);
        // The rectangle is 250 wide and 30 high. With a caption width of 40, a click at x = 20
        // lands on the caption and one at x = 150 lands beyond it.
        field_.Create(&parent_, {10, 10, 260, 40}, 9);
        field_.SetFont(L"", 12, kNoColor);
    }

    int Chosen() const
    {
        int count = 0;
        for (const Notice& n : parent_.notices)
            count += n.message == ToolkitMsg::FontChosen;
        return count;
    }

    // The centre of an entry's row in the open list, on the screen.
    POINT EntryPoint(const CUIResourceManager::FontEntry& entry) const
    {
        return harness_.ScreenPoint(field_.OpenList()->m_hWnd,
                                    POINT{60, 5 + (entry.row.top + entry.row.bottom) / 2});
    }
};

TEST_F(FontFieldTest, DefaultFaceShowsAsDefault)
{
    std::wstring name;
    for (const wchar_t* face : {L"", L"(默认)"}) {
        field_.SetFontName(face);
        field_.GetFontName(name);
        EXPECT_EQ(name, L"(默认)");
        EXPECT_EQ(field_.FaceName(), UIToolkit().GetResourceManager().DefaultFace());
    }
    field_.SetFontName(L"Arial");
    field_.GetFontName(name);
    EXPECT_EQ(name, L"Arial");
}

TEST_F(FontFieldTest, PressOnTheCaptionOpensNothing)
{
    harness_.Click(field_.m_hWnd, POINT{20, 15});
    EXPECT_EQ(field_.OpenList(), nullptr);
}

TEST_F(FontFieldTest, ChoosingAFaceReportsItsEntryAndResetsTheSize)
{
    // Size 20 differs from the starting 12, so the last check can tell a reset from a size left
    // alone.
    field_.SetFont(L"Arial", 20, kNoColor);
    harness_.Click(field_.m_hWnd, POINT{150, 15});
    ASSERT_NE(field_.OpenList(), nullptr);
    const auto& catalog = UIToolkit().GetResourceManager().Catalog();
    // Held by reference because the notice carries the address of the catalog's own entry; a copy
    // would have a different address.
    const auto& verdana = *std::find_if(catalog.begin(), catalog.end(), [](const auto& e) { return e.face == L"Verdana"; });
    const POINT at = EntryPoint(verdana);
    harness_.MoveTo(at);
    harness_.Press(at);  // a press chooses
    harness_.Release(at);
    EXPECT_EQ(field_.OpenList(), nullptr);
    ASSERT_EQ(Chosen(), 1);
    EXPECT_EQ(reinterpret_cast<const CUIResourceManager::FontEntry*>(parent_.notices.back().wParam), &verdana);
    EXPECT_EQ(field_.FaceName(), L"Verdana");
    EXPECT_EQ(field_.NameSize(), 12);
}

TEST_F(FontFieldTest, LeavingTheListClosesItWithoutAChoiceUnlessAskedToStay)
{
    harness_.Click(field_.m_hWnd, POINT{150, 15});
    ASSERT_NE(field_.OpenList(), nullptr);
    harness_.MoveTo(EntryPoint(UIToolkit().GetResourceManager().Catalog()[0]));
    // This point is outside the parent, which ends at 500, 400. The move onto a row comes first so
    // that the pointer has a list to leave.
    harness_.MoveTo(POINT{900, 800});
    EXPECT_EQ(field_.OpenList(), nullptr);
    EXPECT_EQ(Chosen(), 0);

    field_.SetDropOption(false);
    harness_.Click(field_.m_hWnd, POINT{150, 15});
    harness_.MoveTo(EntryPoint(UIToolkit().GetResourceManager().Catalog()[0]));
    harness_.MoveTo(POINT{900, 800});
    EXPECT_NE(field_.OpenList(), nullptr);
}

}
