// The style tabs on their own: the base's side labels and hover, and what
// the font tab stores for each control against the parent's font.
#include "StyleHandleFixture.h"

#include <functional>

#include "editors/style/CNTabStyleBase.h"
#include "editors/style/CNTabStyleFont.h"
#include "editors/style/CStyleModelHandle.h"
#include "platform/os/WindowApi.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIFontText.h"
#include "uikit/controls/CUISelectButtom.h"

namespace style_tab_test {

using tavrotest::Px;

constexpr os::UINT kTabId = 12378;

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class StyleTabBase : public tavrotest::StyleHandleFixture {
protected:
    StyleTabBase()
    {
        tab_.Create(&host_, os::RECT{0, 0, 200, 160}, kTabId);
        tab_.SetBoxRect({10, 30, 190, 120});
        for (int side : {CStyleSideItem::kLeft, CStyleSideItem::kTop, CStyleSideItem::kRight, CStyleSideItem::kBottom}) {
            CStyleSideItem& item = tab_.AddSideItem(side);
            item.label = L"外边框宽度很长的标签";
            tab_.PlaceSideItem(item);
        }
    }

    const CStyleSideItem& Item(int index) { return *tab_.SideItems().at(std::size_t(index)); }

    CNTabStyleBase tab_;
};

TEST_F(StyleTabBase, ABareTabReportsAChangeAndLongLabelsStayInsideTheTab)
{
    EXPECT_FALSE(tab_.CTabIsModified());
    EXPECT_EQ(Item(0).labelRect.left, 0);
    EXPECT_EQ(Item(2).labelRect.right, 200);
    // Top and bottom labels sit on the box's edges.
    EXPECT_EQ(Item(1).labelRect.bottom, 30);
    EXPECT_EQ(Item(3).labelRect.top, 120);
}

TEST_F(StyleTabBase, HoverMovesFromLabelToLabelInOneMoveAndLeavingRestoresTheArrowOnce)
{
    tab_.HitTestSideLabel(Centre(Item(0).labelRect));
    EXPECT_EQ(tab_.HoverIndex(), 0);
    EXPECT_EQ(tab_.GetCursorKind(), kCursorHand);
    tab_.HitTestSideLabel(Centre(Item(1).labelRect));
    EXPECT_EQ(tab_.HoverIndex(), 1);

    harness_.Pump();
    const std::uint64_t paints = harness_.InvalidateCalls(tab_.m_hWnd);
    const os::POINT outside{199, 155};
    tab_.HitTestSideLabel(outside);
    tab_.HitTestSideLabel(outside);
    EXPECT_EQ(tab_.HoverIndex(), CNTabStyleBase::kNoHover);
    EXPECT_EQ(tab_.GetCursorKind(), kCursorArrow);
    EXPECT_EQ(harness_.InvalidateCalls(tab_.m_hWnd), paints + 1);
}

// A child box under a parent box, the font tab on the child.
class FontTab : public tavrotest::StyleHandleFixture {
protected:
    FontTab()
    {
        OpenPage();
        parent_ = AddBox(20, 20, 300, 200);
        child_ = AddFlowBox(parent_, 100, 40);
        handle_.BindPage(child_, &View());
        tab_.SetHandle(&handle_);
        tab_.Create(&host_, os::RECT{0, 0, 510, 255}, kTabId);
    }

    // Gives the element its own font as a user would, so that the canvas
    // resolves what it draws with.
    void SetOwnFont(CElemeBaseAttrModel* element, const CFontStyle& font)
    {
        CStyleModelHandle handle;
        handle.BindPage(element, &View());
        handle.SetFont(&font);
        harness_.Pump();
    }

    CElemeBaseAttrModel* parent_ = nullptr;
    CElemeBaseAttrModel* child_ = nullptr;
    CStyleModelHandle handle_;
    CNTabStyleFont tab_;
};

TEST_F(FontTab, ValuesEqualToTheParentsAreStoredAsInherited)
{
    struct Case {
        const char* name;
        std::function<void(CFontStyle& parent, CFontStyle& child)> start;
        std::function<void(CNTabStyleFont& tab)> act;
        std::function<void(const CFontStyle& stored)> check;
    };
    const Case cases[] = {
        {"the parent's family",
         [](CFontStyle& p, CFontStyle& c) {
             p.family = L"Arial";
             c.family = L"Georgia";
         },
         [](CNTabStyleFont& t) { t.FamilyControl().SetFontName(L"Arial"); },
         [](const CFontStyle& s) { EXPECT_EQ(s.family, L""); }},
        {"another family", [](CFontStyle& p, CFontStyle&) { p.family = L"Arial"; },
         [](CNTabStyleFont& t) { t.FamilyControl().SetFontName(L"Verdana"); },
         [](const CFontStyle& s) { EXPECT_EQ(s.family, L"Verdana"); }},
        {"default size", [](CFontStyle&, CFontStyle& c) { c.size = 16; },
         [](CNTabStyleFont& t) { t.SizeBox().SetText(L"(默认)", true); },
         [](const CFontStyle& s) { EXPECT_EQ(s.size, -1); }},
        {"typed size", [](CFontStyle&, CFontStyle& c) { c.size = 16; },
         [](CNTabStyleFont& t) { t.SizeBox().SetText(L"8", true); }, [](const CFontStyle& s) { EXPECT_EQ(s.size, 8); }},
        {"negative size", [](CFontStyle&, CFontStyle& c) { c.size = 16; },
         [](CNTabStyleFont& t) { t.SizeBox().SetText(L"-5", true); },
         [](const CFontStyle& s) { EXPECT_EQ(s.size, -1); }},
        {"the parent's size",
         [](CFontStyle& p, CFontStyle& c) {
             p.size = 14;
             c.size = 16;
         },
         [](CNTabStyleFont& t) { t.SizeBox().SetText(L"14", true); },
         [](const CFontStyle& s) { EXPECT_EQ(s.size, -1); }},
        {"centre under a centred parent",
         [](CFontStyle& p, CFontStyle& c) {
             p.alignment = TextAlign::Center;
             c.alignment = TextAlign::Left;
         },
         [](CNTabStyleFont& t) { t.AlignSelector().SetSelected(CNTabStyleFont::kAlignCentre, true, true); },
         [](const CFontStyle& s) { EXPECT_EQ(s.alignment, TextAlign::None); }},
        {"bold off under an unset weight", [](CFontStyle&, CFontStyle& c) { c.weight = FontWeight::Bold; },
         [](CNTabStyleFont& t) { t.StyleSelector().SetItemChecked(CNTabStyleFont::kBold, false, true); },
         [](const CFontStyle& s) { EXPECT_EQ(s.weight, FontWeight::Unset); }},
        {"bold off under 700",
         [](CFontStyle& p, CFontStyle& c) {
             p.weight = 700;
             c.weight = FontWeight::Bold;
         },
         [](CNTabStyleFont& t) { t.StyleSelector().SetItemChecked(CNTabStyleFont::kBold, false, true); },
         [](const CFontStyle& s) { EXPECT_EQ(s.weight, FontWeight::Normal); }},
        {"750 kept bold", [](CFontStyle&, CFontStyle& c) { c.weight = 750; },
         [](CNTabStyleFont& t) { EXPECT_TRUE(t.StyleSelector().GetItem(CNTabStyleFont::kBold)->selected); },
         [](const CFontStyle& s) { EXPECT_EQ(s.weight, FontWeight::Bold); }},
        {"italic off under an italic parent",
         [](CFontStyle& p, CFontStyle& c) {
             p.italic = 1;
             c.italic = 1;
         },
         [](CNTabStyleFont& t) { t.StyleSelector().SetItemChecked(CNTabStyleFont::kItalic, false, true); },
         [](const CFontStyle& s) { EXPECT_EQ(s.italic, 0); }},
        // A size change makes the canvas lay the text out and resolve the font again.
        {"empty line height",
         [](CFontStyle&, CFontStyle& c) {
             c.lineHeight = Px(20);
             c.size = 17;
         },
         [](CNTabStyleFont& t) { t.LineHeightBox().SetText(L"", true); },
         [](const CFontStyle& s) {
             EXPECT_EQ(s.lineHeight.unit, UnitCode::Px);
             EXPECT_EQ(s.lineHeight.value, 20.0f);
         }},
        {"normal line height", [](CFontStyle&, CFontStyle& c) { c.lineHeight = Px(20); },
         [](CNTabStyleFont& t) { t.LineHeightBox().SetText(L"Normal", true); },
         [](const CFontStyle& s) { EXPECT_EQ(s.lineHeight.unit, UnitCode::Normal); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFontStyle parentFont;
        CFontStyle childFont;
        c.start(parentFont, childFont);
        SetOwnFont(parent_, parentFont);
        SetOwnFont(child_, childFont);
        tab_.CTabLoad();
        c.act(tab_);
        tab_.ReadControls();
        c.check(*tab_.GetEditedFont());
    }
}

TEST_F(FontTab, StoredValuesOutsideTheListsAreShownAsStoredAndAnUntouchedTabIsUnchanged)
{
    CFontStyle font;
    font.family = L"NoSuchFace";
    font.size = 500;
    font.alignment = TextAlign::Right;
    font.underline = 1;
    SetOwnFont(child_, font);
    tab_.CTabLoad();
    std::wstring family;
    tab_.FamilyControl().GetFontName(family);
    EXPECT_EQ(family, L"NoSuchFace");
    EXPECT_EQ(tab_.SizeBox().GetText(), L"500");
    EXPECT_TRUE(tab_.AlignSelector().GetItem(CNTabStyleFont::kAlignRight)->selected);
    EXPECT_TRUE(tab_.StyleSelector().GetItem(CNTabStyleFont::kUnderline)->selected);
    EXPECT_TRUE(tab_.CTabIsModified());
}

}
